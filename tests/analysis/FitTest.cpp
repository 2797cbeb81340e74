/*
 * Tests the curve fitter: each model is fitted by FitCurve to samples that SampleMotion makes from
 * a known curve, and its parameters must land on the true values within a few of their own stated
 * uncertainties. Over many seeds, the stated u of every parameter is compared with the actual
 * scatter of the fitted values through SpreadOver. Further tests cover the verdict on whether a
 * model describes the data (bDescribesData with its Misfit text), the runs test on residual signs,
 * results that do not depend on repetition or on landmarks the caller passes in, and bad input
 * that yields unknown parameters and a reason. Each test builds its own series; only the truth
 * table and helpers below are shared.
 */
#include "analysis/Fit.h"
#include "analysis/Envelope.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The values a damped-sine fit of a Pendulum run is checked against, keyed by the names FitCurve
// gives its parameters; a key the fit does not produce makes Parameter return nullptr and the test
// stops.
const std::map<std::string, double> kPendulumTruth = {
    {"c", 0}, {"A", 30}, {"tau", 20}, {"T", 1.5}, {"phi", PI / 2}};

// A model, the curve it is fitted to (degrees against seconds), its parameters' true values,
// and the run's length in seconds.
struct TModelCase {
  TFitModel model;
  // f is sampled over duration seconds; truth must name every parameter of the model, since the
  // spread test below asserts the two counts are equal.
  std::function<double(double)> f;
  std::map<std::string, double> truth;
  double duration;
};

// Twenty seconds of Pendulum with noise 0.05 deg; each seed gives its own set of samples.
std::vector<double> PendulumRun(uint32_t nSeed) {
  return SampleMotion([](double t) { return Pendulum(t); }, 20, 0.05, nSeed);
}

} // namespace

