// Names that are not UTF-8 and files that are not files, through the real window.

#include "WindowFilesTest.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"

#include <QApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

namespace {

class FileNamesTest : public WindowFilesTest {
protected:
  void Drop(const std::string& path) {
    QMimeData data;
    data.setUrls(
        {QUrl(QStringLiteral("file://") +
              QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/")))});
    // The drag-enter must be accepted first, since a real drag delivers the drop only to a widget
    // that accepted the enter; the assertion stops the helper before a drop that could never
    // happen.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    // The short wait lets work queued by the drop handler run before the caller checks the result.
    QTest::qWait(50);
  }
};

} // namespace

TEST_F(FileNamesTest, NameThatIsNotUtf8IsSavedOpenedAndNamed) {
  StartUp();
  ASSERT_NO_FATAL_FAILURE(Run("1"));
  const std::string name = Path("r\xe9sum\xe9.vlx"); // Latin-1 "résumé"
  ScriptedSave().Type(name);
  Click(Window->btnEnregistrer);
  ASSERT_TRUE(std::filesystem::exists(name));
  // The point count is kept so the reopened file can be checked against the saved one.
  const int32_t nPts = Window->MainGraph->Signal()->NbPts();
  // The window title shows each byte that is not UTF-8 as a backslash escape rather than a
  // replacement character.
  EXPECT_EQ(Window->windowTitle(), "r\\xe9sum\\xe9.vlx - Vorlinex");
  Window->close();
  Window.reset();

  // The program's argument, as bytes.
  Window = std::make_unique<TfrmMain>();
  // The name is passed as raw bytes, as a program argument would arrive.
  Window->OpenAfterStartUp(name);
  Window->show();
  ASSERT_TRUE(WaitFor([this] { return Window->StartedUp() && !Window->CurrentFile().isEmpty(); }));
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), nPts);
  // The message after << is built only when the check fails, that is when Shown is not empty, so
  // front() is valid there.
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Text;

  // Dropped, and the file that is a pipe: refused at once and named.
  const std::string pipe = Path("pipe\xff.vlx");
  // A FIFO opened for reading blocks until a writer appears; the five-second bound below checks
  // that the window refuses it instead of hanging.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto t0 = std::chrono::steady_clock::now();
  Drop(pipe);
  ASSERT_TRUE(WaitFor([&] { return !Boxes.Shown.empty(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_NE(Boxes.Shown.back().Text.find("pipe\\xff.vlx\": it is a pipe (FIFO)"), std::string::npos)
      << Boxes.Shown.back().Text;
  // Shrinking the signal to 3 points makes the reload of the real file visible as the count
  // returning to nPts.
  Window->MainGraph->Signal()->SetNbPts(3);
  Drop(name);
  EXPECT_TRUE(WaitFor([&] { return Window->MainGraph->Signal()->NbPts() == nPts; }));
}
