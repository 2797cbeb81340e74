#pragma once
// The in-process spreadsheet server registered as "Excel.Application": an
// application object with workbooks, sheets, cells, fonts and columns, that
// writes a real .xlsx workbook with libxlsxwriter on SaveAs.

#include "files/Automation.h"

constexpr int32_t EXCEL_MAX_ROWS = 1048576;
constexpr int32_t EXCEL_MAX_COLUMNS = 16384;
constexpr const char* EXCEL_VERSION = "16.0";

TDispatchPtr NewExcelApplication();
