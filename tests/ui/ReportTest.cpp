// File > Print report through the real window: the title typed in its dialog, the page written
// by the PDF writer, read back as text (the title, the date, the run, the panel's results as it
// shows them, the fit) and as one A4 page.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "files/Dialogs.h"
#include "run/RunRecord.h"
#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QInputDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// The output of a poppler tool on a file; empty when it is not installed.
QString Tool(const char* szTool, const QStringList& args) {
  QProcess p;
  p.start(QString::fromLatin1(szTool), args);
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext breaks and spaces lines as it reads the page: words compared one space apart.
QString Words(const QString& s) {
  return s.simplified();
}

class ReportTest : public WindowFilesTest {
protected:
  void SetUp() override {
    WindowFilesTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
  }
  // 6 s at 10 ms of a swing of period 1.25 s about 10° (off the sample grid), saved and opened.
  void OpenSwing() {
    OpenRecord(SampledRun(
                   600,
                   [](int k) {
                     const double t = k * 0.01;
                     return 10 + 25 * std::exp(-t / 20) *
                                     std::sin(2 * std::numbers::pi * t / 1.25 + 0.3);
                   },
                   [](int k) { return k < 600 ? 2 * (k * 0.01) - 1 : 0; }),
               "swing.vlx");
  }
  // File > Print report with the title typed in its dialog; the page written to szPdf.
  void PrintReport(const QString& title, TPdfSetup& setup) {
    bool bAsked = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != QStringLiteral("ReportTitle")) return;
      bAsked = true;
      d->setTextValue(title);
      d->accept();
    });
    Window->findChild<QAction*>("PrintReport1")->trigger();
    EXPECT_TRUE(bAsked);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(setup.szPdf); }, 20000));
  }
};

} // namespace

TEST_F(ReportTest, ThePageHoldsTheTitleDateRunAndThePanelsResultsOnOneA4Page) {
  StartUp();
  OpenSwing();
  TPdfSetup& setup = PrintTo("report.pdf");
  TAnalysisPanel& panel = *Window->Data->AnalysisPanel;
  ASSERT_FALSE(panel.isVisible());
  TQuantitySet quantities;
  quantities.aQuantities.push_back({"q", "J", "2*theta1+3"});
  Window->Quantities->SetQuantities(quantities);

  // With the panel hidden the report opens it and waits for its result.
  PrintReport(QStringLiteral("Pendulum, group 4"), setup);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(setup.orientation, QPageLayout::Portrait) << "the set-up opens in portrait";
  const QString info = Tool("pdfinfo", {QString::fromStdString(setup.szPdf)});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  const QString text = Words(Tool("pdftotext", {QString::fromStdString(setup.szPdf), "-"}));
  EXPECT_TRUE(text.contains(QStringLiteral("Pendulum, group 4"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QDate::currentDate().toString(Qt::ISODate))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("swing.vlx, length 6 s, step 10 ms")))
      << text.toStdString();

  // The period with its uncertainty as the panel shows it; the panel's value is the swing's.
  QString period;
  for (const QString& line : panel.Text().split('\n'))
    if (line.contains(QStringLiteral("Period T ="))) period = line.trimmed();
  ASSERT_FALSE(period.isEmpty()) << panel.Text().toStdString();
  EXPECT_TRUE(text.contains(Words(period))) << period.toStdString() << "\n" << text.toStdString();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("T = ([0-9.,]+)")).match(period);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_NEAR(m.captured(1).replace(',', '.').toDouble(), 1.25, 0.002);
  // The calculated quantity's statistics, as the panel shows them.
  QString mean;
  bool bInQuantity = false;
  for (const QString& line : panel.Text().split('\n')) {
    if (line == QStringLiteral("q (J)")) bInQuantity = true;
    if (bInQuantity && line.contains(QStringLiteral("Mean = "))) {
      mean = line.trimmed();
      break;
    }
  }
  ASSERT_FALSE(mean.isEmpty()) << panel.Text().toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("q (J) ") + Words(mean))) << text.toStdString();

  // With a fit chosen, its model and parameters follow; the next report is asked again.
  panel.cmbFit->setCurrentIndex(panel.cmbFit->findText(QStringLiteral("Sine")));
  ASSERT_TRUE(WaitForResult(panel));
  std::filesystem::remove(setup.szPdf);
  PrintReport(QStringLiteral("Pendulum, group 4, fitted"), setup);
  EXPECT_EQ(setup.nShown, 2);
  const QString fitted = Words(Tool("pdftotext", {QString::fromStdString(setup.szPdf), "-"}));
  EXPECT_TRUE(fitted.contains(QStringLiteral("Fit: Sine"))) << fitted.toStdString();
  QString fitPeriod;
  for (const QString& line : panel.Text().split('\n'))
    if (line.trimmed().startsWith(QStringLiteral("T = "))) fitPeriod = line.trimmed();
  ASSERT_FALSE(fitPeriod.isEmpty()) << panel.Text().toStdString();
  EXPECT_TRUE(fitted.contains(Words(fitPeriod))) << fitPeriod.toStdString();

  // The Print command after it: still the chart's own page, in landscape.
  setup.szPdf = Path("page.pdf");
  Click(Window->btnImprimer);
  EXPECT_EQ(setup.orientation, QPageLayout::Landscape);
  const QString page = Tool("pdfinfo", {QString::fromStdString(setup.szPdf)});
  EXPECT_TRUE(page.contains(QStringLiteral("Pages:           1"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("842 x 595 pts (A4)"))) << page.toStdString();
}

