/*
 * Answers late-bound calls the way a spreadsheet application's object model does, keeping one
 * worksheet's cells, bold flags and column widths in a TBook. On SaveAs it writes them as an .xlsx
 * file with libxlsxwriter. The application holds one Workbooks collection, and Add gives it a new
 * workbook on a fresh TBook. That workbook, its worksheet and every Cells, Columns and Font object
 * made from them share the TBook, so writes through any of them land in the same place. After
 * Close the workbook refuses every call, and Count and ActiveWorkBook stop reporting it.
 */
#include "files/ExcelServer.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <map>
#include <xlsxwriter.h>

namespace {

// A cell made only for its bold flag keeps an empty Value and is written as a formatted blank.
struct TCell {
  OleVariant Value;
  bool bBold = false;
};

struct TSheet {
  std::string szName = "Sheet1";
  // Keyed by (row, column), so WriteXlsx visits the cells row by row, left to right.
  std::map<std::pair<int32_t, int32_t>, TCell> aCells; // (row, column), from 1
  std::map<int32_t, double> aColumnWidths;
};

struct TBook {
  TSheet Sheet;
  // bClosed makes the workbook refuse all further calls. szFileName is the path of the last
  // successful SaveAs and stays empty until one succeeds.
  bool bClosed = false;
  std::string szFileName;
};

[[noreturn]] void Fail(const std::string& szWhat) {
  throw EOleError(szWhat);
}

void CheckArgs(std::string_view szMember, std::span<const OleVariant> aArgs, size_t nCount) {
  if (aArgs.size() != nCount)
    Fail("\"" + std::string(szMember) + "\" takes " + std::to_string(nCount) +
         " argument(s), got " + std::to_string(aArgs.size()));
}

[[noreturn]] void UnknownMember(std::string_view szObject, std::string_view szMember) {
  Fail("Unknown name: " + std::string(szObject) + " has no member \"" + std::string(szMember) +
       "\"");
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
// character, so the 31 limit below is measured in characters.
size_t CharCount(const std::string& sz) {
  size_t n = 0;
  for (unsigned char c : sz)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void CheckSheetName(const std::string& szName) {
  if (szName.empty()) Fail("A sheet name cannot be empty");
  if (CharCount(szName) > 31)
    Fail("The sheet name \"" + szName + "\" is longer than 31 characters");
  if (szName.find_first_of(":\\/?*[]") != std::string::npos)
    Fail("The sheet name \"" + szName + "\" contains one of the characters : \\ / ? * [ ]");
}

// Rows and columns are 1-based to callers and are checked before any range object is made, so the
// minus one in WriteXlsx never goes below zero.
int32_t CheckRow(int32_t nRow) {
  if (nRow < 1 || nRow > EXCEL_MAX_ROWS)
    Fail("Row " + std::to_string(nRow) + " lies outside a worksheet (rows 1 to " +
         std::to_string(EXCEL_MAX_ROWS) + ")");
  return nRow;
}

int32_t CheckColumn(int32_t nColumn) {
  if (nColumn < 1 || nColumn > EXCEL_MAX_COLUMNS)
    Fail("Column " + std::to_string(nColumn) + " lies outside a worksheet (columns 1 to " +
         std::to_string(EXCEL_MAX_COLUMNS) + ")");
  return nColumn;
}

// libxlsxwriter prints numbers through the C library, which follows the
// process's numeric locale; a workbook must always get a decimal point.
class TClassicNumericLocale {
public:
  // newlocale builds a locale whose numeric category is "C", and uselocale installs it for this
  // thread only. The destructor restores the thread's previous locale. If newlocale fails, the
  // current locale stays in force.
  TClassicNumericLocale() : FLocale(newlocale(LC_NUMERIC_MASK, "C", nullptr)) {
    if (FLocale) FOld = uselocale(FLocale);
  }
  ~TClassicNumericLocale() {
    if (FLocale) {
      uselocale(FOld);
      freelocale(FLocale);
    }
  }
  TClassicNumericLocale(const TClassicNumericLocale&) = delete;
  TClassicNumericLocale& operator=(const TClassicNumericLocale&) = delete;

private:
  locale_t FLocale;
  // FOld starts at LC_GLOBAL_LOCALE and is only used when FLocale was created.
  locale_t FOld = LC_GLOBAL_LOCALE;
};

void WriteXlsx(const TSheet& Sheet, const std::string& szTarget) {
  // The workbook is built in a fresh temporary folder, which is removed together with its contents
  // when dir goes out of scope at the end of this function.
  QTemporaryDir dir;
  if (!dir.isValid()) Fail("Cannot create a temporary folder to build the workbook");
  std::string szTemp = QDir(dir.path()).filePath("book.xlsx").toStdString();
  {
    TClassicNumericLocale classic;
    lxw_workbook* book = workbook_new(szTemp.c_str());
    if (!book) Fail("Cannot create the workbook \"" + szTarget + "\"");
    lxw_worksheet* sheet = workbook_add_worksheet(book, Sheet.szName.c_str());
    lxw_format* bold = workbook_add_format(book);
    if (!sheet || !bold) {
      workbook_close(book);
      Fail("Cannot create the worksheet \"" + Sheet.szName + "\"");
    }
    format_set_bold(bold);
    // Widths are set before any cell is written. The map's column numbers are 1-based, and the
    // library's are 0-based.
    for (auto [nColumn, dWidth] : Sheet.aColumnWidths)
      worksheet_set_column(sheet, lxw_col_t(nColumn - 1), lxw_col_t(nColumn - 1), dWidth, nullptr);
    for (const auto& [at, cell] : Sheet.aCells) {
      lxw_row_t row = lxw_row_t(at.first - 1);
      lxw_col_t col = lxw_col_t(at.second - 1);
      lxw_format* format = cell.bBold ? bold : nullptr;
      const auto& v = cell.Value.Value();
      if (auto s = std::get_if<std::string>(&v)) {
        worksheet_write_string(sheet, row, col, s->c_str(), format);
      } else if (std::holds_alternative<double>(v) || std::holds_alternative<int32_t>(v) ||
                 std::holds_alternative<bool>(v)) {
        // Integers and Booleans are written as numbers through AsDouble, so true becomes -1 and
        // false becomes 0.
        double d = cell.Value.AsDouble();
        // A sheet holds no NaN or infinity; such values stay empty cells.
        if (std::isfinite(d))
          worksheet_write_number(sheet, row, col, d, format);
        else if (format)
          worksheet_write_blank(sheet, row, col, format);
      } else if (format) {
        // An empty cell is written only when it is bold, so its formatting is kept although it has
        // no content.
        worksheet_write_blank(sheet, row, col, format);
      }
    }
    // errno is cleared first, so a nonzero value after the close can be attributed to the close
    // and added to the message.
    errno = 0;
    lxw_error error = workbook_close(book);
    const int nErrno = errno;
    if (error != LXW_NO_ERROR)
      Fail("Cannot save the workbook \"" + DisplayFileName(szTarget) + "\": " +
           lxw_strerror(error) + (nErrno ? std::string(" (") + std::strerror(nErrno) + ")" : "") +
           ". Nothing was written to it.");
  }
  // The library writes the workbook in a private folder; its bytes reach the
  // target through the checked writer, which keeps the old file on a failure.
  WriteFileAtomic(szTarget, ReadWholeFile(szTemp));
}

class TFontObject : public TDispatch {
public:
  TFontObject(std::shared_ptr<TBook> Book, int32_t nRow, int32_t nColumn)
      : FBook(std::move(Book)), FRow(nRow), FColumn(nColumn) {}
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    if (SameMember(szMember, "Bold")) {
      // operator[] creates a missing cell, so even reading Bold leaves an empty cell behind.
      // WriteXlsx skips such a cell unless it is bold.
      TCell& cell = FBook->Sheet.aCells[{FRow, FColumn}];
      if (Kind == TInvokeKind::ikPropertyPut) {
        CheckArgs(szMember, aArgs, 1);
        cell.bBold = aArgs[0].AsBool();
        return {};
      }
      return cell.bBold;
    }
    UnknownMember("Font", szMember);
  }

private:
  std::shared_ptr<TBook> FBook;
  int32_t FRow, FColumn;
};

class TCellRange : public TDispatch {
public:
  TCellRange(std::shared_ptr<TBook> Book, int32_t nRow, int32_t nColumn)
      : FBook(std::move(Book)), FRow(nRow), FColumn(nColumn) {}
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    if (SameMember(szMember, "Value")) {
      if (Kind == TInvokeKind::ikPropertyPut) {
        CheckArgs(szMember, aArgs, 1);
        // An object cannot be stored. Any other value, empty included, replaces the cell's content
        // and keeps its bold flag.
        if (aArgs[0].IsObject()) Fail("A cell cannot hold an object");
        FBook->Sheet.aCells[{FRow, FColumn}].Value = aArgs[0];
        return {};
      }
      auto it = FBook->Sheet.aCells.find({FRow, FColumn});
      // Reading does not create a cell, and a cell never written reads as empty.
      return it == FBook->Sheet.aCells.end() ? OleVariant() : it->second.Value;
    }
    // Each read of Font makes a new object, but all of them share the book and position and so see
    // the same bold flag.
    if (SameMember(szMember, "Font") && Kind != TInvokeKind::ikPropertyPut)
      return TDispatchPtr(std::make_shared<TFontObject>(FBook, FRow, FColumn));
    UnknownMember("Range", szMember);
  }

private:
  std::shared_ptr<TBook> FBook;
  int32_t FRow, FColumn;
};

class TColumnRange : public TDispatch {
public:
  TColumnRange(std::shared_ptr<TBook> Book, int32_t nColumn)
      : FBook(std::move(Book)), FColumn(nColumn) {}
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    if (SameMember(szMember, "ColumnWidth")) {
      if (Kind == TInvokeKind::ikPropertyPut) {
        CheckArgs(szMember, aArgs, 1);
        double dWidth = aArgs[0].AsDouble();
        // The test is written so that NaN fails as well. Widths from 0 to 255, both ends included,
        // are accepted.
        if (!(dWidth >= 0 && dWidth <= 255))
          Fail("A column width must lie between 0 and 255 characters");
        FBook->Sheet.aColumnWidths[FColumn] = dWidth;
        return {};
      }
      auto it = FBook->Sheet.aColumnWidths.find(FColumn);
      // A column never set reports 8.43 and gets no width when the workbook is written.
      return it == FBook->Sheet.aColumnWidths.end() ? 8.43 : it->second;
    }
    UnknownMember("Range", szMember);
  }

private:
  std::shared_ptr<TBook> FBook;
  int32_t FColumn;
};

