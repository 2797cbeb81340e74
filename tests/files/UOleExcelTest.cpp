/*
 * Tests the Excel export functions, which drive whatever OLE server is registered under
 * "Excel.Application". Three tests register a TRecorder factory that logs each late-bound call as
 * "object.member kind arguments". It answers with a new recorder named after the member, so the
 * log traces the chain of gets and calls. The other tests read the written .xlsx back by unzipping
 * its XML parts. vExcel, vWorkbook and vSheet are globals shared across tests, so TearDown clears
 * them and registers NewExcelApplication again after each test.
 */
#include "files/UOleExcel.h"

#include "../fakes/ScriptedDialogs.h"
#include "TestFiles.h"
#include "files/ExcelServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <regex>

namespace {

// Records every late-bound call, answering with further recorders, so the
// member names, kinds and arguments can be compared with the expected sequence.
struct TCallLog {
  // Calls in the order they were made. szVersion is the text answered to every Version request.
  std::vector<std::string> aCalls;
  std::string szVersion = "16.0";
};

// Strings are quoted and bools shown as words; any other value goes through AsString, so 0.5 logs
// as 0.5.
std::string Show(const OleVariant& v) {
  const auto& value = v.Value();
  if (std::holds_alternative<bool>(value)) return std::get<bool>(value) ? "true" : "false";
  if (std::holds_alternative<std::string>(value)) return "\"" + std::get<std::string>(value) + "\"";
  return v.AsString();
}

class TRecorder : public TDispatch {
public:
  TRecorder(std::shared_ptr<TCallLog> Log, std::string szName)
      : FLog(std::move(Log)), FName(std::move(szName)) {}
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    // Indexed by int(Kind), so this relies on TInvokeKind listing call, get, put in that order.
    static const char* kinds[] = {"call", "get", "put"};
    std::string sz = FName + "." + std::string(szMember) + " " + kinds[int(Kind)];
    for (const auto& a : aArgs)
      sz += " " + Show(a);
    FLog->aCalls.push_back(sz);
    if (szMember == "Version") return FLog->szVersion;
    // A put returns an empty variant. Other kinds return a child recorder named after the member:
    // "Excel.WorkBooks call" yields a recorder named WorkBooks, whose Add then logs "WorkBooks.Add
    // call".
    if (Kind == TInvokeKind::ikPropertyPut) return {};
    return TDispatchPtr(std::make_shared<TRecorder>(FLog, std::string(szMember)));
  }

private:
  std::shared_ptr<TCallLog> FLog;
  std::string FName;
};

class ExcelExport : public ::testing::Test {
protected:
  void TearDown() override {
    RegisterOleServer("Excel.Application", NewExcelApplication);
    vExcel.Clear();
    vWorkbook.Clear();
    vSheet.Clear();
  }
  TScratchDir dir;
};

// The cells of sheet1.xml by reference ("A1"): the raw <c> element.
std::map<std::string, std::string> Cells(const std::string& szSheetXml) {
  std::map<std::string, std::string> cells;
  // Captures a reference such as "B12" and the whole element, self-closed or up to the first </c>.
  // In std::regex's default grammar '.' does not cross a line end, so an element split over lines
  // is not matched.
  std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"[^>]*?(/>|>.*?</c>))re");
  for (auto it = std::sregex_iterator(szSheetXml.begin(), szSheetXml.end(), cell);
       it != std::sregex_iterator(); ++it)
    cells[(*it)[1]] = (*it)[0];
  return cells;
}

std::string CellNumber(const std::string& szCell) {
  std::smatch m;
  // Only the first <v> is read. A cell without one gives "", which strtod turns into 0.
  if (std::regex_search(szCell, m, std::regex("<v>([^<]*)</v>"))) return m[1];
  return "";
}

} // namespace