TEST(Fit, DampedSineWithinThreeUncertainties) {
  const std::vector<double> v = PendulumRun(21);
  const TFitResult r = FitCurve(SeriesOf(v), TFitModel::fmDampedSine);
  ASSERT_TRUE(r) << r.Reason;
  // A damped sine has five free parameters: c, A, tau, T and phi.
  ASSERT_EQ(r.aParameters.size(), 5u);
  for (const auto& [name, truth] : kPendulumTruth) {
    const TFitParameter* p = r.Parameter(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_NEAR(p->Value.dValue, truth, 3 * p->Value.dUncertainty) << name;
  }
  // Noise 0.05 deg and the rounding's 0.0507 deg.
  EXPECT_NEAR(r.dRmse, std::hypot(0.05, SAMPLE_UNCERTAINTY_DEG), 0.01);
  // Chi-squared per degree of freedom divides the squared rmse by the per-sample u squared: with
  // the rmse above, (0.05² + 0.0507²) / 0.0507² ≈ 1.97.
  EXPECT_NEAR(r.dChi2PerDof, r.dRmse * r.dRmse / (SAMPLE_UNCERTAINTY_DEG * SAMPLE_UNCERTAINTY_DEG),
              0.05);
  // One degree of freedom is spent on each of the five fitted parameters.
  EXPECT_EQ(r.nDof, v.size() - 5);
  // Evaluate takes the run's time in seconds, so the fitted curve can be compared directly with
  // the fixture.
  EXPECT_NEAR(r.Evaluate(3.0), Pendulum(3.0), 0.05);
  EXPECT_NE(r.szMethod.find("Levenberg-Marquardt"), std::string::npos);
}

TEST(Fit, StatedUncertaintiesMatchTheSpreadOverSeeds) {
  // Each model on its own curve, periods and time constants off the sample
  // grid: for each parameter, the stated u within 30 % of the spread of the
  // values over 50 seeds (a u twice too wide or too narrow fails), the truth
  // within 2u in at least 90 % of the seeds, and the mean on the truth.
  const TModelCase cases[] = {
      {TFitModel::fmDampedSine,
       [](double t) {
         return 1.2 + 30 * std::exp(-t / 17.3) * std::sin(2 * PI * t / 1.5037 + 0.9);
       },
       {{"c", 1.2}, {"A", 30}, {"tau", 17.3}, {"T", 1.5037}, {"phi", 0.9}},
       20},
      {TFitModel::fmSine,
       [](double t) { return 2 + 12 * std::sin(2 * PI * t / 1.337 + 0.7); },
       {{"c", 2}, {"A", 12}, {"T", 1.337}, {"phi", 0.7}},
       12},
      {TFitModel::fmExponential,
       [](double t) { return 5 + 40 * std::exp(-t / 3.21); },
       {{"c", 5}, {"A", 40}, {"tau", 3.21}},
       12},
      {TFitModel::fmLine, [](double t) { return 1 + 0.37 * t; }, {{"a", 1}, {"b", 0.37}}, 8},
      {TFitModel::fmParabola,
       [](double t) { return -4 + 9.3 * t - 0.77 * t * t; },
       {{"a", -4}, {"b", 9.3}, {"c", -0.77}},
       7.3},
  };
  // Seeds 100 to 149 make 50 runs per model, so nWithin2u of at least 45 means at least 90 % of
  // them.
  for (const TModelCase& c : cases) {
    std::map<std::string, std::vector<std::pair<double, double>>> results;
    for (uint32_t seed = 100; seed < 150; ++seed) {
      const std::vector<double> v = SampleMotion(c.f, c.duration, 0.05, seed);
      const TFitResult r = FitCurve(SeriesOf(v), c.model);
      ASSERT_TRUE(r) << FitModelName(c.model) << " " << seed << ": " << r.Reason;
      EXPECT_TRUE(r.bDescribesData) << FitModelName(c.model) << " " << seed << ": " << r.Misfit;
      for (const TFitParameter& p : r.aParameters)
        results[p.szName].push_back({p.Value.dValue, p.Value.dUncertainty});
    }
    ASSERT_EQ(results.size(), c.truth.size()) << FitModelName(c.model);
    for (const auto& [name, truth] : c.truth) {
      const TSeedSpread s = SpreadOver(results[name], truth);
      // A ratio of 1 means the stated u equals the observed scatter; 0.3 either side allows
      // sampling error over 50 runs.
      EXPECT_NEAR(s.dStatedU / s.dSpread, 1.0, 0.3)
          << FitModelName(c.model) << " " << name << ": stated " << s.dStatedU << ", spread "
          << s.dSpread;
      EXPECT_GE(s.nWithin2u, 45) << FitModelName(c.model) << " " << name;
      // The mean must fall within three standard errors of the truth; the 1e-12 keeps the
      // tolerance above zero when the spread is zero.
      EXPECT_NEAR(s.dMean, truth, 3 * s.dSpread / std::sqrt(double(s.nRuns)) + 1e-12)
          << FitModelName(c.model) << " " << name;
    }
  }
}

TEST(Fit, HighQualityOscillatorsOnLongRuns) {
  // 2500 s at 10 ms: the derivatives by tau and by T differ by many orders of
  // magnitude, and the covariance must still be inverted.
  for (double Q : {1e3, 1e4, 1e5}) {
    // From Q = pi tau / T: at Q = 1e5, tau ≈ 1e5 × 1.437 / 3.1416 ≈ 45,700 s, so a 2500 s run sees
    // only about 5 % of the decay.
    const double T = 1.437, tau = Q * T / PI;
    const std::vector<double> v = SampleMotion(
        [&](double t) { return 20 * std::exp(-t / tau) * std::sin(2 * PI * t / T + 0.4); }, 2500,
        0.05, 3);
    const TFitResult r = FitCurve(SeriesOf(v), TFitModel::fmDampedSine);
    ASSERT_TRUE(r) << "Q = " << Q << ": " << r.Reason;
    EXPECT_TRUE(r.bDescribesData) << "Q = " << Q << ": " << r.Misfit;
    EXPECT_NEAR(r.Parameter("tau")->Value.dValue, tau, 3 * r.Parameter("tau")->Value.dUncertainty)
        << "Q = " << Q;
    // Even with so little decay visible, tau must be known to better than 1 %.
    EXPECT_LT(r.Parameter("tau")->Value.dUncertainty, 0.01 * tau) << "Q = " << Q;
    EXPECT_NEAR(r.Parameter("T")->Value.dValue, T, 3 * r.Parameter("T")->Value.dUncertainty);
  }
}

TEST(Fit, SaysWhenTheModelDoesNotDescribeTheData) {
  // Well inside, at and beyond each of the judgement's thresholds; the
  // reason names which one failed.
  struct TCase {
    const char* name;
    std::function<double(double)> f;
    TFitModel model;
    double noise, duration;
    // A null misfit means the fit must pass; otherwise this is a fragment the Misfit text must
    // contain, naming the threshold that failed.
    const char* misfit; // nullptr: the model describes the data
  } cases[] = {
      {"damped sine on a pendulum", [](double t) { return Pendulum(t); }, TFitModel::fmDampedSine,
       0.05, 20, nullptr},
      {"the same, rounding only", [](double t) { return Pendulum(t); }, TFitModel::fmDampedSine, 0,
       20, nullptr},
      {"a slow sine, rounding only", [](double t) { return 10 * std::sin(2 * PI * t / 7.3); },
       TFitModel::fmSine, 0, 30, nullptr},
      {"a harmonic of 1/2 the noise",
       [](double t) {
         // The harmonic's amplitude, 0.05, is half the noise of 0.1, which the verdict must still
         // accept.
         return 20 * std::sin(2 * PI * t / 1.37) + 0.05 * std::sin(2 * PI * t / 0.43);
       },
       TFitModel::fmSine, 0.1, 20, nullptr},
      {"a harmonic as large as the noise",
       [](double t) {
         return 20 * std::sin(2 * PI * t / 1.37) + 0.1 * std::sin(2 * PI * t / 0.43);
       },
       TFitModel::fmSine, 0.1, 20, "keep their sign"},
      {"a harmonic twice the noise",
       [](double t) {
         return 20 * std::sin(2 * PI * t / 1.37) + 0.2 * std::sin(2 * PI * t / 0.43);
       },
       TFitModel::fmSine, 0.1, 20, "times the noise"},
      {"an undamped sine on a pendulum", [](double t) { return Pendulum(t); }, TFitModel::fmSine,
       0.05, 20, "times the noise"},
      {"an exponential on a pendulum", [](double t) { return 3 + Pendulum(t); },
       TFitModel::fmExponential, 0, 40, "times the noise"},
      {"a line on a parabola", [](double t) { return 0.3 * t * t; }, TFitModel::fmLine, 0, 30,
       "times the noise"},
      {"no decay to measure", [](double t) { return 20 * std::sin(2 * PI * t / 1.37); },
       TFitModel::fmDampedSine, 0.05, 10, "u(tau) exceeds tau"},
  };
  for (const TCase& c : cases) {
    const std::vector<double> v = SampleMotion(c.f, c.duration, c.noise, 3);
    const TFitResult r = FitCurve(SeriesOf(v), c.model);
    ASSERT_TRUE(r) << c.name << ": " << r.Reason;
    // A passing fit must have an empty Misfit and dChi2Noise below 2.
    if (!c.misfit) {
      EXPECT_TRUE(r.bDescribesData) << c.name << ": " << r.Misfit;
      EXPECT_TRUE(r.Misfit.Empty()) << c.name;
      EXPECT_LT(r.dChi2Noise, 2) << c.name;
      continue;
    }
    EXPECT_FALSE(r.bDescribesData) << c.name;
    // Every rejection shares this opening phrase, whichever threshold failed.
    EXPECT_NE(r.Misfit.Str().find("the model does not describe the data"), std::string::npos)
        << c.name << ": " << r.Misfit;
    EXPECT_NE(r.Misfit.Str().find(c.misfit), std::string::npos) << c.name << ": " << r.Misfit;
  }
}

TEST(Fit, RunsTestCountsRunsBeyondTheThreshold) {
  // + + (small) - - + - - -: the small one is skipped, 4 runs; fewer than 5
  // of one sign give no z.
  const std::vector<double> few = {1, 1, 0.1, -1, -1, 1, -1, -1, -1};
  // With threshold 0.5 the 0.1 counts for neither sign, leaving eight signs + + − − + − − −: four
  // runs, three positive and five negative.
  const TRunsTest t = RunsTest(few, 0.5);
  EXPECT_EQ(t.nRuns, 4);
  EXPECT_EQ(t.nPositive, 3);
  EXPECT_EQ(t.nNegative, 5);
  EXPECT_TRUE(std::isnan(t.dZ));
  // Ten + then ten -: 2 runs; by hand mu = 2 * 10 * 10 / 20 + 1 = 11 and
  // var = (mu - 1)(mu - 2) / (n - 1) = 90 / 19.
  std::vector<double> blocks(20, 1.0);
  // Ten +1 followed by ten −1: two runs, far fewer than the eleven expected at random, so z is
  // strongly negative.
  std::fill(blocks.begin() + 10, blocks.end(), -1.0);
  const TRunsTest b = RunsTest(blocks, 0.5);
  EXPECT_EQ(b.nRuns, 2);
  EXPECT_DOUBLE_EQ(b.dExpected, 11);
  EXPECT_NEAR(b.dZ, (2 - 11) / std::sqrt(90.0 / 19), 1e-12);
}

TEST(Fit, NoiseOfOneCountIsNoOscillation) {
  // A still angle that flickers by a count: no damped sine of a few samples'
  // period, whatever the seed.
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    // A constant angle with noise of one quantum, so the samples flicker by about one count.
    const std::vector<double> v =
        SampleMotion([](double) { return 0.3; }, 20, ANGLE_QUANTUM_DEG, seed);
    for (TFitModel m : {TFitModel::fmSine, TFitModel::fmDampedSine}) {
      const TFitResult r = FitCurve(SeriesOf(v), m);
      // Either the fit fails or it is judged not to describe the data; both count as finding no
      // oscillation.
      EXPECT_FALSE(r && r.bDescribesData)
          << FitModelName(m) << " seed " << seed << ": T = " << r.Parameter("T")->Value.dValue;
    }
  }
}

