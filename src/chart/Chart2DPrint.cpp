// Printing of the chart on one page and export of its screen image as a bitmap.

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/FloatFormat.h"
#include "chart/Printer.h"
#include "chart/Rules.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace {

// The device and orientation the next Print uses; a TChartPrinterScope sets it, and it stays empty
// until one does.
TPrintTarget Target;

// Centimetres of the page layout.
constexpr double kMarginCm = 2.0;
constexpr double kBelowGraphCm = 2.0;
// Gap between two printed cursor-value lines.
constexpr double kLineDistanceCm = 0.5;
// Top of the first cursor-value line, chosen by page orientation.
constexpr double kFirstLineLandscapeCm = 17.5;
constexpr double kFirstLinePortraitCm = 26.0;
// Left edge of the second-axis value printed beside a horizontal cursor's value.
constexpr double kSubValueLeftCm = 4.0;

} // namespace

const TPrintTarget& ChartPrintTarget() {
  return Target;
}

// The target in force is kept and restored by the destructor, so nested scopes unwind in order.
// Orientation comes from the printer's page layout.
TChartPrinterScope::TChartPrinterScope(QPrinter* pPrinter) : FPrevious(Target) {
  Target = {pPrinter, pPrinter->pageLayout().orientation() == QPageLayout::Landscape};
}

// For a device without a page layout, the caller gives the orientation.
TChartPrinterScope::TChartPrinterScope(QPaintDevice* pDevice, bool bLandscape) : FPrevious(Target) {
  Target = {pDevice, bLandscape};
}

TChartPrinterScope::~TChartPrinterScope() {
  Target = FPrevious;
}

void TChart2D::Print() {
  QPaintDevice* printer = Target.pDevice;
  // Without an active scope there is nothing to print on, and the call throws before changing any
  // state.
  if (!printer)
    throw std::runtime_error(
        Message(QT_TRANSLATE_NOOP("Messages", "No printer is set up for printing the chart")));
  const double dFirstLine = Target.bLandscape ? kFirstLineLandscapeCm : kFirstLinePortraitCm;
  // CmToPixelsX/Y measure with the resolution of the device printed on.
  SetPrinterResolution(printer->logicalDpiX(), printer->logicalDpiY());
  // Scale from a 96 dpi screen to the device: at 600 dpi this is 6.25, and it widens rule sizes
  // and the point area.
  CoefX = printer->logicalDpiX() / 96.0;
  CoefY = printer->logicalDpiY() / 96.0;

  Canvas paper(printer);
  paper.SetPrinter(true);
  // Beginning the page fails, for example, when a PDF file cannot be created.
  if (QPainter* painter = paper.Painter(); painter == nullptr || !painter->isActive())
    throw std::runtime_error(Message(QT_TRANSLATE_NOOP(
        "Messages", "The printer could not start the page; nothing was printed")));
  // Font sizes in points keep their size on paper.
  paper.Font.PixelsPerInch = printer->logicalDpiY();
  // Every drawing method draws on MyCanvas, so the whole chart now goes to paper.
  MyCanvas = &paper;
  // The screen layout must be saved before the page layout overwrites it. Cursor values are
  // printed from the kept screen values, after the chart and cursors are drawn.
  try {
    SaveScreenLayout();
    SetPrintLayout();
    Paint2D();
    DrawCursors(*MyCanvas);
    DrawCursorValues(dFirstLine, kLineDistanceCm);
    RestoreScreenLayout();
  } catch (...) {
    RestoreScreenLayout();
    MyCanvas = &BitmapCanvas;
    throw;
  }
  paper.End(); // ends the page
  MyCanvas = &BitmapCanvas;
  // Redraws the screen with the restored layout.
  Paint();
}