class TWorksheet : public TDispatch {
public:
  explicit TWorksheet(std::shared_ptr<TBook> Book) : FBook(std::move(Book)) {}
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    if (SameMember(szMember, "Name")) {
      if (Kind == TInvokeKind::ikPropertyPut) {
        CheckArgs(szMember, aArgs, 1);
        std::string szName = aArgs[0].AsString();
        CheckSheetName(szName);
        FBook->Sheet.szName = szName;
        return {};
      }
      return FBook->Sheet.szName;
    }
    // Cells takes (row, column) in that order, each converted with AsInteger, so a row of 2.5
    // gives 2 and "3" gives 3.
    if (SameMember(szMember, "Cells") && Kind != TInvokeKind::ikPropertyPut) {
      CheckArgs(szMember, aArgs, 2);
      int32_t nRow = CheckRow(aArgs[0].AsInteger());
      int32_t nColumn = CheckColumn(aArgs[1].AsInteger());
      return TDispatchPtr(std::make_shared<TCellRange>(FBook, nRow, nColumn));
    }
    if (SameMember(szMember, "Columns") && Kind != TInvokeKind::ikPropertyPut) {
      CheckArgs(szMember, aArgs, 1);
      return TDispatchPtr(std::make_shared<TColumnRange>(FBook, CheckColumn(aArgs[0].AsInteger())));
    }
    UnknownMember("Worksheet", szMember);
  }

