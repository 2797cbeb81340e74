// The constants of a series: each recipe's formula and propagated uncertainty
// against a hand computation, and g from generated pendulum runs against the
// truth over seeds.

#include "Fixtures.h"
#include "analysis/ExperimentSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double G_TRUE = 9.81;

// A run as the board delivers it: a lightly damped pendulum of period T, its
// amplitude, decay and phase drawn from the seed as the board draws its own,
// floored to encoder counts, 30 s at 10 ms.
std::vector<double> BoardPendulum(double dPeriod, std::mt19937& rng, double dDuration = 30) {
  std::uniform_real_distribution<double> amplitude(20, 45), decay(20, 60), phase(0, 2 * PI);
  const double A = amplitude(rng), tau = decay(rng), phi = phase(rng);
  const auto n = std::size_t(std::llround(dDuration / 0.01));
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) * 0.01;
    const double a = A * std::exp(-t / tau) * std::cos(2 * PI * t / dPeriod + phi);
    v[i] = std::floor(a / ANGLE_QUANTUM_DEG) * ANGLE_QUANTUM_DEG;
  }
  return v;
}

struct TMeasuredG {
  double g, u;
};

TMeasuredG MeasureG(uint32_t nSeed) {
  std::mt19937 rng(nSeed);
  TExperimentSeries series;
  series.AddParameter({"L", "m"});
  std::vector<std::vector<double>> keep;
  for (double L : {0.2, 0.4, 0.6, 0.8, 1.0}) {
    keep.push_back(BoardPendulum(2 * PI * std::sqrt(L / G_TRUE), rng));
    TSeriesRun run;
    run.aValues = {L};
    const TSeries s = SeriesOf(keep.back());
    AnalyseSeriesRun(run, s, s, std::nullopt);
    series.Runs.push_back(std::move(run));
  }
  series.Graph.szX = "p:L";
  series.Graph.szY = "1:T";
  series.Graph.Recipe = TRecipe::rcPendulum;
  const TSeriesOutcome o = series.Evaluate();
  EXPECT_TRUE(o.Constant) << o.Constant.Reason.Str();
  if (!o.Constant) return {NO_VALUE, NO_VALUE};
  return {o.Constant.aConstants[0].Value.dValue, o.Constant.aConstants[0].Value.dUncertainty};
}

} // namespace

// The stated u is a standard uncertainty: 68 % of the seeds within u is what an
// honest one gives, so the coverage is checked at 2u (at least 90 % of the
// seeds), and u itself against the spread of g over the seeds.
TEST(SeriesRecipe, GFromFiveLengthsIsWithinItsUncertaintyAndTheUncertaintyMatchesTheSpread) {
  std::vector<TMeasuredG> m;
  // 60 seeds: the spread of 30 is itself uncertain by 13 %, and the fit's
  // enlargement by sqrt(chi2/nu) on three degrees of freedom makes the rms u
  // about 1.14 times an honest one.
  for (uint32_t seed = 1; seed <= 60; ++seed)
    m.push_back(MeasureG(seed));
  double mean = 0;
  for (const TMeasuredG& x : m)
    mean += x.g / double(m.size());
  double var = 0, u2 = 0;
  int inside = 0;
  for (const TMeasuredG& x : m) {
    var += (x.g - mean) * (x.g - mean) / double(m.size() - 1);
    u2 += x.u * x.u / double(m.size());
    inside += std::abs(x.g - G_TRUE) <= 2 * x.u;
  }
  EXPECT_GE(inside, 54) << "of 60 seeds within 2u";
  const double ratio = std::sqrt(u2) / std::sqrt(var);
  EXPECT_GT(ratio, 0.7) << "rms u " << std::sqrt(u2) << " against the spread " << std::sqrt(var);
  EXPECT_LT(ratio, 1.3) << "rms u " << std::sqrt(u2) << " against the spread " << std::sqrt(var);
}

namespace {

TSeriesFit LineFit(double a, double ua, double b, double ub, double cov) {
  TSeriesFit f;
  f.bOk = true;
  f.Intercept = TQuantity::Of(a, ua);
  f.Slope = TQuantity::Of(b, ub);
  f.dCovariance = cov;
  return f;
}

} // namespace

