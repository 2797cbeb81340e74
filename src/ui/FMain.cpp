#include "ui/FMain.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Calibration.h"
#include "acquisition/Global.h"
#include "acquisition/Saisie.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "ui/ErrorHandler.h"
#include "ui/FParameters.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace {

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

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

  // Design client size 808 x 541, centred on the screen until shown maximised.
  resize(808, 541 + MainMenu->sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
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
  RefreshMainDisplay = NewAction("RefreshMainDisplay", "Affichage", &TfrmMain::RefreshMainDisplayExecute);
  InitMainGraph = NewAction("InitMainGraph", "Affichage", &TfrmMain::InitMainGraphExecute);
  StartRealTime = NewAction("StartRealTime", "Acquisition", &TfrmMain::StartRealTimeExecute);
  SaveCCDLine = NewAction("SaveCCDLine", "File", &TfrmMain::SaveCCDLineExecute);
  OpenCCDLine = NewAction("OpenCCDLine", "File", &TfrmMain::OpenCCDLineExecute);
  PrintDisplayGraph = NewAction("PrintDisplayGraph", "File", &TfrmMain::PrintDisplayGraphExecute);
  DisplayMainConfig = NewAction("DisplayMainConfig", "Affichage", &TfrmMain::DisplayMainConfigExecute);
  DisplayTime = NewAction("DisplayTime", "Affichage", &TfrmMain::DisplayTimeExecute);
  ChangeMainDisplay = NewAction("ChangeMainDisplay", "Affichage", &TfrmMain::ChangeMainDisplayExecute);
  ChangeXValues = NewAction("ChangeXValues", "Affichage", &TfrmMain::ChangeXValuesExecute);
  SetAcqNbPoints = NewAction("SetAcqNbPoints", "Acquisition", &TfrmMain::SetAcqNbPointsExecute);
}

QToolButton* TfrmMain::NewToolButton(const char* name, const char* hint, const char* icon, bool bCheck) {
  auto* button = new QToolButton(MainToolBar);
  button->setObjectName(QString::fromLatin1(name));
  if (hint)
    button->setToolTip(QString::fromLatin1(hint));
  button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(icon))));
  button->setIconSize(QSize(22, 20));
  button->setFixedSize(28, 26);
  button->setCheckable(bCheck);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  MainToolBar->addWidget(button);
  return button;
}