private:
  std::shared_ptr<TBook> FBook;
};

class TWorkbook : public TDispatch {
public:
  explicit TWorkbook(std::shared_ptr<TBook> Book)
      : FBook(std::move(Book)), FSheet(std::make_shared<TWorksheet>(FBook)) {}
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    // This is checked before any member, so even FullName fails after Close.
    if (FBook->bClosed) Fail("The workbook was closed");
    if (SameMember(szMember, "ActiveSheet") && Kind != TInvokeKind::ikPropertyPut)
      return TDispatchPtr(FSheet);
    if (SameMember(szMember, "SaveAs") && Kind == TInvokeKind::ikMethod) {
      if (aArgs.empty()) Fail("\"SaveAs\" needs a file name");
      std::string szFileName = aArgs[0].AsString();
      if (szFileName.empty()) Fail("\"SaveAs\" needs a file name");
      // The file is written before szFileName changes, so a failed save keeps the previous name,
      // and Close(True) keeps failing on a book never saved.
      WriteXlsx(FBook->Sheet, szFileName);
      FBook->szFileName = szFileName;
      return {};
    }
    if (SameMember(szMember, "Close") && Kind == TInvokeKind::ikMethod) {
      // Close(True) saves pending changes to the workbook's file, which
      // SaveAs has just written; an unsaved workbook has no file to go to.
      if (!aArgs.empty() && aArgs[0].AsBool() && FBook->szFileName.empty())
        Fail("The workbook has no file name to be saved under");
      // Close with no argument or with False succeeds on any open book; only Close(True) needs an
      // earlier SaveAs.
      FBook->bClosed = true;
      return {};
    }
    if (SameMember(szMember, "FullName") && Kind != TInvokeKind::ikPropertyPut)
      return FBook->szFileName;
    UnknownMember("Workbook", szMember);
  }
  const std::shared_ptr<TBook>& Book() const { return FBook; }