TEST(Fit, EachModelOnItsOwnCurve) {
  const TModelCase cases[] = {
      {TFitModel::fmLine, [](double t) { return 2 + 3 * t; }, {{"a", 2}, {"b", 3}}, 10},
      {TFitModel::fmParabola,
       [](double t) { return 1 - 4 * t + 0.5 * t * t; },
       {{"a", 1}, {"b", -4}, {"c", 0.5}},
       10},
      {TFitModel::fmSine,
       [](double t) { return 5 + 20 * std::sin(2 * PI * t / 2.5 - 1.0); },
       {{"c", 5}, {"A", 20}, {"T", 2.5}, {"phi", -1.0}},
       15},
      {TFitModel::fmExponential,
       [](double t) { return 5 + 40 * std::exp(-t / 3); },
       {{"c", 5}, {"A", 40}, {"tau", 3}},
       12},
      // A rise towards a level is an exponential too, with A < 0.
      {TFitModel::fmExponential,
       [](double t) { return 90 - 90 * std::exp(-t / 4); },
       {{"c", 90}, {"A", -90}, {"tau", 4}},
       20},
  };
  for (const TModelCase& c : cases) {
    const std::vector<double> v = SampleMotion(c.f, c.duration, 0.05, 9);
    const TFitResult r = FitCurve(SeriesOf(v), c.model);
    ASSERT_TRUE(r) << FitModelName(c.model) << ": " << r.Reason;
    EXPECT_EQ(FitParameterNames(c.model).size(), r.aParameters.size());
    for (const auto& [name, truth] : c.truth) {
      const TFitParameter* p = r.Parameter(name);
      ASSERT_NE(p, nullptr) << name;
      EXPECT_NEAR(p->Value.dValue, truth, 4 * p->Value.dUncertainty)
          << FitModelName(c.model) << " " << name;
    }
    EXPECT_LT(r.dRmse, 0.1) << FitModelName(c.model);
  }
}

