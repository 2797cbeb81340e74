#include "chart/Chart2D.h"

#include "chart/Cursor.h"
#include "chart/Grid.h"
#include "chart/Rules.h"
#include "chart/ScaleChain.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <tuple>

TChart2D::TChart2D(QWidget* AOwner) : QWidget(AOwner) {
  MySpectrumPath = "None";
  MyBitmap = QImage();
  MyAuxBitmap = QImage();
  MyAppearance = std::make_unique<TAppearance>(this);
  MyGrid = std::make_unique<TGrid>(this);
  MyZoom = std::make_unique<TZoom>(this);
  MySignal = std::make_unique<TSignal>(this, MyZoom.get());
  MyZoom->AttachSignal(MySignal.get());
  MyRules = std::make_unique<TRules>(this);
  LeftButtonPushed = false;
  // Moves arrive with the button up too: the pointer shape follows zoom mode.
  setMouseTracking(true);
  // paintEvent covers every pixel: no background painted first under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  MyCanvas = &BitmapCanvas;
  SetCursorNumber(4);
  aPixels.resize(static_cast<std::size_t>(MySignal->NbCrv()));
  aColors.resize(static_cast<std::size_t>(MySignal->NbCrv()));
  FirstShow = true;
  bOverview = false;
  NearestCursor = -1;
  XNearestCursor = -1;
  OffsetX = 0;
  OffsetY = 0;
  UpdateScale();
}

TChart2D::~TChart2D() {
  BitmapCanvas.End();
}

void TChart2D::SetDrawingMode(CHART2D_TDrawMode mode) {
  if (MySpectrumPath == "None") {
    MyDrawingMode = CHART2D_NORMAL;
  } else {
    MyDrawingMode = mode;
    if (mode != CHART2D_NORMAL)
      for (std::int32_t c = 0; c < MySignal->NbCrv(); ++c)
        ComputeColumnColors(c);
  }
  Paint2D();
}

// A change of axis mode rebuilds the spans, so the window shows them whole.
void TChart2D::ZoomToAxisFullView() {
  TZoom& z = *MyZoom;
  const TSignal& s = *MySignal;
  z.Width = s.FixedWidth;
  z.Height = s.FixedHeight;
  z.Height2 = MyTriAxisEnabled ? s.FixedHeight2 : s.FixedHeight;
  z.OffsetX = s.FixedOffsetX;
  z.OffsetY = s.FixedOffsetY;
  z.OffsetY2 = s.FixedOffsetY2;
  UpdateScale();
}

void TChart2D::SetAxisXMode(CHART2D_TAxisMode mode) {
  MyAxisXMode = mode;
  ApplyAxisXMode();
  ZoomToAxisFullView();
}

void TChart2D::SetAxisYMode(CHART2D_TAxisMode mode) {
  MyAxisYMode = mode;
  ApplyAxisYMode();
  ZoomToAxisFullView();
}

void TChart2D::fClear(TColor Color) {
  FCache.Forget();
  MyCanvas->Brush.Color = Color;
  MyCanvas->FillRect({0, 0, BitmapWidth(), BitmapHeight()});
}

void TChart2D::AddMarker(double X, double Y) {
  MarkedPoints.push_back({X, Y});
}
void TChart2D::ClearMarker() {
  MarkedPoints.clear();
}

// ---------------------------------------------------------------------------
// Mapping

TScaleMap MapOf(const TAppearance& a, const TZoom& z, const TSignal& s, bool second) {
  TScaleMap m;
  m.OffsetX = z.OffsetX;
  m.RatioX = s.RatioX;
  m.OffsetY = second ? z.OffsetY2 : z.OffsetY;
  m.RatioY = second ? s.RatioY2 : s.RatioY;
  m.WorkX = a.WorkOrigin.X;
  m.WorkY = a.WorkOrigin.Y;
  m.WorkHeight = a.WorkHeight;
  return m;
}

std::int32_t TChart2D::PixelX(double x) const {
  return MapOf(*MyAppearance, *MyZoom, *MySignal, false).PixelX(x);
}
std::int32_t TChart2D::PixelY(double y) const {
  return MapOf(*MyAppearance, *MyZoom, *MySignal, false).PixelY(y);
}
std::int32_t TChart2D::PixelY2(double y) const {
  return MapOf(*MyAppearance, *MyZoom, *MySignal, true).PixelY(y);
}
double TChart2D::ValueX(std::int32_t px) const {
  return MapOf(*MyAppearance, *MyZoom, *MySignal, false).ValueX(px);
}
double TChart2D::ValueY(std::int32_t py) const {
  return MapOf(*MyAppearance, *MyZoom, *MySignal, false).ValueY(py);
}
double TChart2D::ValueY2(std::int32_t py) const {
  return MapOf(*MyAppearance, *MyZoom, *MySignal, true).ValueY(py);
}