TEST_F(ReportTest, TheRunsLengthIsItsOwnWhateverTheNextRunIsSetTo) {
  StartUp();
  OpenSwing();
  // The next run is set to 12 s in the total-time box: the 6 s run shown stays 6 s long.
  Window->ebxTotalTime->setText(QStringLiteral("12"));
  QTest::keyClick(Window->ebxTotalTime, Qt::Key_Return);
  ASSERT_EQ(dRequestedTime, 12.0);
  TPdfSetup& setup = PrintTo("report.pdf");
  PrintReport(QStringLiteral("Pendulum"), setup);
  const QString text = Words(Tool("pdftotext", {QString::fromStdString(setup.szPdf), "-"}));
  EXPECT_TRUE(text.contains(QStringLiteral("swing.vlx, length 6 s, step 10 ms")))
      << text.toStdString();
}

TEST_F(ReportTest, ACancelledTitlePrintsNothing) {
  StartUp();
  OpenSwing();
  TPdfSetup& setup = PrintTo("report.pdf");
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  Window->findChild<QAction*>("PrintReport1")->trigger();
  EXPECT_EQ(setup.nShown, 0);
  EXPECT_FALSE(std::filesystem::exists(setup.szPdf));
}

namespace {

// Rendered at 20 dpi, the rightmost column of page 1 that is not white in the band a fifth of
// the way down, where the graph is, as a share of the page's width.
double GraphRightEdge(const std::string& szPdf, const QString& szPng) {
  Tool("pdftoppm", {"-r", "20", "-f", "1", "-l", "1", "-singlefile", "-png",
                    QString::fromStdString(szPdf), szPng});
  const QImage page(szPng + ".png");
  if (page.isNull()) return -1;
  int right = 0;
  for (int y = page.height() * 18 / 100; y < page.height() * 22 / 100; ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 200) right = std::max(right, x);
  return double(right) / page.width();
}

} // namespace

TEST_F(ReportTest, ALongTextKeepsEveryResultOnASmallerGraphThenOverMorePages) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  StartUp();
  OpenSwing();
  auto owned = std::make_unique<TPdfSetup>();
  TPdfSetup& setup = *owned;
  Window->ConfigPrinter = std::move(owned);
  struct TCase {
    int nQuantities;
    bool bOnePage, bNarrowGraph;
  };
  // A short text as before; one that fits only beside a smaller graph; one too long for a page.
  for (const TCase& c : {TCase{1, true, false}, TCase{44, true, true}, TCase{90, false, false}}) {
    SCOPED_TRACE(c.nQuantities);
    TQuantitySet quantities;
    for (int k = 1; k <= c.nQuantities; ++k)
      quantities.aQuantities.push_back({"q" + std::to_string(k), "J", "theta1+" + std::to_string(k)});
    Window->Quantities->SetQuantities(quantities);
    setup.szPdf = Path("report" + std::to_string(c.nQuantities) + ".pdf");
    PrintReport(QStringLiteral("Many quantities"), setup);
    const QString pdf = QString::fromStdString(setup.szPdf);

    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(Tool("pdfinfo", {pdf}));
    ASSERT_TRUE(pages.hasMatch());
    const int nPages = pages.captured(1).toInt();
    if (c.bOnePage)
      EXPECT_EQ(nPages, 1);
    else
      EXPECT_GE(nPages, 2);
    // Every quantity's statistics are there, the last one's included, in the panel's words.
    const QString text = Words(Tool("pdftotext", {pdf, "-"}));
    for (int k = 1; k <= c.nQuantities; ++k)
      ASSERT_TRUE(text.contains(QStringLiteral("q%1 (J)").arg(k))) << k << " " << text.toStdString();
    QString lastMean;
    for (const QString& line : Window->Data->AnalysisPanel->Text().split('\n'))
      if (line.contains(QStringLiteral("Mean = "))) lastMean = line.trimmed();
    EXPECT_TRUE(text.contains(Words(lastMean))) << lastMean.toStdString();
    if (!c.bOnePage)
      EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(nPages))) << text.toStdString();
    else
      EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of"))) << text.toStdString();

    const double right = GraphRightEdge(setup.szPdf, QString::fromStdString(Path("page")));
    if (c.bNarrowGraph)
      EXPECT_LT(right, 0.75) << "a smaller graph";
    else
      EXPECT_GT(right, 0.8) << "the graph across the page";
  }
}
