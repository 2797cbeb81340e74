#pragma once
// The chart's curve store: NbCrv curves of NbPts (X, Y) samples, each curve's
// pen and marker, the active-curve list and the full view. It never rescales,
// draws or repaints: whoever changes it calls the chart's Paint2D afterwards.

#include "chart/ChartTypes.h"
#include "chart/LargeArrayAllocator.h"
#include "chart/MinMaxPyramid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Canvas;
class TChart2D;
class TZoom;

// One curve's samples, contiguous. It also keeps, without copying, the samples
// as they were at the last resize of the store (the snapshot the axis modes
// rebuild from): the first write to an index after a resize records the value
// it replaces, so a resize costs O(1) however long the curve is. Every write
// reaches the samples through the non-const operator[], which is where the
// snapshot, the ordered prefix and the min/max pyramid learn of it.
class TSampleRow {
public:
  double& operator[](std::size_t i) {
    Touch(i);
    ++FVersion;
    return FData[i + 0];
  }
  double operator[](std::size_t i) const { return FData[i]; }
  const double* data() const { return FData.data(); }
  std::size_t size() const { return FData.size(); }
  bool empty() const { return FData.empty(); }
  const double* begin() const { return FData.data(); }
  const double* end() const { return FData.data() + FData.size(); }

  // Length of the prefix that never decreases and holds no NaN, remembered
  // until the next write; a rescan starts at the lowest index written since.
  std::int32_t OrderedPrefix() const;
  // The min/max pyramid of the samples, brought up to date. Kept from the
  // first call on (the Y values; the X values never ask for it).
  const TMinMaxPyramid& Extremes() const;

  // The lowest index written (or added or cut off by a resize) since the last
  // call, the size when none; the chart's columns keep what lies below it.
  std::size_t TakeLowestChange() const {
    const std::size_t lowest = FChangedFrom;
    FChangedFrom = FData.size();
    return lowest;
  }

  // Resizes (surviving samples kept, new ones 0) and takes the snapshot.
  void Resize(std::size_t n);
  // The samples as they were at the last Resize.
  std::vector<double> Snapshot() const;
  double SnapshotAt(std::size_t i) const;

private:
  void Touch(std::size_t i) {
    if (FStamp[i] != FGeneration) {
      FStamp[i] = FGeneration;
      FJournal.emplace_back(i, FData[i]);
    }
    if (i < FLowestWrite) FLowestWrite = i;
    if (i < FChangedFrom) FChangedFrom = i;
    FExtremes.Touch(i);
  }

  std::vector<double, TLargeArrayAllocator<double>> FData;
  std::vector<std::uint32_t> FStamp;                    // generation of each index's first write
  std::vector<std::pair<std::size_t, double>> FJournal; // (index, value at the snapshot)
  std::uint32_t FGeneration = 1;
  std::uint64_t FVersion = 0; // counts the writes
  mutable std::uint64_t FOrderedVersion = ~std::uint64_t{0};
  mutable std::int32_t FOrderedPrefix = 0;
  mutable std::size_t FLowestWrite = 0; // lowest index written since the prefix was found
  mutable TMinMaxPyramid FExtremes;
  mutable std::size_t FChangedFrom = 0; // see TakeLowestChange
};

// The top row of the colour-spectrum image.
struct TSpectrumBitmap {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<TColor> TopRow;
  friend bool operator==(const TSpectrumBitmap&, const TSpectrumBitmap&) = default;
};

// Everything of the curve store the drawing reads but the samples and the full view: the
// curves' pens, markers and links, which are shown, the scale ratios. A field added here takes
// part in the live refresh's comparison (chart/RedrawCache.h) by itself.
struct TCurveLooks {
  std::int32_t FNbCrv = 2;
  std::string SpectrumPath;
  TLinkMode FLinkMode = LINKED;
  std::int32_t FVisualCurve = 0;
  std::vector<TColor> Color;
  std::vector<std::int32_t> Thickness;
  std::vector<TColorLambda> ColorSpectrum;
  TSpectrumBitmap BitmapSpectrum;
  std::vector<TPointForm> PointForm;
  double RatioX = 0;
  double RatioY = 0;
  double RatioY2 = 0;
  std::vector<std::int32_t> aCrvActive;
  std::int32_t PointArea = 4;
  // Per curve, a value subtracted from its samples where they are drawn and fitted (a zero
  // chosen by the user); the samples themselves keep what was recorded. None by default.
  std::vector<double> YShift;
  friend bool operator==(const TCurveLooks&, const TCurveLooks&) = default;
};

