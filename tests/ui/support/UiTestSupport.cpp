/*
 * Creates one offscreen Qt application for the whole test program through a global test
 * environment, and provides a message box that records every box it is shown and answers from a
 * queue, two helpers that wait by pumping events, and the main-window fixture. The fixture's SetUp
 * sends recovery copies and settings to per-test temporary folders and resets acquisition and
 * format state before any window exists. A test then calls StartUp to create the window, and
 * Click, EnterTotalTime, Run and DragMarker drive the real widgets with synthetic mouse and key
 * events. TearDown queues a discard answer before closing, so a close-time question is answered.
 */
#include "UiTestSupport.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "run/RecoveryStore.h"
#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <cstdlib>

namespace {

// One application object for the whole test program.
class TQtEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // An overwrite argument of 0 keeps any value already in the environment, so a run can choose
    // another platform or value.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VORLINA_UNPACED", "1", 0);
    // Static, because QApplication needs argc and argv to stay valid for its whole lifetime.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    App = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORLINEX"));
    // Closing a window during a test must not end the application that later tests still use.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override { App.reset(); }

private:
  std::unique_ptr<QApplication> App;
};

// Registered during static initialisation. gtest takes ownership and calls SetUp before the first
// test and TearDown after the last.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

} // namespace

// Installs itself as the current message box and keeps the previous one, which the destructor puts
// back, so nested instances unwind in reverse order.
TAnsweringMessageBox::TAnsweringMessageBox() : FOld(SetMessageBoxes(this)) {}
TAnsweringMessageBox::~TAnsweringMessageBox() {
  SetMessageBoxes(FOld);
}

TMsgDlgButton TAnsweringMessageBox::Show(const std::string& szCaption, const std::string& szText,
                                         TMsgDlgType Icon, uint32_t Buttons) {
  // The box is recorded before it is answered, including boxes answered with the default mbOK.
  Shown.push_back({szCaption, szText, Icon, Buttons});
  if (Answers.empty()) return mbOK;
  TMsgDlgButton answer = Answers.front();
  Answers.pop_front();
  return answer;
}

// Polls every 5 ms, so the default 5000 ms allows up to 1000 checks. The check after the loop
// catches a condition that became true during the last wait. A timeout of 0 or less skips the loop
// and checks once.
bool WaitFor(const std::function<bool()>& condition, int nTimeoutMs) {
  for (int waited = 0; waited < nTimeoutMs; waited += 5) {
    if (condition()) return true;
    QTest::qWait(5);
  }
  return condition();
}

bool WaitForResult(TAnalysisPanel& Panel, int nTimeoutMs) {
  // Without this early return, the loop would sit until the timeout waiting for a signal that
  // never comes.
  if (!Panel.Pending()) return true;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  // Either the result signal or the single-shot timer ends the loop. The answer is read from
  // Pending afterwards, so a timeout with a request still open returns false.
  QObject::connect(&Panel, &TAnalysisPanel::resultReady, &loop, &QEventLoop::quit);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.start(nTimeoutMs);
  loop.exec();
  return !Panel.Pending();
}

void MainWindowTest::SetUp() {
  SetRecoveryFolder(RecoveryDir.path().toStdString());
  // Each test's settings start empty, never the user's.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
  ResetAcquisitionState();
  SetFormatSettings(TFormatSettings{});
  AngleWindow = std::make_unique<TfrmAngleDisplay>();
  frmAngleDisplay = AngleWindow.get();
}

void MainWindowTest::TearDown() {
  if (Window) {
    // A run left unsaved is let go without asking.
    Boxes.Answers.push_back(mbDiscard);
    Window->close();
    Window.reset();
  }
  // The global pointer is cleared before the window it points to is destroyed, so nothing can
  // reach a deleted window through it.
  frmAngleDisplay = nullptr;
  AngleWindow.reset();
  SetRecoveryFolder({});
}

void MainWindowTest::StartUp() {
  Window = std::make_unique<TfrmMain>();
  Window->show();
  // ASSERT in a void helper only returns from the helper. The calling test goes on unless it
  // checks for a fatal failure.
  ASSERT_TRUE(WaitFor([this] { return Window->StartedUp(); }));
}

void MainWindowTest::Click(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void MainWindowTest::EnterTotalTime(const QString& text) {
  // Select-all followed by Backspace clears the old text with real key events, so the typed text
  // replaces it rather than being appended. Return then commits the value.
  QLineEdit* edit = Window->ebxTotalTime;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

void MainWindowTest::Run(const QString& seconds) {
  EnterTotalTime(seconds);
  Click(Window->btnTpsReel);
  // Waits up to 60 s for the global acquisition flag to drop, then for the run button to be
  // released.
  ASSERT_TRUE(WaitFor([] { return !bAcquiring; }, 60000));
  ASSERT_TRUE(WaitFor([&] { return !Window->btnTpsReel->isChecked(); }));
}

void MainWindowTest::DragMarker(int xFrom, double t) {
  TChart2D* g = Window->MainGraph;
  const TAppearance& a = *g->Appearance();
  // Drags across the middle of the work area in two moves. For example, xFrom 100 and a target of
  // 300 give moves at 200 and then 300 before the release.
  const int y = a.WorkOrigin.Y + a.WorkHeight / 2;
  const int x = g->PixelX(t);
  QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, QPoint(xFrom, y));
  QTest::mouseMove(g, QPoint((xFrom + x) / 2, y));
  QTest::mouseMove(g, QPoint(x, y));
  QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}
