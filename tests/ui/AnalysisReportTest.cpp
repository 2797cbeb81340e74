// The panel's text of a range, from the analysis of known motions: each
// damping law's own parameter, a period that changes, a missing value's
// reason after its unit.

#include "ui/AnalysisReport.h"

#include "../analysis/Fixtures.h"

#include <gtest/gtest.h>

namespace {

std::string TextOf(const std::vector<double>& a1) {
  const std::vector<double> a2(a1.size(), 12.5);
  return AnalysisText(AnalyseRange(a1, a2, 0.01, 0, {}));
}

// The lines of angle 1's part.
std::string Angle1(const std::string& t) {
  const auto from = t.find("Angle 1\n"), to = t.find("Angle 2\n");
  return t.substr(from, to - from);
}

double DryFriction(double v) {
  const double w0 = 2 * PI / 1.5, mu = 0.375 * w0 * w0;
  return v > 0 ? mu : v < 0 ? -mu : 0;
}

} // namespace

TEST(AnalysisReport, EachLawShowsItsOwnParameter) {
  struct TCase {
    const char* name;
    std::function<double(double)> damping;
    std::vector<std::string> shown, notShown;
  } cases[] = {
      {"viscous",
       [](double v) { return 2.0 / 20 * v; },
       {"  tau = ", " s, delta = ", ", Q = ", "  Damping: viscous ("},
       {"Amplitude fall", "Slope of 1/A", "If "}},
      {"dry",
       DryFriction,
       {"  Amplitude fall = ", " deg per second, ", " deg per period\n", "  Damping: dry ("},
       {"tau", "Q = ", "Slope of 1/A", "If "}},
      {"quadratic",
       [](double v) { return 0.0019 * v * std::abs(v); },
       {"  Slope of 1/A = ", " 1/(deg s)\n", "  Damping: quadratic ("},
       {"tau", "Q = ", "Amplitude fall", "If "}},
      // Half viscous, half quadratic: no law is named, each one's parameter
      // is shown under its name.
      {"undecided",
       [](double v) { return 0.5 * 2.0 / 20 * v + 0.5 * 0.0019 * v * std::abs(v); },
       {"  If viscous:\n    tau = ", "  If dry:\n    Amplitude fall = ",
        "  If quadratic:\n    Slope of 1/A = ", "  Damping: undecided ("},
       {}},
  };
  for (const TCase& c : cases) {
    const std::string t = Angle1(TextOf(IntegrateMotion(c.damping, 20, 0.05, 5)));
    for (const std::string& s : c.shown)
      EXPECT_NE(t.find(s), std::string::npos) << c.name << ": " << s << "\n" << t;
    for (const std::string& s : c.notShown)
      EXPECT_EQ(t.find(s), std::string::npos) << c.name << ": " << s << "\n" << t;
  }
}

TEST(AnalysisReport, AMissingValueGivesItsReasonAfterItsUnit) {
  // A dry decay over 1.6 periods: the fall per second, but no period for the
  // fall per period.
  std::vector<double> v = IntegrateMotion(DryFriction, 20, 0.05, 5);
  v.resize(241);
  const std::string t = Angle1(TextOf(v));
  EXPECT_NE(t.find("  Amplitude fall per second = "), std::string::npos) << t;
  EXPECT_NE(t.find("  Amplitude fall per period = - deg (no period: fewer than two full periods"),
            std::string::npos)
      << t;
}

TEST(AnalysisReport, ASteadySwingSaysItDoesNotDecay) {
  const std::string t = Angle1(TextOf(
      SampleMotion([](double t) { return 20 * std::sin(2 * PI * t / 1.2); }, 15, 0.05, 2)));
  EXPECT_NE(t.find("  Decay: the amplitude does not decrease measurably over the range (Q above "),
            std::string::npos)
      << t;
  EXPECT_EQ(t.find("tau"), std::string::npos) << t;
}

TEST(AnalysisReport, APeriodThatChangesIsSaidSo) {
  const std::string t = Angle1(TextOf(IntegratePendulum(1.6, 110, 25, 150, 0.05, 2)));
  EXPECT_NE(t.find("  the period changes over the range, from "), std::string::npos) << t;
  EXPECT_NE(t.find("  Period at zero amplitude T0 = 1.600"), std::string::npos) << t;
}
