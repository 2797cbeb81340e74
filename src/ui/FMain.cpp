#include "ui/FMain.h"

#include "analysis/Fit.h"
#include "ui/AnalysisPanel.h"
#include "ui/SetupCommands.h"

#include <QComboBox>

#include "acquisition/Acquisition.h"
#include "acquisition/Calibration.h"
#include "acquisition/Global.h"
#include "acquisition/Saisie.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/FloatFormat.h"
#include "chart/Grid.h"
#include "chart/Rules.h"
#include "files/Dialogs.h"
#include "files/OpenSaveExport.h"
#include "files/QtFileNames.h"
#include "run/AcquisitionRun.h"
#include "run/MainGraphSetup.h"
#include "ui/CopyKey.h"
#include "ui/ErrorHandler.h"
#include "ui/FParameters.h"
#include "ui/Markers.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/QtDialogs.h"
#include "ui/RunsMenu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLayout>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Labels size themselves to their text, as the design's auto-sized labels do.
void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

QPalette WithText(QPalette palette, const QColor& color) {
  palette.setColor(QPalette::WindowText, color);
  return palette;
}

const QColor kNavy(0, 0, 128);

// Group boxes drawn the classic way: the frame starts halfway down the caption, which sits on
// the frame's top line, so the design's label rows fall inside the frame.
const char* const kGroupBoxStyle = "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                                   " margin-top: 6px; }"
                                   "QGroupBox::title { subcontrol-origin: border; left: 7px;"
                                   " top: -7px; padding: 0 2px; color: navy; }";

// A file dialog already answered with a name: opens given by name take the Open command's path.
class TGivenFileDialog : public TFileDialog {
public:
  explicit TGivenFileDialog(std::string szPath) : FPath(std::move(szPath)) {}
  bool Execute() override {
    FileName = FPath;
    return true;
  }
  TFileDialogKind Kind() const override { return TFileDialogKind::fdOpen; }

private:
  std::string FPath;
};

// The one acquisition file of a drag, or empty; the name's bytes as they are.
std::string DroppedAcqFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const std::string path = LocalFileBytes(data->urls().constFirst());
  return ExtractFileExt(path) == ".vlx" ? path : std::string();
}

// A file name's bytes as the title shows them.
QString ShownName(const std::string& szPath) {
  return QString::fromStdString(DisplayFileName(szPath));
}

std::string NoBoardText() {
  return QCoreApplication::translate("TfrmMain",
                                     "VORLINEX not found.\rCheck power supply and cables.")
      .toStdString();
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  Q_INIT_RESOURCE(icons);
  InstallFontSubstitutes();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Vorlinex"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/vorlinex.png")));
  setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
  setMinimumSize(800, 600);

  // The design places every control at fixed client coordinates below the menu bar.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  CreateActions();
  CreateToolBar(client);
  CreateReadout(client);
  CreateChart(client);
  CreateMenu();
  SetShortcuts();
  CreateFeatures();
  setAcceptDrops(true);
  SaveDialog = std::make_unique<TQtFileDialog>(TFileDialogKind::fdSave, this);
  OpenDialog = std::make_unique<TQtFileDialog>(TFileDialogKind::fdOpen, this);
  ConfigPrinter = std::make_unique<TQtPrinterSetupDialog>(this);
  CreateSeriesCommands();

  // Design client size 808 x 541, centred on the screen until shown maximised. A screen
  // smaller than the design (or scaled, as by 2 on 1080 rows) bounds both the minimum and the
  // size, so that the whole window stays on it.
  resize(808, 541 + MainMenu->sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    setMinimumSize(std::min(800, avail.width()), std::min(600, avail.height()));
    resize(std::min(width(), avail.width()), std::min(height(), avail.height()));
    const QPoint corner = avail.center() - rect().center();
    move(std::max(corner.x(), avail.left()), std::max(corner.y(), avail.top()));
  }
}

TfrmMain::~TfrmMain() = default;

QAction* TfrmMain::NewAction(const char* name, const char* category, void (TfrmMain::*handler)()) {
  auto* action = new QAction(QString::fromLatin1(name), this);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty("Category", QString::fromLatin1(category));
  Bind(action, handler);
  MainActionList.push_back(action);
  return action;
}

void TfrmMain::CreateActions() {
  RefreshMainDisplay =
      NewAction("RefreshMainDisplay", "Affichage", &TfrmMain::RefreshMainDisplayExecute);
  InitMainGraph = NewAction("InitMainGraph", "Affichage", &TfrmMain::InitMainGraphExecute);
  StartRealTime = NewAction("StartRealTime", "Acquisition", &TfrmMain::StartRealTimeExecute);
  SaveCCDLine = NewAction("SaveCCDLine", "File", &TfrmMain::SaveCCDLineExecute);
  OpenCCDLine = NewAction("OpenCCDLine", "File", &TfrmMain::OpenCCDLineExecute);
  PrintDisplayGraph = NewAction("PrintDisplayGraph", "File", &TfrmMain::PrintDisplayGraphExecute);
  DisplayMainConfig =
      NewAction("DisplayMainConfig", "Affichage", &TfrmMain::DisplayMainConfigExecute);
  DisplayTime = NewAction("DisplayTime", "Affichage", &TfrmMain::DisplayTimeExecute);
  ChangeMainDisplay =
      NewAction("ChangeMainDisplay", "Affichage", &TfrmMain::ChangeMainDisplayExecute);
  ChangeXValues = NewAction("ChangeXValues", "Affichage", &TfrmMain::ChangeXValuesExecute);
  SetAcqNbPoints = NewAction("SetAcqNbPoints", "Acquisition", &TfrmMain::SetAcqNbPointsExecute);
}