class TSignal : public TCurveLooks {
public:
  // zoom: the chart's zoom window, kept in step by the span and offset setters.
  TSignal(TChart2D* AOwner, TZoom* zoom);
  virtual ~TSignal() = default;

  std::int32_t NbPts() const { return FNbPts; }
  void SetNbPts(std::int32_t n);
  std::int32_t NbCrv() const { return FNbCrv; }
  void SetNbCrv(std::int32_t n);
  double OffsetX() const { return FixedOffsetX; }
  void SetOffsetX(double v);
  double OffsetY() const { return FixedOffsetY; }
  void SetOffsetY(double v);
  double OffsetY2() const { return FixedOffsetY2; }
  void SetOffsetY2(double v);
  double Width() const { return FixedWidth; }
  void SetWidth(double v);
  double Height() const { return FixedHeight; }
  void SetHeight(double v);
  double Height2() const { return FixedHeight2; }
  void SetHeight2(double v);
  TLinkMode Link() const { return FLinkMode; }
  void SetLink(TLinkMode v) { FLinkMode = v; }
  std::int32_t VisualCurve() const { return FVisualCurve; }
  void SetVisualCurve(std::int32_t v) { FVisualCurve = v; }
  // Whether the last point is not a sample: the point a run makes room for and never writes
  // (time 0, angles 0), kept in the store and in the files. The chart then draws, fits and
  // reduces to columns every point but it. Kept across resizes; off at creation.
  bool TrailingPoint() const { return bTrailingPoint; }
  void SetTrailingPoint(bool b) { bTrailingPoint = b; }
  // The points that are samples: NbPts, less the trailing point when there is one.
  std::int32_t NbSamples() const { return bTrailingPoint ? FNbPts - 1 : FNbPts; }

  void SetCurveState(std::int32_t nSelectCurve, bool bState);
  bool GetCurveState(std::int32_t nSelectCurve) const;
  std::int32_t GetActiveCurvesNumber() const;
  // Curve nCurve drawn and fitted as its samples less dShift (0: as recorded).
  void SetCurveShift(std::int32_t nCurve, double dShift);
  double CurveShift(std::int32_t nCurve) const {
    return nCurve >= 0 && std::size_t(nCurve) < YShift.size() ? YShift[std::size_t(nCurve)] : 0.0;
  }
  // The active-curve list up to, not including, the terminator.
  std::vector<std::int32_t> ActiveCurves() const;

  // Range-checked writes of one sample; nCurve -1 names the first active
  // curve. ERangeError("TChart2D error") and nothing written when out of range.
  void SetXData(std::int32_t nCurve, std::int32_t nIndice, double dValue);
  void SetYData(std::int32_t nCurve, std::int32_t nIndice, double dValue);

  // The samples as they were at the last resize of the store.
  std::vector<double> XCopy(std::int32_t nCurve) const { return XData.at(nCurve).Snapshot(); }
  std::vector<double> YCopy(std::int32_t nCurve) const { return YData.at(nCurve).Snapshot(); }

  // Point marker of curve nCurve centred on Pts, in the canvas's current pen
  // and brush.
  void PutPixel(TPoint Pts, Canvas& aCanvas, std::int32_t nCurve) const;
  // Colour-spectrum image (spectral drawing modes).
  void LoadColorSpectrum(const std::string& szPath);

  TChart2D* FOwner;
  TZoom* FZoom;
  double FixedOffsetX = 0;
  double FixedOffsetY = 0;
  double FixedOffsetY2 = 0;
  double FixedWidth = 0;
  double FixedHeight = 100;
  double FixedHeight2 = 100;
  std::int32_t FNbPts = 2048;
  std::vector<TSampleRow> XData;
  std::vector<TSampleRow> YData;
  std::int32_t IndiceMin = 0;
  std::int32_t IndiceMax = 0;
  double OriginalWidth = 0;
  double OriginalHeight = 0;
  double OriginalHeight2 = 0;

private:
  bool bTrailingPoint = false;
  void AllocateCurves();
  std::int32_t CheckedCurve(std::int32_t nCurve, std::int32_t nIndice) const;
};
