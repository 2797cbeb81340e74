// A refresh during a run draws only the strip of columns the new samples changed: held, refresh
// by refresh, to a full redraw of the same state on a second chart.
#include "chart/Chart2D.h"

#include "chart/Cursor.h"
#include "chart/Grid.h"
#include "chart/Legend.h"
#include "chart/Rules.h"

#include "ChartTestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

// Where two images differ first, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "none";
}

// Two charts set up alike and given the same samples: Live refreshes as a run does, Full
// redraws everything each time (the reference).
// A legend naming both curves, put on the chart.
void ShowLegend(TChart2D& c, TLegend& legend) {
  legend.SetVisible(true);
  legend.SetCurveNames({"Angle 1", "Angle 2"});
  c.AddLayer(&legend);
}

class RefreshTest : public ::testing::Test {
protected:
  static constexpr int kSamples = 3000;

  void SetUp() override {
    EnsureChartTestApp();
    Make();
  }

  void Make() {
    LivePtr = std::make_unique<TChart2D>();
    FullPtr = std::make_unique<TChart2D>();
    Drawn.clear();
    WasWhole.clear();
    for (TChart2D* c : {&Live(), &Full()}) {
      c->resize(640, 360); // work area 585 x 285 at (40, 25)
      TSignal& s = *c->Signal();
      s.SetNbPts(1);
      s.SetOffsetX(0);
      s.SetWidth(30); // the run's full length: 3000 samples of 10 ms
      s.SetOffsetY(-200);
      s.SetHeight(400);
      s.SetCurveState(1, true);
      s.Color[0] = clRed;
      s.Color[1] = clBlue;
      c->Grid()->SetActive(true);
      c->Grid()->SetPenStyle(psSolid);
      c->Grid()->SetPenColor(clGreen);
    }
    Live().show();
    Full().show();
  }
  TChart2D& Live() const { return *LivePtr; }
  TChart2D& Full() const { return *FullPtr; }

  // Samples [from, to) of both curves, as the run loop writes them: a slow sine crossing the
  // grid's rows and a fast one with noise whose columns are tall.
  void Append(int from, int to) {
    for (TChart2D* c : {&Live(), &Full()}) {
      TSignal& s = *c->Signal();
      std::mt19937 rng(static_cast<unsigned>(from));
      s.SetNbPts(to); // the store grows with the run
      for (int i = from; i < to; ++i) {
        const double t = i * 0.01;
        s.SetXData(0, i, t);
        s.SetYData(0, i, 180 * std::sin(t * 0.4));
        s.SetXData(1, i, t);
        s.SetYData(1, i, 90 * std::sin(t * 9) + double(rng() % 30));
      }
    }
  }

  // Samples written a few at a time, a refresh after each batch; Change(i) runs on both charts
  // before refresh i. Every refresh must give the full redraw's pixels.
  void RunRefreshes(int nRefreshes, const std::function<void(int, TChart2D&)>& Change) {
    std::mt19937 rng(5);
    int n = 0;
    for (int i = 0; i < nRefreshes && n < kSamples; ++i) {
      const int next = std::min(kSamples, n + 1 + int(rng() % 7));
      Append(n, next);
      n = next;
      Change(i, Live());
      Change(i, Full());
      Live().Paint2DNewSamples();
      Full().Paint2D();
      ASSERT_TRUE(Live().MyBitmap == Full().MyBitmap)
          << "refresh " << i << ": " << FirstDifference(Live().MyBitmap, Full().MyBitmap);
      // What is shown: the bitmap, with the cursors over it when they are on.
      ASSERT_TRUE(Live().MyAuxBitmap == Full().MyAuxBitmap)
          << "refresh " << i << ": shown "
          << FirstDifference(Live().MyAuxBitmap, Full().MyAuxBitmap);
      Drawn.push_back(Live().LastDrawn());
      WasWhole.push_back(Live().LastDrawn() ==
                         TRect{0, 0, Live().BitmapWidth(), Live().BitmapHeight()});
    }
  }

  // Refreshes that drew a strip narrower than a tenth of the control.
  int Narrow() const {
    int k = 0;
    for (const TRect& r : Drawn)
      k += r.Right - r.Left < Live().width() / 10;
    return k;
  }
  bool Whole(int i) const { return WasWhole.at(std::size_t(i)); }

