#include "files/ReportPage.h"

#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/Printer.h"
#include "files/OpenSaveExport.h"
#include "files/PagePrint.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The chart prints itself on a landscape page of this size; the report shows that page scaled
// to its width, so the graph, its rules and the markers' lines keep their printed proportions.
constexpr double kChartPageWidthCm = 24.0;
constexpr double kChartPageHeightCm = 19.5;
// Its height down to the axis' unit text, above the markers' lines.
constexpr double kChartWithoutLinesCm = 17.0;
// The graph's own page begins with a blank margin: the report lets it run under the heading.
constexpr double kChartTopOverlapCm = 1.2;
constexpr double kMarginCm = 1.0;
constexpr double kColumnGapCm = 0.6;
constexpr double kTitlePoints = 16;
constexpr double kHeadingPoints = 10;
constexpr double kLargestResultPoints = 9;
constexpr double kSmallestResultPoints = 5;
// The graph's width shares tried, largest first, before the text goes over a second page.
constexpr double kChartShares[] = {1.0, 0.85, 0.7, 0.55};
// The results' size over several pages.
constexpr double kContinuedPoints = 7;

// A page of the chart's printing at the report page's resolution: its drawing is kept and
// played back onto the report, where it lands scaled in the graph's place.
class TChartPage : public QPicture {
public:
  TChartPage(int nWidth, int nHeight, int nDpiX, int nDpiY)
      : nW(nWidth), nH(nHeight), nDx(nDpiX), nDy(nDpiY) {}

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth:
      return nW;
    case PdmHeight:
      return nH;
    case PdmDpiX:
    case PdmPhysicalDpiX:
      return nDx;
    case PdmDpiY:
    case PdmPhysicalDpiY:
      return nDy;
    case PdmWidthMM:
      return int(std::lround(nW * 25.4 / nDx));
    case PdmHeightMM:
      return int(std::lround(nH * 25.4 / nDy));
    default:
      return QPicture::metric(m);
    }
  }

private:
  int nW, nH, nDx, nDy;
};

struct TLine {
  int nIndent = 0; // in steps of two leading spaces
  QString szText;
  bool bHead = false;
  bool bBlank = false;
};

std::vector<TLine> SplitResults(const QString& szResults) {
  std::vector<TLine> lines;
  for (const QString& raw : szResults.split(QLatin1Char('\n'))) {
    TLine l;
    int n = 0;
    while (n < raw.size() && raw[n] == QLatin1Char(' '))
      ++n;
    l.szText = raw.mid(n).trimmed();
    l.bBlank = l.szText.isEmpty();
    l.nIndent = n / 2;
    l.bHead = !l.bBlank && n == 0;
    lines.push_back(std::move(l));
  }
  while (!lines.empty() && lines.back().bBlank)
    lines.pop_back();
  return lines;
}

struct TPlaced {
  const TLine* pLine;
  QRectF Rect;
};

// Places the lines from nFrom on in columns of the area at that size; the index of the first
// line that does not fit (aLines.size() when all do). A page takes at least one line, so that
// a line taller than the page is not left out forever.
std::size_t Flow(const std::vector<TLine>& aLines, std::size_t nFrom, const QFont& Font,
                 const QFont& Bold, QPaintDevice& Page, const QRectF& Area, int nColumns,
                 double dGap, double dIndent, std::vector<TPlaced>& aOut) {
  aOut.clear();
  const double dColumn = (Area.width() - dGap * (nColumns - 1)) / nColumns;
  const QFontMetricsF plain(Font, &Page), bold(Bold, &Page);
  // The height a line takes in its column, over as many rows as it wraps to.
  auto height = [&](const TLine& line) {
    return (line.bHead ? bold : plain)
        .boundingRect(QRectF(0, 0, dColumn - line.nIndent * dIndent, 1e9), Qt::TextWordWrap,
                      line.szText)
        .height();
  };
  int nColumn = 0;
  double y = Area.top();
  for (std::size_t i = nFrom; i < aLines.size(); ++i) {
    const TLine& l = aLines[i];
    const double dStep = plain.lineSpacing();
    if (l.bBlank) {
      // A blank line at the top of a column is of no use.
      if (y > Area.top()) y += dStep * 0.5;
      continue;
    }
    const double w = dColumn - l.nIndent * dIndent;
    const QRectF need(0, 0, w, height(l));
    // A line that heads others goes with the first of them, however many rows that one takes.
    double dKeep = 0;
    if (l.bHead)
      for (std::size_t j = i + 1; j < aLines.size() && dKeep == 0; ++j)
        if (!aLines[j].bBlank) dKeep = height(aLines[j]);
    if (y + need.height() + dKeep > Area.bottom() && !aOut.empty()) {
      if (++nColumn >= nColumns) return i;
      y = Area.top();
    }
    const double x = Area.left() + nColumn * (dColumn + dGap) + l.nIndent * dIndent;
    aOut.push_back({&l, QRectF(x, y, w, need.height())});
    y += need.height();
  }
  return aLines.size();
}

} // namespace