TEST(Fit, SameInputSameOutputAndTimeFromTheRangeStart) {
  const std::vector<double> v = PendulumRun(4);
  TSeries s = SeriesOf(v);
  // Setting dStartTime places the samples 100 s into a run; the fit counts time from there.
  s.dStartTime = 100; // a range late in a run
  const TFitResult a = FitCurve(s, TFitModel::fmDampedSine);
  const TFitResult b = FitCurve(s, TFitModel::fmDampedSine);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.dTimeOrigin, 100);
  for (std::size_t k = 0; k < a.aParameters.size(); ++k) {
    EXPECT_EQ(a.aParameters[k].Value.dValue, b.aParameters[k].Value.dValue);
    EXPECT_EQ(a.aParameters[k].Value.dUncertainty, b.aParameters[k].Value.dUncertainty);
  }
  // Because time is measured from the range start, A is the amplitude at 100 s, which equals
  // Pendulum's amplitude at 0 s.
  EXPECT_NEAR(a.Parameter("A")->Value.dValue, 30, 0.2); // at t = 100 s, the range's start
  // Evaluate still takes absolute time: 103 s is 3 s into the range.
  EXPECT_NEAR(a.Evaluate(103), Pendulum(3), 0.05);
}

TEST(Fit, FromTheCallersLandmarksAsFromItsOwn) {
  // The whole analysis hands the fit the crossings and the envelope it has
  // found: the result must be the one the fit finds alone.
  const std::vector<double> v = PendulumRun(5);
  const TSeries s = SeriesOf(v);
  // The landmarks are built in pipeline order, each step taking the previous one's result:
  // oscillation, then period, then envelope.
  const TOscillation osc = FindOscillation(s);
  const TPeriodResult period = MeasurePeriod(s, osc);
  const TEnvelopeResult env = MeasureEnvelope(s, osc, period);
  for (TFitModel m : {TFitModel::fmSine, TFitModel::fmDampedSine}) {
    const TFitResult alone = FitCurve(s, m);
    const TFitResult given = FitCurve(s, m, osc, period, env);
    ASSERT_TRUE(alone && given) << FitModelName(m);
    // Equal method text shows the same starting route was taken; the parameters must then agree
    // exactly, not merely within tolerance.
    EXPECT_EQ(alone.szMethod, given.szMethod);
    for (std::size_t k = 0; k < alone.aParameters.size(); ++k)
      EXPECT_EQ(alone.aParameters[k].Value.dValue, given.aParameters[k].Value.dValue)
          << FitModelName(m) << " " << alone.aParameters[k].szName;
  }
}