void TChart2D::SetPrinterResolution(std::int32_t dpiX, std::int32_t dpiY) {
  FPrinterDpiX = dpiX;
  FPrinterDpiY = dpiY;
  bPrinterDpiKnown = true;
}

std::int32_t TChart2D::PrinterDpiX() const {
  if (!bPrinterDpiKnown) {
    bPrinterDpiKnown = true;
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
      QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
      FPrinterDpiX = printer.logicalDpiX();
      FPrinterDpiY = printer.logicalDpiY();
    }
  }
  return FPrinterDpiX;
}

std::int32_t TChart2D::PrinterDpiY() const {
  PrinterDpiX();
  return FPrinterDpiY;
}

// No length asks nothing of the print system (a screen frame draws its curves shifted by 0 cm).
std::int32_t TChart2D::CmToPixelsX(double cm) const {
  if (cm == 0) return 0;
  return static_cast<std::int32_t>(Round(PrinterDpiX() * cm / 2.54));
}

std::int32_t TChart2D::CmToPixelsY(double cm) const {
  if (cm == 0) return 0;
  return static_cast<std::int32_t>(Round(PrinterDpiY() * cm / 2.54));
}

// ---------------------------------------------------------------------------
// Scale chain

void TChart2D::UpdateScale() {
  TSignal& s = *MySignal;
  const TZoom& z = *MyZoom;
  const TAppearance& a = *MyAppearance;
  if (z.Width > 0) s.RatioX = (a.WorkWidth - 1) / z.Width;
  if (z.Height > 0) s.RatioY = (a.WorkHeight - 1) / z.Height;
  if (MyTriAxisEnabled && z.Height2 > 0)
    s.RatioY2 = (a.WorkHeight - 1) / z.Height2;
  else
    s.RatioY2 = (a.WorkHeight - 1) / z.Height;
  if (z.Height2 > 0) BuildAllColumns();
}

void TChart2D::BuildAllColumns() {
  const auto n = static_cast<std::size_t>(MySignal->NbCrv());
  aPixels.resize(n);
  aColors.resize(n);
  for (std::int32_t c = 0; c < MySignal->NbCrv(); ++c) {
    FindVisibleRange(c);
    BuildColumns(c);
    if (MyDrawingMode != CHART2D_NORMAL && MySpectrumPath != "None") ComputeColumnColors(c);
  }
}

void TChart2D::FindVisibleRange(std::int32_t nCurve) {
  TSignal& s = *MySignal;
  const TZoom& z = *MyZoom;
  const TSampleRow& x = s.XData.at(nCurve);
  // A trailing point that is not a sample is outside every range.
  const std::int32_t n = s.NbSamples();
  FRangeCurve = nCurve;
  if (n <= 0) {
    s.IndiceMin = 0;
    s.IndiceMax = -1;
    FRangeMonotone = false;
    return;
  }
  const TVisibleRange r = FindVisibleRangeOf(x.data(), n, z.OffsetX, z.OffsetX + z.Width,
                                             std::min(n, x.OrderedPrefix()));
  s.IndiceMin = r.IndiceMin;
  s.IndiceMax = r.IndiceMax;
  FRangeMonotone = r.bMonotone;
}

