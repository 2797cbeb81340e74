#pragma once
// vlxtool: the acquisition files and the board without a window. Converts runs
// to the window's exports and pictures, tells what a run holds, and records a
// run into a file.

#include "analysis/Quantities.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Exit codes.
constexpr int VLXTOOL_OK = 0;
constexpr int VLXTOOL_FAILED = 1; // some file or the board failed
constexpr int VLXTOOL_USAGE = 2;  // the command line is wrong

// The whole tool on its arguments (without the program name). Text for the
// user goes to Out, messages to Err. Needs a QApplication for the pictures.
int RunVlxTool(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

// Set by SIGINT (or a test): ends a recording at its next refresh, which then
// saves what was recorded.
extern std::atomic<bool> bStopRequested;

// Installs the SIGINT handler that sets bStopRequested; a second Ctrl+C then
// ends the program as usual.
void InstallStopHandler();

// What the export kinds write.
enum class TExportKind { ekTxt, ekRw3, ekSynchronie, ekXlsx, ekCsv, ekBmp, ekPng, ekPdf };

struct TExportOptions {
  TExportKind Kind = TExportKind::ekTxt;
  int32_t nWidth = 785; // picture size, the window's chart at its minimum size
  int32_t nHeight = 453;
  bool bDerived = false; // csv only: angular velocity and acceleration columns
  bool bUnwrapped = false; // csv only: the angles with their turns restored
  TQuantitySet Quantities; // csv only: a set-up's calculated quantities, after the columns
};

// Reads one acquisition file and writes one export of it to szOutput. Throws
// with a message naming the file and the fault. Returns what the user should
// know about the output beyond its name (how derived columns were computed).
std::string ExportOneFile(const std::string& szInput, const std::string& szOutput,
                          const TExportOptions& Options);

// The file name extension an export kind writes, with its dot.
std::string ExportExtension(TExportKind Kind);

// What the commands in their own files share with the others.
class TChart2D;

// A problem with the command line: the message, then a pointer to the help.
class EUsage : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Options of one command: "--name value", "--name=value", "-o value", flags,
// and the remaining arguments as files ("--" ends the options).
struct TParsed {
  std::map<std::string, std::string> Values;
  std::set<std::string> Flags;
  std::vector<std::string> Files;
  bool bHelp = false;
};
TParsed ParseOptions(const std::vector<std::string>& Args, size_t nFirst,
                     const std::set<std::string>& ValueOptions,
                     const std::set<std::string>& FlagOptions);

// One run: the state as the window's after opening the file.
std::unique_ptr<TChart2D> OpenRun(const std::string& szInput, int32_t nWidth, int32_t nHeight);

// A message on one line.
std::string OneLine(std::string sz);

// vlxtool analyze (Analyze.cpp).
int AnalyzeCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);
// vlxtool analyze --series FILE (AnalyzeSeries.cpp): the series' table and constant.
int AnalyzeSeries(const std::string& szSeries, bool bJson, const std::optional<std::string>& szOut,
                  std::ostream& Out, std::ostream& Err);
