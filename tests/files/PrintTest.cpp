// Printing the chart on one page (on an image with a printer's resolution, and
// through the PDF writer) and the print command.

#include "files/OpenSaveExport.h"

#include "ChartFixture.h"
#include "TestFiles.h"
#include "chart/Cursor.h"
#include "chart/Printer.h"

#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// At 600 dpi, 2 cm is 600 × 2 / 2.54 = 472.4, rounded to 472 pixels, and 17.5 cm rounds to 4134.
constexpr int kDpi = 600;

// Converts centimetres to pixels at dpi, rounded to the nearest pixel.
int Px(double cm, int dpi = kDpi) {
  return int(std::lrint(dpi * cm / 2.54));
}

// A page of width x height centimetres at the given resolution, white.
QImage Page(double wCm, double hCm, int dpi = kDpi) {
  // The dots-per-metre values give the image its resolution: 600 / 0.0254 ≈ 23622 at 600 dpi.
  QImage page(Px(wCm, dpi), Px(hCm, dpi), QImage::Format_RGB32);
  page.setDotsPerMeterX(int(std::lrint(dpi / 0.0254)));
  page.setDotsPerMeterY(int(std::lrint(dpi / 0.0254)));
  page.fill(Qt::white);
  return page;
}

// Rows (or columns) where two images of the same size and format differ,
// within a rectangle.
std::vector<int> DiffRows(const QImage& a, const QImage& b, int x0, int x1, int y0, int y1) {
  std::vector<int> rows;
  for (int y = y0; y < y1; ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    if (std::memcmp(pa + x0, pb + x0, size_t(x1 - x0) * sizeof(QRgb)) != 0) rows.push_back(y);
  }
  return rows;
}

// Returns each column in [x0, x1) that differs in any row of [y0, y1), in ascending order.
std::vector<int> DiffColumns(const QImage& a, const QImage& b, int x0, int x1, int y0, int y1) {
  std::vector<bool> differs(size_t(x1 - x0), false);
  for (int y = y0; y < y1; ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = x0; x < x1; ++x)
      if (pa[x] != pb[x]) differs[size_t(x - x0)] = true;
  }
  std::vector<int> cols;
  for (int x = x0; x < x1; ++x)
    if (differs[size_t(x - x0)]) cols.push_back(x);
  return cols;
}

// Tests membership of the half-open range [lo, hi).
bool AnyIn(const std::vector<int>& v, int lo, int hi) {
  for (int x : v)
    if (x >= lo && x < hi) return true;
  return false;
}

// Everything printing could change in the screen layout; the defaulted == compares each field.
struct TScreenLayout {
  TPoint origin;
  int32_t width, height, secondH, secondW, principalH, principalW, pointArea;
  std::vector<int32_t> positions;
  std::vector<double> values;
  bool operator==(const TScreenLayout&) const = default;
};

// Fixture with 2048 points, curve 1 shown and four blue cursors, the first two vertical and the
// other two horizontal.
class PrintTest : public ChartTest {
protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetCurves(
        2048, 0.01, [](int i) { return 100 * std::sin(i / 100.0); },
        [](int i) { return 0.05 * i; });
    TSignal& s = *chart->Signal();
    s.SetWidth(20.47);
    s.SetOffsetY(-256);
    s.SetCurveState(1, true);
    chart->SetCursorNumber(4);
    for (int i = 0; i < 4; ++i) {
      TUCursor& c = *chart->aCursor[size_t(i)];
      c.SetOrientation(i < 2 ? VERTICAL : HORIZONTAL);
      c.SetColor(clBlue);
    }
    chart->show();
    // Paint2D comes first because the cursor positions below depend on the work area it lays out.
    chart->Paint2D();
    const TAppearance& a = *chart->Appearance();
    // Vertical cursors at a quarter and half of the work width, horizontal ones at a third and two
    // thirds of its height.
    chart->aCursor[0]->SetPosition(a.WorkOrigin.X + a.WorkWidth / 4);
    chart->aCursor[1]->SetPosition(a.WorkOrigin.X + a.WorkWidth / 2);
    chart->aCursor[2]->SetPosition(a.WorkOrigin.Y + a.WorkHeight / 3);
    chart->aCursor[3]->SetPosition(a.WorkOrigin.Y + 2 * a.WorkHeight / 3);
  }
  // Sets the active flags of the first cursors in list order, then repaints the screen.
  void Activate(std::initializer_list<bool> on) {
    int i = 0;
    for (bool b : on)
      chart->aCursor[size_t(i++)]->SetActive(b);
    chart->Paint();
  }
  // The page is taken by value; while the scope lives Print draws onto it, and the drawn page is
  // returned.
  QImage PrintOn(QImage page, bool bLandscape = true) {
    TChartPrinterScope scope(&page, bLandscape);
    chart->Print();
    return page;
  }
  TScreenLayout Layout() const {
    const TAppearance& a = *chart->Appearance();
    const TRules& r = *chart->Rules();
    TScreenLayout l{a.WorkOrigin,
                    a.WorkWidth,
                    a.WorkHeight,
                    r.Second.Height,
                    r.Second.Width,
                    r.Principal.Height,
                    r.Principal.Width,
                    chart->Signal()->PointArea,
                    {},
                    {}};
    for (const auto& c : chart->aCursor) {
      l.positions.push_back(c->Position());
      l.values.push_back(c->Value());
    }
    return l;
  }
};

} // namespace