void TfrmMain::CreateToolBar(QWidget* client) {
  MainToolBar = new QToolBar(client);
  MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
  MainToolBar->setMovable(false);
  MainToolBar->setFloatable(false);
  MainToolBar->setContentsMargins(0, 0, 0, 0);
  MainToolBar->layout()->setContentsMargins(2, 2, 2, 2);
  MainToolBar->layout()->setSpacing(0);
  MainToolBar->setGeometry(0, 0, 808, 33);

  btnOuvrir = NewToolButton(*MainToolBar, "btnOuvrir", QT_TR_NOOP("Open file"), "open", false);
  btnEnregistrer =
      NewToolButton(*MainToolBar, "btnEnregistrer", QT_TR_NOOP("Save acquisition"), "save", false);
  btnImprimer = NewToolButton(*MainToolBar, "btnImprimer", QT_TR_NOOP("Print"), "print", false);
  ToolButton1 = NewToolSeparator(*MainToolBar, "ToolButton1", 19);
  btnTpsReel = NewToolButton(*MainToolBar, "btnTpsReel", QT_TR_NOOP("Continuous acquisition"),
                             "acquisition", true);
  btnDelay = NewToolButton(*MainToolBar, "btnDelay", QT_TR_NOOP("Starting angle before the run"),
                           "delay", true);
  ToolButton3 = NewToolSeparator(*MainToolBar, "ToolButton3", 20);
  btnCursV =
      NewToolButton(*MainToolBar, "btnCursV", QT_TR_NOOP("Vertical markers"), "vmarkers", true);
  btnCursH =
      NewToolButton(*MainToolBar, "btnCursH", QT_TR_NOOP("Horizontal markers"), "hmarkers", true);
  btnGrille = NewToolButton(*MainToolBar, "btnGrille", QT_TR_NOOP("Grid"), "grid", true);
  ToolButton6 = NewToolSeparator(*MainToolBar, "ToolButton6", 20);
  btnZoom = NewToolButton(*MainToolBar, "btnZoom", QT_TR_NOOP("Zoom"), "zoom", false);
  btnUnZoom =
      NewToolButton(*MainToolBar, "btnUnZoom", QT_TR_NOOP("Display all"), "displayall", false);

  Bind(btnOuvrir, &TfrmMain::OpenCCDLineExecute);
  Bind(btnEnregistrer, &TfrmMain::SaveCCDLineExecute);
  Bind(btnImprimer, &TfrmMain::PrintDisplayGraphExecute);
  Bind(btnTpsReel, &TfrmMain::btnTpsReelClick);
  Bind(btnCursV, &TfrmMain::btnCursVClick);
  Bind(btnCursH, &TfrmMain::btnCursHClick);
  Bind(btnGrille, &TfrmMain::btnGrilleClick);
  Bind(btnZoom, &TfrmMain::btnZoomClick);
  Bind(btnUnZoom, &TfrmMain::btnUnZoomClick);
}

void TfrmMain::CreateReadout(QWidget* client) {
  const QFont italic = DesignFont(QStringLiteral("Arial"), 11, false, true);

  gbxCurseurs = new QGroupBox(tr("Markers "), client);
  gbxCurseurs->setObjectName(QStringLiteral("gbxCurseurs"));
  gbxCurseurs->setGeometry(1, 39, 432, 35);
  gbxCurseurs->setFont(italic);
  gbxCurseurs->setPalette(WithText(gbxCurseurs->palette(), kNavy));
  gbxCurseurs->setStyleSheet(QString::fromLatin1(kGroupBoxStyle));
  gbxCurseurs->setToolTip(tr("HINT_Mesures curseurs"));
  gbxCurseurs->setProperty("Tag", 199);

  auto label = [&](const char* name, int x) {
    auto* l = new QLabel(QStringLiteral("-"), gbxCurseurs);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(italic);
    l->setPalette(WithText(l->palette(), Qt::black));
    l->move(x, 16);
    l->adjustSize();
    return l;
  };
  lblCursX1 = label("lblCursX1", 4);
  lblCursX2 = label("lblCursX2", 64);
  lblDeltaX = label("lblDeltaX", 124);
  lblCursY1 = label("lblCursY1", 208);
  lblCursY2 = label("lblCursY2", 278);
  lblDeltaY = label("lblDeltaY", 348);

  Bevel2 = new QFrame(gbxCurseurs);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  Bevel2->setGeometry(198, 10, 2, 20);

  ebxGroupFFT = new QGroupBox(tr("Acquisition"), client);
  ebxGroupFFT->setObjectName(QStringLiteral("ebxGroupFFT"));
  ebxGroupFFT->setGeometry(439, 39, 221, 35);
  ebxGroupFFT->setFont(italic);
  ebxGroupFFT->setPalette(WithText(ebxGroupFFT->palette(), kNavy));
  ebxGroupFFT->setStyleSheet(QString::fromLatin1(kGroupBoxStyle));

  Label10 = new QLabel(tr("Total time"), ebxGroupFFT);
  Label10->setObjectName(QStringLiteral("Label10"));
  // The group's own font and colour, given explicitly: a styled group box passes neither on.
  Label10->setFont(italic);
  Label10->setPalette(WithText(Label10->palette(), kNavy));
  Label10->move(12, 16);
  Label10->adjustSize();

  ebxTotalTime = new QLineEdit(QStringLiteral("0"), ebxGroupFFT);
  ebxTotalTime->setObjectName(QStringLiteral("ebxTotalTime"));
  ebxTotalTime->setGeometry(64, 14, 53, 21);
  QFont bold = italic;
  bold.setBold(true);
  ebxTotalTime->setFont(bold);
  ebxTotalTime->installEventFilter(this);

  Label11 = new QLabel(tr("s    (step=10ms)"), ebxGroupFFT);
  Label11->setObjectName(QStringLiteral("Label11"));
  Label11->setFont(italic);
  Label11->setPalette(WithText(Label11->palette(), kNavy));
  Label11->move(123, 16);
  Label11->adjustSize();
}