QFrame* TfrmMain::NewSeparator(const char* name, int nWidth) {
  auto* separator = new QFrame(MainToolBar);
  separator->setObjectName(QString::fromLatin1(name));
  separator->setFixedSize(nWidth, 26);
  // A thin etched line in the middle of the gap, as the tool bar's separators look.
  auto* line = new QFrame(separator);
  line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  line->setGeometry(nWidth / 2 - 1, 3, 2, 20);
  MainToolBar->addWidget(separator);
  return separator;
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

  btnOuvrir = NewToolButton("btnOuvrir", "Open file", "open", false);
  btnEnregistrer = NewToolButton("btnEnregistrer", "Save acquisition", "save", false);
  btnImprimer = NewToolButton("btnImprimer", "Print", "print", false);
  ToolButton1 = NewSeparator("ToolButton1", 19);
  btnTpsReel = NewToolButton("btnTpsReel", "Continuous acquisition", "acquisition", true);
  btnDelay = NewToolButton("btnDelay", nullptr, "delay", true);
  ToolButton3 = NewSeparator("ToolButton3", 20);
  btnCursV = NewToolButton("btnCursV", "Vertical markers", "vmarkers", true);
  btnCursH = NewToolButton("btnCursH", "Horizontal markers", "hmarkers", true);
  btnGrille = NewToolButton("btnGrille", "Grid", "grid", true);
  ToolButton6 = NewSeparator("ToolButton6", 20);
  btnZoom = NewToolButton("btnZoom", "Zoom", "zoom", false);
  btnUnZoom = NewToolButton("btnUnZoom", "Display all", "displayall", false);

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

  gbxCurseurs = new QGroupBox(QStringLiteral("Markers "), client);
  gbxCurseurs->setObjectName(QStringLiteral("gbxCurseurs"));
  gbxCurseurs->setGeometry(1, 39, 432, 35);
  gbxCurseurs->setFont(italic);
  gbxCurseurs->setPalette(WithText(gbxCurseurs->palette(), kNavy));
  gbxCurseurs->setToolTip(QStringLiteral("HINT_Mesures curseurs"));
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

  ebxGroupFFT = new QGroupBox(QStringLiteral("Acquisition"), client);
  ebxGroupFFT->setObjectName(QStringLiteral("ebxGroupFFT"));
  ebxGroupFFT->setGeometry(439, 39, 221, 35);
  ebxGroupFFT->setFont(italic);
  ebxGroupFFT->setPalette(WithText(ebxGroupFFT->palette(), kNavy));

  Label10 = new QLabel(QStringLiteral("Total time"), ebxGroupFFT);
  Label10->setObjectName(QStringLiteral("Label10"));
  Label10->move(12, 16);
  Label10->adjustSize();

  ebxTotalTime = new QLineEdit(QStringLiteral("0"), ebxGroupFFT);
  ebxTotalTime->setObjectName(QStringLiteral("ebxTotalTime"));
  ebxTotalTime->setGeometry(64, 14, 53, 21);
  QFont bold = italic;
  bold.setBold(true);
  ebxTotalTime->setFont(bold);
  ebxTotalTime->installEventFilter(this);

  Label11 = new QLabel(QStringLiteral("s    (step=10ms)"), ebxGroupFFT);
  Label11->setObjectName(QStringLiteral("Label11"));
  Label11->move(123, 16);
  Label11->adjustSize();
}

void TfrmMain::CreateMenu() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  setMenuBar(MainMenu);

  auto item = [this](QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };

  Fichier1 = MainMenu->addMenu(QStringLiteral("&File"));
  Fichier1->setObjectName(QStringLiteral("Fichier1"));
  Ouvrir1 = item(Fichier1, "Ouvrir1", "&Open");
  Enregistrersous1 = item(Fichier1, "Enregistrersous1", "&Save ...");
  Exporter1 = Fichier1->addMenu(QStringLiteral("&Export ..."));
  Exporter1->setObjectName(QStringLiteral("Exporter1"));
  FichierText1 = item(Exporter1, "FichierText1", "Text file");
  ImageBitmap1 = item(Exporter1, "ImageBitmap1", "Image Bitmap");
  Regressi1 = item(Exporter1, "Regressi1", "Regressi");
  Synchronie1 = item(Exporter1, "Synchronie1", "Synchronie");
  Excel1 = item(Exporter1, "Excel1", "Excel");
  Regressi1->setVisible(false);
  Synchronie1->setVisible(false);
  Excel1->setVisible(false);
  Fichier1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Imprimer1 = item(Fichier1, "Imprimer1", "&Print");
  Fichier1->addSeparator()->setObjectName(QStringLiteral("N2"));
  Quitter1 = item(Fichier1, "Quitter1", "&Quit");

  N3 = MainMenu->addMenu(QStringLiteral("?"));
  N3->setObjectName(QStringLiteral("N3"));
  MenuSN = item(N3, "MenuSN", "--------------");
  Releasev611 = item(N3, "Releasev611", "Release v1.2");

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
  if (bShown)
    return;
  bShown = true;
  // The start-up sequence runs once the window is on screen and the event loop turns, so that
  // its message box and an Abort close the window the ordinary way.
  QTimer::singleShot(0, this, [this] {
    Run(&TfrmMain::FormShow);
    bStartedUp = true;
  });
}

