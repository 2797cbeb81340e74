#pragma once
// Export of the chart's data to a spreadsheet application through automation.

#include "files/Automation.h"

#include <cstdint>
#include <string>

// Held from the start of an export until the next export or the program's end.
extern OleVariant vExcel;    // the application object of this export
extern OleVariant vWorkbook; // the workbook the export added
extern OleVariant vSheet;    // that workbook's active worksheet

// 0 when the application was started into vExcel; -1, after a message box,
// when it could not be started.
int32_t ExcelStart();
void ExcelNewSheet();
void ExcelSetSheetName(const std::string& szName);
// Rows and columns count from 1; a row or column of 0 or less does nothing.
void ExcelSetTitle(int32_t Row, int32_t Column, const std::string& Text);
void ExcelSetValue(int32_t Row, int32_t Column, double Value);
// Saves the workbook under szFileName and closes it. For an application of
// version 12 or later the extension becomes ".xlsx" and an existing file of
// the given name is deleted once the workbook is saved.
void ExcelSaveAs(const std::string& szFileName);
void ExcelRelease();

// The application's version text as a number, with "." or "," as decimal separator.
double ExcelVersionNumber(const std::string& szVersion);