  std::unique_ptr<TChart2D> LivePtr, FullPtr;
  std::vector<TRect> Drawn;
  std::vector<bool> WasWhole;
};

TEST_F(RefreshTest, NewSamplesRedrawOnlyTheirStripWithTheFullRedrawsPixels) {
  RunRefreshes(500, [](int, TChart2D&) {});
  ASSERT_EQ(Drawn.size(), 500u);
  EXPECT_TRUE(Whole(0)) << "the first refresh draws everything";
  // Every later refresh drew a strip of a few columns (or nothing new at all).
  EXPECT_EQ(Narrow(), 499);
}

TEST_F(RefreshTest, CasesThatDrawFurtherOrEverything) {
  struct TCase {
    const char* szName;
    std::function<void(int, TChart2D&)> Change;
    int nWhole; // refreshes drawn whole, the first included
  };
  const TCase cases[] = {
      {"grid off, no rules",
       [](int i, TChart2D& c) {
         if (i == 0) {
           c.Grid()->SetActive(false);
           c.Rules()->SetVisible(false);
         }
       },
       1},
      {"thick pen, crosses and not linked on the second curve",
       [](int i, TChart2D& c) {
         if (i != 0) return;
         c.Signal()->Thickness[0] = 3;
         c.Signal()->PointForm[1] = CROIX;
         c.Signal()->PointArea = 3;
       },
       1},
      {"crosses on the slow curve, wider than the columns it changes",
       [](int i, TChart2D& c) {
         if (i != 0) return;
         c.Signal()->PointForm[0] = CROIX;
         c.Signal()->PointArea = 4;
       },
       1},
      {"points not linked",
       [](int i, TChart2D& c) {
         if (i == 0) c.Signal()->SetLink(NOT_LINKED);
       },
       1},
      {"zoomed in and back: the view changed twice",
       [](int i, TChart2D& c) {
         if (i == 100) {
           c.Zoom()->OffsetX = 1;
           c.Zoom()->Width = 4;
           c.Zoom()->OffsetY = -100;
           c.Zoom()->Height = 150;
         }
         if (i == 200) {
           c.Zoom()->OffsetX = 0;
           c.Zoom()->Width = 30;
           c.Zoom()->OffsetY = -200;
           c.Zoom()->Height = 400;
         }
       },
       3},
      {"a sample written in the middle",
       [](int i, TChart2D& c) {
         if (i == 150) c.Signal()->SetYData(0, 20, -190);
       },
       1},
      {"settings changed without a redraw: grid, colour, size",
       [](int i, TChart2D& c) {
         if (i == 50) c.Grid()->SetActive(false);
         if (i == 60) c.Signal()->Color[1] = clFuchsia;
         if (i == 70) c.resize(600, 340);
         if (i == 80) c.Rules()->Principal.Color = clNavy;
       },
       5},
      {"a marked point",
       [](int i, TChart2D& c) {
         if (i == 90) c.AddMarker(1, 50);
       },
       2},
      {"the legend shown: it may move with the curves",
       [](int i, TChart2D& c) {
         static TLegend legend;
         if (i == 0) ShowLegend(c, legend);
         if (i == 399) c.RemoveLayer(&legend);
       },
       400},
      {"the legend hidden without a redraw: its box goes",
       [](int i, TChart2D& c) {
         static TLegend legend;
         if (i == 0) ShowLegend(c, legend);
         if (i == 100) legend.SetVisible(false);
         if (i == 399) c.RemoveLayer(&legend);
       },
       102},
      {"rules with wide pens reaching into the work area",
       [](int i, TChart2D& c) {
         if (i != 0) return;
         c.Rules()->Axis.Thickness = 3;
         c.Rules()->Principal.Thickness = 2;
         c.Rules()->Principal.Height = -8; // ticks pointing up
       },
       1},
      {"a kept run shown behind, then another",
       [](int i, TChart2D& c) {
         if (i != 0 && i != 250) return;
         TChart2D::TBackgroundCurve behind;
         for (int k = 0; k < kSamples; ++k) {
           behind.X.push_back(k * 0.01);
           behind.Y.push_back(150 * std::cos(k * (i == 0 ? 0.003 : 0.011)));
         }
         behind.Color = clGray;
         c.SetBackgroundCurves({behind});
       },
       2},
      {"cursors shown over the image, moved once",
       [](int i, TChart2D& c) {
         if (i == 0) {
           const int at[] = {100, 300, 100, 200};
           for (int k = 0; k < 4; ++k) {
             c.aCursor[k]->SetActive(true);
             c.aCursor[k]->SetPosition(at[k]);
           }
         }
         if (i == 200) c.aCursor[0]->SetPosition(400);
       },
       1},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.szName);
    Make();
    RunRefreshes(400, t.Change);
    ASSERT_EQ(Drawn.size(), 400u);
    int whole = 0;
    for (int i = 0; i < 400; ++i)
      whole += Whole(i);
    EXPECT_EQ(whole, t.nWhole);
    if (!Live().aCursor[0]->Active()) {
      EXPECT_TRUE(Live().MyAuxBitmap == Live().MyBitmap) << "shown as it is";
    }
  }
}