TEST(SeriesRecipe, ConstantsAndTheirUncertaintiesFollowTheFormulas) {
  const double fourPi2 = 4 * PI * PI;
  {
    const TRecipeResult r =
        ApplyRecipe(TRecipe::rcPendulum, LineFit(0.001, 0.002, 4.0243, 0.01, 0));
    ASSERT_TRUE(r);
    ASSERT_EQ(r.aConstants.size(), 1u);
    EXPECT_EQ(r.aConstants[0].szSymbol, "g");
    EXPECT_EQ(r.aConstants[0].Formula.Str(), "g = 4 pi^2 / slope");
    EXPECT_NEAR(r.aConstants[0].Value.dValue, fourPi2 / 4.0243, 1e-12);
    EXPECT_NEAR(r.aConstants[0].Value.dUncertainty, fourPi2 / 4.0243 * 0.01 / 4.0243, 1e-12);
  }
  {
    // I0 = r^2 a / b with u(a/b)/(a/b) = sqrt((ua/a)^2 + (ub/b)^2 - 2 cov/(a b)).
    const TRecipeResult r =
        ApplyRecipe(TRecipe::rcInertia, LineFit(0.5, 0.01, 2.0, 0.02, -1e-4), 0.1);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r.aConstants[0].Value.dValue, 0.0025, 1e-15);
    EXPECT_NEAR(r.aConstants[0].Value.dUncertainty, 0.0025 * std::sqrt(7e-4), 1e-12);
    EXPECT_EQ(r.aConstants[1].szSymbol, "kappa");
    EXPECT_NEAR(r.aConstants[1].Value.dValue, fourPi2 * 0.01 / 2.0, 1e-12);
  }
  {
    // T^2 d = (4 pi^2/g)(d^2 + k^2): k = sqrt(a/b), u(k)/k half that of a/b.
    const TRecipeResult r =
        ApplyRecipe(TRecipe::rcPhysicalPendulum, LineFit(0.04, 0.004, 4.0, 0.04, 0));
    ASSERT_TRUE(r);
    EXPECT_NEAR(r.aConstants[1].Value.dValue, 0.1, 1e-12);
    EXPECT_NEAR(r.aConstants[1].Value.dUncertainty, 0.1 * 0.5 * std::sqrt(0.01 + 1e-4), 1e-12);
  }
  {
    const TRecipeResult r =
        ApplyRecipe(TRecipe::rcSlopeFactor, LineFit(0, 0, 2.5, 0.1, 0), -3, "s/m");
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r.aConstants[0].Value.dValue, -7.5);
    EXPECT_DOUBLE_EQ(r.aConstants[0].Value.dUncertainty, 0.3);
    EXPECT_EQ(r.aConstants[0].szUnit, "s/m");
  }
  // What the formulas cannot take is refused with the reason.
  EXPECT_FALSE(ApplyRecipe(TRecipe::rcPendulum, LineFit(0, 0, -1, 0.1, 0)));
  EXPECT_FALSE(ApplyRecipe(TRecipe::rcInertia, LineFit(1, 0.1, 2, 0.1, 0), 0));
  TSeriesFit failed;
  failed.Fail(TMessage("no fit"));
  const TRecipeResult r = ApplyRecipe(TRecipe::rcPendulum, failed);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.Reason.Str(), "no fit");
}