void TfrmMain::CreateMenu() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  setMenuBar(MainMenu);

  auto item = [this](QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(tr(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };

  Fichier1 = MainMenu->addMenu(tr("&File"));
  Fichier1->setObjectName(QStringLiteral("Fichier1"));
  Ouvrir1 = item(Fichier1, "Ouvrir1", QT_TR_NOOP("&Open"));
  Enregistrersous1 = item(Fichier1, "Enregistrersous1", QT_TR_NOOP("&Save ..."));
  Exporter1 = Fichier1->addMenu(tr("&Export ..."));
  Exporter1->setObjectName(QStringLiteral("Exporter1"));
  FichierText1 = item(Exporter1, "FichierText1", QT_TR_NOOP("Text file"));
  ImageBitmap1 = item(Exporter1, "ImageBitmap1", QT_TR_NOOP("Image Bitmap"));
  Regressi1 = item(Exporter1, "Regressi1", QT_TR_NOOP("Regressi"));
  Synchronie1 = item(Exporter1, "Synchronie1", QT_TR_NOOP("Synchronie"));
  Excel1 = item(Exporter1, "Excel1", QT_TR_NOOP("Excel"));
  Regressi1->setVisible(false);
  Synchronie1->setVisible(false);
  Excel1->setVisible(false);
  Fichier1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Imprimer1 = item(Fichier1, "Imprimer1", QT_TR_NOOP("&Print"));
  Fichier1->addSeparator()->setObjectName(QStringLiteral("N2"));
  Quitter1 = item(Fichier1, "Quitter1", QT_TR_NOOP("&Quit"));

  N3 = MainMenu->addMenu(tr("?"));
  N3->setObjectName(QStringLiteral("N3"));
  MenuSN = item(N3, "MenuSN", QT_TR_NOOP("--------------"));
  Releasev611 = item(N3, "Releasev611", QT_TR_NOOP("Release v1.2"));
  Runs = std::make_unique<TRunsMenu>(*this, N3->menuAction());

  Bind(Ouvrir1, &TfrmMain::OpenCCDLineExecute);
  Bind(Enregistrersous1, &TfrmMain::SaveCCDLineExecute);
  Bind(FichierText1, &TfrmMain::FichierText1Click);
  Bind(ImageBitmap1, &TfrmMain::ImageBitmap1Click);
  Bind(Regressi1, &TfrmMain::Regressi1Click);
  Bind(Synchronie1, &TfrmMain::Synchronie1Click);
  Bind(Excel1, &TfrmMain::Excel1Click);
  // The menu's Print item does what the tool bar's Print button does.
  Bind(Imprimer1, &TfrmMain::PrintDisplayGraphExecute);
  Bind(Quitter1, &TfrmMain::Quitter1Click);
}

void TfrmMain::Bind(QAction* action, void (TfrmMain::*handler)()) {
  connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
}

void TfrmMain::Bind(QToolButton* button, void (TfrmMain::*handler)()) {
  connect(button, &QToolButton::clicked, this, [this, handler] { Run(handler); });
}

void TfrmMain::Run(void (TfrmMain::*handler)()) {
  RunCommand(this, [this, handler] { (this->*handler)(); });
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (bShown) return;
  bShown = true;
  // The start-up sequence runs once the window is on screen and the event loop turns, so that
  // its message box and an Abort close the window the ordinary way.
  QTimer::singleShot(0, this, [this] {
    Run(&TfrmMain::FormShow);
    bStartedUp = true;
    // Runs a program that did not end normally left, once the window is set up.
    if (isVisible()) RunCommand(this, [this] { Runs->OfferRecovery(); });
    // The program's file argument, once the board and the chart are set up; not after Abort.
    if (!szPendingOpen.empty() && isVisible()) {
      const std::string path = std::exchange(szPendingOpen, std::string());
      RunCommand(this, [this, path] { OpenFile(path); });
    }
  });
}

void TfrmMain::FormShow() {
  // Board detection, repeated while the user asks to retry.
  TMsgDlgButton answer = mbOK;
  std::int32_t nStatus = 0;
  while ((nStatus = BoardInit()) != 0) {
    answer = MessageBoxes().Show(MessageCaption(), NoBoardText(), TMsgDlgType::mtInformation,
                                 mbAbort | mbRetry | mbIgnore);
    if (answer != mbRetry) break;
  }
  bNoBoard = nStatus != 0;
  // Abort closes the window now; the program ends once this sequence has returned.
  if (answer == mbAbort) close();
  QThread::msleep(200);
  BoardGetSerialNumber(&nSerialNumber);
  ChangeMainDisplayExecute();
  szAppDir = (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdString();
  LoadBoardCalibration();
  aDataAngle1.resize(MainGraph->Signal()->NbPts());
  aDataAngle2.resize(MainGraph->Signal()->NbPts());
  InitMainGraphExecute();
  DisplayMainConfigExecute();
  ShowSerialCode();
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  SetAcqNbPointsExecute();
}

void TfrmMain::LoadBoardCalibration() {
  // A damaged calibration file must not leave start-up half done: every later run would have
  // the wrong time base. Say which file is wrong and go on with the default table.
  try {
    LoadCalibration();
  } catch (const std::exception& e) {
    aCalibration.assign(2, 0.0f);
    MessageBoxes().Show(MessageCaption(),
                        std::string(e.what()) +
                            tr("\rThe default calibration table is used instead.").toStdString(),
                        TMsgDlgType::mtWarning, mbOK);
  }
}

void TfrmMain::ShowSerialCode() {
  MenuSN->setText(QStringLiteral("SN: %1").arg(nSerialCode, 8, 16, QLatin1Char('0')).toUpper());
}

bool TfrmMain::FindBoardAgain() {
  if (BoardInit() != 0) return false;
  // Set up as start-up sets up a board it finds: its serial number, its calibration table and
  // the time step.
  bNoBoard = false;
  QThread::msleep(200);
  BoardGetSerialNumber(&nSerialNumber);
  LoadBoardCalibration();
  ShowSerialCode();
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  bool bClose = false;
  RunCommand(this, [this, &bClose] { bClose = ConfirmDiscardRun(); });
  if (!bClose) {
    event->ignore();
    return;
  }
  RunCommand(this, [this] { FormClose(); });
  event->accept();
}

bool TfrmMain::ConfirmDiscardRun() {
  return Runs->ConfirmDiscard();
}

void TfrmMain::SetCurrentFile(const std::string& szPath) {
  ShowsRun(szPath, false);
}

void TfrmMain::ShowsRun(const std::string& szPath, bool bNotSaved) {
  szCurrentPath = szPath;
  szCurrentFile = szPath.empty() ? QString() : ShownName(szPath);
  bUnsaved = bNotSaved;
  UpdateTitle();
}

QString TfrmMain::DisplayName() const {
  // A run recorded after a file was opened or saved is that run, not the file.
  if (bUnsaved) {
    const std::int32_t n = Runs ? Runs->DisplayedRun() : 0;
    return n > 0 ? tr("Run %1 (not saved)").arg(n) : tr("Run not saved");
  }
  return szCurrentFile.isEmpty() ? QString() : QFileInfo(szCurrentFile).fileName();
}

std::string TfrmMain::ProposedPath() const {
  if (!bUnsaved) return szCurrentPath;
  const std::int32_t n = Runs ? Runs->DisplayedRun() : 0;
  const std::string szName = n > 0 ? "run" + std::to_string(n) + ".vlx" : "run.vlx";
  const std::filesystem::path last(szCurrentPath);
  const std::filesystem::path folder = !szCurrentPath.empty() && last.has_parent_path()
                                           ? last.parent_path()
                                           : std::filesystem::path(QFile::encodeName(QDir::homePath()).toStdString());
  return (folder / szName).string();
}

void TfrmMain::UpdateTitle() {
  const QString shown = DisplayName();
  setWindowTitle(shown.isEmpty() ? QStringLiteral("Vorlinex")
                                 : shown + QStringLiteral(" - Vorlinex"));
}

void TfrmMain::SetShortcuts() {
  const std::pair<QAction*, QAction*> pairs[] = {
      {Ouvrir1, OpenCCDLine}, {Enregistrersous1, SaveCCDLine}, {Imprimer1, PrintDisplayGraph}};
  const QKeySequence::StandardKey keys[] = {QKeySequence::Open, QKeySequence::Save,
                                            QKeySequence::Print};
  // The menu items carry the keys; the named actions show the same ones but are on no widget,
  // so each key has one owner.
  for (int k = 0; k < 3; ++k) {
    pairs[k].first->setShortcuts(keys[k]);
    pairs[k].second->setShortcuts(keys[k]);
  }
  Quitter1->setShortcuts(QKeySequence::Quit);
  // Some platforms name no quit key (Windows' scheme, taken also without a desktop).
  if (Quitter1->shortcut().isEmpty()) Quitter1->setShortcut(Qt::CTRL | Qt::Key_Q);
  auto withKey = [](QToolButton* button, const QKeySequence& key) {
    if (!key.isEmpty())
      button->setToolTip(button->toolTip() +
                         QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText)));
  };
  withKey(btnOuvrir, Ouvrir1->shortcut());
  withKey(btnEnregistrer, Enregistrersous1->shortcut());
  withKey(btnImprimer, Imprimer1->shortcut());
  // One key starts a run and stops it, as a click on the button does.
  const QKeySequence runKey(Qt::Key_F5);
  auto* run = new QShortcut(runKey, this);
  run->setObjectName(QStringLiteral("RunShortcut"));
  connect(run, &QShortcut::activated, btnTpsReel, &QToolButton::click);
  withKey(btnTpsReel, runKey);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedAcqFile(event->mimeData()).empty()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const std::string path = DroppedAcqFile(event->mimeData());
  if (path.empty()) return;
  event->acceptProposedAction();
  // After the drag has ended: the open may ask questions or report an error.
  QTimer::singleShot(0, this, [this, path] { RunCommand(this, [this, path] { OpenFile(path); }); });
}

