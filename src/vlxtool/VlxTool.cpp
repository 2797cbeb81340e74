/*
 * Implements the vlxtool command line. RunVlxTool sends the first argument to info, export, record
 * or analyze, and each command parses its own options with ParseOptions. info and export open each
 * run into an off-screen chart through OpenRun, which resets the shared acquisition state first,
 * so runs are handled one after another; info reads the time step, duration and serial number from
 * shared globals right after each opening. record drives the board through RecordRun, with hooks
 * that print progress and react to the stop flag that the signal handlers set. An EUsage anywhere
 * ends in VLXTOOL_USAGE with a help hint, and any other exception ends in VLXTOOL_FAILED.
 */
#include "vlxtool/VlxTool.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Calibration.h"
#include "acquisition/Global.h"
#include "acquisition/Saisie.h"
#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "chart/Chart2D.h"
#include "chart/Printer.h"
#include "files/ExportCsv.h"
#include "files/OpenSaveExport.h"
#include "files/Setup.h"
#include "run/AcquisitionRun.h"
#include "run/MainGraphSetup.h"
#include "run/RecoveryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

// Set only by OnSigInt and read by the recording hook; nothing here resets it, so one stop request
// lasts for the rest of the process.
std::atomic<bool> bStopRequested{false};

namespace {

// Does nothing but an atomic store, which is all a signal handler can do here without risk of
// interrupting the stream code it would otherwise share.
extern "C" void OnSigInt(int) {
  bStopRequested.store(true);
}

// A number as a script reads it back: up to 15 significant digits, a point,
// no exponent below 1e15 (the general format of to_chars).
std::string Num(double d, int nDigits = 15) {
  // 64 bytes hold any double at 15 significant digits in general format; if to_chars still fails,
  // "?" is printed instead of a number.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, nDigits);
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  // A negative zero, for example an angle of -0.0, prints as "0" rather than "-0".
  return s == "-0" ? "0" : s;
}

// The exit codes this text describes are the VLXTOOL_OK, VLXTOOL_FAILED and VLXTOOL_USAGE returns
// of the commands below.
const char* const kToolHelp =
    "Usage: vlxtool COMMAND [OPTIONS] ...\n"
    "\n"
    "Converts, inspects and records VORLINEX runs (.vlx files) without a window.\n"
    "\n"
    "Commands:\n"
    "  info FILE...                    point count, time step, duration, serial number\n"
    "                                  and the range of each angle of each run\n"
    "  export --to KIND [-o OUT] FILE...\n"
    "                                  writes each run as text, a spreadsheet or a picture\n"
    "  record --time SECONDS [--delay] -o FILE.vlx\n"
    "                                  records a run from the board into a file\n"
    "  analyze [--from S] [--to S] [--fit MODEL] [--json] [-o OUT] FILE...\n"
    "                                  period, damping and fits of each angle of\n"
    "                                  each run, one row per run and angle\n"
    "  analyze --series SERIES.json [--json] [-o OUT]\n"
    "                                  an experiment series: the table of its runs\n"
    "                                  and the constant its fit gives\n"
    "\n"
    "vlxtool COMMAND --help tells more about a command.\n"
    "Exit code: 0 when everything worked, 1 when a file or the board failed,\n"
    "2 when the command line is wrong.\n";

const char* const kInfoHelp =
    "Usage: vlxtool info FILE...\n"
    "\n"
    "For each acquisition file: its point count, time step, duration (the total\n"
    "time the window shows after opening it), the serial number of the board that\n"
    "recorded it, and the minimum and maximum of each angle over the points the\n"
    "exports write (all but the last). A damaged file is reported and the others\n"
    "are still read; the exit code is then 1.\n";

const char* const kExportHelp =
    "Usage: vlxtool export --to KIND [-o OUT] [--size WxH] [--derive] [--unwrap]\n"
    "       [--setup FILE] FILE...\n"
    "\n"
    "Writes each acquisition file as KIND:\n"
    "  txt         the window's text export (semicolons, decimal comma)\n"
    "  rw3         the window's Regressi export\n"
    "  synchronie  the window's Synchronie export (.txt)\n"
    "  xlsx        the window's spreadsheet export\n"
    "  csv         comma-separated, decimal point, header\n"
    "              index,time_s,angle1_deg,angle2_deg\n"
    "  bmp, png    the chart as the window draws it\n"
    "  pdf         the printed page (A4 landscape), one page per run\n"
    "\n"
    "Options:\n"
    "  --to KIND   the kind of output (required)\n"
    "  -o OUT      with one input: the output file, or an existing folder to write\n"
    "              into; with several: the folder (created if needed). Without it\n"
    "              each output goes beside its input. Outputs are named after their\n"
    "              input: run.vlx gives run.txt, run.png, ...\n"
    "  --size WxH  size of bmp and png pictures in pixels (default 785x453, the\n"
    "              window's chart at its minimum size; 200x150 to 8000x8000)\n"
    "  --derive    csv only: adds the angular velocity and acceleration of each\n"
    "              angle, omega1_deg_s,alpha1_deg_s2,omega2_deg_s,alpha2_deg_s2\n"
    "              (Savitzky-Golay, window a third of the period; rows nearer\n"
    "              the ends than half a window leave them empty)\n"
    "  --unwrap    csv only: adds each angle with its turns restored,\n"
    "              angle1_unwrapped_deg,angle2_unwrapped_deg (where the angle\n"
    "              passed a full turn and was brought back by one, or reset to 0\n"
    "              by an older recording)\n"
    "  --setup FILE  csv only: adds the calculated quantities of the experiment\n"
    "              set-up FILE (the window's File > Save set-up), one column each\n"
    "              after the others, named NAME_UNIT; empty where a formula gives\n"
    "              no number\n"
    "\n"
    "A damaged file is reported and the others are still converted; the exit code\n"
    "is then 1. An existing output is replaced.\n";

const char* const kRecordHelp =
    "Usage: vlxtool record --time SECONDS [--delay] -o FILE.vlx\n"
    "\n"
    "Records a run from the board, with the same sample counts, time axis and\n"
    "file as the window's continuous acquisition, and saves it to FILE.vlx.\n"
    "\n"
    "Options:\n"
    "  --time SECONDS  total time, 1 to 2500 (clamped into that range as in the\n"
    "                  window; a comma or a point as decimal separator)\n"
    "  --delay         first about 3 s of starting-angle phase: the angle of\n"
    "                  encoder 1 is shown, nothing is recorded\n"
    "  -o FILE.vlx     the acquisition file to write (required)\n"
    "\n"
    "On a terminal a progress line shows the samples taken and the time elapsed.\n"
    "Ctrl+C ends the run early and saves what was recorded (exit code 0); a\n"
    "second Ctrl+C ends the program at once. SIGTERM and SIGHUP (a closed\n"
    "terminal) do the same as Ctrl+C. Without a board: a message and exit code 1.\n"
    "\n"
    "Before recording, the tool checks that FILE.vlx can be created, and records\n"
    "nothing if it cannot. If the file still cannot be written at the end (a full\n"
    "disk), the run is saved as NAME-unsaved-DATE-TIME.vlx beside it, else in the\n"
    "recovery folder or the temporary folder; the tool prints that name and exits\n"
    "with code 1.\n";

bool IsHelp(const std::string& a) {
  return a == "--help" || a == "-h";
}

} // namespace

