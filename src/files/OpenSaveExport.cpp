/*
 * Opens, saves, exports and prints the chart's run. An acquisition file is read into a TAcqFile.
 * CheckAcqLayout checks its size, point count and time step, first on the header and again on all
 * the bytes read. TransferAcqFile then moves fields between that buffer and the program's
 * acquisition globals in one direction, and CompleteOpen derives the time span from the point
 * count. Saving fills a TAcqFile in memory and commits it with the atomic writer. The exports
 * write every point but the last, switching the program-wide decimal separator while they write
 * and restoring it through TKeepSeparator.
 */
#include "files/OpenSaveExport.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "chart/Printer.h"
#include "chart/Rules.h"
#include "files/AcqFileLayout.h"
#include "files/ExcelServer.h"
#include "files/ExportText.h"
#include "files/PagePrint.h"
#include "files/UOleExcel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

// Fields are copied between the byte buffer and ints and doubles with memcpy, so only a
// little-endian machine matches the file's layout.
static_assert(std::endian::native == std::endian::little,
              "the acquisition file is little-endian and transferred as memory images");

namespace {

// The busy pointer over the whole application, ended however the command ends.
class TBusyPointer {
public:
  // Only a GUI application has a cursor to override; in a console program the constructor does
  // nothing, and so does the destructor.
  TBusyPointer() : bOn(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (bOn) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // Runs on any exit, including an exception thrown by the read or the write.
  ~TBusyPointer() {
    if (bOn) QGuiApplication::restoreOverrideCursor();
  }
  // A copy would restore the override cursor twice.
  TBusyPointer(const TBusyPointer&) = delete;
  TBusyPointer& operator=(const TBusyPointer&) = delete;

private:
  bool bOn;
};

// Always throws, so callers need no code after it.
[[noreturn]] void Refuse(const std::string& szFileName, const std::string& szWhy) {
  throw EAcqFileError(
      Message(QT_TRANSLATE_NOOP(
                  "Messages", "The file %1 is not a valid acquisition file: %2. Nothing was read."),
              {QuotedFileName(szFileName), szWhy}));
}

// memcpy avoids a misaligned read; the caller must have checked that four bytes exist at nOffset.
int32_t Int32At(const std::string& Bytes, size_t nOffset) {
  int32_t n;
  std::memcpy(&n, Bytes.data() + nOffset, sizeof n);
  return n;
}

struct TExportTexts {
  std::string szHUnit, szVUnit, szHDUnit;
};

TExportTexts ReadTexts(TChart2D& Chart) {
  const TRules& rules = *Chart.Rules();
  return {rules.HUnitText(), rules.VUnitText(), rules.HDUnitText()};
}

// Rows of the exports: the points 0 to NbPts - 2; the last point is never exported.
int32_t ExportRows(TChart2D& Chart) {
  // With no points this is -1, and every export loop writes no row.
  return Chart.Signal()->NbPts() - 1;
}

// Decimals of the Regressi and Synchronie time column: as many as the time step
// needs to give every row its own time (two at 0.01 s), at least one.
int32_t TimeDecimals(const TSampleRow& X, int32_t R) {
  // The step is measured between the first two times, and only when there are at least two rows.
  const double dStep = R >= 2 ? X[1] - X[0] : 0.0;
  int32_t nDecimals = 1;
  // At 0.01 s: 0.01 × 10 = 0.1 < 1 asks for a second decimal; 0.01 × 100 = 1 stops, giving 2. The
  // 1e-9 margin keeps a step stored just below 0.1 at one decimal. The count is capped at nine,
  // and a step of zero or less keeps one.
  while (nDecimals < 9 && dStep > 0 && dStep * std::pow(10.0, nDecimals) < 1 - 1e-9)
    ++nDecimals;
  return nDecimals;
}

// The text exports switch the program-wide decimal separator while they write;
// the window's numbers keep the one they had.
class TKeepSeparator {
public:
  // Captures the separator on construction; the destructor sets it back even when the export
  // throws.
  TKeepSeparator() : FSeparator(GetFormatSettings().DecimalSeparator) {}
  ~TKeepSeparator() { SetDecimalSeparator(FSeparator); }
  TKeepSeparator(const TKeepSeparator&) = delete;
  TKeepSeparator& operator=(const TKeepSeparator&) = delete;

private:
  std::string FSeparator;
};

// Indexed by Kind directly, in the same order as the settings in SetExportDialog; two kinds share
// .txt.
const char* const kExportExt[] = {".txt", ".bmp", ".rw3", ".txt", ".xls"};

} // namespace

namespace {

// The step as the refusal names it.
std::string StepText(double d) {
  // A step that is not finite is named in words, since %g would print nan or inf.
  if (std::isnan(d)) return Message(QT_TRANSLATE_NOOP("Messages", "not a number"));
  if (std::isinf(d))
    return d > 0 ? Message(QT_TRANSLATE_NOOP("Messages", "infinite"))
                 : Message(QT_TRANSLATE_NOOP("Messages", "minus infinity"));
  char buf[40];
  // Seventeen significant digits show the step as stored, so a tiny or negative step is not hidden
  // by rounding.
  std::snprintf(buf, sizeof buf, "%.17g s", d);
  return buf;
}

} // namespace

void CheckAcqLayout(const std::string& Head, uint64_t nSize, const std::string& szFileName) {
  // A file that shrank while it was read is judged by what was read.
  if (Head.size() < std::min<uint64_t>(nSize, ACQ_HEADER_SIZE)) nSize = Head.size();
  // Checked first, so that the version read below has its four bytes.
  if (nSize < sizeof(int32_t))
    Refuse(szFileName,
           Message(QT_TRANSLATE_NOOP("Messages",
                                     "it is %1 bytes long, too short to hold its format version"),
                   {std::to_string(nSize)}));
  // An old format is told apart by its version alone (TransferAcqFile says so).
  if (Int32At(Head, 0) <= 2) return;
  // Versions 2 and below pass with four bytes; newer ones need the whole header before the count
  // and step are read from offsets 4 and 8.
  if (nSize < ACQ_HEADER_SIZE)
    Refuse(szFileName,
           Message(QT_TRANSLATE_NOOP("Messages",
                                     "it is %1 bytes long, shorter than the %2-byte header"),
                   {std::to_string(nSize), std::to_string(ACQ_HEADER_SIZE)}));
  int32_t N = Int32At(Head, 4);
  if (N < 1)
    Refuse(szFileName,
           Message(QT_TRANSLATE_NOOP("Messages", "its point count %1 is not at least 1"),
                   {std::to_string(N)}));
  // The size must match exactly; N is at least 1 here, and the product is taken in 64 bits so a
  // large N cannot overflow.
  uint64_t nExpected = ACQ_HEADER_SIZE + ACQ_BYTES_PER_POINT * uint64_t(N);
  // A longer file is refused as well as a shorter one.
  if (nSize != nExpected)
    Refuse(
        szFileName,
        nSize < nExpected
            ? Message(QT_TRANSLATE_NOOP("Messages", "it is %1 bytes long, but a file of %2 points "
                                                    "is %3 bytes long (it is cut short)"),
                      {std::to_string(nSize), std::to_string(N), std::to_string(nExpected)})
            : Message(
                  QT_TRANSLATE_NOOP(
                      "Messages", "it is %1 bytes long, but a file of %2 points is %3 bytes long"),
                  {std::to_string(nSize), std::to_string(N), std::to_string(nExpected)}));
  double dStep;
  // The step is the double at offset 8. The negated test below also refuses NaN, for which every
  // comparison is false.
  std::memcpy(&dStep, Head.data() + 8, sizeof dStep);
  // Every time on the axis and in the exports is a multiple of it.
  if (!(std::isfinite(dStep) && dStep > 0))
    Refuse(szFileName,
           Message(QT_TRANSLATE_NOOP("Messages",
                                     "its time step is %1, not a positive number of seconds"),
                   {StepText(dStep)}));
}

TAcqFile TAcqFile::ForReading(const std::string& szFileName) {
  TReadFile file(szFileName);
  // The header is read and checked first, so a bad file is refused before its body is read.
  std::string bytes = file.Read(ACQ_HEADER_SIZE);
  // For a new format the body request is one byte longer than the remaining size, so bytes added
  // since Size() make the length differ from the one FromBytes expects.
  CheckAcqLayout(bytes, file.Size(), szFileName);
  // Of an old format only the version is ever read.
  if (Int32At(bytes, 0) > 2) bytes += file.Read(file.Size() - bytes.size() + 1);
  // Checked again on what was read: the file may have changed meanwhile.
  return FromBytes(std::move(bytes), szFileName);
}

// Every TAcqFile built for reading passes CheckAcqLayout on exactly the bytes it holds.
TAcqFile TAcqFile::FromBytes(std::string Bytes, const std::string& szFileName) {
  CheckAcqLayout(Bytes, Bytes.size(), szFileName);
  return TAcqFile(szFileName, std::move(Bytes));
}

TAcqFile TAcqFile::ForWriting(const std::string& szFileName) {
  return TAcqFile(szFileName, {});
}

// Writing appends in call order and reading consumes from FPos, so fields must be transferred in
// the same order both ways.
void TAcqFile::Transfer(void* Buffer, size_t Count, bool bWrite) {
  if (bWrite) {
    FBytes.append(static_cast<const char*>(Buffer), Count);
    return;
  }
  // Written as remaining < Count so the test cannot overflow; FPos only grows by counts that
  // passed it.
  if (FBytes.size() - FPos < Count)
    throw EAcqFileError(Message(QT_TRANSLATE_NOOP("Messages", "Read beyond end of file %1"),
                                {QuotedFileName(FFileName)}));
  std::memcpy(Buffer, FBytes.data() + FPos, Count);
  FPos += Count;
}

void TAcqFile::Commit() {
  // Nothing reaches the disk before Commit.
  WriteFileAtomic(FFileName, FBytes);
}

bool TransferAcqFile(TAcqFile& File, TChart2D& Chart, bool bWrite) {
  SetDecimalSeparator(".");
  TSignal& signal = *Chart.Signal();
  // On reading, the fields give N the file's point count, and the final step applies it.
  int32_t N = signal.NbPts();
  return TransferAcqFields(
      bWrite, [&](void* Buffer, size_t Count) { File.Transfer(Buffer, Count, bWrite); },
      nFileVersion,
      [](int32_t nVersion) {
        // Versions 2 and below are only reported; returning false ends the transfer with nothing
        // read, and OpenCCDLine passes that result on to CompleteOpen.
        if (nVersion <= 2) {
          MessageBoxes().Show("", Message(QT_TRANSLATE_NOOP("Messages", "Old file format.")),
                              TMsgDlgType::mtInformation, mbAbort | mbRetry | mbIgnore);
          return false;
        }
        // From here on the state is the file's.
        ++nLoadCount;
        return true;
      },
      TAcqFields<TDataArray>{N, dTimeStep, dTotalTime, nSerialNumber, aDataAngle1, aDataAngle2},
      [&] {
        if (!bWrite) {
          // SetNbPts runs before the resizes, so the angle arrays take the file's count.
          signal.SetNbPts(N);
          // The last point of a file is the unwritten one of the run it holds.
          signal.SetTrailingPoint(true);
        }
        // Values a series lacked are written as 0.
        aDataAngle1.resize(size_t(signal.NbPts()), 0.0);
        aDataAngle2.resize(size_t(signal.NbPts()), 0.0);
      });
}

// ChangeXValues runs first whatever was read; DisplayMainConfig runs last, after the span is set.
void CompleteOpen(TChart2D& Chart, bool bRead, const std::function<void()>& ChangeXValues,
                  const std::function<void()>& DisplayMainConfig) {
  if (ChangeXValues) ChangeXValues();
  // Nothing read (cancel, another extension, an old format): the time axis stays.
  if (bRead) {
    const int32_t N = Chart.Signal()->NbPts();
    // The requested time counts N-1 steps and the span counts N-2: N = 101 at 0.01 s gives 1.00
    // and 0.99.
    dRequestedTime = (N - 1) * dTimeStep;
    dTotalTime = AcqFileSpan(N, dTimeStep);
    Chart.Signal()->SetWidth(dTotalTime);
  }
  if (DisplayMainConfig) DisplayMainConfig();
}

double AcqFileSpan(int32_t N, double dStep) {
  // Clamped for small files: N = 1 gives 0, not -dStep.
  return std::max(N - 2, 0) * dStep;
}

void SetAcqFileDialog(TFileDialog& Dialog) {
  Dialog.DefaultExt = "vlx";
  Dialog.Filter = "Vorlinex (*.vlx)|*.vlx";
  Dialog.FilterIndex = 1;
  Dialog.FileName = "*.vlx";
  Dialog.Options = FILE_DIALOG_OPTIONS;
}

void SetExportDialog(TFileDialog& Dialog, int32_t Kind) {
  static const struct {
    const char *szExt, *szFilter, *szName;
  } settings[] = {
      {"txt", "Text (*.txt)|*.txt", "*.txt"},     {"bmp", "Bitmap (*.bmp)|*.bmp", "*.bmp"},
      {"rw3", "Regressi (*.rw3)|*.rw3", "*.rw3"}, {"txt", "Synchronie (*.txt)|*.txt", "*.txt"},
      {"xls", "Excel (*.xls)|*.xls", "*.xls"},
  };
  // Unknown kinds leave the dialog untouched.
  if (Kind < EXPORT_TEXT || Kind > EXPORT_EXCEL) return;
  Dialog.Options = FILE_DIALOG_OPTIONS;
  Dialog.FilterIndex = 1;
  Dialog.DefaultExt = settings[Kind].szExt;
  Dialog.Filter = settings[Kind].szFilter;
  Dialog.FileName = settings[Kind].szName;
}

void WriteTextExport(const std::string& szFileName, TChart2D& Chart) {
  const TSignal& signal = *Chart.Signal();
  const int32_t R = ExportRows(Chart);
  const TSampleRow& X = signal.XData.at(0);
  const TSampleRow& Y1 = signal.YData.at(0);
  const TSampleRow& Y2 = signal.YData.at(1);
  const TKeepSeparator keep;
  TTextFileBuilder file;
  for (int32_t i = 0; i < R; ++i) {
    // A comma for each row, a point after it; TKeepSeparator restores the window's own on return
    // or on a throw.
    SetDecimalSeparator(",");
    const std::string& sep = GetFormatSettings().DecimalSeparator;
    // Each field ends with ';' and numbers take two decimals, e.g. 0;0,00;12,50;-3,10;.
    file.Line(std::to_string(i) + ";" + FormatFixed(X[size_t(i)], 2, sep) + ";" +
              FormatFixed(Y1[size_t(i)], 2, sep) + ";" + FormatFixed(Y2[size_t(i)], 2, sep) + ";");
    SetDecimalSeparator(".");
  }
  WriteFileAtomic(szFileName, file.Bytes());
}

namespace {

// What the Regressi and Synchronie exports share: the first curve's rows, the time to as many
// decimals as its step needs, the angle to one, with a decimal point whatever the window's
// separator (given back when the export ends).
class TFirstCurveRows {
public:
  // Members initialise in declaration order: R and Texts, then the private Keep, which captures
  // the window's separator before the body sets a point; nTime follows X and R, which it reads.
  explicit TFirstCurveRows(TChart2D& Chart)
      : R(ExportRows(Chart)), Texts(ReadTexts(Chart)), X(Chart.Signal()->XData.at(0)),
        Y(Chart.Signal()->YData.at(0)), nTime(TimeDecimals(X, R)) {
    SetDecimalSeparator(".");
    // Copied after the switch, so Sep holds the point for every row.
    Sep = GetFormatSettings().DecimalSeparator;
  }
  // Row i: the time, szBetween, the angle.
  std::string Row(int32_t i, const char* szBetween) const {
    // At a 0.01 s step, time 0.25 and angle 12.5 give 0.25, szBetween, 12.5.
    return FormatFixed(X[size_t(i)], nTime, Sep) + szBetween + FormatFixed(Y[size_t(i)], 1, Sep);
  }

