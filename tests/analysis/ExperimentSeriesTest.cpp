// The series' table: its columns, its cells from each run's analysis, the
// text it copies as, and the graph a free choice of columns gives.

#include "analysis/ExperimentSeries.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Three pendulum runs of periods 1.2, 1.5 and 1.8 s, the parameter m the
// values typed, the middle one analysed over 2 s to 12 s only.
TExperimentSeries ThreeRuns(std::vector<std::vector<double>>& keep) {
  TExperimentSeries series;
  series.AddParameter({"m", "kg"});
  series.RunFit = TFitModel::fmSine;
  const double periods[] = {1.2, 1.5, 1.8};
  for (int i = 0; i < 3; ++i) {
    keep.push_back(SampleMotion(
        [&](double t) { return 25 * std::exp(-t / 30) * std::cos(2 * PI * t / periods[i]); }, 20,
        0.05, uint32_t(i + 1)));
    TSeriesRun run;
    run.szName = "run " + std::to_string(i + 1);
    series.Runs.push_back(run);
  }
  series.Normalise();
  series.Runs[0].aValues[0] = 0.1;
  series.Runs[1].aValues[0] = 0.2;
  series.Runs[2].aValues[0] = 0.3;
  series.Runs[1].dFrom = 2;
  series.Runs[1].dTo = 12;
  for (int i = 0; i < 3; ++i) {
    const TSeries s = SeriesOf(keep[std::size_t(i)]);
    AnalyseSeriesRun(series.Runs[std::size_t(i)], s, s, series.RunFit);
  }
  return series;
}

} // namespace

TEST(ExperimentSeries, CellsAreEachRunsAnalysisOverItsRange) {
  std::vector<std::vector<double>> keep;
  TExperimentSeries series = ThreeRuns(keep);
  const auto T = series.Column("1:T");
  ASSERT_TRUE(T);
  EXPECT_EQ(T->szName, "T1");
  EXPECT_EQ(T->szUnit, "s");
  EXPECT_EQ(series.Column("2:A0")->szName, "A0_2");
  const auto fitT = series.Column("1:fit:T");
  ASSERT_TRUE(fitT);
  EXPECT_EQ(fitT->szUnit, "s");

  // The middle run's period is the analysis of its samples from 2 s to 12 s.
  TSeries range;
  const TSeries whole = SeriesOf(keep[1]);
  ASSERT_TRUE(SelectTimeRange(whole, 2, 12, range).Empty());
  const TAngleAnalysis direct = AnalyseAngle(range, {false, false, TFitModel::fmSine, {}});
  const TQuantity cell = series.Cell(series.Runs[1], *T);
  EXPECT_EQ(cell.dValue, direct.Period.Period.dValue);
  EXPECT_EQ(cell.dUncertainty, direct.Period.Period.dUncertainty);
  EXPECT_EQ(series.Cell(series.Runs[1], *fitT).dValue, direct.Fit->Parameter("T")->Value.dValue);
  EXPECT_EQ(RangeText(series.Runs[1]).Str(), "markers, 2 s to 12 s");
  EXPECT_EQ(RangeText(series.Runs[0]).Str(), "whole run");
  EXPECT_EQ(series.Cell(series.Runs[2], *series.Column("p:m")).dValue, 0.3);

  // A value not typed has no cell and the graph leaves the run out.
  series.Runs[2].aValues[0] = NO_VALUE;
  EXPECT_FALSE(series.Cell(series.Runs[2], *series.Column("p:m")).Known());
  series.Graph = {"p:m", "1:T", TAxisTransform::atNone, TAxisTransform::atSquare};
  const TSeriesOutcome o = series.Evaluate();
  EXPECT_EQ(o.szXName, "m");
  EXPECT_EQ(o.szYName, "T1^2");
  EXPECT_EQ(o.szYUnit, "s^2");
  ASSERT_TRUE(o.Fit);
  EXPECT_EQ(o.Fit.nPoints, 2u);
  const double t0 = series.Cell(series.Runs[0], *T).dValue;
  const double t1 = series.Cell(series.Runs[1], *T).dValue;
  EXPECT_NEAR(o.Fit.Slope.dValue, (t1 * t1 - t0 * t0) / 0.1, 1e-9);

  // A range outside the run gives no results, and says why.
  series.Runs[0].dFrom = 50;
  series.Runs[0].dTo = 60;
  const TSeries s0 = SeriesOf(keep[0]);
  AnalyseSeriesRun(series.Runs[0], s0, s0, std::nullopt);
  EXPECT_FALSE(series.Runs[0].bAnalysed);
  EXPECT_FALSE(series.Cell(series.Runs[0], *T).WhyNot.Empty());
}