// Args[0] is the command, so callers pass nFirst = 1. Help is recorded rather than acted on, so an
// unknown option anywhere, even after --help, still throws. A repeated value option throws, while
// a repeated flag just stays in the set.
TParsed ParseOptions(const std::vector<std::string>& Args, size_t nFirst,
                     const std::set<std::string>& ValueOptions,
                     const std::set<std::string>& FlagOptions) {
  TParsed p;
  bool bOptions = true;
  for (size_t i = nFirst; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    // After "--" every argument is a file, even one starting with '-'.
    if (bOptions && a == "--") {
      bOptions = false;
      continue;
    }
    // An empty argument and a lone "-" count as files, not options.
    if (!bOptions || a.empty() || a[0] != '-' || a == "-") {
      p.Files.push_back(a);
      continue;
    }
    if (IsHelp(a)) {
      p.bHelp = true;
      continue;
    }
    std::string name = a, value;
    bool bInline = false;
    // The "=" form is taken only for long options (prefix "--"): "--to=csv" gives name --to and
    // value csv, but "-o=x" stays whole and ends as an unknown option.
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      bInline = true;
    }
    // A flag written with a value, such as "--derive=1", fails this test; because it is not a
    // value option either, it is reported as unknown.
    if (FlagOptions.count(name) && !bInline) {
      p.Flags.insert(name);
    } else if (ValueOptions.count(name)) {
      if (!bInline) {
        // The next argument is taken as the value whatever it looks like, so "-o -x" names the
        // output "-x".
        if (i + 1 >= Args.size()) throw EUsage("the option " + name + " needs a value");
        value = Args[++i];
      }
      if (p.Values.count(name)) throw EUsage("the option " + name + " is given twice");
      p.Values[name] = value;
    } else {
      throw EUsage("unknown option " + a);
    }
  }
  return p;
}