TEST_F(ExcelExport, CallsTheMembersInOrderWithTheirArguments) {
  auto log = std::make_shared<TCallLog>();
  RegisterOleServer("Excel.Application",
                    [log] { return TDispatchPtr(std::make_shared<TRecorder>(log, "Excel")); });
  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  ExcelSetSheetName("Données KORVANDEL");
  ExcelSetTitle(1, 1, "X");
  ExcelSetTitle(1, 2, std::string(25, 'a'));
  ExcelSetValue(2, 1, 0.5);
  // Row 0 and column 0 leave no trace in the log; the expected sequence has no entry for either
  // call.
  ExcelSetValue(0, 1, 1.0); // row 0: nothing
  ExcelSetTitle(1, 0, "none");
  ExcelSaveAs(dir.Path("data.xls"));
  ExcelRelease();
  // Release clears the application but keeps the workbook reference.
  EXPECT_TRUE(vExcel.IsEmpty());
  EXPECT_FALSE(vWorkbook.IsEmpty());

  // The new sheet first sets column 1's width to 1. A one-character title then gives width 20 and
  // a 25-character title width 25. Each title reads its cell twice, bolding the font before the
  // value. Saving asks Version first, and with "16.0" the .xls name becomes .xlsx before SaveAs
  // and Close(true).
  std::vector<std::string> expected = {
      "Excel.WorkBooks call",
      "WorkBooks.Add call",
      "Excel.ActiveWorkBook call",
      "ActiveWorkBook.ActiveSheet call",
      "ActiveSheet.Name put \"Données KORVANDEL\"",
      "Excel.Columns get 1",
      "Columns.ColumnWidth put 1",
      "Excel.Columns get 1",
      "Columns.ColumnWidth put 20",
      "ActiveSheet.Cells get 1 1",
      "Cells.Font call",
      "Font.Bold put true",
      "ActiveSheet.Cells get 1 1",
      "Cells.Value put \"X\"",
      "Excel.Columns get 2",
      "Columns.ColumnWidth put 25",
      "ActiveSheet.Cells get 1 2",
      "Cells.Font call",
      "Font.Bold put true",
      "ActiveSheet.Cells get 1 2",
      "Cells.Value put \"" + std::string(25, 'a') + "\"",
      "ActiveSheet.Cells get 2 1",
      "Cells.Value put 0.5",
      "Excel.Version call",
      "ActiveWorkBook.SaveAs call \"" + dir.Path("data.xlsx") + "\"",
      "ActiveWorkBook.Close call true",
  };
  EXPECT_EQ(log->aCalls, expected);
}

TEST_F(ExcelExport, OlderApplicationKeepsTheXlsName) {
  auto log = std::make_shared<TCallLog>();
  // The comma form must parse as version 11, which keeps the .xls extension. SaveAs is the
  // second-to-last call because Close follows it.
  log->szVersion = "11,0"; // converted whatever the decimal separator
  RegisterOleServer("Excel.Application",
                    [log] { return TDispatchPtr(std::make_shared<TRecorder>(log, "Excel")); });
  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  ExcelSaveAs(dir.Path("data.xls"));
  EXPECT_EQ(log->aCalls.at(log->aCalls.size() - 2),
            "ActiveWorkBook.SaveAs call \"" + dir.Path("data.xls") + "\"");
}

TEST_F(ExcelExport, UnreadableVersionStopsBeforeSaving) {
  auto log = std::make_shared<TCallLog>();
  log->szVersion = "sixteen";
  RegisterOleServer("Excel.Application",
                    [log] { return TDispatchPtr(std::make_shared<TRecorder>(log, "Excel")); });
  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  EXPECT_THROW(ExcelSaveAs(dir.Path("data.xls")), EOleError);
  // Version is the last call logged, so SaveAs was never issued.
  EXPECT_EQ(log->aCalls.back(), "Excel.Version call");
}

TEST_F(ExcelExport, NoServerShowsTheMessageAndReturnsMinusOne) {
  UnregisterOleServer("Excel.Application");
  TScriptedMessageBox box;
  EXPECT_EQ(ExcelStart(), -1);
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Caption, "");
  // The message box gets an empty caption and the text joined with "\r".
  EXPECT_EQ(box.Shown[0].Text, "L'exportation vers Excel ne peut pas s'effectuer.\r"
                               "Vérifiez qu'Excel est installé.");
  EXPECT_EQ(box.Shown[0].Icon, TMsgDlgType::mtInformation);
  EXPECT_EQ(box.Shown[0].Buttons, uint32_t(mbOK));
  EXPECT_TRUE(vExcel.IsEmpty());
}