TEST_F(PrintTest, CursorLinesBelowTheGraphInLandscape) {
  // A landscape page 20 cm wide, 21 cm high, at 600 pixels per inch.
  Activate({false, false, false, false});
  // 20 cm × 21 cm gives a page of 4724 × 4961 pixels at 600 dpi.
  const QImage bare = PrintOn(Page(20, 21));
  Activate({true, true, true, true});
  const QImage lines = PrintOn(Page(20, 21));
  EXPECT_EQ(chart->CmToPixelsX(2.0), 472);
  EXPECT_EQ(chart->CmToPixelsY(17.5), 4134);

  // Graph bottom: 472 + (page height - 2 x 472 - 2 cm).
  const int bottom = 472 + (bare.height() - 2 * 472 - Px(2.0));
  const std::vector<int> rows = DiffRows(bare, lines, 0, bare.width(), bottom + 1, bare.height());
  ASSERT_FALSE(rows.empty()) << "no cursor lines printed";
  // Only the cursor lines differ below the graph.
  EXPECT_GE(rows.front(), 4134) << "first line starts at 17.5 cm";
  EXPECT_LT(rows.front(), 4134 + 40);
  // The lines are 118 pixels apart (0.5 cm): 4134 + 118 = 4252, then 4370 and 4488.
  for (int top : {4252, 4370, 4488})
    EXPECT_TRUE(AnyIn(rows, top, top + 40)) << top;
  EXPECT_FALSE(AnyIn(rows, bottom + 1, 4134));
  // The lines start at the left margin.
  const std::vector<int> cols = DiffColumns(bare, lines, 0, bare.width(), 4134, 4134 + 118 * 4);
  ASSERT_FALSE(cols.empty());
  EXPECT_GE(cols.front(), 472);
  EXPECT_LT(cols.front(), 472 + 40);
}

// An inactive cursor leaves its line blank, and the next active cursor keeps its own line instead
// of moving up.
TEST_F(PrintTest, InactiveCursorLeavesItsLineEmpty) {
  Activate({false, false, false, false});
  const QImage bare = PrintOn(Page(20, 21));
  Activate({true, false, true, false});
  const QImage two = PrintOn(Page(20, 21));
  const std::vector<int> rows = DiffRows(bare, two, 0, bare.width(), 4100, bare.height());
  EXPECT_TRUE(AnyIn(rows, 4134, 4134 + 40));
  EXPECT_FALSE(AnyIn(rows, 4252, 4370)) << "the second line stays empty";
  EXPECT_TRUE(AnyIn(rows, 4370, 4370 + 40));
  EXPECT_FALSE(AnyIn(rows, 4488, two.height()));
}

// In portrait at 300 dpi the cursor lines start at 26 cm, 3071 pixels, below a graph with the same
// 2 cm margins.
TEST_F(PrintTest, PortraitMovesTheLinesTo26Centimetres) {
  constexpr int dpi = 300;
  Activate({false, false, false, false});
  const QImage bare = PrintOn(Page(15, 29.7, dpi), false);
  Activate({true, false, false, false});
  const QImage one = PrintOn(Page(15, 29.7, dpi), false);
  const int bottom = Px(2.0, dpi) + (bare.height() - 2 * Px(2.0, dpi) - Px(2.0, dpi));
  const std::vector<int> rows = DiffRows(bare, one, 0, bare.width(), bottom + 1, bare.height());
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), Px(26.0, dpi));
  EXPECT_LT(rows.front(), Px(26.0, dpi) + 20);
}