void TfrmMain::FormClose() {
  bAcquiring = false;
  // Closed during a run: the run ends after the sample in hand and stops the board, then the
  // board is closed, once.
  if (bInRun) {
    bCloseBoardAfterRun = true;
    return;
  }
  if (!bBoardClosed) {
    bBoardClosed = true;
    BoardClose();
  }
}

void TfrmMain::Quitter1Click() {
  close();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Run(&TfrmMain::FormResize);
}

void TfrmMain::FormResize() {
  ChangeMainDisplayExecute();
}

// ---------------------------------------------------------------------------------------------
// Display actions

void TfrmMain::CreateChart(QWidget* client) {
  MainGraph = new TChart2D(client);
  MainGraph->setObjectName(QStringLiteral("MainGraph"));
  MainGraph->setGeometry(0, 80, 785, 377);
  SetMainGraphDesign(*MainGraph);
  MainGraph->SetOnCursorMove([this](TChart2D*) { MainGraphCursorMove(); });
  // The markers keep their values whatever the view: placed again at every rescale.
  Markers = std::make_unique<TMarkers>(*MainGraph);
  MainGraph->SetOnRescale([this](TChart2D*) { Markers->Place(); });
  // A click on the chart takes the keys from the total-time box, so that Ctrl+C copies it.
  MainGraph->setFocusPolicy(Qt::ClickFocus);
  new TCopyKey(this);
}

static void CreateSetupCommands(TfrmMain& w, TWindowHost& host) {
  static const std::pair<const char*, int> kFits[] = {
      {"line", int(TFitModel::fmLine)},     {"parabola", int(TFitModel::fmParabola)},
      {"sine", int(TFitModel::fmSine)},     {"damped sine", int(TFitModel::fmDampedSine)},
      {"exponential", int(TFitModel::fmExponential)}};
  QAction* rates[4] = {w.Rates->Omega1Curve, w.Rates->Omega2Curve, w.Rates->Alpha1Curve,
                       w.Rates->Alpha2Curve};
  static const char* kRateNames[4] = {"omega1", "omega2", "alpha1", "alpha2"};
  auto gather = [&w, rates] {
    TExperimentSetup s;
    s.dTotalTime = dRequestedTime;
    s.bStartingAngle = w.btnDelay->isChecked();
    s.aCurves.clear();
    if (w.Curves->Angle1Curve->isChecked()) s.aCurves.push_back("theta1");
    if (w.Curves->Angle2Curve->isChecked()) s.aCurves.push_back("theta2");
    for (int k = 0; k < 4; ++k)
      if (rates[k]->isChecked()) s.aCurves.push_back(kRateNames[k]);
    s.Quantities = w.Quantities->Quantities();
    for (const TQuantityDef& q : s.Quantities.aQuantities)
      if (w.Curves->QuantityShown(q.szName)) s.aCurves.push_back(q.szName);
    if (const std::optional<TFitModel> fit = w.Data->AnalysisPanel->FitModel())
      for (const auto& [name, model] : kFits)
        if (model == int(*fit)) s.szFit = name;
    s.bFitCurves = w.Curves->FitCurves->isChecked();
    // Those of the angles and of the quantities the set-up holds.
    for (const std::string& key : w.Curves->HiddenFits())
      if (key == "theta1" || key == "theta2" ||
          std::any_of(s.Quantities.aQuantities.begin(), s.Quantities.aQuantities.end(),
                      [&](const TQuantityDef& q) { return q.szName == key; }))
        s.aHiddenFits.push_back(key);
    s.szPlotAgainst = w.PlotAgainst->Against();
    s.nTextSize = int(w.TextSize->TextSize());
    s.Zero[0] = w.Zero->Rule(0);
    s.Zero[1] = w.Zero->Rule(1);
    return s;
  };
  auto apply = [&w, rates](const TExperimentSetup& s) {
    w.ebxTotalTime->setText(Text(FloatToStrF(s.dTotalTime, ffGeneral, 6, 0)));
    w.ApplyTotalTime();
    w.btnDelay->setChecked(s.bStartingAngle);
    for (int k = 0; k < 4; ++k)
      rates[k]->setChecked(std::find(s.aCurves.begin(), s.aCurves.end(), kRateNames[k]) !=
                           s.aCurves.end());
    auto shown = [&s](const std::string& name) {
      return std::find(s.aCurves.begin(), s.aCurves.end(), name) != s.aCurves.end();
    };
    w.Curves->Angle1Curve->setChecked(shown("theta1"));
    w.Curves->Angle2Curve->setChecked(shown("theta2"));
    w.Curves->FitCurves->setChecked(s.bFitCurves);
    w.Curves->SetHiddenFits({s.aHiddenFits.begin(), s.aHiddenFits.end()});
    w.Curves->ApplyAngles();
    for (const TQuantityDef& q : s.Quantities.aQuantities)
      w.Curves->SetQuantityShown(q.szName, shown(q.szName));
    w.Quantities->SetQuantities(s.Quantities);
    w.Rates->RatesExecute();
    w.Zero->SetRules(s.Zero[0], s.Zero[1]);
    w.PlotAgainst->Choose(s.szPlotAgainst);
    int nFit = -1;
    for (const auto& [name, model] : kFits)
      if (s.szFit == name) nFit = model;
    QComboBox* fit = w.Data->AnalysisPanel->cmbFit;
    fit->setCurrentIndex(std::max(0, fit->findData(nFit)));
    QAction* sizes[3] = {w.TextSize->TextNormal1, w.TextSize->TextLarge1, w.TextSize->TextVeryLarge1};
    sizes[std::clamp(s.nTextSize, 0, 2)]->trigger();
  };
  QAction* before = w.Fichier1->findChild<QAction*>(QStringLiteral("N1"));
  auto* setups = new TSetupCommands(
      host, *w.Fichier1, before, [&w]() -> TFileDialog& { return *w.OpenDialog; }, gather, apply);
  setups->setParent(&w);
}