void DrawReportPage(TChart2D& Chart, QPagedPaintDevice& Page, const TReportContent& Content) {
  const int nDpiX = Page.logicalDpiX(), nDpiY = Page.logicalDpiY();
  auto cmX = [&](double cm) { return cm * nDpiX / 2.54; };
  auto cmY = [&](double cm) { return cm * nDpiY / 2.54; };
  const QRectF page(0, 0, Page.width(), Page.height());
  const QRectF inner =
      page.adjusted(cmX(kMarginCm), cmY(kMarginCm), -cmX(kMarginCm), -cmY(kMarginCm));

  bool bCursorLines = false;
  for (std::size_t i = 0; i < Chart.aCursor.size() && i < std::size_t(Chart.CursorNumber()); ++i)
    if (Chart.aCursor[i]->Active()) bCursorLines = true;
  // The chart first, on its own page: it begins and ends its painting there.
  TChartPage chartPage(int(std::lround(cmX(kChartPageWidthCm))),
                       int(std::lround(cmY(kChartPageHeightCm))), nDpiX, nDpiY);
  {
    TChartPrinterScope scope(&chartPage, true);
    Chart.Print();
  }

  QPainter p(&Page);
  if (!p.isActive())
    throw std::runtime_error(Message(QT_TRANSLATE_NOOP(
        "Messages", "The printer could not start the page; nothing was printed")));
  p.setRenderHint(QPainter::TextAntialiasing);
  // The title and the heading lines are placed first and drawn after the chart's page, whose
  // blank top margin runs under them.
  double y = inner.top();
  QFont title = p.font();
  title.setPointSizeF(kTitlePoints);
  title.setBold(true);
  QFont heading = p.font();
  heading.setPointSizeF(kHeadingPoints);
  std::vector<std::pair<QRectF, const QString*>> texts;
  p.setFont(title);
  const QRectF titleRect = p.boundingRect(QRectF(inner.left(), y, inner.width(), 1e9),
                                          Qt::TextWordWrap, Content.szTitle);
  y = titleRect.bottom() + cmY(0.2);
  p.setFont(heading);
  for (const QString& line : Content.aHeading) {
    texts.push_back(
        {p.boundingRect(QRectF(inner.left(), y, inner.width(), 1e9), Qt::TextWordWrap, line),
         &line});
    y = texts.back().first.bottom();
  }

  // The results below, in two columns, as large as they fit; a long text takes room from the
  // graph, then goes on over further pages.
  const std::vector<TLine> lines = SplitResults(Content.szResults);
  const double kFull = inner.width() / chartPage.width();
  // Without a marker's line under the graph, the results take that room.
  const double used = bCursorLines ? chartPage.height() : cmY(kChartWithoutLinesCm);
  auto resultsArea = [&](double k) {
    const double bottom = y - k * cmY(kChartTopOverlapCm) + k * used + cmY(0.3);
    return QRectF(inner.left(), bottom, inner.width(), inner.bottom() - bottom);
  };
  QFont plain = p.font(), bold = p.font();
  auto setSize = [&](double pt) {
    plain.setPointSizeF(pt);
    bold = plain;
    bold.setBold(true);
  };
  std::vector<std::vector<TPlaced>> pages(1);
  double k = kFull;
  bool bFits = false;
  for (double share : kChartShares) {
    k = kFull * share;
    for (double pt = kLargestResultPoints; pt >= kSmallestResultPoints && !bFits; pt -= 0.5) {
      setSize(pt);
      bFits = Flow(lines, 0, plain, bold, Page, resultsArea(k), 2, cmX(kColumnGapCm), cmX(0.35),
                   pages[0]) == lines.size();
    }
    if (bFits) break;
  }
  if (!bFits) {
    // Too long for one page even so: the whole graph, and the text at a size that reads well
    // over as many pages as it needs, each after the first under the title.
    k = kFull;
    setSize(kContinuedPoints);
    std::size_t next = Flow(lines, 0, plain, bold, Page, resultsArea(k), 2, cmX(kColumnGapCm),
                            cmX(0.35), pages[0]);
    QFont continued = heading;
    continued.setBold(true);
    const double dTop = inner.top() + QFontMetricsF(continued, &Page).lineSpacing() + cmY(0.3);
    const QRectF area(inner.left(), dTop, inner.width(), inner.bottom() - dTop);
    while (next < lines.size()) {
      pages.emplace_back();
      next = Flow(lines, next, plain, bold, Page, area, 2, cmX(kColumnGapCm), cmX(0.35),
                  pages.back());
    }
  }

  // The chart's page, scaled, at the left; a picture plays back scaled from the screen's
  // resolution to the device's, which the scale undoes.
  const double top = y - k * cmY(kChartTopOverlapCm);
  const QPicture probe;
  p.save();
  p.translate(inner.left(), top);
  p.scale(k * probe.logicalDpiX() / nDpiX, k * probe.logicalDpiY() / nDpiY);
  p.drawPicture(0, 0, chartPage);
  p.restore();

  p.setFont(title);
  p.drawText(titleRect, Qt::TextWordWrap, Content.szTitle);
  p.setFont(heading);
  for (const auto& [rect, line] : texts)
    p.drawText(rect, Qt::TextWordWrap, *line);

  for (std::size_t n = 0; n < pages.size(); ++n) {
    if (n > 0) {
      Page.newPage();
      QFont continued = heading;
      continued.setBold(true);
      p.setFont(continued);
      p.drawText(QRectF(inner.left(), inner.top(), inner.width(), inner.height()),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Content.szTitle);
    }
    for (const TPlaced& l : pages[n]) {
      p.setFont(l.pLine->bHead ? bold : plain);
      p.drawText(l.Rect, Qt::TextWordWrap, l.pLine->szText);
    }
    if (pages.size() > 1) {
      // In the bottom margin: which page of how many.
      p.setFont(heading);
      p.drawText(QRectF(inner.left(), inner.bottom(), inner.width(), page.bottom() - inner.bottom()),
                 Qt::AlignRight | Qt::AlignVCenter,
                 QString::fromStdString(Message(QT_TRANSLATE_NOOP("Messages", "Page %1 of %2"),
                                                {std::to_string(n + 1),
                                                 std::to_string(pages.size())})));
    }
  }
  p.end();
}

std::string DefaultReportPdfName(const std::string& szRunFile) {
  std::string name = DefaultPdfName(szRunFile);
  return name.substr(0, name.size() - 4) + "-report.pdf";
}

bool SetUpReportPrinter(QPrinter& Printer, TPrinterSetupDialog& Setup, const std::string& szRunFile,
                        const QString& szTitle) {
  static TPdfProposal proposed;
  return SetUpPrinter(Printer, Setup, proposed, DefaultReportPdfName(szRunFile),
                      QPageLayout::Portrait, szTitle);
}

void PrintReportPage(TChart2D& Chart, QPrinter& Printer, const TReportContent& Content) {
  // Both devices the page goes to, the printer and the PDF writer, have pages.
  PrintOnePage(Printer, [&](QPaintDevice& Page, bool) {
    DrawReportPage(Chart, dynamic_cast<QPagedPaintDevice&>(Page), Content);
  });
}