TEST_F(ExcelExport, WritesARealWorkbook) {
  WriteBytes(dir.Path("data.xls"), "old");
  std::vector<double> times, angles;
  for (int i = 0; i < 300; ++i) {
    times.push_back(i * 0.25);
    // Both series are exact binary fractions, multiples of 1/4 and of 45/256, so the text round
    // trip can be checked with EXPECT_EQ.
    angles.push_back((i - 150) * 0.17578125);
  }
  // These land in rows 9 and 10, whose B cells must be absent.
  angles[7] = std::numeric_limits<double>::quiet_NaN();
  angles[8] = INFINITY;

  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  ExcelSetSheetName("Données KORVANDEL");
  ExcelSetTitle(1, 1, "X");
  ExcelSetTitle(1, 2, "a title of 25 characters.");
  for (size_t i = 0; i < times.size(); ++i) {
    ExcelSetValue(int32_t(i + 2), 1, times[i]);
    ExcelSetValue(int32_t(i + 2), 2, angles[i]);
  }
  ExcelSaveAs(dir.Path("data.xls"));
  ExcelRelease();

  // The old .xls is removed once the .xlsx is written.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("data.xls")));
  std::string szXlsx = dir.Path("data.xlsx");
  ASSERT_TRUE(std::filesystem::exists(szXlsx));

  std::string szBook = ZipMember(szXlsx, "xl/workbook.xml");
  EXPECT_NE(szBook.find("<sheet name=\"Données KORVANDEL\""), std::string::npos) << szBook;

  std::string szSheet = ZipMember(szXlsx, "xl/worksheets/sheet1.xml");
  EXPECT_NE(szSheet.find(R"re(<col min="1" max="1" width="20)re"), std::string::npos) << szSheet;
  EXPECT_NE(szSheet.find(R"re(<col min="2" max="2" width="25)re"), std::string::npos) << szSheet;

  auto cells = Cells(szSheet);
  // The titles are shared strings in a bold style.
  std::string szStrings = ZipMember(szXlsx, "xl/sharedStrings.xml");
  EXPECT_NE(szStrings.find("<t>X</t>"), std::string::npos);
  EXPECT_NE(szStrings.find("<t>a title of 25 characters.</t>"), std::string::npos);
  std::string szStyles = ZipMember(szXlsx, "xl/styles.xml");
  EXPECT_NE(szStyles.find("<b/>"), std::string::npos);
  ASSERT_TRUE(cells.count("A1") && cells.count("B1"));
  EXPECT_NE(cells["A1"].find("t=\"s\""), std::string::npos);
  // Style index 1 is the bold style the titles use.
  EXPECT_NE(cells["A1"].find("s=\"1\""), std::string::npos) << cells["A1"];
  EXPECT_NE(cells["B1"].find("s=\"1\""), std::string::npos) << cells["B1"];

  for (size_t i = 0; i < times.size(); ++i) {
    std::string row = std::to_string(i + 2);
    ASSERT_TRUE(cells.count("A" + row)) << row;
    EXPECT_EQ(std::strtod(CellNumber(cells["A" + row]).c_str(), nullptr), times[i]) << row;
    if (std::isfinite(angles[i])) {
      ASSERT_TRUE(cells.count("B" + row)) << row;
      EXPECT_EQ(std::strtod(CellNumber(cells["B" + row]).c_str(), nullptr), angles[i]) << row;
    } else {
      EXPECT_EQ(cells.count("B" + row), 0u) << "non-finite value left as an empty cell";
    }
  }
  // 300 values fill rows 2 to 301, so nothing is written past them.
  EXPECT_EQ(cells.count("A302"), 0u);
}

TEST_F(ExcelExport, RowBeyondTheSheetIsAClearError) {
  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  ExcelSetValue(EXCEL_MAX_ROWS, 1, 1.0);
  try {
    ExcelSetValue(EXCEL_MAX_ROWS + 1, 1, 1.0);
    FAIL() << "no error";
  } catch (const EOleError& e) {
    // The message carries the refused row number, which is EXCEL_MAX_ROWS + 1.
    EXPECT_NE(std::string(e.what()).find("1048577"), std::string::npos) << e.what();
  }
}

TEST_F(ExcelExport, FailedSaveKeepsTheOldWorkbook) {
  const std::string path = dir.Path("data.xls");
  WriteBytes(path, "old workbook");
  // A folder under the target name makes the save fail, and the existing .xls must keep its bytes.
  std::filesystem::create_directory(dir.Path("data.xlsx")); // in the way of the new workbook
  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  EXPECT_ANY_THROW(ExcelSaveAs(path));
  EXPECT_EQ(FileBytes(path), "old workbook");
}

TEST_F(ExcelExport, SaveIntoAMissingFolderFailsAndNamesTheFile) {
  ASSERT_EQ(ExcelStart(), 0);
  ExcelNewSheet();
  ExcelSetValue(2, 1, 1.0);
  std::string szPath = dir.Path("missing/data.xls");
  try {
    ExcelSaveAs(szPath);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // The folder is not created, and the error names the .xlsx file the save aimed at.
    EXPECT_NE(std::string(e.what()).find("data.xlsx"), std::string::npos) << e.what();
  }
}