TEST(Fit, FewCrossingsStartFromTheSpectrum) {
  // 1.6 periods: too few for the period of the crossings.
  const std::vector<double> v =
      SampleMotion([](double t) { return 15 * std::sin(2 * PI * t / 4 + 0.3); }, 6.4, 0.05, 3);
  // 6.4 s of a 4 s period is 1.6 periods, so the starting guess must come from the spectrum rather
  // than from crossings.
  const TFitResult r = FitCurve(SeriesOf(v), TFitModel::fmSine);
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_NE(r.szMethod.find("spectrum"), std::string::npos) << r.szMethod;
  EXPECT_NEAR(r.Parameter("T")->Value.dValue, 4, 3 * r.Parameter("T")->Value.dUncertainty);
  EXPECT_NEAR(r.Parameter("phi")->Value.dValue, 0.3, 3 * r.Parameter("phi")->Value.dUncertainty);
}

TEST(Fit, BadInputGivesNoParameters) {
  std::vector<double> nan = PendulumRun(1);
  nan[50] = NAN;
  const std::vector<double> flat(400, 2.0), two = {1, 2};
  const std::vector<double> drift = SampleMotion([](double t) { return 2 * t; }, 10);
  struct TCase {
    const char* name;
    const std::vector<double>* v;
    TFitModel model;
    const char* reason;
  } cases[] = {
      {"NaN", &nan, TFitModel::fmDampedSine, "not a number"},
      {"constant", &flat, TFitModel::fmSine, "constant"},
      {"two points", &two, TFitModel::fmLine, "fewer than"},
      {"straight line as exponential", &drift, TFitModel::fmExponential, "steadily"},
  };
  for (const TCase& c : cases) {
    const TFitResult r = FitCurve(SeriesOf(*c.v), c.model);
    EXPECT_FALSE(r) << c.name;
    EXPECT_NE(r.Reason.Str().find(c.reason), std::string::npos) << c.name << ": " << r.Reason;
    // A failed fit still lists the model's parameters, each marked unknown, so callers can show
    // their names.
    ASSERT_FALSE(r.aParameters.empty());
    for (const TFitParameter& p : r.aParameters)
      EXPECT_FALSE(p.Value.Known()) << c.name;
    // With no parameters known, the fitted curve evaluates to NaN at any time.
    EXPECT_TRUE(std::isnan(r.Evaluate(1)));
  }
  // A constant is a line of slope zero, not an error.
  const TFitResult line = FitCurve(SeriesOf(flat), TFitModel::fmLine);
  // For the line model a constant is not rejected as it is for the sine; the fitted slope is zero.
  ASSERT_TRUE(line);
  EXPECT_NEAR(line.Parameter("b")->Value.dValue, 0, 1e-12);
}

TEST(Fit, ModelNames) {
  for (TFitModel m : {TFitModel::fmLine, TFitModel::fmParabola, TFitModel::fmSine,
                      TFitModel::fmDampedSine, TFitModel::fmExponential})
    EXPECT_EQ(FitModelFromName(FitModelName(m)), m);
  // FitModelFromName accepts "damped-sine" but rejects "Sine", so name lookup is case-sensitive.
  EXPECT_EQ(FitModelFromName("damped-sine"), TFitModel::fmDampedSine);
  EXPECT_FALSE(FitModelFromName("Sine"));
}