private:
  std::shared_ptr<TBook> FBook;
  TDispatchPtr FSheet;
};

class TApplication;

class TWorkbooks : public TDispatch {
public:
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    if (SameMember(szMember, "Add") && Kind == TInvokeKind::ikMethod) {
      // Only one workbook is tracked. Add drops the previous one from the collection, but objects
      // already handed out keep their book alive.
      FActive = std::make_shared<TWorkbook>(std::make_shared<TBook>());
      return TDispatchPtr(FActive);
    }
    if (SameMember(szMember, "Count") && Kind != TInvokeKind::ikPropertyPut) {
      CheckArgs(szMember, aArgs, 0);
      return int32_t(FActive && !FActive->Book()->bClosed ? 1 : 0);
    }
    UnknownMember("Workbooks", szMember);
  }
  std::shared_ptr<TWorkbook> Active() const {
    return FActive && !FActive->Book()->bClosed ? FActive : nullptr;
  }

private:
  std::shared_ptr<TWorkbook> FActive;
};

class TApplication : public TDispatch {
public:
  OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                    std::span<const OleVariant> aArgs) override {
    bool bRead = Kind != TInvokeKind::ikPropertyPut;
    // SameMember ignores letter case, so "Workbooks" and "ActiveWorkbook" match as well.
    if (SameMember(szMember, "WorkBooks") && bRead) return TDispatchPtr(FWorkbooks);
    if (SameMember(szMember, "ActiveWorkBook") && bRead) {
      auto book = FWorkbooks->Active();
      return book ? OleVariant(TDispatchPtr(book)) : OleVariant();
    }
    // Forwards to the active sheet's Columns with the same arguments, so the argument count and
    // range checks are the worksheet's.
    if (SameMember(szMember, "Columns") && bRead) {
      auto book = FWorkbooks->Active();
      if (!book) Fail("\"Columns\" needs an open workbook");
      return book->Invoke("ActiveSheet", TInvokeKind::ikPropertyGet, {})
          .Get("Columns", std::vector<OleVariant>(aArgs.begin(), aArgs.end()));
    }
    if (SameMember(szMember, "Version") && bRead) return EXCEL_VERSION;
    if (SameMember(szMember, "Visible")) {
      if (!bRead) {
        CheckArgs(szMember, aArgs, 1);
        FVisible = aArgs[0].AsBool();
        return {};
      }
      return FVisible;
    }
    // Quit is accepted and changes nothing, so workbooks stay usable afterwards.
    if (SameMember(szMember, "Quit") && Kind == TInvokeKind::ikMethod) return {};
    UnknownMember("Application", szMember);
  }

private:
  std::shared_ptr<TWorkbooks> FWorkbooks = std::make_shared<TWorkbooks>();
  bool FVisible = false;
};

} // namespace

// Each call gives a new application with its own empty workbook collection. CreateOleObject
// reaches it through the factory registered below.
TDispatchPtr NewExcelApplication() {
  return std::make_shared<TApplication>();
}

void RegisterBuiltInOleServers() {
  RegisterOleServer("Excel.Application", NewExcelApplication);
}