void TfrmMain::FormShow() {
  // 1. Board detection, repeated while the user asks to retry.
  QMessageBox::StandardButton answer = QMessageBox::NoButton;
  while (BoardInit() != 0) {
    answer = ShowMessageBox(this, QMessageBox::Information,
                            QStringLiteral("VORLINEX not found.\nCheck power supply and cables."),
                            QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    if (answer != QMessageBox::Retry)
      break;
  }
  // 2. Abort closes the window now; the program ends once this sequence has returned.
  if (answer == QMessageBox::Abort)
    close();
  // 3.
  QThread::msleep(200);
  // 4.
  BoardGetSerialNumber(&nSerialNumber);
  // 5.
  ChangeMainDisplayExecute();
  // 6.
  szAppDir = (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdString();
  // 7. A damaged calibration file must not leave start-up half done: every later run would
  // have the wrong time base. Say which file is wrong and go on with the default table.
  try {
    LoadCalibration();
  } catch (const std::exception& e) {
    aCalibration.assign(2, 0.0f);
    ShowMessageBox(this, QMessageBox::Warning,
                   Text(e.what()) + QStringLiteral("\nThe default calibration table is used."));
  }
  // 8.
  aDataAngle1.resize(MainGraph->Signal->NbPts);
  aDataAngle2.resize(MainGraph->Signal->NbPts);
  // 9.
  InitMainGraphExecute();
  // 10.
  DisplayMainConfigExecute();
  // 11.
  MenuSN->setText(QStringLiteral("SN: %1").arg(nSerialCode, 8, 16, QLatin1Char('0')).toUpper());
  // 12.
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  // 13.
  SetAcqNbPointsExecute();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  RunCommand(this, [this] { FormClose(); });
  event->accept();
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

void TfrmMain::Quitter1Click() { close(); }

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Run(&TfrmMain::FormResize);
}

void TfrmMain::FormResize() { ChangeMainDisplayExecute(); }

// ---------------------------------------------------------------------------------------------
// Display actions

void TfrmMain::CreateChart(QWidget* client) {
  MainGraph = new TChart2D(client);
  MainGraph->setObjectName(QStringLiteral("MainGraph"));
  MainGraph->setGeometry(0, 80, 785, 377);
  // Design-time settings.
  // TODO(chart): apply once the chart's interface is known.
}

void TfrmMain::InitMainGraphExecute() {}
void TfrmMain::ChangeMainDisplayExecute() {}
void TfrmMain::ChangeXValuesExecute() {}
void TfrmMain::DisplayMainConfigExecute() {}
void TfrmMain::RefreshMainDisplayExecute() { DisplayTimeExecute(); }
void TfrmMain::DisplayTimeExecute() {}

// ---------------------------------------------------------------------------------------------
// The run

void TfrmMain::SetAcqNbPointsExecute() {}
void TfrmMain::StartRealTimeExecute() {}

void TfrmMain::btnTpsReelClick() {
  if (btnTpsReel->isChecked()) {
    // A press during the run's own event processing must not start a run inside the run.
    if (bInRun) {
      btnTpsReel->setChecked(bAcquiring);
      return;
    }
    StartRealTimeExecute();
  } else {
    bAcquiring = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Readout and view commands

void TfrmMain::btnCursVClick() {}
void TfrmMain::btnCursHClick() {}
void TfrmMain::MainGraphCursorMove() {}
void TfrmMain::btnZoomClick() {}
void TfrmMain::btnUnZoomClick() {}
void TfrmMain::btnGrilleClick() {}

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
  if (nKey != 13)
    return;
  double dValue = 0;
  StrToDecimal(ebxTotalTime->text().toStdString(), dValue);
  if (dValue > 2500)
    dValue = 2500;
  if (!(dValue >= 1))
    dValue = 1;
  dTotalTime = dValue;
  ebxTotalTime->selectAll();
}

// ---------------------------------------------------------------------------------------------
// File, export and print commands (filled in with the file layer)

void TfrmMain::OpenCCDLineExecute() {}
void TfrmMain::SaveCCDLineExecute() {}
void TfrmMain::PrintDisplayGraphExecute() {}
void TfrmMain::FichierText1Click() {}
void TfrmMain::ImageBitmap1Click() {}
void TfrmMain::Regressi1Click() {}
void TfrmMain::Synchronie1Click() {}
void TfrmMain::Excel1Click() {}