namespace {

// Matching is exact and case-sensitive, so "PNG" is refused.
std::optional<TExportKind> KindFromName(const std::string& sz) {
  static const std::map<std::string, TExportKind> kinds = {
      {"txt", TExportKind::ekTxt},
      {"rw3", TExportKind::ekRw3},
      {"synchronie", TExportKind::ekSynchronie},
      {"xlsx", TExportKind::ekXlsx},
      {"csv", TExportKind::ekCsv},
      {"bmp", TExportKind::ekBmp},
      {"png", TExportKind::ekPng},
      {"pdf", TExportKind::ekPdf}};
  auto it = kinds.find(sz);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

// Splits at the first 'x' or 'X'. from_chars must use every character of each part, so "800x600"
// gives 800 and 600, while "800x", " 800x600", "1e3x600" and numbers too large for int32 all throw
// the usage error. The range check also turns away negative numbers.
void ParseSize(const std::string& sz, TExportOptions& Options) {
  auto bad = [&] {
    return EUsage("--size \"" + sz + "\" is not WIDTHxHEIGHT in pixels from 200x150 to 8000x8000");
  };
  size_t x = sz.find_first_of("xX");
  if (x == std::string::npos) throw bad();
  auto number = [&](std::string_view part) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) throw bad();
    return n;
  };
  const std::string_view view(sz);
  int32_t w = number(view.substr(0, x)), h = number(view.substr(x + 1));
  if (w < 200 || w > 8000 || h < 150 || h > 8000) throw bad();
  Options.nWidth = w;
  Options.nHeight = h;
}

// A chart set up as the window's after start-up, shown without appearing on
// any screen (Paint composes only a visible control).
std::unique_ptr<TChart2D> NewMainGraph(int32_t nWidth, int32_t nHeight) {
  // The attribute is set before show(), so the chart is never drawn on a screen, and
  // StartMainGraph runs only once the chart is sized and shown.
  auto chart = std::make_unique<TChart2D>();
  chart->setAttribute(Qt::WA_DontShowOnScreen, true);
  SetMainGraphDesign(*chart);
  chart->resize(nWidth, nHeight);
  chart->show();
  StartMainGraph(*chart, nWidth, nHeight);
  return chart;
}

} // namespace

// Clears the shared acquisition state before making a fresh chart for szInput, so nothing from the
// previously opened run carries over.
std::unique_ptr<TChart2D> OpenRun(const std::string& szInput, int32_t nWidth, int32_t nHeight) {
  ResetAcquisitionState();
  std::unique_ptr<TChart2D> chart = NewMainGraph(nWidth, nHeight);
  OpenAcqFileInto(*chart, szInput.c_str());
  return chart;
}

namespace {

void WritePdf(TChart2D& Chart, const std::string& szOutput) {
  // One A4 landscape page with zero margins, holding the chart.
  PrintToPdfFile(
      Chart, szOutput,
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)), 1200,
      QStringLiteral("VORLINEX - ZANOR"), QStringLiteral("vlxtool"));
}

// Catches the messages the shared code shows (the spreadsheet's failure to
// start), so they end the file's export as an error.
class TCollectingMessageBox : public TMessageBox {
public:
  // Collects every message text, joined by single spaces, and answers as though the lowest set bit
  // of Buttons had been pressed. For example, Buttons 0b0110 answers TMsgDlgButton(2), and no
  // buttons at all answers mbOK. The loop stops once the bit shifts out to zero.
  TMsgDlgButton Show(const std::string&, const std::string& szText, TMsgDlgType,
                     uint32_t Buttons) override {
    szMessages += (szMessages.empty() ? "" : " ") + szText;
    for (uint32_t b = 1; b != 0; b <<= 1)
      if (Buttons & b) return TMsgDlgButton(b);
    return mbOK;
  }
  std::string szMessages;
};

// Installs Box as the message box for as long as the scope lives and puts back the previous one
// when it ends, also when an export throws. Copying is deleted, because a copy would restore the
// previous box twice.
class TMessageScope {
public:
  // Members are initialised in declaration order, and Box comes before pPrevious, so Box already
  // exists when its address is installed.
  TMessageScope() : pPrevious(SetMessageBoxes(&Box)) {}
  ~TMessageScope() { SetMessageBoxes(pPrevious); }
  TMessageScope(const TMessageScope&) = delete;
  TMessageScope& operator=(const TMessageScope&) = delete;
  TCollectingMessageBox Box;

private:
  TMessageBox* pPrevious;
};

} // namespace

// Each CR and each LF becomes a space, so "a\r\nb" turns into "a  b" with two spaces. This keeps
// each error report on a single line of Err.
std::string OneLine(std::string sz) {
  std::replace(sz.begin(), sz.end(), '\r', ' ');
  std::replace(sz.begin(), sz.end(), '\n', ' ');
  return sz;
}