// A pendulum of large amplitude, theta'' = -w0^2 sin theta - theta'/tau, released at 35 to 45
// degrees and decaying over 40 periods, for periods off the sample grid and over seeds. The
// recipe's intercept is the small swing's period (the damping lengthens it by 1/(8 w0^2
// tau^2)), its slope that of the exact law T = T0 2 K(sin(A/2))/pi against A^2 at zero, T0/16,
// and c = 1/16: each within twice its stated uncertainty in at least 90 % of the runs, and the
// stated uncertainty within 30 % of the spread over the seeds, in both directions. The slope
// adds up the amplitudes of every half period: their least bias shows in it, so its mean error
// over the 180 runs stays under a quarter of its uncertainty (amplitudes read low by a seventh
// of theirs put it half an uncertainty high).
TEST(SeriesRecipe, AmplitudeDependenceOfOneRunStatesHonestUncertainties) {
  const double tau = 25;
  int nRuns = 0;
  int inside[3] = {};
  double slopeErrors = 0; // in its own uncertainties
  for (double T : OFF_GRID_PERIODS) {
    const double w0 = 2 * PI / T, T0 = T * (1 + 1 / (8 * w0 * w0 * tau * tau));
    const double truth[3] = {T0, T0 / 16, 1.0 / 16};
    std::vector<std::pair<double, double>> found[3];
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      const std::vector<double> v = IntegratePendulum(T, 35 + seed % 11, tau, 40 * T, 0.05, seed);
      TExperimentSeries series;
      series.Runs.resize(1);
      const TSeries s = SeriesOf(v);
      AnalyseSeriesRun(series.Runs[0], s, s, std::nullopt);
      series.Graph.Recipe = TRecipe::rcAmplitude;
      series.Graph.szY = "1:T";
      const TSeriesOutcome o = series.Evaluate();
      ASSERT_TRUE(o.Constant) << o.Constant.Reason.Str();
      if (seed == 1) {
        // The points drawn are the analysis' own half periods against A^2.
        const std::vector<THalfPeriod>& swings = series.Runs[0].aAngles[0].Period.aSwings;
        ASSERT_EQ(o.aPoints.size(), swings.size());
        ASSERT_GT(swings.size(), 70u);
        for (std::size_t i = 0; i < swings.size(); ++i) {
          EXPECT_EQ(o.aPoints[i].dX, swings[i].dAmplitude * swings[i].dAmplitude);
          EXPECT_EQ(o.aPoints[i].dY, swings[i].dPeriod);
        }
        // The curve drawn is the exact law's shape: through T0 at zero, and at 40 degrees
        // above its tangent by the A^4 term, T0/16 (11/192) A^4.
        const double A = 40 * PI / 180;
        EXPECT_DOUBLE_EQ(o.Fit.Evaluate(0), o.Fit.Intercept.dValue);
        EXPECT_NEAR(o.Fit.Evaluate(A * A) - o.Fit.Intercept.dValue - o.Fit.Slope.dValue * A * A,
                    T0 / 16 * 11 * std::pow(A, 4) / 192, 0.05 * T0 / 16 * 11 * std::pow(A, 4) / 192);
        EXPECT_EQ(o.Constant.aConstants[0].szSymbol, "T0");
        EXPECT_EQ(o.Constant.aConstants[1].szSymbol, "c");
      }
      EXPECT_EQ(o.Constant.aConstants[0].Value.dValue, o.Fit.Intercept.dValue);
      found[0].push_back({o.Fit.Intercept.dValue, o.Fit.Intercept.dUncertainty});
      found[1].push_back({o.Fit.Slope.dValue, o.Fit.Slope.dUncertainty});
      slopeErrors += (o.Fit.Slope.dValue - truth[1]) / o.Fit.Slope.dUncertainty;
      const TQuantity& c = o.Constant.aConstants[1].Value;
      found[2].push_back({c.dValue, c.dUncertainty});
    }
    const char* names[3] = {"T0", "slope", "c"};
    for (int k = 0; k < 3; ++k) {
      const TSeedSpread r = SpreadOver(found[k], truth[k]);
      inside[k] += r.nWithin2u;
      EXPECT_GT(r.dStatedU, 0.7 * r.dSpread) << names[k] << " at T = " << T;
      EXPECT_LT(r.dStatedU, 1.3 * r.dSpread) << names[k] << " at T = " << T << ": u "
                                             << r.dStatedU << ", spread " << r.dSpread;
    }
    nRuns += 60;
  }
  for (int k = 0; k < 3; ++k)
    EXPECT_GE(inside[k], 0.9 * nRuns) << k;
  EXPECT_LT(std::abs(slopeErrors / nRuns), 0.25) << "the slope's mean error in its uncertainties";
}