void TChart2D::BuildColumns(std::int32_t nCurve) {
  const TSignal& s = *MySignal;
  const bool second = MyTriAxisEnabled && nCurve == 1;
  TScaleMap map = MapOf(*MyAppearance, *MyZoom, s, second);
  // A curve drawn less its shift: the same as the view moved up by as much.
  map.OffsetY += s.CurveShift(nCurve);
  auto& columns = aPixels.at(nCurve);
  const TSampleRow& xRow = s.XData.at(nCurve);
  const TSampleRow& yRow = s.YData.at(nCurve);
  const double* x = xRow.data();
  const double* y = yRow.data();
  if (FColumnsKept.size() < aPixels.size()) FColumnsKept.resize(aPixels.size());
  TColumnsKept& kept = FColumnsKept[static_cast<std::size_t>(nCurve)];
  const std::size_t changed = std::min(xRow.TakeLowestChange(), yRow.TakeLowestChange());
  // The boundary search needs X not to decrease over the range, which the
  // visible-range scan of this curve has just checked.
  const bool ordered = FRangeCurve == nCurve && FRangeMonotone;
  const bool bUpdate = ordered && kept.bValid && kept.Map == map && kept.IndiceMin == s.IndiceMin;
  NoteColumnsChange(nCurve, bUpdate, changed);
  if (s.IndiceMax < s.IndiceMin && s.NbSamples() <= 0)
    columns.clear(); // no sample at all
  else if (bUpdate)
    // A redraw during a run: only the columns of the new samples are found.
    UpdateColumnsFromPyramid(x, y, s.IndiceMin, s.IndiceMax, map, columns, yRow.Extremes(),
                             kept.IndiceMax, static_cast<std::int64_t>(changed));
  else if (ordered)
    BuildColumnsFromPyramid(x, y, s.IndiceMin, s.IndiceMax, map, columns, yRow.Extremes());
  else
    BuildColumnsBySample(x, y, s.IndiceMin, s.IndiceMax, map, columns);
  kept = {ordered && s.IndiceMin <= s.IndiceMax, map, s.IndiceMin, s.IndiceMax};
  SpectralLineMode = static_cast<std::int64_t>(columns.size()) >= MyAppearance->WorkWidth;
}

void TChart2D::ApplyAxisXMode() {
  TSignal& s = *MySignal;
  for (std::int32_t c = 0; c < s.NbCrv(); ++c) {
    const std::vector<double> copy = s.XCopy(c);
    TSampleRow& row = s.XData[c];
    for (std::size_t i = 0; i < copy.size(); ++i)
      row[i] = MyAxisXMode == LOGARITMIC ? std::log10(1 + copy[i]) : copy[i];
  }
  // The linear span is kept in OriginalWidth, which only the Width property
  // and the first paint set, so a switch there and back restores it exactly.
  const double original = s.OriginalWidth;
  s.SetWidth(MyAxisXMode == LOGARITMIC ? std::log10(1 + original) : original);
  s.OriginalWidth = original;
}

void TChart2D::ApplyAxisYMode() {
  TSignal& s = *MySignal;
  const bool log = MyAxisYMode == LOGARITMIC;
  for (std::int32_t c = 0; c < s.NbCrv(); ++c) {
    const std::vector<double> copy = s.YCopy(c);
    TSampleRow& row = s.YData[c];
    for (std::size_t i = 0; i < copy.size(); ++i) {
      const double y = copy[i];
      row[i] = !log ? y : (y >= 0 ? std::log10(1 + y) : -std::log10(1 - y));
    }
  }
  const double h = s.OriginalHeight, h2 = s.OriginalHeight2;
  s.SetHeight(log ? std::log10(1 + h) : h);
  s.SetHeight2(log ? std::log10(1 + h2) : h2);
  s.OriginalHeight = h;
  s.OriginalHeight2 = h2;
}

// ---------------------------------------------------------------------------
// Rendering

void TChart2D::Paint2D() {
  Render(false);
}

