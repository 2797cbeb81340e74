#pragma once
// The file dialogs and message boxes the commands use, as small interfaces:
// the program supplies Qt implementations (ui/QtDialogs), tests scripted ones.

#include <cstdint>
#include <string>

// Options of a file dialog, as bits of the option set.
enum TOpenOption : uint32_t {
  ofReadOnly = 1u << 0,
  ofOverwritePrompt = 1u << 1, // ask before replacing an existing file
  ofHideReadOnly = 1u << 2,    // no read-only check box
  ofNoChangeDir = 1u << 3,
  ofPathMustExist = 1u << 8,
  ofFileMustExist = 1u << 9,
  ofCreatePrompt = 1u << 10, // ask whether to create a file that does not exist
};

// The options of every file dialog of the program: 1030.
constexpr uint32_t FILE_DIALOG_OPTIONS = ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt;

enum class TFileDialogKind { fdOpen, fdSave };

class TFileDialog {
public:
  virtual ~TFileDialog() = default;

  // Shows the dialog. True when the user chose a file: FileName then holds its
  // full path, with DefaultExt appended when the typed name had no extension.
  // False when the user cancelled.
  virtual bool Execute() = 0;
  virtual TFileDialogKind Kind() const = 0;

  std::string DefaultExt;  // without the dot, "vlx"
  std::string Filter;      // description|pattern pairs, "Vorlinex (*.vlx)|*.vlx"
  int32_t FilterIndex = 1; // from 1
  std::string FileName;    // initial name on entry, chosen path on return
  uint32_t Options = 0;
  std::string Title;       // the dialog's caption; the platform's own when empty
};

enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation, mtNone };

enum TMsgDlgButton : uint32_t {
  mbOK = 1u << 0,
  mbCancel = 1u << 1,
  mbAbort = 1u << 2,
  mbRetry = 1u << 3,
  mbIgnore = 1u << 4,
  mbYes = 1u << 5,
  mbNo = 1u << 6,
  mbSave = 1u << 7,
  mbDiscard = 1u << 8,
  // Buttons with the program's own captions: "Recover", "Later", "Save each".
  mbRecover = 1u << 9,
  mbLater = 1u << 10,
  mbSaveEach = 1u << 11,
};

class TMessageBox {
public:
  virtual ~TMessageBox() = default;
  // Shows the text (UTF-8, lines separated by "\r" or "\n") with the caption,
  // icon and buttons (a set of TMsgDlgButton); returns the button pressed.
  virtual TMsgDlgButton Show(const std::string& szCaption, const std::string& szText,
                             TMsgDlgType Icon, uint32_t Buttons) = 0;
};

// The program's message box. Until one is installed, messages go to the
// standard error stream and the first button is the answer.
TMessageBox& MessageBoxes();
// Installs the message box (nullptr restores the default); returns the previous one.
TMessageBox* SetMessageBoxes(TMessageBox* pBox);

// A dialog filter "desc|pattern|desc|pattern" as Qt's name filter list
// ("desc" alone when it already shows the pattern, else "desc (pattern)"),
// entries separated by ";;".
std::string FilterToQt(const std::string& szFilter);

// The extension of a path: from its last "." to the end, the dot included;
// empty when the last component has no dot.
std::string ExtractFileExt(const std::string& szPath);

// A typed name as the dialog returns it: the default extension appended when
// the name has none.
std::string ApplyDefaultExt(const std::string& szName, const std::string& szDefaultExt);

class QPrinter;

// The printer set-up dialog: shows the printer's settings (printer or PDF
// file, orientation, ...) and applies the user's choice to it.
class TPrinterSetupDialog {
public:
  virtual ~TPrinterSetupDialog() = default;
  // False when the user cancelled.
  virtual bool Execute(QPrinter& Printer) = 0;
};
