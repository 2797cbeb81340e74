// The report's page written by the PDF writer and read back with the words' places: a
// calculated quantity's name stays with its first line where the results go on over the next
// column.
#include "files/ReportPage.h"

#include "ChartFixture.h"
#include "TestFiles.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>

namespace {

struct TWord {
  double x0, y0, x1, y1; // points, from the page's top left corner
};

// Each word of page 1 of the PDF with its box (the first place of a word seen twice).
std::map<QString, TWord> Words(const std::string& szPdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(szPdf), "-"});
  p.waitForFinished(20000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::map<QString, TWord> words;
  for (auto m = word.globalMatch(html); m.hasNext();) {
    const QRegularExpressionMatch w = m.next();
    words.try_emplace(w.captured(5), TWord{w.captured(1).toDouble(), w.captured(2).toDouble(),
                                           w.captured(3).toDouble(), w.captured(4).toDouble()});
  }
  return words;
}

class ReportPageTest : public ChartTest {};

} // namespace

TEST_F(ReportPageTest, AQuantitysNameStaysWithItsFirstLineAcrossAColumnsEnd) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext is not installed";
  SetCurves(
      500, 0.01, [](int i) { return 30 * std::sin(i * 0.05); }, [](int i) { return i * 0.1; });
  TScratchDir dir;
  // Blocks as the panel writes a quantity: its name at the margin, then its lines, the first
  // one long enough to take three rows of a column. Lines ahead of them move the column's
  // end through every place of a block, that before a block's first line among them.
  const QString kLong = QStringLiteral(
      "has a value at some of the samples only, since its formula divides by a quantity that "
      "goes through zero here and there in the range between the markers, and each of them "
      "leaves a cell empty");
  bool bHeadsAColumn = false;
  for (int lead = 0; lead < 8; ++lead) {
    SCOPED_TRACE(lead);
    TReportContent content;
    content.szTitle = QStringLiteral("Blocks");
    content.aHeading << QStringLiteral("Run: none");
    for (int k = 0; k < 2 + lead; ++k)
      content.szResults += QStringLiteral("  lead%1 line\n").arg(k);
    for (int q = 1; q <= 16; ++q)
      content.szResults += QStringLiteral("\nq%1 (J)\n  begin%1 %2\n  Mean = %1 J, s = 0.5 J\n"
                                          "  Min = 0 J, max = %1 J\n")
                               .arg(q)
                               .arg(kLong);
    const std::string pdf = dir.Path("report" + std::to_string(lead) + ".pdf");
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      printer.setPageSize(QPageSize(QPageSize::A4));
      DrawReportPage(*chart, printer, content);
    }
    const std::map<QString, TWord> words = Words(pdf);
    ASSERT_TRUE(words.count(QStringLiteral("q1"))) << "no text read from " << pdf;
    const double left = words.at(QStringLiteral("q1")).x0;
    const double results = words.at(QStringLiteral("lead0")).y0; // the results' first row
    for (int q = 1; q <= 16; ++q) {
      const auto name = words.find(QStringLiteral("q%1").arg(q));
      const auto first = words.find(QStringLiteral("begin%1").arg(q));
      ASSERT_TRUE(name != words.end() && first != words.end()) << q;
      const TWord& n = name->second;
      const TWord& f = first->second;
      // The first line just under the name, indented by a little in the same column.
      EXPECT_GT(f.x0, n.x0) << q;
      EXPECT_LT(f.x0 - n.x0, 20) << q;
      EXPECT_GE(f.y0, n.y1 - 1) << q;
      EXPECT_LT(f.y0 - n.y1, n.y1 - n.y0) << q;
      // A name at the top of the second column.
      if (n.x0 > left + 100) {
        double top = 1e9;
        for (const auto& [text, w] : words)
          if (w.x0 > left + 100 && w.y0 >= results - 1) top = std::min(top, w.y0);
        bHeadsAColumn = bHeadsAColumn || n.y0 == top;
      }
    }
  }
  EXPECT_TRUE(bHeadsAColumn) << "the break fell before a name in none of the cases";
}