void TChart2D::Render(bool bNewSamplesOnly) {
  TSignal& s = *MySignal;
  TZoom& z = *MyZoom;
  if (FirstShow) {
    s.OriginalWidth = s.FixedWidth;
    s.OriginalHeight = s.FixedHeight;
    s.OriginalHeight2 = s.FixedHeight2;
    z.Width = s.FixedWidth;
    z.Height = s.FixedHeight;
    z.Height2 = s.FixedHeight2;
    FirstShow = false;
  }
  const int w = BitmapWidth(), h = BitmapHeight();
  const double dRatio = PixelRatio();
  // Any write into the bitmap since it was drawn changes its key.
  const qint64 nBitmapKey = MyBitmap.cacheKey();
  ++FDrawings;
  // The composed image may be MyBitmap itself (nothing over it): let go of
  // it first, so that drawing does not copy the whole image.
  if (MyAuxBitmap.constBits() == MyBitmap.constBits()) MyAuxBitmap = FComposed;
  BitmapCanvas.End();
  if (MyBitmap.width() != w || MyBitmap.height() != h) {
    MyBitmap = QImage(w, h, QImage::Format_RGB32);
    MyBitmap.fill(Qt::white);
  }
  // Taken again every time: a copy of the image held elsewhere is then
  // detached from, never drawn through.
  BitmapCanvas.SetTarget(&MyBitmap);
  BitmapCanvas.ClearClip();
  if (FComposed.size() != MyBitmap.size()) {
    MyAuxBitmap = QImage();
    FComposed = QImage(MyBitmap.width(), MyBitmap.height(), QImage::Format_RGB32);
    FComposed.fill(Qt::white);
    MyAuxBitmap = FComposed;
  }
  // Font sizes in points come out at the same size on the screen as at a ratio of 1.
  BitmapCanvas.Font.PixelsPerInch = static_cast<std::int32_t>(std::lround(96 * dRatio));
  if (!bOverview && !OnPaper()) MyAppearance->SizeWorkArea(w, h);
  UpdateScale();
  if (FOnRescale) FOnRescale(this);
  RefreshCursors();
  // Set afresh each time, so that a drawing interrupted by an error leaves no strip behind.
  FStrip = bNewSamplesOnly ? ChangedStrip(nBitmapKey) : std::nullopt;
  FLastDrawn = FStrip ? *FStrip : TRect{0, 0, w, h};
  if (FStrip) {
    if (FStrip->Right <= FStrip->Left) {
      FStrip.reset();
      BitmapCanvas.End();
      KeepDrawnState(true);
      PaintStrip(TRect{0, 0, 0, 0});
      return;
    }
    BitmapCanvas.SetClip(*FStrip);
  }
  DrawBackground();
  if (MyDrawingMode == CHART2D_NORMAL) {
    DrawGrid();
    DrawBackgroundCurves();
    DrawCurves();
    DrawLayers(false);
    // A strip lies inside the work area: the margins' fills never reach it, nor do the rules
    // when they keep to their lanes, and the layers draw nothing (see ChangedStrip).
    if (!FStrip || !RulesStayInLanes()) {
      ClearMargins();
      if (MyRules->Visible()) {
        DrawXRules();
        DrawYRules();
      }
      if (MyTriAxisEnabled) DrawY2Rules();
      DrawLayers(true);
    }
  } else {
    DrawCurves();
    if (MyDrawingMode == CHART2D_SPECTRAL) {
      DrawGrid();
      for (std::int32_t c : s.ActiveCurves())
        DrawCurveNormal(c);
    }
    ClearMargins();
    if (MyDrawingMode == CHART2D_SPECTRAL) {
      if (MyRules->Visible()) DrawYRules();
      if (MyTriAxisEnabled) DrawY2Rules();
    }
    DrawXRules();
  }
  // The bitmap is complete before Paint reads it.
  if (MyCanvas == &BitmapCanvas) BitmapCanvas.End();
  if (FStrip) {
    const TRect strip = *FStrip;
    FStrip.reset();
    BitmapCanvas.ClearClip();
    KeepDrawnState(true);
    PaintStrip(strip);
    return;
  }
  // What was drawn is kept for the next refresh of new samples only: a full redraw asked for
  // as such pays nothing for it (the first refresh of a run then draws everything once more).
  if (bNewSamplesOnly)
    KeepDrawnState(false);
  else
    FCache.Forget();
  Paint();
}

double TChart2D::PixelRatio() const {
  return std::max(1.0, devicePixelRatioF());
}

std::int32_t TChart2D::BitmapWidth() const {
  return static_cast<std::int32_t>(std::lround(width() * PixelRatio()));
}

std::int32_t TChart2D::BitmapHeight() const {
  return static_cast<std::int32_t>(std::lround(height() * PixelRatio()));
}

bool TChart2D::Overlaid() const {
  if (MyZoom->Active() && LeftButtonPushed) return true;
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(MyCursorNumber, 0)), aCursor.size());
  for (std::size_t i = 0; i < n; ++i)
    if (aCursor[i]->Active()) return true;
  return false;
}

void TChart2D::ComposeAux() {
  const TAppearance& a = *MyAppearance;
  if (!Overlaid() && a.XOrigin == 0 && a.YOrigin == 0) {
    // Nothing drawn over the image: it is shown as it is, shared, not copied.
    MyAuxBitmap = MyBitmap;
    FComposedOf = 0;
    return;
  }
  ComposeOver(nullptr);
}

void TChart2D::ComposeOver(const TRect* pClip) {
  const TAppearance& a = *MyAppearance;
  // FComposed's only holder while it is drawn on, so that it is not copied.
  MyAuxBitmap = QImage();
  Canvas aux(&FComposed);
  if (pClip) aux.SetClip(*pClip);
  aux.Draw(a.XOrigin, a.YOrigin, MyBitmap);
  // Drawn even when only a strip changed: the cursors' handler follows every composition.
  DrawCursors(aux);
  if (MyZoom->Active() && LeftButtonPushed) DrawZoomRectangle(aux);
  aux.End();
  MyAuxBitmap = FComposed;
  FComposedOf = FDrawings;
  FComposedKey = OverlayKey();
}

