#pragma once
// The main window: tool bar, menus, marker readout, total-time entry and the chart, and every
// command of the program. Commands are named actions whose handlers carry the action's name
// followed by Execute.
#include "chart/Legend.h"
#include "chart/SecondAxisCurves.h"
#include "files/Dialogs.h"
#include "files/QtFileNames.h"
#include "ui/FitCurveLayer.h"
#include "ui/ReadoutLayout.h"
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
class TAnalysisPanel;
class TMarkers;

class TfrmMain : public QMainWindow {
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

  // Beyond the design (FMainView.cpp): the View menu and its tool buttons, the legend.
  QFrame* ToolButton7;
  QToolButton* btnFitData;
  QMenu* View1;
  QAction* FitData1;
  QAction* Back1;
  QAction* Forward1;
  QAction* Legend1;
  TLegend Legend;
  void FitDataExecute();
  void BackExecute();
  void ForwardExecute();
  void LegendExecute();

  // Beyond the design (FMainData.cpp): data out and the analysis panel.
  QToolButton* btnAnalyse;
  QAction* CSV1;
  QMenu* Edit1;
  QAction* CopyGraph1;
  QAction* CopyData1;
  QAction* AnalysisPanel1;
  TAnalysisPanel* AnalysisPanel = nullptr;
  // The panel's fitted curves on the chart.
  TFitCurveLayer FitLayer;
  void CSV1Click();
  void CopyGraph1Click();
  void CopyData1Click();
  void AnalysisPanelExecute();
  void btnAnalyseClick();
  // The panel's analysis of the markers' range (the whole run when they are off).
  void UpdateAnalysis();
  // The chart draws the panel's fits (none while the panel is hidden or a run records).
  void ShowFitCurves(bool bShown);
  // What "Copy data" puts on the clipboard.
  QString DataRows() const;

  // Beyond the design (FMainText.cpp): View > Text size for a projector, remembered between
  // sessions, and the chart drawn at the screen's own resolution.
  enum TTextSize { tsNormal, tsLarge, tsVeryLarge };
  QMenu* TextSize1;
  QAction* TextNormal1;
  QAction* TextLarge1;
  QAction* TextVeryLarge1;
  TTextSize TextSize() const { return FTextSize; }
  void SetTextSize(TTextSize Size);
  void TextSizeExecute();

  // Beyond the design (FMainRates.cpp): the angular velocity and acceleration of either angle
  // as further curves on a second vertical axis, off until chosen in the View menu.
  QMenu* Rates1;
  QAction* Omega1Curve;
  QAction* Omega2Curve;
  QAction* Alpha1Curve;
  QAction* Alpha2Curve;
  TSecondAxisCurves RateCurves;
  void RatesExecute();
  // The curves chosen, from the series shown; none during a run's recording.
  void UpdateRates();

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
  QToolButton* NewToolButton(const char* name, const char* hint, const char* icon, bool bCheck);
  QFrame* NewSeparator(const char* name, int nWidth);
  // An item of one of the window's menus: its caption (a QT_TR_NOOP text) translated, its
  // object name for the tests.
  QAction* NewMenuItem(QMenu* menu, const char* name, const char* caption, bool bCheckable);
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
  void CreateViewCommands();
  void CreateDataCommands();
  void AnalysisPanelShown();
  // After each refresh of the curves: the live numbers of a run, or the panel's analysis.
  void AfterRefresh();
  // At a run's refresh moment after sample i: the live numbers of the panel.
  void ShowLiveNumbers(std::int32_t i);
  // Width the docks take from the window.
  int DockSpace() const;
  void CreateTextSizeCommands();
  void CreateRateCommands();
  bool RatesChosen() const;
  std::uint64_t nRatesVersion = ~std::uint64_t{0};
  // The readout, the chart's text and lanes for the text size and the screen's pixel ratio;
  // then the chart below the readout.
  void ApplyTextSize();
  void PlaceChart();
  TTextSize FTextSize = tsNormal;
  double dReadoutScale = 1; // the readout's measures for the text size
  std::uint64_t nDataVersion = 0;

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
