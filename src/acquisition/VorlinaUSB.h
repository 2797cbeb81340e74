#pragma once
// The device library of the measuring board: eight C functions, bound when the
// program loads (libVorlinaUSB.so beside the program, found through RPATH
// $ORIGIN). src/board builds a simulated board with this contract; a vendor
// library with the same eight functions can take its place.
//
// Every function takes the address of the 32-bit status word first and
// returns the status it left there. The program checks only the status after
// VORLINA_InitBoard: 0 means the board was found and opened.

#include <stdint.h>

#if defined(__GNUC__)
#define VORLINA_API __attribute__((visibility("default")))
#else
#define VORLINA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

VORLINA_API int32_t VORLINA_InitBoard(int32_t* pStatus);
VORLINA_API int32_t VORLINA_CloseBoard(int32_t* pStatus);
// Writes the serial number to pSerialNumber[0] and a serial code to the word
// after it.
VORLINA_API int32_t VORLINA_GetSerialNumber(int32_t* pStatus, int32_t* pSerialNumber);
// One sample every nTicks x 1.6 us.
VORLINA_API int32_t VORLINA_SetTimeStep(int32_t* pStatus, int32_t nTicks);
// Length of the coming run in groups of four samples.
VORLINA_API int32_t VORLINA_SetAcqNbPts(int32_t* pStatus, int32_t nGroups);
VORLINA_API int32_t VORLINA_StartAcquisition(int32_t* pStatus);
// Delivers the next sample of the run into pBuffer[0..2]: words 0 and 1 the
// movement of encoders 1 and 2 since the previous sample, offset by 32000.
// *pN holds the number of samples asked for; the program always asks for 1.
VORLINA_API int32_t VORLINA_MakeAcquisition(int32_t* pStatus, int32_t* pN, uint16_t* pBuffer);
VORLINA_API int32_t VORLINA_StopAcquisition(int32_t* pStatus);

#ifdef __cplusplus
}
#endif