namespace {

// Each line of a note under the line that names the file.
std::string Indented(const std::string& szNote) {
  // Each line gets a two-space indent, and a final newline adds no empty line: "a\nb\n" gives "
  // a\n  b\n", and an empty note gives an empty string.
  std::string out;
  size_t start = 0;
  while (start < szNote.size()) {
    size_t end = szNote.find('\n', start);
    if (end == std::string::npos) end = szNote.size();
    out += "  " + szNote.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

// ---------------------------------------------------------------------------
// info

int InfoCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  // info accepts no options, so any option other than help throws "unknown option".
  TParsed p = ParseOptions(Args, 1, {}, {});
  if (p.bHelp) {
    Out << kInfoHelp;
    return VLXTOOL_OK;
  }
  // This check comes after the help check, so "info --help" works without files.
  if (p.Files.empty()) throw EUsage("info needs at least one FILE");
  int nFailed = 0;
  // Each file fails on its own: its error is counted and reported, and the remaining files are
  // still read.
  for (const std::string& szInput : p.Files) {
    try {
      std::unique_ptr<TChart2D> chart = OpenRun(szInput, MAIN_GRAPH_WIDTH, MAIN_GRAPH_HEIGHT);
      const int32_t N = chart->Signal()->NbPts();
      Out << DisplayFileName(szInput) << "\n";
      Out << "  points:        " << N << "\n";
      Out << "  time step:     " << Num(dTimeStep) << " s\n";
      Out << "  duration:      " << Num(dRequestedTime) << " s\n";
      Out << "  serial number: " << nSerialNumber << "\n";
      const TDataArray* series[] = {&aDataAngle1, &aDataAngle2};
      for (int k = 0; k < 2; ++k) {
        Out << "  angle " << k + 1 << ":       ";
        // The rows the exports write: every point but the last.
        const size_t R = size_t(N - 1);
        // A run with a single point leaves R = 0, which is printed as "no values" instead of
        // calling minmax_element on an empty range.
        if (R == 0) {
          Out << "no values\n";
          continue;
        }
        auto [lo, hi] = std::minmax_element(series[k]->begin(), series[k]->begin() + R);
        Out << "min " << Num(*lo) << " deg, max " << Num(*hi) << " deg\n";
      }
    } catch (const std::exception& e) {
      ++nFailed;
      Err << "vlxtool: " << OneLine(e.what()) << "\n";
    }
  }
  return nFailed ? VLXTOOL_FAILED : VLXTOOL_OK;
}

// ---------------------------------------------------------------------------
// export

int ExportCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  TParsed p =
      ParseOptions(Args, 1, {"--to", "-o", "--output", "--size", "--setup"},
                   {"--derive", "--unwrap"});
  if (p.bHelp) {
    Out << kExportHelp;
    return VLXTOOL_OK;
  }
  TExportOptions options;
  auto to = p.Values.find("--to");
  if (to == p.Values.end()) throw EUsage("export needs --to KIND");
  std::optional<TExportKind> kind = KindFromName(to->second);
  if (!kind)
    throw EUsage("unknown export kind \"" + to->second +
                 "\" (txt, rw3, synchronie, xlsx, csv, bmp, png or pdf)");
  options.Kind = *kind;
  // The csv-only options are refused before any setup file is read or any output is written.
  options.bDerived = p.Flags.count("--derive") > 0;
  if (options.bDerived && options.Kind != TExportKind::ekCsv)
    throw EUsage("--derive adds columns to the csv export only");
  options.bUnwrapped = p.Flags.count("--unwrap") > 0;
  if (options.bUnwrapped && options.Kind != TExportKind::ekCsv)
    throw EUsage("--unwrap adds columns to the csv export only");
  if (auto setup = p.Values.find("--setup"); setup != p.Values.end()) {
    if (options.Kind != TExportKind::ekCsv)
      throw EUsage("--setup adds columns to the csv export only");
    // A set-up that cannot be read stops the command before any file is written.
    try {
      options.Quantities = ReadSetup(setup->second).Quantities;
    } catch (const EInOutError& e) {
      // Only EInOutError is caught here; any other exception from ReadSetup reaches RunVlxTool,
      // which also ends with VLXTOOL_FAILED.
      Err << "vlxtool: " << e.what() << "\n";
      return VLXTOOL_FAILED;
    }
  }
  // --size is accepted with every kind, because the width and height size the chart that every
  // export opens.
  if (auto size = p.Values.find("--size"); size != p.Values.end()) ParseSize(size->second, options);
  std::optional<std::string> szOut;
  if (auto o = p.Values.find("-o"); o != p.Values.end()) szOut = o->second;
  // -o and --output are the same option, and giving both is a usage error.
  if (auto o = p.Values.find("--output"); o != p.Values.end()) {
    if (szOut) throw EUsage("the output is given twice");
    szOut = o->second;
  }
  if (p.Files.empty()) throw EUsage("export needs at least one FILE");

  std::error_code ec;
  const std::string szExt = ExportExtension(options.Kind);
  // The output is a folder when there are several inputs, or when -o names an existing folder.
  // With one input and "-o out.csv", which is not a folder, the output is that file. An error from
  // is_directory reads as "not a folder".
  bool bIntoFolder = szOut && (p.Files.size() > 1 || fs::is_directory(*szOut, ec));
  // Only with several inputs is a missing folder created; a file already standing at that path is
  // a usage error.
  if (bIntoFolder && p.Files.size() > 1 && !fs::is_directory(*szOut, ec)) {
    if (fs::exists(*szOut, ec))
      throw EUsage("with several inputs -o names a folder, and \"" + DisplayFileName(*szOut) +
                   "\" is a file");
    fs::create_directories(*szOut, ec);
    if (ec) {
      Err << "vlxtool: Cannot create the folder \"" << DisplayFileName(*szOut)
          << "\": " << ec.message() << "\n";
      return VLXTOOL_FAILED;
    }
  }

  int nFailed = 0;
  std::set<std::string> written;
  for (const std::string& szInput : p.Files) {
    fs::path output;
    // For example, data/run.vlx with --to png becomes data/run.png when -o is not given, and
    // out/run.png when -o names the folder out.
    if (szOut && !bIntoFolder)
      output = *szOut;
    else
      output = (bIntoFolder ? fs::path(*szOut) : fs::path(szInput).parent_path()) /
               fs::path(szInput).filename().replace_extension(szExt);
    const std::string szOutput = output.string();
    try {
      // Two inputs of the same name in different folders would share one output.
      const std::string szKey = fs::weakly_canonical(output, ec).string();
      if (!written.insert(ec ? szOutput : szKey).second)
        throw EInOutError("Not converting \"" + DisplayFileName(szInput) + "\": its output \"" +
                          DisplayFileName(szOutput) +
                          "\" was already written for another input of the same name");
      // Refuses, for example, "-o run.vlx" when the input is run.vlx. The comparison counts only
      // when ec is clear after the second resolution.
      if (fs::weakly_canonical(szInput, ec) == fs::weakly_canonical(output, ec) && !ec)
        throw EInOutError("Not converting \"" + DisplayFileName(szInput) +
                          "\": the output would replace it");
      const std::string szNote = ExportOneFile(szInput, szOutput, options);
      Out << DisplayFileName(szInput) << " -> " << DisplayFileName(szOutput) << "\n";
      // Only the csv export fills a note, and it is printed indented under the "input -> output"
      // line.
      if (!szNote.empty()) Out << Indented(szNote);
    } catch (const std::exception& e) {
      ++nFailed;
      Err << "vlxtool: " << OneLine(e.what()) << "\n";
    }
  }
  // The count of failures is printed only when there was more than one input.
  if (nFailed && p.Files.size() > 1)
    Err << "vlxtool: " << nFailed << " of " << p.Files.size() << " files failed\n";
  return nFailed ? VLXTOOL_FAILED : VLXTOOL_OK;
}

// ---------------------------------------------------------------------------
// record

class TProgressLine {
public:
  // Stays silent when stderr is not a terminal, so redirected output gets no carriage-return
  // lines. Redraws are limited to one every 100 ms unless forced, and the first call always
  // prints.
  TProgressLine(std::ostream& Err, bool bTerminal) : FErr(Err), bOn(bTerminal) {}
  void Show(int32_t nSamples, int32_t nTotal, double dElapsed, bool bForce = false) {
    if (!bOn) return;
    const auto now = std::chrono::steady_clock::now();
    if (!bForce && bShown && now - FLast < std::chrono::milliseconds(100)) return;
    FLast = now;
    bShown = true;
    char buf[128];
    // "\r" rewrites the same line, and the trailing spaces wipe out what is left of a longer
    // earlier line.
    std::snprintf(buf, sizeof buf, "\rrecording: %d / %d samples, %.1f s elapsed   ", nSamples,
                  nTotal, dElapsed);
    FErr << buf << std::flush;
  }
  // Writes a newline only if a progress line was shown, so the next message starts on a line of
  // its own.
  void End() {
    if (bOn && bShown) FErr << "\n" << std::flush;
    bShown = false;
  }

private:
  std::ostream& FErr;
  bool bOn;
  bool bShown = false;
  std::chrono::steady_clock::time_point FLast;
};

// While a run records, SIGTERM and SIGHUP (a closed terminal, a shutdown)
// end it and save it as Ctrl+C does, and a closed output pipe does not kill
// the program before it has saved. A second signal ends the program at once.
class TRecordSignals {
public:
  // SA_RESETHAND runs the handler once and then restores the default action, so a second SIGTERM
  // or SIGHUP ends the program. With SIGPIPE ignored, a write to a closed pipe fails as an error
  // instead of killing the process.
  TRecordSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnSigInt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &sa, &FOldTerm);
    sigaction(SIGHUP, &sa, &FOldHup);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &FOldPipe);
  }
  // Puts back the dispositions that were in force before recording, so they apply only while
  // RecordCommand runs.
  ~TRecordSignals() {
    sigaction(SIGTERM, &FOldTerm, nullptr);
    sigaction(SIGHUP, &FOldHup, nullptr);
    sigaction(SIGPIPE, &FOldPipe, nullptr);
  }
  TRecordSignals(const TRecordSignals&) = delete;
  TRecordSignals& operator=(const TRecordSignals&) = delete;

