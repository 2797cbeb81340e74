#pragma once
// The board's calibration table, read once at start-up from
// <szAppDir><nSerialNumber>.ETA: a little-endian 32-bit count N followed by N
// IEEE 754 32-bit floats.

#include <string>

// szAppDir, nSerialNumber in decimal, ".ETA".
std::string CalibrationFileName();

// Reads the board's calibration file, or sets the table to [0.0, 0.0] when
// there is none. Throws ECalibrationError for a damaged file (table unchanged).
void LoadCalibration();

// Reads the file into aCalibration; does nothing if the file does not exist.
// A damaged file (too short for its count, a negative count, a count beyond
// what the file holds) or an unreadable one throws ECalibrationError naming the file
// and the fault, and leaves aCalibration as it was.
void ReadCalibrationFile(const std::string& szFileName);