void TfrmMain::CreateFeatures() {
  TWindowHost& host = *this;
  View = std::make_unique<TViewCommands>(host);
  Data = std::make_unique<TDataCommands>(host, *View->View1);
  Rates = std::make_unique<TRateCommands>(host, *View->View1, [this] {
    if (TextSize) TextSize->Apply();
  });
  // The fits over every curve, the second axis' among them, a quantity's fit going with its
  // curve there.
  host.Chart().RemoveLayer(&Data->FitLayer);
  host.Chart().AddLayer(&Data->FitLayer);
  Data->FitLayer.SetSecondAxis(&Rates->RateCurves);
  Quantities = std::make_unique<TQuantityCommands>(host, *View->View1, [this] {
    // New quantities or values: their items in View > Curves, their curves on the second axis
    // and their columns.
    if (Curves) {
      std::vector<std::string> names, legend;
      for (const TQuantityDef& q : Quantities->Quantities().aQuantities) {
        names.push_back(q.szName);
        legend.push_back(ColumnHeader(q.szName, q.szUnit));
      }
      Curves->SetQuantities(names, legend);
      if (PlotAgainst) PlotAgainst->SetQuantities(names);
    }
    Rates->RatesExecute();
    if (Table) Table->Update();
    // The panel analyses them with the angles.
    Data->UpdateAnalysis();
  });
  Zero = std::make_unique<TZeroCommands>(host, *View->View1, [this] { ZeroChanged(); });
  Curves = std::make_unique<TCurveCommands>(
      host, *View->View1, View->Legend, Data->FitLayer,
      [this] {
        Rates->RatesExecute();
        // The table's columns and the panel's results are those of the quantities shown.
        if (Table) Table->Update();
        Data->UpdateAnalysis();
      },
      [this](const std::string& name) { return Rates->HideNamed(name); });
  Quantities->CurveShown = [this](const std::string& name) { return Curves->QuantityShown(name); };
  Rates->MoreCurves = [this] { return Quantities->Curves(); };
  Data->MoreColumns = [this] { return Quantities->Columns(); };
  Data->OnFitsChanged = [this] { Curves->FitsChanged(); };
  Data->CsvQuantities = [this] { return Quantities->Quantities(); };
  Data->PanelQuantities = [this] {
    // Those drawn: the ones shown that have values.
    TPanelQuantities shown;
    shown.nVersion = Quantities->ValuesVersion();
    const TQuantitySet& set = Quantities->Quantities();
    for (std::size_t k = 0; k < set.aQuantities.size(); ++k)
      if (!Quantities->Values(k).empty() &&
          (!Curves || Curves->QuantityShown(set.aQuantities[k].szName)))
        shown.aList.push_back({set.aQuantities[k].szName, set.aQuantities[k].szUnit,
                               Quantities->Values(k)});
    return shown;
  };
  // The table's columns after t and the angles: the rates chosen, then the quantities shown.
  Table = std::make_unique<TTableCommands>(host, *View->View1, [this] {
    std::vector<TDataColumn> columns = Rates->Columns();
    const std::vector<TQuantityDef>& defs = Quantities->Quantities().aQuantities;
    std::vector<TDataColumn> quantities = Quantities->Columns(); // one per definition, in order
    for (std::size_t k = 0; k < quantities.size() && k < defs.size(); ++k)
      if (Curves->QuantityShown(defs[k].szName)) columns.push_back(std::move(quantities[k]));
    return columns;
  });
  PlotAgainst = std::make_unique<TPlotAgainstCommands>(
      host, *View->View1, *Markers, [this] { return PlotQuantities(); }, [this] {
        // Time came or went: the time curves, the fits and the second axis on or off.
        const bool bTime = PlotAgainst->AgainstTime();
        Curves->bTimeCurves = bTime;
        Curves->ApplyAngles();
        Rates->bAgainstTime = bTime;
        Rates->RatesExecute();
      });
  Curves->OnAnglesChanged = [this] { PlotAgainst->Update(); };
  Rates->OnChosenChanged = [this] {
    if (Table) Table->Update();
    if (PlotAgainst) PlotAgainst->Update();
  };
  CreateSetupCommands(*this, host);
  TReportCommands::TSources report;
  report.Panel = Data->AnalysisPanel;
  report.Analyse = [this] { Data->UpdateAnalysis(); };
  report.RunName = [this] { return DisplayName(); };
  report.RunFile = [this] { return ProposedPath(); };
  report.PlaceMarkers = [this] { Markers->Place(); };
  report.Setup = [this]() -> TPrinterSetupDialog& { return *ConfigPrinter; };
  Report = std::make_unique<TReportCommands>(
      host, *Fichier1, Fichier1->findChild<QAction*>(QStringLiteral("N2")), std::move(report));
  TTextSized sized;
  sized.Readout = ReadoutWidgets();
  sized.Legend = &View->Legend;
  sized.RateCurves = &Rates->RateCurves;
  sized.Panel = Data->AnalysisPanel;
  sized.TotalTimeLabel = Label10;
  sized.TotalTime = ebxTotalTime;
  sized.TotalTimeUnit = Label11;
  TextSize = std::make_unique<TTextSizeCommands>(host, *View->View1, sized);
}