private:
  struct sigaction FOldTerm {
  }, FOldHup{}, FOldPipe{};
};

// Commit comes last. Any step may throw, and RecordCommand catches that and tries the fallback
// names.
void SaveRun(TChart2D& Chart, const std::string& szFile) {
  TAcqFile file = TAcqFile::ForWriting(szFile);
  TransferAcqFile(file, Chart, true);
  file.Commit();
}

// Where a run goes when its own file cannot be written: beside it, then in
// the recovery folder, then in the temporary folder; names not yet taken.
std::vector<std::string> FallbackNames(const std::string& szOut) {
  // Names look like run-unsaved-STAMP.vlx, then run-unsaved-STAMP-2.vlx and so on. If every name
  // up to -999 exists, the -999 name is returned anyway.
  const fs::path out(szOut);
  const std::string szStamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
  const std::string szName = out.stem().string() + "-unsaved-" + szStamp;
  std::vector<std::string> names;
  for (const fs::path& dir : {fs::absolute(out).parent_path(), fs::path(RecoveryFolder()),
                              fs::path(QDir::tempPath().toStdString())}) {
    // A folder that is not known (no data folder) is not the current one.
    if (dir.empty() || dir.is_relative()) continue;
    std::error_code ec;
    fs::path p = dir / (szName + ".vlx");
    for (int k = 2; fs::exists(p, ec) && k < 1000; ++k)
      p = dir / (szName + "-" + std::to_string(k) + ".vlx");
    names.push_back(p.string());
  }
  return names;
}

int RecordCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  // Unlike export, record keeps only the last of -o and --output instead of refusing both.
  TParsed p = ParseOptions(Args, 1, {"--time", "-o", "--output"}, {"--delay"});
  if (p.bHelp) {
    Out << kRecordHelp;
    return VLXTOOL_OK;
  }
  // Positional arguments are refused, and the first one is named in the error.
  if (!p.Files.empty()) throw EUsage("record takes no FILE argument (got \"" + p.Files[0] + "\")");
  auto t = p.Values.find("--time");
  if (t == p.Values.end()) throw EUsage("record needs --time SECONDS");
  std::string szOut;
  if (auto o = p.Values.find("-o"); o != p.Values.end()) szOut = o->second;
  if (auto o = p.Values.find("--output"); o != p.Values.end()) szOut = o->second;
  if (szOut.empty()) throw EUsage("record needs -o FILE.vlx");
  if (ExtractFileExt(szOut) != ".vlx")
    throw EUsage("the output \"" + DisplayFileName(szOut) + "\" must end in .vlx");
  double dTime = 0;
  // The window's total-time entry reads the same numbers; here a text it
  // would turn into 1 s is refused.
  if (StrToDecimal(t->second, dTime) != kSaisieOk || t->second.empty())
    throw EUsage("--time \"" + t->second + "\" is not a number of seconds");
  // For example, --time 3000 records 2500 s and 0.5 records 1 s, each with a warning on Err.
  const double dClamped = ClampTotalTime(dTime);
  if (dClamped != dTime)
    Err << "vlxtool: total time " << Num(dTime) << " s is outside 1 to 2500 s; recording "
        << Num(dClamped) << " s\n";
  // Refused before the run rather than after it.
  std::error_code ec;
  // If the path cannot be made absolute, or the folder cannot be checked, it is reported as
  // missing.
  const fs::path parent = fs::absolute(szOut, ec).parent_path();
  if (!fs::is_directory(parent, ec)) {
    Err << "vlxtool: Cannot write \"" << DisplayFileName(szOut) << "\": the folder \""
        << DisplayFileName(parent.string()) << "\" does not exist\n";
    return VLXTOOL_FAILED;
  }
  if (fs::is_directory(szOut, ec)) {
    Err << "vlxtool: Cannot write \"" << DisplayFileName(szOut) << "\": it is a folder\n";
    return VLXTOOL_FAILED;
  }
  // The output can be created (folder writable, file not read-only): tried
  // now, so that no run is recorded for nothing.
  try {
    TAtomicFile probe(szOut);
  } catch (const std::exception& e) {
    Err << "vlxtool: " << OneLine(e.what()) << " Nothing was recorded.\n";
    return VLXTOOL_FAILED;
  }
  // The SIGTERM and SIGHUP handlers are installed only after every check has passed, just before
  // the board is touched, and they are restored when this object goes out of scope.
  TRecordSignals stopSignals;

  ResetAcquisitionState();
  // The board is closed even when it fails to start.
  if (BoardInit() != 0) {
    BoardClose();
    Err << "vlxtool: VORLINEX not found. Check power supply and cables.\n";
    return VLXTOOL_FAILED;
  }
  // From here on the board is closed on every way out of the command, including returns and
  // exceptions.
  struct TCloseBoard {
    ~TCloseBoard() { BoardClose(); }
  } closeBoard;
  // The start-up sequence of the window, less its display.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  BoardGetSerialNumber(&nSerialNumber);
  // The application folder is set before the calibration is loaded.
  szAppDir = QCoreApplication::applicationDirPath().toStdString() + "/";
  try {
    LoadCalibration();
  } catch (const std::exception& e) {
    Err << "vlxtool: " << OneLine(e.what()) << "\n";
    return VLXTOOL_FAILED;
  }
  std::unique_ptr<TChart2D> chart = NewMainGraph(MAIN_GRAPH_WIDTH, MAIN_GRAPH_HEIGHT);
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  // The same global that info prints as the duration of a run.
  dRequestedTime = dClamped;

  TProgressLine progress(Err, isatty(STDERR_FILENO) == 1);
  auto tStart = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
  };
  bool bInterrupted = false;
  TRunHooks hooks;
  const bool bTerminal = isatty(STDERR_FILENO) == 1;
  bool bAngleShown = false;
  // The window's big label, every 10 samples.
  hooks.OnStartingSample = [&](int32_t i) {
    if (i % 10 != 0 || !bTerminal) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "\rstarting angle: %.0f deg   ", aAngle[0]);
    Err << buf << std::flush;
    bAngleShown = true;
  };
  // The elapsed time restarts here, so the delay phase does not count toward the recording time.
  hooks.OnRecordStart = [&] {
    if (bAngleShown) Err << "\n";
    Err << "recording " << nAcqNbPts << " samples (" << Num(dTotalTime) << " s) into "
        << DisplayFileName(szOut) << "; Ctrl+C stops and saves\n"
        << std::flush;
    tStart = std::chrono::steady_clock::now();
  };
  // A negative index means no sample has been taken yet; otherwise i + 1 samples have, capped at
  // nAcqNbPts. For example, i = 99 of 1000 shows 100.
  hooks.OnRefresh = [&](int32_t i) {
    const int32_t nTaken = i < 0 ? 0 : std::min(i + 1, nAcqNbPts);
    // A stop request clears the shared bAcquiring flag and marks the run as interrupted. The
    // forced Show after it prints a final progress line.
    if (bStopRequested.load() && bAcquiring) {
      bInterrupted = true;
      bAcquiring = false;
    }
    progress.Show(nTaken, nAcqNbPts, elapsed(), !bAcquiring);
    return true;
  };
  const int32_t nSamples = RecordRun(*chart, p.Flags.count("--delay") > 0, hooks);
  progress.End();
  // A run stopped before its first sample writes no file and fails.
  if (nSamples == 0) {
    Err << "vlxtool: the run was stopped before its first sample; \"" << DisplayFileName(szOut)
        << "\" was not written\n";
    return VLXTOOL_FAILED;
  }
  try {
    SaveRun(*chart, szOut);
  } catch (const std::exception& e) {
    Err << "vlxtool: " << OneLine(e.what()) << "\n";
    // The run is never thrown away: it goes under another name.
    for (const std::string& szOther : FallbackNames(szOut)) {
      try {
        std::error_code ec;
        // The recovery folder is created if needed. An error here is ignored, and SaveRun reports
        // the failure instead.
        fs::create_directories(fs::path(szOther).parent_path(), ec);
        SaveRun(*chart, szOther);
        Err << "vlxtool: the run of " << nSamples << " samples was saved as \""
            << DisplayFileName(szOther) << "\" instead\n";
        return VLXTOOL_FAILED;
      } catch (const std::exception& e2) {
        Err << "vlxtool: " << OneLine(e2.what()) << "\n";
      }
    }
    Err << "vlxtool: the run could not be saved anywhere\n";
    return VLXTOOL_FAILED;
  }
  Out << (bInterrupted ? "stopped early: " : "") << "recorded " << nSamples << " samples ("
      << Num(dTotalTime) << " s, serial number " << nSerialNumber << ") into "
      << DisplayFileName(szOut) << "\n";
  // Written while a closed output is still an error rather than the end of
  // the program; the exit code says the run was saved.
  errno = 0;
  Out.flush();
  // errno was cleared just before the flush, so any value here comes from the flush; a failed
  // stream without errno is described as "closed".
  const int nOutErrno = errno;
  if (!Out)
    Err << "vlxtool: the standard output could not be written ("
        << (nOutErrno ? std::strerror(nOutErrno) : "closed") << "); the run of " << nSamples
        << " samples was saved in \"" << DisplayFileName(szOut) << "\"\n";
  // Returns VLXTOOL_OK even when standard output failed, since the run is saved in the requested
  // file.
  return VLXTOOL_OK;
}

} // namespace