  const int32_t R;
  const TExportTexts Texts;

private:
  const TKeepSeparator Keep; // the window's separator, given back when the rows go
  const TSampleRow& X;
  const TSampleRow& Y;
  const int32_t nTime;
  std::string Sep;
};

} // namespace

void WriteRegressiExport(const std::string& szFileName, TChart2D& Chart) {
  const TFirstCurveRows rows(Chart);
  const TExportTexts& texts = rows.Texts;
  TTextFileBuilder file;
  for (const std::string& line :
       {std::string("EVARISTE REGRESSI WINDOWS 1.0"), std::string("£2 NOM VAR"), texts.szHDUnit,
        texts.szVUnit, std::string("£2 UNITE VAR"), texts.szHUnit, texts.szVUnit,
        std::string("£0 GRAPHE VAR"), std::string("&1 X"), texts.szHDUnit, std::string("&1 Y"),
        texts.szVUnit, std::string("£1 PAGE COMMENT"), std::string("Données KORVANDEL"),
        "&" + std::to_string(rows.R) + " VALEUR VAR"})
    file.Line(line);
  // One line per exported row: the time and the angle separated by a space.
  for (int32_t i = 0; i < rows.R; ++i)
    file.Line(rows.Row(i, " "));
  WriteFileAtomic(szFileName, file.Bytes());
}

void WriteSynchronieExport(const std::string& szFileName, TChart2D& Chart) {
  const TFirstCurveRows rows(Chart);
  const TExportTexts& texts = rows.Texts;
  TTextFileBuilder file;
  // Three header lines, then time;angle rows.
  file.Line("Données KORVANDEL");
  file.Line(texts.szHDUnit + ";" + texts.szVUnit);
  file.Line(texts.szHUnit + ";" + texts.szVUnit);
  for (int32_t i = 0; i < rows.R; ++i)
    file.Line(rows.Row(i, ";"));
  WriteFileAtomic(szFileName, file.Bytes());
}

void WriteExcelExport(const std::string& szFileName, TChart2D& Chart) {
  const TSignal& signal = *Chart.Signal();
  const int32_t R = ExportRows(Chart);
  // One sheet row holds the titles, so R value rows need R + 1 rows; the sum below is taken in 64
  // bits.
  const TExportTexts texts = ReadTexts(Chart);
  // Refused before the application starts, so no file is touched.
  if (int64_t(R) + 1 > EXCEL_MAX_ROWS)
    throw EInOutError(Message(
        QT_TRANSLATE_NOOP("Messages", "Cannot export to %1: the chart has %2 rows of values, "
                                      "a worksheet holds at most %3 below its titles"),
        {QuotedFileName(szFileName), std::to_string(R), std::to_string(EXCEL_MAX_ROWS - 1)}));
  // A start result of -1 ends the export without writing anything.
  if (ExcelStart() == -1) return;
  ExcelNewSheet();
  ExcelSetSheetName("Données KORVANDEL");
  ExcelSetTitle(1, 1, texts.szHDUnit);
  ExcelSetTitle(1, 2, texts.szVUnit);
  const TSampleRow& X = signal.XData.at(0);
  const TSampleRow& Y = signal.YData.at(0);
  for (int32_t i = 0; i < R; ++i) {
    // Titles are in row 1 and values start in row 2, with 1-based columns: point i goes to row i +
    // 2.
    ExcelSetValue(i + 2, 1, X[size_t(i)]);
    ExcelSetValue(i + 2, 2, Y[size_t(i)]);
  }
  ExcelSaveAs(szFileName);
  ExcelRelease();
}

void ExportData(TFileDialog& Dialog, int32_t Kind, TChart2D& Chart) {
  // Out-of-range kinds return before any dialog opens.
  if (Kind < EXPORT_TEXT || Kind > EXPORT_EXCEL) return;
  SetExportDialog(Dialog, Kind);
  if (!Dialog.Execute()) return;
  const std::string szFileName = Dialog.FileName;
  // Exactly the kind's extension, letter case included; otherwise nothing, silently.
  const std::string szExt = ExtractFileExt(szFileName);
  // The bitmap export also writes PNG for a name ending in ".png".
  if (Kind == EXPORT_BITMAP && szExt == ".png") {
    Chart.ExportToPNG(szFileName);
    return;
  }
  // Any other extension writes nothing, including one that differs only in case, such as .TXT.
  if (szExt != kExportExt[Kind]) return;
  switch (Kind) {
  case EXPORT_TEXT:
    WriteTextExport(szFileName, Chart);
    break;
  case EXPORT_BITMAP:
    Chart.ExportToBMP(szFileName);
    break;
  case EXPORT_REGRESSI:
    WriteRegressiExport(szFileName, Chart);
    break;
  case EXPORT_SYNCHRONIE:
    WriteSynchronieExport(szFileName, Chart);
    break;
  case EXPORT_EXCEL:
    WriteExcelExport(szFileName, Chart);
    break;
  }
}

bool SaveCCDLine(TFileDialog& SaveDialog, TChart2D& Chart, const std::string& szProposed) {
  // Acquisition stops before the dialog opens, even if the save is then cancelled.
  bAcquiring = false;
  SetAcqFileDialog(SaveDialog);
  if (!szProposed.empty()) SaveDialog.FileName = szProposed;
  if (!SaveDialog.Execute()) return false;
  // Only a lowercase .vlx name is saved; any other returns false without writing.
  if (ExtractFileExt(SaveDialog.FileName) != ".vlx") return false;
  TBusyPointer busy;
  TAcqFile file = TAcqFile::ForWriting(SaveDialog.FileName);
  TransferAcqFile(file, Chart, true);
  // The whole buffer is written at once, after every field has been transferred.
  file.Commit();
  return true;
}

bool OpenCCDLine(TFileDialog& OpenDialog, TChart2D& Chart,
                 const std::function<void()>& ChangeXValues,
                 const std::function<void()>& DisplayMainConfig) {
  bAcquiring = false;
  SetAcqFileDialog(OpenDialog);
  bool bRead = false;
  // Cancelling or choosing another extension leaves bRead false.
  if (OpenDialog.Execute() && ExtractFileExt(OpenDialog.FileName) == ".vlx") {
    TBusyPointer busy;
    TAcqFile file = TAcqFile::ForReading(OpenDialog.FileName);
    bRead = TransferAcqFile(file, Chart, false);
  }
  // Runs even after a cancel, so both callbacks always run.
  CompleteOpen(Chart, bRead, ChangeXValues, DisplayMainConfig);
  return bRead;
}

std::string DefaultPdfName(const std::string& szRunFile) {
  std::string szStem = "vorlinex";
  std::string szFolder;
  if (!szRunFile.empty()) {
    const std::filesystem::path run(szRunFile);
    // A path with no stem keeps the default stem.
    if (!run.stem().empty()) szStem = run.stem().string();
    std::error_code error;
    const std::filesystem::path folder = run.has_parent_path() ? run.parent_path() : ".";
    // The run's folder is used only if it is an existing directory; a failure goes into error
    // rather than throwing.
    if (std::filesystem::is_directory(folder, error)) szFolder = folder.string();
  }
  // Otherwise the home folder, encoded as Qt encodes local file names.
  if (szFolder.empty()) szFolder = QFile::encodeName(QDir::homePath()).toStdString();
  // E.g. a run file /data/run1.vlx gives /data/run1.pdf.
  return (std::filesystem::path(szFolder) / (szStem + ".pdf")).string();
}

void PrintDisplayGraph(TChart2D& Chart, QPrinter& Printer, TPrinterSetupDialog& Setup,
                       const std::string& szRunFile) {
  // Without an installed printer the print device is the PDF writer; the set-up dialog shows
  // the file it proposes, renewed for each run unless the user chose another one.
  static TPdfProposal proposed;
  // When SetUpPrinter returns false, nothing is printed.
  if (!SetUpPrinter(Printer, Setup, proposed, DefaultPdfName(szRunFile), QPageLayout::Landscape,
                    QStringLiteral("VORLINEX - ZANOR")))
    return;
  PrintOnePage(Printer, [&Chart](QPaintDevice& Page, bool bLandscape) {
    TChartPrinterScope scope(&Page, bLandscape);
    Chart.Print();
  });
}

void PrintToPdfFile(TChart2D& Chart, const std::string& szFileName, const QPageLayout& Layout,
                    int nResolution, const QString& szTitle, const QString& szCreator) {
  // Draws the same page as PrintDisplayGraph, but into the named PDF file with the given layout,
  // resolution, title and creator, and no dialog.
  WritePdfPage(szFileName, Layout, nResolution, szTitle, szCreator,
               [&Chart](QPaintDevice& Page, bool bLandscape) {
                 TChartPrinterScope scope(&Page, bLandscape);
                 Chart.Print();
               });
}