TEST(ExperimentSeries, TableTextHasTheRegionalSeparatorAndQuotesItsCells) {
  std::vector<std::vector<double>> keep;
  TExperimentSeries series = ThreeRuns(keep);
  series.RunFit.reset();
  series.Runs[0].szName = "a\tb";
  series.Runs[2].bIncluded = false;
  const std::string text = SeriesTableText(series, "\t", ",", false);
  auto comma = [&](int nRun) {
    std::string sz =
        FormatNumber(series.Cell(series.Runs[std::size_t(nRun)], *series.Column("1:T")).dValue, 10);
    std::replace(sz.begin(), sz.end(), '.', ',');
    return sz;
  };
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 40), "run\trange\tin fit\tm (kg)\tT1 (s)\tu(T1) (s)");
  EXPECT_EQ(lines[1].rfind("\"a\tb\"\twhole run\tyes\t0,1\t" + comma(0) + "\t", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("run 2\tmarkers, 2 s to 12 s\tyes\t0,2\t" + comma(1) + "\t", 0), 0u)
      << lines[2];
  EXPECT_EQ(lines[3].rfind("run 3\twhole run\tno\t0,3\t" + comma(2) + "\t", 0), 0u) << lines[3];
  EXPECT_NEAR(std::stod(comma(2).replace(1, 1, ".")), 1.8, 1e-3);
  // Every row as many cells as the header: 3, the parameter, and for each of 2 angles 9 results
  // with their u and the damping law's word.
  for (const std::string& l : lines)
    EXPECT_EQ(std::count(l.begin(), l.end(), '\t'), 3 + 1 + 38 - 1 + (l[0] == '"')) << l;
}

// A friction of mu = 0.375 w0^2 takes 2 mu/w0^2 = 0.75 deg each half period: the dry law is
// named, its fall is 1 deg/s and 1.5 deg per period, and the table says so.
TEST(ExperimentSeries, TheDampingLawNamedAndItsOwnParameterAreColumns) {
  const double w0 = 2 * PI / 1.5;
  const std::vector<double> v = IntegrateMotion(
      [&](double s) { return s > 0   ? 0.375 * w0 * w0
                             : s < 0 ? -0.375 * w0 * w0
                                     : 0; }, 20, 0.05,
      5);
  TExperimentSeries series;
  series.Runs.resize(1);
  series.Runs[0].szName = "dry";
  const TSeries s = SeriesOf(v);
  AnalyseSeriesRun(series.Runs[0], s, s, std::nullopt);
  const auto law = series.Column("1:law"), fall = series.Column("1:fall"),
             fallT = series.Column("1:fallT"), invA = series.Column("1:invA");
  ASSERT_TRUE(law && fall && fallT && invA);
  EXPECT_TRUE(law->bText);
  EXPECT_EQ(series.CellText(series.Runs[0], *law).Str(), "dry");
  EXPECT_EQ(fall->szUnit, "deg/s");
  EXPECT_EQ(fallT->szName, "fall/T1");
  EXPECT_EQ(invA->szUnit, "1/(deg s)");
  const TQuantity perSecond = series.Cell(series.Runs[0], *fall);
  const TQuantity perPeriod = series.Cell(series.Runs[0], *fallT);
  EXPECT_NEAR(perSecond.dValue, 1.0, 3 * perSecond.dUncertainty + 0.01);
  EXPECT_NEAR(perPeriod.dValue, 1.5, 3 * perPeriod.dUncertainty + 0.015);
  EXPECT_TRUE(series.Cell(series.Runs[0], *invA).Known())
      << "each law's parameter, whichever is named";
  EXPECT_FALSE(series.Cell(series.Runs[0], *law).Known()) << "a word has no value";

  const std::string text = SeriesTableText(series, ",", ".", false);
  const std::string header = text.substr(0, text.find('\n'));
  EXPECT_NE(header.find(",law1,fall1 (deg/s),u(fall1) (deg/s),fall/T1 (deg),u(fall/T1) (deg),"
                        "1/A slope1 (1/(deg s)),u(1/A slope1) (1/(deg s)),"),
            std::string::npos)
      << header;
  EXPECT_NE(text.find(",dry," + FormatNumber(perSecond.dValue, 10) + "," +
                      FormatNumber(perSecond.dUncertainty, 10) + "," +
                      FormatNumber(perPeriod.dValue, 10) + ","),
            std::string::npos)
      << text;
}
