#pragma once
// The acquisition file (.vlx), the export dialogs and writers, and the file,
// export and print commands the main window's handlers call.

#include "base/CheckedFile.h"
#include "files/Dialogs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TChart2D;
class QPrinter;
class QPageLayout;
class QString;

// Export kinds.
constexpr int32_t EXPORT_TEXT = 0;
constexpr int32_t EXPORT_BITMAP = 1;
constexpr int32_t EXPORT_REGRESSI = 2;
constexpr int32_t EXPORT_SYNCHRONIE = 3;
constexpr int32_t EXPORT_EXCEL = 4;

// Acquisition file layout: version, point count, time step and total time,
// serial number, then two series of N reals; all little-endian.
constexpr size_t ACQ_HEADER_SIZE = 28;
constexpr size_t ACQ_BYTES_PER_POINT = 16;

// An acquisition file that cannot be read; the message names the file and the fault.
class EAcqFileError : public EInOutError {
public:
  using EInOutError::EInOutError;
};

// The checks an open makes on a file's first bytes (up to the whole header)
// and its length nSize, so that a damaged file is refused before its data is
// read; throws EAcqFileError naming the file. An old format passes (its
// version alone tells it).
void CheckAcqLayout(const std::string& Head, uint64_t nSize, const std::string& szFileName);

// The byte stream of an acquisition file, open in one direction. For reading
// the whole file is read and checked when it is opened, so a damaged file is
// refused before any state changes; for writing the bytes are collected and
// Commit replaces the file only once all of them are there.
class TAcqFile {
public:
  static TAcqFile ForReading(const std::string& szFileName);
  // The same checks on bytes already in memory (szFileName only names them).
  static TAcqFile FromBytes(std::string Bytes, const std::string& szFileName);
  static TAcqFile ForWriting(const std::string& szFileName);

  // Writes Count bytes from Buffer, or reads exactly Count bytes into it.
  void Transfer(void* Buffer, size_t Count, bool bWrite);
  void Commit();

  const std::string& FileName() const { return FFileName; }
  const std::string& Bytes() const { return FBytes; }

private:
  TAcqFile(std::string szFileName, std::string Bytes)
      : FFileName(std::move(szFileName)), FBytes(std::move(Bytes)) {}
  std::string FFileName;
  std::string FBytes;
  size_t FPos = 0;
};

// Writes (bWrite) or reads the acquisition state and the chart's point count
// through one list of transfers. Sets the program-wide decimal separator to ".".
// False for a file of an old format, which is told so and changes nothing
// else; a read counts in nLoadCount.
bool TransferAcqFile(TAcqFile& File, TChart2D& Chart, bool bWrite);

// The time span of an acquisition file of N points at dStep: up to its last
// sample, the point before the last. The last point is the room a run made for
// a next sample and never wrote; the chart leaves it out as after the run.
double AcqFileSpan(int32_t N, double dStep);

// The steps that finish an Open, run whether or not a file was read (bRead).
// Only when one was: the next run's length becomes the file's, (N - 1) x
// dTimeStep, and the time axis spans its samples. ChangeXValues and
// DisplayMainConfig are the main window's actions.
void CompleteOpen(TChart2D& Chart, bool bRead, const std::function<void()>& ChangeXValues,
                  const std::function<void()>& DisplayMainConfig);

// Dialog settings of the acquisition file ("vlx") and of an export kind; a
// kind outside 0 to 4 leaves the dialog as it was.
void SetAcqFileDialog(TFileDialog& Dialog);
void SetExportDialog(TFileDialog& Dialog, int32_t Kind);

// The export of the chart's curves: dialog, extension check, writer.
void ExportData(TFileDialog& Dialog, int32_t Kind, TChart2D& Chart);

// The writers, on a chosen file name.
void WriteTextExport(const std::string& szFileName, TChart2D& Chart);
void WriteRegressiExport(const std::string& szFileName, TChart2D& Chart);
void WriteSynchronieExport(const std::string& szFileName, TChart2D& Chart);
void WriteExcelExport(const std::string& szFileName, TChart2D& Chart);

// The commands: Save and Open of an acquisition file (Open runs CompleteOpen
// in every case), and printing the chart on one page. Save is true when the
// file was written, Open when a file was read.
bool SaveCCDLine(TFileDialog& SaveDialog, TChart2D& Chart, const std::string& szProposed = {});
bool OpenCCDLine(TFileDialog& OpenDialog, TChart2D& Chart,
                 const std::function<void()>& ChangeXValues,
                 const std::function<void()>& DisplayMainConfig);
void PrintDisplayGraph(TChart2D& Chart, QPrinter& Printer, TPrinterSetupDialog& Setup,
                       const std::string& szRunFile = {});

// The PDF proposed when no printer is installed: beside the run's file (szRunFile, the file it
// was opened from or saved to) and named after it, else in the home folder; "vorlinex.pdf" for
// a run with no file.
std::string DefaultPdfName(const std::string& szRunFile);

// Prints the chart on one PDF page in memory, then writes it to the file
// through the checked writer (the PDF writer itself reports no failed write).
void PrintToPdfFile(TChart2D& Chart, const std::string& szFileName, const QPageLayout& Layout,
                    int nResolution, const QString& szTitle, const QString& szCreator);