std::vector<TPlotAgainstCommands::TQuantity> TfrmMain::PlotQuantities() const {
  std::vector<TPlotAgainstCommands::TQuantity> all;
  const TSignal& s = *MainGraph->Signal();
  const std::size_t n = std::size_t(std::max(s.NbSamples(), 0));
  const QAction* angles[2] = {Curves->Angle1Curve, Curves->Angle2Curve};
  for (int k = 0; k < 2; ++k) {
    const std::span<const double> v = ShownAngle(k);
    all.push_back({k ? "theta2" : "theta1", AngleName(k), AngleName(k), "deg",
                   s.Color[std::size_t(k)], v.first(std::min(n, v.size())),
                   angles[k]->isChecked()});
  }
  // A rate's values are computed only when it is on an axis.
  static const char* kKeys[4] = {"omega1", "omega2", "alpha1", "alpha2"};
  for (int k = 0; k < 4; ++k) {
    const bool bShown = Rates->RateChosen(k);
    std::span<const double> v;
    if (bShown || PlotAgainst->Against() == kKeys[k]) v = Rates->Rate(k);
    all.push_back({kKeys[k], TRateCommands::RateName(k), TRateCommands::RateName(k),
                   TRateCommands::RateUnit(k), TRateCommands::RateColor(k), v, bShown});
  }
  const std::vector<TQuantityDef>& defs = Quantities->Quantities().aQuantities;
  for (std::size_t k = 0; k < defs.size(); ++k)
    all.push_back({defs[k].szName, ColumnHeader(defs[k].szName, defs[k].szUnit), defs[k].szName,
                   defs[k].szUnit, TQuantityCommands::Color(k), Quantities->Values(k),
                   Curves->QuantityShown(defs[k].szName)});
  return all;
}

void TfrmMain::SetTimeMarker(int k, double dTime) {
  if (PlotAgainst && PlotAgainst->SetTimeMarker(k, dTime)) {
    if (Table) Table->MarkersMoved();
    return;
  }
  if (!Markers->PairOn(true)) return;
  Markers->SetValue(k, dTime);
  MainGraph->Paint2D();
}

std::optional<std::pair<double, double>> TfrmMain::TimeMarkers() const {
  if (PlotAgainst && !PlotAgainst->AgainstTime()) return PlotAgainst->TimeMarkers();
  if (!Markers || !Markers->PairOn(true)) return std::nullopt;
  return std::make_pair(Markers->Value(0), Markers->Value(1));
}

bool TfrmMain::Recording() const {
  return bInRun && bAcquiring;
}

std::span<const double> TfrmMain::ShownAngle(int k) const {
  if (Zero) return Zero->Angle(k);
  return k == 0 ? std::span<const double>(aDataAngle1) : std::span<const double>(aDataAngle2);
}

std::string TfrmMain::AngleName(int k) const {
  if (Zero) return Zero->AngleName(k);
  return k == 0 ? "Angle 1" : "Angle 2";
}

void TfrmMain::ZeroChanged() {
  View->Legend.SetCurveNames({AngleName(0), AngleName(1)});
  // The readout says from where the angles are measured.
  QString title = tr("Markers ");
  for (int k = 0; k < 2; ++k)
    if (Zero->Zero(k).Rule != TZeroRule::zrRaw)
      title += tr(" angle %1 zero at %2°").arg(k + 1).arg(QLocale().toString(Zero->Zero(k).dOffset, 'g', 4));
  gbxCurseurs->setTitle(title);
  // The angles shown changed: what is computed from them follows.
  ++nDataVersion;
  if (Quantities) Quantities->Update();
  if (Rates) Rates->Update();
  if (Data) Data->AfterRefresh();
  if (Table) Table->Update();
  if (PlotAgainst) PlotAgainst->Update();
}

void TfrmMain::AfterRefresh() {
  ++nDataVersion;
  if (Zero) Zero->Update();
  if (Quantities) Quantities->Update();
  if (Rates) Rates->Update();
  if (Data) Data->AfterRefresh();
  if (Table) Table->Update();
  if (PlotAgainst) PlotAgainst->Update();
}

int TfrmMain::DockSpace() const {
  return std::max(0, width() - centralWidget()->width());
}

void TfrmMain::PlaceChart() {
  // Below the readout, as in the design (80 at the normal size).
  const int nTop = gbxCurseurs->geometry().bottom() + 7;
  if (MainGraph->y() != nTop) MainGraph->move(MainGraph->x(), nTop);
  // The height the window's size gives at the design's place, less what the readout took.
  if (nTop != 80)
    MainGraph->resize(MainGraph->width(), std::max(0, MainGraph->height() - (nTop - 80)));
}

void TfrmMain::InitMainGraphExecute() {
  ::InitMainGraph(*MainGraph);
  RefreshMainDisplayExecute();
}

void TfrmMain::ChangeMainDisplayExecute() {
  const QSize outer = frameGeometry().size();
  SizeMainGraph(*MainGraph, outer.width() - DockSpace(), outer.height());
  PlaceChart();
  MainGraph->Paint2D();
}

void TfrmMain::ChangeXValuesExecute() {
  ::ChangeXValues(*MainGraph);
}

void TfrmMain::DisplayMainConfigExecute() {
  // The length of the next run, which a run never changes.
  ebxTotalTime->setText(Text(FloatToStrF(dRequestedTime, ffGeneral, 4, 0)));
  RefreshMainDisplayExecute();
}

void TfrmMain::RefreshMainDisplayExecute() {
  DisplayTimeExecute();
}