// Every setting the drawing reads, changed between two refreshes of a run without a redraw
// asked for: the refresh after it gives the full redraw's pixels. Each change is one the image
// shows (checked against the run without it), so a setting the refresh missed would fail.
TEST_F(RefreshTest, EachSettingChangedBetweenTwoRefreshesGivesTheFullRedrawsPixels) {
  struct TCase {
    const char* szName;
    std::function<void(TChart2D&)> Change;
  };
  const TCase cases[] = {
      {"grid: vertical line count", [](TChart2D& c) { c.Grid()->SetLineXNumber(9); }},
      {"grid: horizontal line count", [](TChart2D& c) { c.Grid()->SetLineYNumber(8); }},
      {"grid: colour", [](TChart2D& c) { c.Grid()->SetPenColor(clFuchsia); }},
      {"grid: pen style", [](TChart2D& c) { c.Grid()->SetPenStyle(psDot); }},
      {"grid: thickness", [](TChart2D& c) { c.Grid()->SetThickness(3); }},
      {"grid: off", [](TChart2D& c) { c.Grid()->SetActive(false); }},
      {"curve colour", [](TChart2D& c) { c.Signal()->Color[0] = clNavy; }},
      {"curve thickness", [](TChart2D& c) { c.Signal()->Thickness[0] = 3; }},
      {"point form", [](TChart2D& c) { c.Signal()->PointForm[0] = CROIX; }},
      {"link", [](TChart2D& c) { c.Signal()->SetLink(NOT_LINKED); }},
      {"background colour", [](TChart2D& c) { c.Appearance()->SetBackgroundColor(clYellow); }},
      {"work area colour", [](TChart2D& c) { c.Appearance()->SetGraphBackgroundColor(clAqua); }},
      {"left lane", [](TChart2D& c) { c.Appearance()->SetWorkXOrigin(60); }},
      {"top lane", [](TChart2D& c) { c.Appearance()->SetWorkYOrigin(40); }},
      {"right lane", [](TChart2D& c) { c.Appearance()->SetRightLane(50); }},
      {"bottom lane", [](TChart2D& c) { c.Appearance()->SetBottomLane(70); }},
      {"zoom window", [](TChart2D& c) { c.Zoom()->Height = 300; }},
      {"zoom offset", [](TChart2D& c) { c.Zoom()->OffsetX = 2; }},
      {"rules hidden", [](TChart2D& c) { c.Rules()->SetVisible(false); }},
      {"rules: axis colour", [](TChart2D& c) { c.Rules()->SetAxisColor(clRed); }},
      {"rules: principal colour", [](TChart2D& c) { c.Rules()->SetPrincipalColor(clGreen); }},
      {"rules: second colour", [](TChart2D& c) { c.Rules()->SetSecondColor(clFuchsia); }},
      {"rules: principal tick length", [](TChart2D& c) { c.Rules()->Principal.Height = 10; }},
      {"rules: second tick length", [](TChart2D& c) { c.Rules()->Second.Width = 6; }},
      {"rules: X graduations", [](TChart2D& c) { c.Rules()->SetXPLine(7); }},
      {"rules: Y graduations", [](TChart2D& c) { c.Rules()->SetYPLine(9); }},
      {"rules: X secondary ticks", [](TChart2D& c) { c.Rules()->nNbXSLine = 1; }},
      {"rules: X format and digits",
       [](TChart2D& c) {
         c.Rules()->SetFloatFormatX(ffFixed);
         c.Rules()->SetDigitsX(3);
       }},
      {"rules: Y format", [](TChart2D& c) { c.Rules()->SetFloatFormatY(ffExponent); }},
      {"rules: text size", [](TChart2D& c) { c.Rules()->Text.HSize = 12; }},
      {"rules: time unit", [](TChart2D& c) { c.Rules()->SetHUnitText("min"); }},
      {"rules: angle unit", [](TChart2D& c) { c.Rules()->SetVUnitText("rad"); }},
      {"second axis", [](TChart2D& c) { c.SetTriAxisEnabled(true); }},
      {"marked point", [](TChart2D& c) { c.AddMarker(5, 100); }},
  };
  // The reference: the same refreshes with no change.
  Make();
  RunRefreshes(40, [](int, TChart2D&) {});
  const QImage unchanged = Full().MyBitmap.copy();
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.szName);
    Make();
    RunRefreshes(40, [&](int i, TChart2D& c) {
      if (i == 30) t.Change(c);
    });
    ASSERT_EQ(Drawn.size(), 40u);
    EXPECT_FALSE(Full().MyBitmap == unchanged) << "the change shows in the image";
    EXPECT_TRUE(Whole(30)) << "drawn whole after the change";
    EXPECT_FALSE(Whole(31)) << "strips again after it";
  }
}