void TChart2D::Paint() {
  if (!isVisible()) return;
  ComposeAux();
  bAuxFresh = true;
  update();
}

void TChart2D::paintEvent(QPaintEvent* event) {
  // A platform repaint composes again (the cursors may have moved); one that
  // follows Paint shows what Paint composed.
  if (!bAuxFresh && !MyBitmap.isNull()) ComposeAux();
  bAuxFresh = false;
  QPainter p(this);
  const double dRatio = PixelRatio();
  const QRectF image(MyAppearance->XOrigin / dRatio, MyAppearance->YOrigin / dRatio,
                     MyAuxBitmap.width() / dRatio, MyAuxBitmap.height() / dRatio);
  // What the image does not cover (a size not yet drawn) gets the background.
  const QRect inner(
      QPoint(static_cast<int>(std::ceil(image.left())), static_cast<int>(std::ceil(image.top()))),
      QPoint(static_cast<int>(std::floor(image.right())) - 1,
             static_cast<int>(std::floor(image.bottom())) - 1));
  if (!inner.contains(rect()))
    for (const QRect& r : QRegion(rect()).subtracted(QRegion(inner)))
      p.fillRect(r, palette().brush(backgroundRole()));
  if (dRatio == 1) {
    // Only the part asked for: a refresh during a run repaints the strip it drew again.
    const QPoint origin(MyAppearance->XOrigin, MyAppearance->YOrigin);
    const QRect part = event->rect() & QRect(origin, MyAuxBitmap.size());
    if (!part.isEmpty()) p.drawImage(part.topLeft(), MyAuxBitmap, part.translated(-origin));
    return;
  }
  // One image pixel on one screen pixel.
  p.drawImage(image, MyAuxBitmap);
}

void TChart2D::DrawBackground() {
  if (OnPaper()) return;
  Canvas& c = *MyCanvas;
  const TAppearance& a = *MyAppearance;
  const TRect work{a.WorkOrigin.X, a.WorkOrigin.Y, a.WorkOrigin.X + a.WorkWidth + 1,
                   a.WorkOrigin.Y + a.WorkHeight + 1};
  c.Brush.Color = a.clGraphBackground;
  c.Brush.Style = a.stGraphBackground;
  if (a.stBackground == bsSolid && a.stGraphBackground == bsSolid && work.Left < work.Right &&
      work.Top < work.Bottom && !bOverview) {
    // ClearMargins fills the lanes after the curves, in the control's solid
    // colour, and hides whatever was there: each pixel is filled once.
    c.FillRect({work.Left, work.Top, work.Left + a.WorkWidth, work.Top + a.WorkHeight});
    return;
  }
  c.Brush.Color = a.clBackground;
  c.Brush.Style = a.stBackground;
  c.FillRect({0, 0, BitmapWidth(), BitmapHeight()});
  c.Brush.Color = a.clGraphBackground;
  c.Brush.Style = a.stGraphBackground;
  c.FillRect(work);
}

void TChart2D::DrawCurves() {
  const TSignal& s = *MySignal;
  const std::vector<std::int32_t> active = s.ActiveCurves();
  switch (MyDrawingMode) {
  case CHART2D_NORMAL:
    for (std::int32_t c : active)
      DrawCurveNormal(c);
    break;
  case CHART2D_SPECTRAL:
    for (std::int32_t c : active)
      DrawCurveSpectral(c);
    break;
  case CHART2D_VISUAL: {
    const std::int32_t v = s.VisualCurve();
    if (v >= 0 && v < static_cast<std::int32_t>(active.size())) DrawCurveVisual(active[v]);
    break;
  }
  }
}