void TfrmMain::DisplayTimeExecute() {
  const std::int32_t nFrom = nYSynced;
  nYSynced = 0;
  CopySeriesToCurves(*MainGraph, nFrom);
  // The copy shows both angles: those the user hid stay hidden.
  if (Curves) Curves->ApplyAngles();
  // During a run only the new samples' columns need drawing again.
  if (nFrom > 0)
    MainGraph->Paint2DNewSamples();
  else
    MainGraph->Paint2D();
  AfterRefresh();
  QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------
// The run

void TfrmMain::SetAcqNbPointsExecute() {
  ::SetAcqNbPoints(btnDelay->isChecked());
}

void TfrmMain::StartRealTimeExecute() {
  if (bInRun) return; // a run never starts inside a run
  // A run is drawn against time as it records.
  if (PlotAgainst) PlotAgainst->Choose("t");
  bInRun = true;
  QPointer<TfrmMain> self(this);
  auto finish = [this] {
    bInRun = false;
    if (bCloseBoardAfterRun) {
      bCloseBoardAfterRun = false;
      FormClose();
    }
  };

  TRunHooks hooks;
  bool bWasActive = false;
  hooks.OnStartingPhase = [this, &bWasActive](bool bShown) {
    if (!frmAngleDisplay) return;
    if (bShown) {
      bWasActive = isActiveWindow();
      frmAngleDisplay->show();
      return;
    }
    frmAngleDisplay->hide();
    // Some platforms activate every window shown: the keys (the run key among them) come
    // back to this window.
    if (bWasActive) activateWindow();
  };
  hooks.OnStartingSample = [](std::int32_t i) {
    if (i % 10 != 0 || !frmAngleDisplay) return;
    frmAngleDisplay->ShowAngle(aAngle[0]);
    // Lets the window system show the window and its new text; the user's clicks and keys
    // stay queued until the refresh before recording.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // From its first sample on, the display holds a run not yet saved.
  hooks.OnRecordStart = [this] {
    bUnsaved = true;
    Runs->RunStarted();
    UpdateTitle();
  };
  std::int32_t nLastRefresh = -1;
  hooks.OnRefresh = [this, self, &nLastRefresh](std::int32_t i) {
    // Since this run's previous refresh (which copied every point) only the samples after it
    // were written; nothing else can have touched the series while the run still acquires,
    // since every command that replaces them first stops the run.
    nYSynced = (i > 0 && bAcquiring) ? nLastRefresh + 1 : 0;
    nLastRefresh = i;
    // The samples so far, for the run's recovery copy.
    if (i >= 0 && bAcquiring) {
      Runs->RunProgress(i + 1);
      if (Data) Data->ShowLiveNumbers(i, Rates && Rates->Omega1Curve->isChecked());
      if (Table) Table->SetLiveRows(std::size_t(i) + 1);
    }
    RefreshMainDisplayExecute();
    return !self.isNull();
  };
  hooks.OnEnd = [this](const TRunResult& result) {
    btnTpsReel->setChecked(bAcquiring);
    Runs->RunEnded(result.nSamples, result.bReplaced);
  };

  try {
    RecordRun(*MainGraph, btnDelay->isChecked(), hooks);
  } catch (...) {
    if (self) {
      Runs->RunEnded(0, true);
      bAcquiring = false;
      if (frmAngleDisplay) frmAngleDisplay->hide();
      btnTpsReel->setChecked(false);
      finish();
    }
    throw;
  }
  if (self) finish();
}

void TfrmMain::btnTpsReelClick() {
  if (btnTpsReel->isChecked()) {
    // A press during the run's own event processing must not start a run inside the run.
    if (bInRun) {
      btnTpsReel->setChecked(bAcquiring);
      return;
    }
    // Without a board the run would record zeros as if measured; one plugged in since is
    // looked for first.
    if (bNoBoard && !FindBoardAgain()) {
      btnTpsReel->setChecked(false);
      MessageBoxes().Show(MessageCaption(), NoBoardText(), TMsgDlgType::mtInformation, mbOK);
      return;
    }
    // The box's text is the run's length, typed with or without Enter.
    try {
      ApplyTotalTime();
    } catch (...) {
      btnTpsReel->setChecked(false);
      throw;
    }
    StartRealTimeExecute();
  } else {
    bAcquiring = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Readout and view commands

TReadoutWidgets TfrmMain::ReadoutWidgets() const {
  return {{lblCursX1, lblCursX2, lblDeltaX, lblCursY1, lblCursY2, lblDeltaY},
          Bevel2,
          gbxCurseurs,
          ebxGroupFFT,
          TextSize ? TextSize->ReadoutScale() : 1.0};
}

void TfrmMain::btnCursVClick() {
  SetCaption(lblCursX1, QStringLiteral("-"));
  SetCaption(lblCursX2, QStringLiteral("-"));
  SetCaption(lblDeltaX, QStringLiteral("-"));
  LayOutReadout(ReadoutWidgets());
  Markers->SetPair(true, btnCursV->isChecked());
  MainGraph->Paint2D();
}

void TfrmMain::btnCursHClick() {
  SetCaption(lblCursY1, QStringLiteral("-"));
  SetCaption(lblCursY2, QStringLiteral("-"));
  SetCaption(lblDeltaY, QStringLiteral("-"));
  LayOutReadout(ReadoutWidgets());
  Markers->SetPair(false, btnCursH->isChecked());
  MainGraph->Paint2D();
}

void TfrmMain::MainGraphCursorMove() {
  const TRules* rules = MainGraph->Rules();
  // A cursor the mouse moved gives its marker the value under it; the others keep theirs, in
  // the view or not.
  Markers->TakeMoved();
  const TMarkers& m = *Markers;
  auto fixed = [](long double dValue, std::int32_t nDigits) {
    return Text(FloatToStrF(dValue, ffFixed, 20, nDigits));
  };
  if (m.PairOn(true)) {
    const QString unit = Text(rules->HUnitText());
    const std::int32_t n = rules->DigitsX();
    SetCaption(lblCursX1, QStringLiteral("X1=%1%2").arg(fixed(m.Value(0), n), unit));
    SetCaption(lblCursX2, QStringLiteral("X2=%1%2").arg(fixed(m.Value(1), n), unit));
    SetCaption(lblDeltaX,
               QStringLiteral("X2-X1=%1%2")
                   .arg(fixed(static_cast<long double>(m.Value(1)) - m.Value(0), n), unit));
  }
  if (m.PairOn(false)) {
    const std::int32_t n = rules->DigitsY();
    // Degrees on the time axis; the vertical quantities' unit against another quantity.
    const QString deg = PlotAgainst && !PlotAgainst->AgainstTime() ? Text(rules->VUnitText())
                                                                    : QStringLiteral("deg");
    SetCaption(lblCursY1, QStringLiteral("Y1=%1%2").arg(fixed(m.Value(2), n), QString()) + deg);
    SetCaption(lblCursY2, QStringLiteral("Y2=%1%2").arg(fixed(m.Value(3), n), QString()) + deg);
    SetCaption(lblDeltaY, QStringLiteral("Y2-Y1=%1%2")
                                  .arg(fixed(static_cast<long double>(m.Value(3)) - m.Value(2), n),
                                       QString()) +
                              deg);
  }
  LayOutReadout(ReadoutWidgets());
  if (Data) Data->UpdateAnalysis();
  if (Table) Table->MarkersMoved();
}

void TfrmMain::btnZoomClick() {
  MainGraph->Zoom()->SetActive(true);
}

void TfrmMain::btnUnZoomClick() {
  MainGraph->UnZoom();
}

void TfrmMain::btnGrilleClick() {
  MainGraph->Grid()->SetActive(btnGrille->isChecked());
  MainGraph->Paint2D();
}

// ---------------------------------------------------------------------------------------------
// Total-time entry

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ebxTotalTime && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
      RunCommand(this, [this] { ebxTotalTimeKeyPress(13); });
  }
  // The key goes on to the edit box either way.
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::ebxTotalTimeKeyPress(int nKey) {
  if (nKey != 13) return;
  ApplyTotalTime();
}

void TfrmMain::ApplyTotalTime() {
  const std::string szText = ebxTotalTime->text().toStdString();
  // Whatever happens, the box ends showing the length of the next run.
  auto show = [this] {
    ebxTotalTime->setText(Text(FloatToStrF(dRequestedTime, ffGeneral, 4, 0)));
    ebxTotalTime->selectAll();
  };
  double dValue = 0;
  bool bNumber = false;
  try {
    bNumber = ParseTotalTime(szText, dValue);
  } catch (...) {
    show();
    throw;
  }
  if (!bNumber) {
    show();
    throw std::runtime_error(
        tr("The total time \"%1\" is not a number of seconds. The next run lasts %2 s.")
            .arg(QString::fromStdString(szText), ebxTotalTime->text())
            .toStdString());
  }
  dRequestedTime = dValue;
  show();
}

// ---------------------------------------------------------------------------------------------
// File, export and print commands

void TfrmMain::OpenCCDLineExecute() {
  if (!ConfirmDiscardRun()) return;
  Runs->BeforeOpen();
  if (::OpenCCDLine(
          *OpenDialog, *MainGraph, [this] { ChangeXValuesExecute(); },
          [this] { DisplayMainConfigExecute(); })) {
    SetCurrentFile(OpenDialog->FileName);
    Runs->FileOpened();
  }
}

void TfrmMain::OpenFile(const std::string& szPath) {
  if (!ConfirmDiscardRun()) return;
  const std::string path = AbsoluteFileName(szPath);
  // The Open command takes only this extension; a name given by hand is told so.
  // The name goes in as bytes: it need not be valid UTF-8.
  if (ExtractFileExt(path) != ".vlx")
    throw std::runtime_error(FillPattern(
        tr("The file \"%1\" is not an acquisition file: its name does not end in \".vlx\".")
            .toStdString(),
        {DisplayFileName(path)}));
  TGivenFileDialog given(path);
  Runs->BeforeOpen();
  if (::OpenCCDLine(
          given, *MainGraph, [this] { ChangeXValuesExecute(); },
          [this] { DisplayMainConfigExecute(); })) {
    SetCurrentFile(path);
    Runs->FileOpened();
  }
}

void TfrmMain::SaveCCDLineExecute() {
  // A run not saved yet: the dialog says which and proposes a name for it.
  const std::int32_t nRun = bUnsaved && Runs ? Runs->DisplayedRun() : 0;
  SaveDialog->Title = nRun > 0 ? tr("Save run %1").arg(nRun).toStdString() : std::string();
  const std::string szProposed =
      bUnsaved ? std::filesystem::path(ProposedPath()).filename().string() : std::string();
  const bool bSaved = ::SaveCCDLine(*SaveDialog, *MainGraph, szProposed);
  SaveDialog->Title.clear();
  if (bSaved) {
    const std::string szOld = szCurrentPath;
    const int32_t nShown = Runs->ShownRun();
    SetCurrentFile(SaveDialog->FileName);
    Runs->Saved(SaveDialog->FileName);
    if (Series)
      Series->Dock->RunSaved(szOld, szOld.empty() && nShown ? tr("Run %1").arg(nShown).toStdString() : std::string(),
                             SaveDialog->FileName);
  }
}

void TfrmMain::PrintDisplayGraphExecute() {
  if (!Printer) Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The cursors at their markers' values exactly: the page lists those.
  Markers->Place();
  ::PrintDisplayGraph(*MainGraph, *Printer, *ConfigPrinter, ProposedPath());
}

void TfrmMain::FichierText1Click() {
  // The columns are time and angles whatever the horizontal axis shows.
  const TPlotAgainstCommands::TTimeTexts time(*PlotAgainst);
  ExportData(*SaveDialog, EXPORT_TEXT, *MainGraph);
}
void TfrmMain::ImageBitmap1Click() {
  ExportData(*SaveDialog, EXPORT_BITMAP, *MainGraph);
}
void TfrmMain::Regressi1Click() {
  // The columns are time and angles whatever the horizontal axis shows.
  const TPlotAgainstCommands::TTimeTexts time(*PlotAgainst);
  ExportData(*SaveDialog, EXPORT_REGRESSI, *MainGraph);
}
void TfrmMain::Synchronie1Click() {
  // The columns are time and angles whatever the horizontal axis shows.
  const TPlotAgainstCommands::TTimeTexts time(*PlotAgainst);
  ExportData(*SaveDialog, EXPORT_SYNCHRONIE, *MainGraph);
}
void TfrmMain::Excel1Click() {
  // The columns are time and angles whatever the horizontal axis shows.
  const TPlotAgainstCommands::TTimeTexts time(*PlotAgainst);
  ExportData(*SaveDialog, EXPORT_EXCEL, *MainGraph);
}
