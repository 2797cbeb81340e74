#pragma once
// The main window: tool bar, menus, marker readout, total-time entry and the chart, and every
// command of the program. Commands are named actions whose handlers carry the action's name
// followed by Execute.
#include "files/Dialogs.h"
#include "files/QtFileNames.h"
#include "ui/CurveCommands.h"
#include "ui/DataCommands.h"
#include "ui/PlotAgainstCommands.h"
#include "ui/QuantityCommands.h"
#include "ui/RateCommands.h"
#include "ui/ReportCommands.h"
#include "ui/TableCommands.h"
#include "ui/ReadoutLayout.h"
#include "ui/SeriesCommands.h"
#include "ui/TextSizeCommands.h"
#include "ui/ViewCommands.h"
#include "ui/ZeroCommands.h"
#include "ui/WindowHost.h"
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TChart2D;
class QPrinter;
class TRunsMenu;
class TMarkers;

class TfrmMain : public QMainWindow, private TWindowHost {
  Q_OBJECT
public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Tool bar, in order.
  QToolBar* MainToolBar;
  QToolButton* btnOuvrir;
  QToolButton* btnEnregistrer;
  QToolButton* btnImprimer;
  QFrame* ToolButton1;
  QToolButton* btnTpsReel;
  QToolButton* btnDelay;
  QFrame* ToolButton3;
  QToolButton* btnCursV;
  QToolButton* btnCursH;
  QToolButton* btnGrille;
  QFrame* ToolButton6;
  QToolButton* btnZoom;
  QToolButton* btnUnZoom;

  // Marker readout.
  QGroupBox* gbxCurseurs;
  QLabel* lblCursX1;
  QLabel* lblCursX2;
  QLabel* lblDeltaX;
  QLabel* lblCursY1;
  QLabel* lblCursY2;
  QLabel* lblDeltaY;
  QFrame* Bevel2;

  // Total-time entry.
  QGroupBox* ebxGroupFFT;
  QLabel* Label10;
  QLineEdit* ebxTotalTime;
  QLabel* Label11;

  TChart2D* MainGraph;

  // Main menu.
  QMenuBar* MainMenu;
  QMenu* Fichier1;
  QAction* Ouvrir1;
  QAction* Enregistrersous1;
  QMenu* Exporter1;
  QAction* FichierText1;
  QAction* ImageBitmap1;
  QAction* Regressi1;
  QAction* Synchronie1;
  QAction* Excel1;
  QAction* Imprimer1;
  QAction* Quitter1;
  QMenu* N3;
  QAction* MenuSN;
  QAction* Releasev611;

  // MainActionList; each action's "Category" property holds its category.
  QAction* RefreshMainDisplay;
  QAction* InitMainGraph;
  QAction* StartRealTime;
  QAction* SaveCCDLine;
  QAction* OpenCCDLine;
  QAction* PrintDisplayGraph;
  QAction* DisplayMainConfig;
  QAction* DisplayTime;
  QAction* ChangeMainDisplay;
  QAction* ChangeXValues;
  QAction* SetAcqNbPoints;
  std::vector<QAction*> MainActionList;

  // Dialogs of the file, export and print commands (tests put scripted ones in their place).
  std::unique_ptr<TFileDialog> SaveDialog;
  std::unique_ptr<TFileDialog> OpenDialog;
  std::unique_ptr<TPrinterSetupDialog> ConfigPrinter;
  std::unique_ptr<QPrinter> Printer; // made at the first print

  // Start-up and closing.
  void FormShow();
  void FormClose();
  void FormResize();
  void Quitter1Click();

  // Display actions and series refresh.
  void InitMainGraphExecute();
  void ChangeMainDisplayExecute();
  void ChangeXValuesExecute();
  void DisplayMainConfigExecute();
  void RefreshMainDisplayExecute();
  void DisplayTimeExecute();

  // The run.
  void SetAcqNbPointsExecute();
  void StartRealTimeExecute();
  void btnTpsReelClick();

  // Readout and view commands.
  void btnCursVClick();
  void btnCursHClick();
  void MainGraphCursorMove();
  TReadoutWidgets ReadoutWidgets() const;
  void btnZoomClick();
  void btnUnZoomClick();
  void btnGrilleClick();

  // Total-time entry: Enter applies the box's text as the next run's length.
  void ebxTotalTimeKeyPress(int nKey);
  // The box's text, parsed and clamped, as the next run's length; the box then shows it. A text
  // that is not a number is refused with an error naming it, the length unchanged.
  void ApplyTotalTime();

  // File, export and print commands.
  void OpenCCDLineExecute();
  void SaveCCDLineExecute();
  void PrintDisplayGraphExecute();
  void FichierText1Click();
  void ImageBitmap1Click();
  void Regressi1Click();
  void Synchronie1Click();
  void Excel1Click();

  // Beyond the design: each feature's commands and state in a controller of its own, which
  // reaches the window only through TWindowHost. A new feature adds a controller here.
  std::unique_ptr<TViewCommands> View;         // View menu: fit, Back/Forward, legend
  std::unique_ptr<TDataCommands> Data;         // Edit menu, CSV, the analysis panel
  std::unique_ptr<TRateCommands> Rates;        // ω and α curves on a second axis
  std::unique_ptr<TTextSizeCommands> TextSize; // text size for a projector, screen ratio
  std::unique_ptr<TQuantityCommands> Quantities; // calculated quantities
  std::unique_ptr<TTableCommands> Table;         // the data table dock
  std::unique_ptr<TZeroCommands> Zero;           // each angle's zero
  std::unique_ptr<TCurveCommands> Curves;        // each curve on or off
  std::unique_ptr<TPlotAgainstCommands> PlotAgainst; // the quantity on the horizontal axis
  std::unique_ptr<TReportCommands> Report;       // File > Print report