// Each thing a cursor draws, changed between two refreshes with the cursors over the image: the
// image shown after the refresh is the full redraw's (RunRefreshes checks it each time), and
// differs from the one without the change.
TEST_F(RefreshTest, EachCursorSettingChangedBetweenTwoRefreshesIsShown) {
  struct TCase {
    const char* szName;
    std::function<void(TChart2D&)> Change;
  };
  const TCase cases[] = {
      {"colour", [](TChart2D& c) { c.aCursor[1]->SetColor(clRed); }},
      {"pen style", [](TChart2D& c) { c.aCursor[1]->SetStyle(psSolid); }},
      {"thickness", [](TChart2D& c) { c.aCursor[1]->SetThickness(3); }},
      {"orientation", [](TChart2D& c) { c.aCursor[1]->SetOrientation(HORIZONTAL); }},
      {"position", [](TChart2D& c) { c.aCursor[1]->SetPosition(350); }},
      {"off", [](TChart2D& c) { c.aCursor[1]->SetActive(false); }},
      {"another switched on", [](TChart2D& c) { c.aCursor[2]->SetActive(true); }},
      {"cursors made anew", [](TChart2D& c) { c.SetCursorNumber(6); }},
  };
  // Placed once the first drawing has set the work area they are clamped into.
  auto cursorsOn = [](int i, TChart2D& c) {
    if (i != 1) return;
    c.aCursor[0]->SetActive(true);
    c.aCursor[0]->SetPosition(120);
    c.aCursor[1]->SetActive(true);
    c.aCursor[1]->SetPosition(260);
    c.aCursor[2]->SetPosition(200);
  };
  Make();
  RunRefreshes(40, cursorsOn);
  const QImage unchanged = Full().MyAuxBitmap.copy();
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.szName);
    Make();
    RunRefreshes(40, [&](int i, TChart2D& c) {
      cursorsOn(i, c);
      if (i == 30) t.Change(c);
    });
    ASSERT_EQ(Drawn.size(), 40u);
    EXPECT_FALSE(Full().MyAuxBitmap == unchanged) << "the change shows in the image";
  }
}

// A write into the bitmap between refreshes (the overview's clear) is never kept as drawn.
TEST_F(RefreshTest, ABitmapWrittenSinceItWasDrawnIsDrawnAgainWhole) {
  RunRefreshes(20, [](int, TChart2D&) {});
  Live().fClear(clYellow);
  RunRefreshes(1, [](int, TChart2D&) {});
  EXPECT_TRUE(Whole(20));
}

} // namespace