// Only the flag is set, and just the record hook reads it, so Ctrl+C stops a recording early;
// otherwise the first signal does nothing visible and a second one ends the program.
void InstallStopHandler() {
  struct sigaction sa {};
  sa.sa_handler = OnSigInt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND; // a second Ctrl+C ends the program
  sigaction(SIGINT, &sa, nullptr);
}

// txt and synchronie share ".txt", so exporting one input to both kinds into the same folder
// produces the same file name.
std::string ExportExtension(TExportKind Kind) {
  switch (Kind) {
  case TExportKind::ekTxt:
  case TExportKind::ekSynchronie:
    return ".txt";
  case TExportKind::ekRw3:
    return ".rw3";
  case TExportKind::ekXlsx:
    return ".xlsx";
  case TExportKind::ekCsv:
    return ".csv";
  case TExportKind::ekBmp:
    return ".bmp";
  case TExportKind::ekPng:
    return ".png";
  case TExportKind::ekPdf:
    return ".pdf";
  }
  return "";
}

// The message scope begins after OpenRun, so only messages shown while writing are collected. Any
// such message makes the export throw, even if a file was written.
std::string ExportOneFile(const std::string& szInput, const std::string& szOutput,
                          const TExportOptions& Options) {
  std::string szNote;
  std::unique_ptr<TChart2D> chart = OpenRun(szInput, Options.nWidth, Options.nHeight);
  TMessageScope messages;
  switch (Options.Kind) {
  case TExportKind::ekTxt:
    WriteTextExport(szOutput, *chart);
    break;
  case TExportKind::ekRw3:
    WriteRegressiExport(szOutput, *chart);
    break;
  case TExportKind::ekSynchronie:
    WriteSynchronieExport(szOutput, *chart);
    break;
  case TExportKind::ekXlsx:
    WriteExcelExport(szOutput, *chart);
    break;
  case TExportKind::ekCsv:
  {
    TCsvOptions csv;
    csv.bDerived = Options.bDerived;
    csv.bUnwrapped = Options.bUnwrapped;
    csv.Quantities = Options.Quantities;
    WriteCsvExport(szOutput, *chart, csv, &szNote);
  }
    break;
  case TExportKind::ekBmp:
    chart->ExportToBMP(szOutput);
    break;
  case TExportKind::ekPng:
    chart->ExportToPNG(szOutput);
    break;
  case TExportKind::ekPdf:
    WritePdf(*chart, szOutput);
    break;
  }
  if (!messages.Box.szMessages.empty())
    throw EInOutError("Cannot export \"" + DisplayFileName(szInput) + "\" to \"" +
                      DisplayFileName(szOutput) + "\": " + OneLine(messages.Box.szMessages));
  return szNote;
}