// A vertical cursor's printed column is its screen offset scaled by the ratio of work widths, plus
// the 472-pixel margin.
TEST_F(PrintTest, CursorsOnPaperStandAtTheSameRelativePlace) {
  Activate({false, false, false, false});
  const QImage screenBare = chart->MyAuxBitmap.copy();
  Activate({true, false, false, false});
  // The paper's cursor is compared with the screen's: the screen must show it first.
  ASSERT_FALSE(chart->MyAuxBitmap == screenBare) << "the screen draws no cursor";
  Activate({false, false, false, false});
  const QImage bare = PrintOn(Page(20, 21));
  Activate({true, false, false, false});
  const QImage one = PrintOn(Page(20, 21));
  const TAppearance& a = *chart->Appearance();
  const int pageWidth = bare.width() - 2 * 472;
  const int expected = int(std::lrint(double(chart->aCursor[0]->Position() - a.WorkOrigin.X) *
                                      pageWidth / a.WorkWidth)) +
                       472;
  // Inside the graph, away from the text lines, only the vertical cursor differs.
  const std::vector<int> cols = DiffColumns(bare, one, 0, bare.width(), 1000, 3000);
  ASSERT_FALSE(cols.empty());
  EXPECT_LE(std::abs(cols.front() - expected), 8) << cols.front() << " vs " << expected;
  // All columns that differ lie within 16 pixels, so they form a single line.
  EXPECT_LE(cols.back() - cols.front(), 16) << "one line";
}

// After printing, the screen layout, the cursors, the canvas and the screen image are as they
// were.
TEST_F(PrintTest, ScreenLayoutAndImageAreUnchangedAfterPrinting) {
  Activate({true, false, true, false}); // inactive cursors stay where they were too
  const TScreenLayout before = Layout();
  const QImage screen = chart->MyAuxBitmap.copy();
  PrintOn(Page(20, 21));
  EXPECT_TRUE(Layout() == before);
  EXPECT_EQ(chart->MyCanvas, &chart->BitmapCanvas);
  EXPECT_EQ(chart->MyAuxBitmap, screen);
}

// The graph's edges are 2 cm from the page edges: its first row and column are 472, its last ones
// 472 + work size - 1.
TEST_F(PrintTest, GraphEdgesAtTwoCentimetres) {
  // Curve 0 runs along the top of the zoom window, curve 1 along its bottom;
  // flat curves are drawn pixel by pixel, so their pixels are the graph's edges.
  TSignal& s = *chart->Signal();
  for (int i = 0; i < s.NbPts(); ++i) {
    s.SetYData(0, i, s.OffsetY() + s.Height());
    s.SetYData(1, i, s.OffsetY());
  }
  // With the rules hidden, only the curves differ between the two prints.
  chart->Rules()->SetVisible(false); // the axes would cover the curves' edge pixels
  Activate({false, false, false, false});
  s.SetCurveState(0, false);
  s.SetCurveState(1, false);
  const QImage bare = PrintOn(Page(20, 21));
  s.SetCurveState(0, true);
  s.SetCurveState(1, true);
  const QImage curves = PrintOn(Page(20, 21));
  const std::vector<int> rows = DiffRows(bare, curves, 0, bare.width(), 0, bare.height());
  const std::vector<int> cols = DiffColumns(bare, curves, 0, bare.width(), 0, bare.height());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), 472);
  EXPECT_EQ(cols.front(), 472);
  // Work height: page height - 2 x 2 cm - 2 cm below the graph.
  EXPECT_EQ(rows.back(), 472 + (bare.height() - 2 * 472 - 472) - 1);
  EXPECT_EQ(cols.back(), 472 + (bare.width() - 2 * 472) - 1);
}

namespace {

// Records the orientation it was opened with; when accepting it sends the printer to a PDF file at
// kDpi.
class TScriptedPrinterSetup : public TPrinterSetupDialog {
public:
  bool Execute(QPrinter& printer) override {
    orientation = printer.pageLayout().orientation();
    if (!bAccept) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(szPdf));
    printer.setResolution(kDpi);
    return true;
  }
  bool bAccept = true;
  std::string szPdf;
  std::optional<QPageLayout::Orientation> orientation;
};

} // namespace

// PrintDisplayGraph sets landscape before the set-up, names the document and writes exactly one
// page to the PDF.
TEST_F(PrintTest, PrintCommandWritesOnePdfPageWithoutAnyPrinter) {
  TScratchDir dir;
  Activate({true, true, false, false});
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Portrait);
  TScriptedPrinterSetup setup;
  setup.szPdf = dir.Path("page.pdf");
  const TScreenLayout before = Layout();
  PrintDisplayGraph(*chart, printer, setup);
  EXPECT_EQ(setup.orientation, QPageLayout::Landscape) << "the set-up opens in landscape";
  EXPECT_EQ(printer.docName(), "VORLINEX - ZANOR");
  std::string pdf = FileBytes(setup.szPdf);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  size_t pages = 0;
  // The newline keeps "/Type /Pages" out of the count, so only page objects are counted.
  for (size_t at = 0; (at = pdf.find("/Type /Page\n", at)) != std::string::npos; ++at)
    ++pages;
  EXPECT_EQ(pages, 1u);
  // The chart's layout follows the PDF writer's 600 dpi, as on the page images.
  EXPECT_EQ(chart->CmToPixelsX(2.0), 472) << "the layout used the PDF writer's resolution";
  EXPECT_EQ(chart->CoefX, 6.25);
  EXPECT_EQ(chart->CoefY, 6.25);
  EXPECT_TRUE(Layout() == before);
}