  // True from the start of a run's loop to its end.
  bool IsRunning() const { return bInRun; }
  // True once the start-up sequence has run.
  bool StartedUp() const { return bStartedUp; }

  // Opens an acquisition file given by name (command line, drop) as the Open command would.
  // The name is bytes, as the file system holds it.
  void OpenFile(const std::string& szPath);
  void OpenFile(const QString& szPath) { OpenFile(FileNameBytes(szPath)); }
  // A file to open once the start-up sequence has run (the program's argument).
  void OpenAfterStartUp(const std::string& szPath) { szPendingOpen = szPath; }
  void OpenAfterStartUp(const QString& szPath) { szPendingOpen = FileNameBytes(szPath); }
  // True from a run's first recorded sample until the data is saved or replaced by a file.
  bool RunUnsaved() const { return bUnsaved; }
  // The file last opened or saved, empty before any.
  const QString& CurrentFile() const { return szCurrentFile; }
  // The display now holds a kept run: the file it was saved as (empty if none), and whether it
  // is still to be saved.
  void ShowsRun(const std::string& szPath, bool bNotSaved);

  // Start-up's steps for a board it finds, also run when a board is found later.
  void LoadBoardCalibration();
  void ShowSerialCode();
  // Looks for the board again after start-up went on without one; true when it is found (and
  // set up).
  bool FindBoardAgain();

  // The runs of the session: the "Runs" menu, recovery copies, the unsaved-runs question.
  std::unique_ptr<TRunsMenu> Runs;
  // The four markers' values, which the cursors are placed from after every change of view.
  std::unique_ptr<TMarkers> Markers;
  // What the display shows, as the title names it: "Run 3 (not saved)", or the file's name.
  QString DisplayName() const;
  // A path for the display's run: its file, or "runN.vlx" beside the last file (else in the
  // home folder) while it is not saved; what the Save and Print dialogs propose.
  std::string ProposedPath() const;
  // Beyond the design (FMainSeries.cpp): the experiment series, its dock and its file.
  std::unique_ptr<TSeriesCommands> Series;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void CreateToolBar(QWidget* client);
  void CreateReadout(QWidget* client);
  void CreateChart(QWidget* client);
  void CreateMenu();
  void CreateActions();
  QAction* NewAction(const char* name, const char* category, void (TfrmMain::*handler)());
  // Binds a trigger to a handler run under the error handler.
  void Bind(QAction* action, void (TfrmMain::*handler)());
  void Bind(QToolButton* button, void (TfrmMain::*handler)());
  void Run(void (TfrmMain::*handler)());
  // Asks whether to save an unsaved run; false when the user keeps it (Cancel, or a save that
  // did not happen).
  bool ConfirmDiscardRun();
  void SetCurrentFile(const std::string& szPath);
  void UpdateTitle();
  void SetShortcuts();
  void CreateFeatures();
  // After each refresh of the curves: the controllers follow the new series.
  void AfterRefresh();
  // Every quantity the axes may show, for View > Plot against.
  std::vector<TPlotAgainstCommands::TQuantity> PlotQuantities() const;
  // Width the docks take from the window.
  int DockSpace() const;
  void CreateSeriesCommands();
  // The chart below the readout, whose height follows the text size.
  void PlaceChart();
  std::uint64_t nDataVersion = 0;

  // What the controllers get of the window.
  QMainWindow& Window() override { return *this; }
  TChart2D& Chart() override { return *MainGraph; }
  QToolBar& ToolBar() override { return *MainToolBar; }
  QMenuBar& MenuBar() override { return *MainMenu; }
  QMenu& HelpMenu() override { return *N3; }
  QMenu& ExportMenu() override { return *Exporter1; }
  TFileDialog& SaveFileDialog() override { return *SaveDialog; }
  bool InRun() const override { return bInRun; }
  bool Recording() const override;
  std::uint64_t DataVersion() const override { return nDataVersion; }
  void Redisplay() override { ChangeMainDisplayExecute(); }
  std::optional<std::pair<double, double>> TimeMarkers() const override;
  void SetTimeMarker(int k, double dTime) override;
  std::span<const double> ShownAngle(int k) const override;
  std::string AngleName(int k) const override;
  TAngleZero AngleZero(int k) const override { return Zero ? Zero->Zero(k) : TAngleZero{}; }
  // A zero changed: the legend, the readout's title and the views of the angles follow.
  void ZeroChanged();

  bool bShown = false;
  bool bStartedUp = false;
  bool bInRun = false;
  bool bCloseBoardAfterRun = false;
  bool bBoardClosed = false;
  bool bUnsaved = false;
  bool bNoBoard = false; // start-up went on without the board
  QString szCurrentFile;
  std::string szCurrentPath; // the same file's name as bytes, for the folder of a PDF
  std::string szPendingOpen;
  // Leading points whose curve values already equal the series: the run's refreshes copy only
  // what it wrote since the previous one. Set by the run just before each of its refreshes.
  std::int32_t nYSynced = 0;
};