// With no arguments, the help goes to Err with the usage code. "help CMD" runs "CMD --help", so
// "help foo" reports the unknown command "foo", and "help --help" prints this help.
int RunVlxTool(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  if (Args.empty()) {
    Err << kToolHelp;
    return VLXTOOL_USAGE;
  }
  const std::string& szCommand = Args[0];
  if (IsHelp(szCommand)) {
    Out << kToolHelp;
    return VLXTOOL_OK;
  }
  try {
    if (szCommand == "help") {
      if (Args.size() < 2) {
        Out << kToolHelp;
        return VLXTOOL_OK;
      }
      return RunVlxTool({Args[1], "--help"}, Out, Err);
    }
    if (szCommand == "info") return InfoCommand(Args, Out, Err);
    if (szCommand == "export") return ExportCommand(Args, Out, Err);
    if (szCommand == "record") return RecordCommand(Args, Out, Err);
    if (szCommand == "analyze") return AnalyzeCommand(Args, Out, Err);
    throw EUsage("unknown command \"" + szCommand + "\"");
  } catch (const EUsage& e) {
    Err << "vlxtool: " << e.what() << "\n";
    Err << "Try 'vlxtool "
        << (szCommand == "info" || szCommand == "export" || szCommand == "record" ||
                    szCommand == "analyze"
                ? szCommand + " --help"
                : std::string("--help"))
        << "'.\n";
    return VLXTOOL_USAGE;
  } catch (const std::exception& e) {
    Err << "vlxtool: " << OneLine(e.what()) << "\n";
    return VLXTOOL_FAILED;
  }
}