void TChart2D::SaveScreenLayout() {
  const TAppearance& a = *MyAppearance;
  // Values start zeroed, and only active cursors fill theirs.
  AuxData.CurPos.assign(static_cast<std::size_t>(MyCursorNumber), 0);
  AuxData.CurVal.assign(static_cast<std::size_t>(MyCursorNumber), CHART2D_TCurVal{});
  AuxData.nOriginX = a.WorkOrigin.X;
  AuxData.nOriginY = a.WorkOrigin.Y;
  AuxData.nWorkWidth = a.WorkWidth;
  AuxData.nWorkHeight = a.WorkHeight;
  AuxData.nRulesSecondHeight = MyRules->Second.Height;
  AuxData.nRulesSecondWidth = MyRules->Second.Width;
  AuxData.nRulesPrincipalHeight = MyRules->Principal.Height;
  AuxData.nRulesPrincipalWidth = MyRules->Principal.Width;
  AuxData.PointArea = MySignal->PointArea;
  // Every cursor's position is kept: the page's rescale clamps inactive ones
  // too, and printing must leave them where they were.
  for (std::size_t i = 0; i < AuxData.CurPos.size() && i < aCursor.size(); ++i) {
    const TUCursor& cursor = *aCursor[i];
    AuxData.CurPos[i] = cursor.Position();
    // Value and sub-value are taken here, on the screen's scale, before the page layout moves the
    // cursors.
    if (cursor.Active()) AuxData.CurVal[i] = {cursor.Value(), cursor.SubValue()};
  }
  // Lets RestoreScreenLayout act once per save; a second call does nothing.
  bLayoutSaved = true;
}

// Must follow SaveScreenLayout: the cursors are rescaled from the screen origin and size kept in
// AuxData.
void TChart2D::SetPrintLayout() {
  TAppearance& a = *MyAppearance;
  const QPaintDevice& printer = *Target.pDevice;
  a.WorkOrigin.X = CmToPixelsX(kMarginCm);
  a.WorkOrigin.Y = CmToPixelsY(kMarginCm);
  // Page width less both margins and the right blank lane.
  a.WorkWidth = printer.width() - 2 * a.WorkOrigin.X - CmToPixelsX(a.RightBlankLaneWidth);
  a.WorkHeight = printer.height() - 2 * a.WorkOrigin.Y - CmToPixelsY(kBelowGraphCm);
  TRules& r = *MyRules;
  // Rule tick sizes are screen pixels, scaled to the device by CoefX and CoefY.
  r.Second.Height = static_cast<std::int32_t>(Round(r.Second.Height * CoefY));
  r.Principal.Height = static_cast<std::int32_t>(Round(r.Principal.Height * CoefY));
  r.Second.Width = static_cast<std::int32_t>(Round(r.Second.Width * CoefX));
  r.Principal.Width = static_cast<std::int32_t>(Round(r.Principal.Width * CoefX));
  // Each cursor to the same relative place of the page's work area.
  for (std::size_t i = 0; i < AuxData.CurPos.size() && i < aCursor.size(); ++i) {
    TUCursor& cursor = *aCursor[i];
    if (!cursor.Active()) continue;
    if (cursor.Orientation() == VERTICAL) {
      // The product is 64-bit because position times page width can pass 32 bits at printer
      // resolution. Example: screen origin 50 and width 500, cursor at 300 gives 250 × 4000 / 500
      // = 2000 on a page 4000 wide, plus the page origin.
      const std::int64_t product =
          std::int64_t(cursor.Position() - AuxData.nOriginX) * std::int64_t(a.WorkWidth);
      cursor.SetPosition(ClampPixel(Round(double(product) / AuxData.nWorkWidth) + a.WorkOrigin.X));
    } else {
      const std::int64_t product =
          std::int64_t(cursor.Position() - AuxData.nOriginY) * std::int64_t(a.WorkHeight);
      cursor.SetPosition(ClampPixel(Round(double(product) / AuxData.nWorkHeight) + a.WorkOrigin.Y));
    }
  }
  // The point area is widened by CoefX like the rules.
  MySignal->PointArea = static_cast<std::int32_t>(Round(MySignal->PointArea * CoefX));
}

