/*
 * Drives a spreadsheet application through automation, holding it in three globals. A caller
 * starts it with ExcelStart, adds a workbook with ExcelNewSheet, and fills the active sheet with
 * ExcelSetTitle and ExcelSetValue. It then saves and closes the workbook with ExcelSaveAs and lets
 * the application go with ExcelRelease. Each call after ExcelStart uses the globals as the earlier
 * calls left them.
 */
#include "files/UOleExcel.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "files/Dialogs.h"

#include <charconv>
#include <filesystem>
#include <system_error>

OleVariant vExcel;
OleVariant vWorkbook;
OleVariant vSheet;

int32_t ExcelStart() {
  try {
    // A failure to create the object is shown to the user and returned as -1 instead of
    // propagating.
    vExcel = CreateOleObject("Excel.Application");
  } catch (const std::exception&) {
    MessageBoxes().Show("",
                        "L'exportation vers Excel ne peut pas s'effectuer.\r"
                        "Vérifiez qu'Excel est installé.",
                        TMsgDlgType::mtInformation, mbOK);
    return -1;
  }
  return 0;
}

void ExcelNewSheet() {
  vExcel.Exec("WorkBooks").Exec("Add");
  vWorkbook = vExcel.Exec("ActiveWorkBook");
  vSheet = vWorkbook.Exec("ActiveSheet");
}

void ExcelSetSheetName(const std::string& szName) {
  vSheet.Put("Name", szName);
}

void ExcelSetTitle(int32_t Row, int32_t Column, const std::string& Text) {
  if (Row <= 0 || Column <= 0) return;
  // Counts each byte that is not a UTF-8 continuation byte: "Angle θ1" is 9 bytes but 8
  // characters.
  int32_t L = 0; // characters, not bytes
  for (unsigned char c : Text)
    if ((c & 0xC0) != 0x80) ++L;
  vExcel.Get("Columns", {Column}).Put("ColumnWidth", L);
  // The column is at least 20 wide: an 8-character title gets width 20, a 30-character one width
  // 30.
  if (L < 20) vExcel.Get("Columns", {Column}).Put("ColumnWidth", int32_t(20));
  vSheet.Get("Cells", {Row, Column}).Exec("Font").Put("Bold", true);
  vSheet.Get("Cells", {Row, Column}).Put("Value", Text);
}

void ExcelSetValue(int32_t Row, int32_t Column, double Value) {
  if (Row <= 0 || Column <= 0) return;
  vSheet.Get("Cells", {Row, Column}).Put("Value", Value);
}

double ExcelVersionNumber(const std::string& szVersion) {
  // The version text converts whatever the program's decimal separator is.
  std::string sz = szVersion;
  // "16,0" becomes "16.0", which reads as 16; an empty text or one with trailing characters such
  // as "12.0a" throws.
  for (char& c : sz)
    if (c == ',') c = '.';
  double d = 0;
  auto [end, ec] = std::from_chars(sz.data(), sz.data() + sz.size(), d);
  if (sz.empty() || ec != std::errc() || end != sz.data() + sz.size())
    throw EOleError("\"" + szVersion + "\" is not a valid spreadsheet application version");
  return d;
}

void ExcelSaveAs(const std::string& szFileName) {
  std::string P = szFileName;
  std::filesystem::path path(P);
  // From version 12, "run.xls" is saved as "run.xlsx", and an existing "run.xls" is deleted
  // afterwards.
  if (ExcelVersionNumber(vExcel.Exec("Version").AsString()) >= 12)
    P = std::filesystem::path(path).replace_extension(".xlsx").string();
  vWorkbook.Exec("SaveAs", {P});
  vWorkbook.Exec("Close", {true});
  // The file of the chosen name goes only once the workbook is safely saved
  // under the new one; under the same name SaveAs has replaced it.
  std::error_code ec;
  if (P != szFileName && std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec) &&
      ec)
    throw EOleError(
        Message(QT_TRANSLATE_NOOP("Messages", "The workbook was saved as %1, but %2 could not be "
                                              "deleted: %3"),
                {QuotedFileName(P), QuotedFileName(szFileName), ec.message()}));
}

void ExcelRelease() {
  vExcel.Clear();
}