// Refusing the set-up prints nothing, so no PDF appears.
TEST_F(PrintTest, CancelledSetupPrintsNothing) {
  TScratchDir dir;
  QPrinter printer(QPrinter::HighResolution);
  TScriptedPrinterSetup setup;
  setup.bAccept = false;
  setup.szPdf = dir.Path("page.pdf");
  PrintDisplayGraph(*chart, printer, setup);
  EXPECT_FALSE(std::filesystem::exists(setup.szPdf));
}

// A PDF in a folder that does not exist throws std::runtime_error, and the screen layout and
// canvas are put back first.
TEST_F(PrintTest, PdfThatCannotBeCreatedIsAnErrorAndTheScreenStays) {
  TScratchDir dir;
  Activate({true, false, true, false});
  QPrinter printer(QPrinter::HighResolution);
  TScriptedPrinterSetup setup;
  setup.szPdf = dir.Path("missing/page.pdf");
  const TScreenLayout before = Layout();
  EXPECT_THROW(PrintDisplayGraph(*chart, printer, setup), std::runtime_error);
  EXPECT_TRUE(Layout() == before);
  EXPECT_EQ(chart->MyCanvas, &chart->BitmapCanvas);
}

namespace {

// Keeps the file the print set-up proposes and prints to it, or to a name of the user's.
class TProposalSetup : public TPrinterSetupDialog {
public:
  // The name the printer proposes is recorded before any change; a chosen name then replaces it.
  bool Execute(QPrinter& printer) override {
    proposed.push_back(printer.outputFileName().toStdString());
    printer.setResolution(kDpi);
    if (!szChosen.empty()) printer.setOutputFileName(QString::fromStdString(szChosen));
    return true;
  }
  std::vector<std::string> proposed;
  std::string szChosen;
};

// Sets HOME for its lifetime and puts the old value back in the destructor, so the fallback name
// lands in the scratch folder.
class THome {
public:
  explicit THome(const std::string& szHome) : FOld(qgetenv("HOME")) {
    qputenv("HOME", QByteArray::fromStdString(szHome));
  }
  ~THome() { qputenv("HOME", FOld); }

private:
  QByteArray FOld;
};

} // namespace

// The PDF name is proposed only when no printer is installed, so the test is skipped where one
// exists.
TEST_F(PrintTest, PdfWithoutPrinterGoesBesideTheRunsFileElseHome) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  TScratchDir dir;
  std::filesystem::create_directories(dir.Path("home"));
  std::filesystem::create_directories(dir.Path("lab"));
  THome home(dir.Path("home"));
  // The run's file, a run whose folder has gone, no file at all.
  EXPECT_EQ(DefaultPdfName(dir.Path("lab/pendulum.vlx")), dir.Path("lab/pendulum.pdf"));
  EXPECT_EQ(DefaultPdfName(dir.Path("gone/pendulum.vlx")), dir.Path("home/pendulum.pdf"));
  EXPECT_EQ(DefaultPdfName(""), dir.Path("home/vorlinex.pdf"));

  QPrinter printer(QPrinter::HighResolution);
  TProposalSetup setup;
  PrintDisplayGraph(*chart, printer, setup, dir.Path("lab/pendulum.vlx"));
  ASSERT_EQ(setup.proposed.back(), dir.Path("lab/pendulum.pdf"));
  EXPECT_EQ(FileBytes(dir.Path("lab/pendulum.pdf")).substr(0, 5), "%PDF-");
  // The next run is proposed under its own name; a name the user chose then stays.
  PrintDisplayGraph(*chart, printer, setup, "");
  EXPECT_EQ(setup.proposed.back(), dir.Path("home/vorlinex.pdf"));
  EXPECT_EQ(FileBytes(dir.Path("home/vorlinex.pdf")).substr(0, 5), "%PDF-");
  setup.szChosen = dir.Path("mine.pdf");
  PrintDisplayGraph(*chart, printer, setup, dir.Path("lab/pendulum.vlx"));
  setup.szChosen.clear();
  PrintDisplayGraph(*chart, printer, setup, dir.Path("lab/other.vlx"));
  // Once the user has chosen a name, later calls propose that name, even for another run's file.
  EXPECT_EQ(setup.proposed.back(), dir.Path("mine.pdf"));
}