void TChart2D::DrawCursorValues(double dFirstLineCm, double dLineDistanceCm) {
  Canvas& c = *MyCanvas;
  const TRules& r = *MyRules;
  const std::int32_t x = MyAppearance->WorkOrigin.X;
  for (std::int32_t i = 0; i < MyCursorNumber && std::size_t(i) < aCursor.size(); ++i) {
    const TUCursor& cursor = *aCursor[std::size_t(i)];
    if (!cursor.Active()) continue;
    // Printed values are those kept from the screen, not derived again from the page positions.
    const CHART2D_TCurVal& kept = AuxData.CurVal[std::size_t(i)];
    // The line follows the index, so inactive cursors leave blank lines.
    const std::int32_t y = CmToPixelsY(dFirstLineCm + dLineDistanceCm * i);
    // Vertical cursors are numbered from index + 1, horizontal ones from index − 1: index 0 prints
    // 1, and index 2 prints 1.
    if (cursor.Orientation() == VERTICAL) {
      c.TextOut(x, y,
                cursor.MyCursorXText + std::to_string(i + 1) + ": " +
                    FloatToStrF(kept.Value, r.FloatFormatX(), 2, r.DigitsX()));
    } else {
      c.TextOut(x, y,
                cursor.MyCursorYText + std::to_string(i - 1) + ": " +
                    FloatToStrF(kept.Value, r.FloatFormatY(), 2, r.DigitsY()));
      // With the third axis, the second-axis value goes on the same line at 4 cm from the left.
      if (MyTriAxisEnabled)
        c.TextOut(CmToPixelsX(kSubValueLeftCm), y,
                  cursor.MyCursorY2Text + std::to_string(i - 1) + ": " +
                      FloatToStrF(kept.SubValue, ffFixed, 10, r.YbDigits));
    }
  }
}

void TChart2D::RestoreScreenLayout() {
  if (!bLayoutSaved) return;
  bLayoutSaved = false;
  TAppearance& a = *MyAppearance;
  a.WorkOrigin.X = AuxData.nOriginX;
  a.WorkOrigin.Y = AuxData.nOriginY;
  a.WorkWidth = AuxData.nWorkWidth;
  a.WorkHeight = AuxData.nWorkHeight;
  MyRules->Second.Height = AuxData.nRulesSecondHeight;
  MyRules->Second.Width = AuxData.nRulesSecondWidth;
  MyRules->Principal.Height = AuxData.nRulesPrincipalHeight;
  MyRules->Principal.Width = AuxData.nRulesPrincipalWidth;
  MySignal->PointArea = AuxData.PointArea;
  // The ratios and pixel columns are still those of the page: back to the
  // screen's before the cursors take their values from their positions again.
  UpdateScale();
  // All kept positions are put back, inactive cursors' too, after the scale update so values
  // derive from the screen's scale.
  for (std::size_t i = 0; i < AuxData.CurPos.size() && i < aCursor.size(); ++i)
    aCursor[i]->SetPosition(AuxData.CurPos[i]);
  // Empties the kept positions so a later save starts afresh.
  AuxData.CurPos.clear();
}

void TChart2D::ExportToBMP(const std::string& szFileName) {
  SaveComposedImage(szFileName, "BMP");
}

void TChart2D::ExportToPNG(const std::string& szFileName) {
  SaveComposedImage(szFileName, "PNG");
}

void TChart2D::SaveComposedImage(const std::string& szFileName, const char* szFormat) {
  // Copies the composed auxiliary bitmap into an RGB32 image of its size.
  QImage bitmap(MyAuxBitmap.width(), MyAuxBitmap.height(), QImage::Format_RGB32);
  Canvas c(&bitmap);
  c.Draw(0, 0, MyAuxBitmap);
  // Painting on the image must end before it is encoded.
  c.End();
  // Encoded in memory first: the image writer cannot tell a failed write, the
  // checked writer can, and it keeps the old file when one fails.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // When encoding fails it throws naming the file and format, and no file is written.
  if (!bitmap.save(&buffer, szFormat))
    throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot write the picture %1: the "
                                                            "image could not be encoded as %2."),
                              {QuotedFileName(szFileName), szFormat}));
  WriteFileAtomic(szFileName, std::string_view(bytes.constData(), size_t(bytes.size())));
}