void TChart2D::DrawCurveNormal(std::int32_t nCurve) {
  Canvas& c = *MyCanvas;
  TSignal& s = *MySignal;
  const TAppearance& a = *MyAppearance;
  const std::vector<CHART2D_TColumn>& col = aPixels.at(nCurve);
  const std::int32_t dx = CmToPixelsX(OffsetX), dy = CmToPixelsY(OffsetY);
  const std::int32_t top = a.WorkOrigin.Y, bottom = a.WorkOrigin.Y + a.WorkHeight;
  const TColor color = s.Color[nCurve];

  c.Pen.Color = color;
  c.Pen.Width = OnPaper() ? static_cast<std::int32_t>(Round(s.Thickness[nCurve] * CoefX))
                          : s.Thickness[nCurve];
  c.Pen.Style = psSolid;
  c.Brush.Style = bsClear;

  auto avg = [&](std::size_t k) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(col[k].Min) + col[k].Max) / 2);
  };
  const std::size_t n = col.size();
  FRuns.clear();
  c.BeginBatch();
  const bool linked = s.Link() == LINKED;
  // Markers may be drawn in another colour: the columns then come after all
  // of them, as they always have.
  const bool marked = linked && s.PointForm[nCurve] != AUCUN;
  // A column whose values are all NaN has Min > Max: a gap, nothing drawn
  // there nor joined to it.
  auto valid = [&](std::size_t k) { return col[k].Min <= col[k].Max; };
  std::size_t kBegin = 0, kEnd = n;
  if (FStrip) {
    // Step k draws from its column (less a marker or half a pen) to its link's end: only the
    // steps that reach the strip.
    const std::int32_t reach = c.Pen.Width + s.PointArea + 1;
    std::tie(kBegin, kEnd) =
        ColumnsReaching(col, FStrip->Left - reach - dx, FStrip->Right + reach - dx);
  }
  for (std::size_t k = kBegin; k < kEnd; ++k) {
    const CHART2D_TColumn& ck = col[k];
    if (!valid(k)) continue;
    const std::int32_t x = ck.Abscisse + dx;
    if (ck.Min <= bottom && ck.Max >= top) {
      if (ck.Min == ck.Max) {
        c.SetPixel(x, ck.Min + dy, color);
      } else {
        // Otherwise gathered with the links beside it (one colour, so the
        // order is free), which mostly cover the same rows.
        const TVerticalRun run{x, ck.Min + dy, ck.Max + dy};
        if (marked)
          FRuns.push_back(run);
        else
          c.VerticalRuns(std::span(&run, 1));
      }
    }
    if (!linked) {
      c.SetPixel(x, avg(k) + dy, c.Pen.Color);
      continue;
    }
    if (k + 1 < n && valid(k + 1)) {
      c.MoveTo(x, avg(k) + dy);
      c.LineTo(col[k + 1].Abscisse + dx, avg(k + 1) + dy);
    }
    if (top <= ck.Min && ck.Min <= bottom && s.PointForm[nCurve] != AUCUN)
      s.PutPixel({x, avg(k) + dy}, c, nCurve);
  }

  c.VerticalRuns(FRuns);
  c.EndBatch();
  FRuns.clear();

  if (!MarkedPoints.empty()) {
    const TPointForm kept = s.PointForm[nCurve];
    s.PointForm[nCurve] = CARRE;
    for (const CHART2D_TPoints& m : MarkedPoints)
      s.PutPixel({PixelX(m.X), PixelY(m.Y)}, c, nCurve);
    s.PointForm[nCurve] = kept;
  }
}

void TChart2D::ClearMargins() {
  Canvas& c = *MyCanvas;
  const TAppearance& a = *MyAppearance;
  const bool white = OnPaper() || bOverview;
  c.Brush.Color = white ? clWhite : a.clBackground;
  c.Brush.Style = a.stBackground;
  const std::int32_t W = white ? a.WorkOrigin.X + 2 * a.WorkWidth : BitmapWidth();
  const std::int32_t H = white ? a.WorkOrigin.Y + 2 * a.WorkHeight : BitmapHeight();
  const std::int32_t X = a.WorkOrigin.X, Y = a.WorkOrigin.Y;
  c.FillRect({0, 0, X, H});
  c.FillRect({0, 0, X + a.WorkWidth, Y});
  c.FillRect({0, Y + a.WorkHeight, W, H});
  c.FillRect({X + a.WorkWidth, 0, W, H});
}

// ---------------------------------------------------------------------------
// Mouse events reach the gestures through the chart's own handlers.

void TChart2D::mousePressEvent(QMouseEvent* event) {
  const QPoint p = (event->position() * PixelRatio()).toPoint();
  OnMouseDownEvent(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TChart2D::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = (event->position() * PixelRatio()).toPoint();
  OnMouseMoveEvent(this, event->modifiers(), p.x(), p.y());
}

void TChart2D::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = (event->position() * PixelRatio()).toPoint();
  OnMouseUpEvent(this, event->button(), event->modifiers(), p.x(), p.y());
}
