// vlxtool analyze --series: the series' table and constant without a window.

#include "VlxToolFixture.h"

#include "../support/PendulumSeries.h"
#include "base/CheckedFile.h"
#include "files/ExportCsv.h"
#include "run/SeriesFile.h"
#include "vlxtool/VlxTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// Writes one pendulum acquisition file per entry of SERIES_LENGTHS, each with its own serial
// number 7 + i. It then writes a series file listing those runs, with L in metres as the
// parameter, 1:T plotted against p:L, and the pendulum recipe.
class AnalyzeSeriesTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    TExperimentSeries s;
    s.AddParameter({"L", "m"});
    for (std::size_t i = 0; i < SERIES_LENGTHS.size(); ++i) {
      TSeriesRun r;
      r.szName = PendulumFileName(SERIES_LENGTHS[i]);
      r.szFile = Scratch.Path(r.szName);
      WriteFileAtomic(r.szFile, AcqFileBytes(PendulumRecord(SERIES_LENGTHS[i], uint32_t(7 + i))));
      // The run's single parameter value is its length, matching the one parameter added above.
      r.aValues = {SERIES_LENGTHS[i]};
      s.Runs.push_back(r);
    }
    s.Graph.szX = "p:L";
    s.Graph.szY = "1:T";
    s.Graph.Recipe = TRecipe::rcPendulum;
    szSeries = Scratch.Path("series.json");
    WriteSeriesFile(s, szSeries);
  }
  TScratchDir Scratch;
  std::string szSeries;
};

} // namespace

TEST_F(AnalyzeSeriesTest, CsvIsTheTableThenTheFitAndTheConstant) {
  // The expected table is built in-process from the same series file, so the tool's output must
  // start with exactly that table, followed by the fit and the constant.
  const TToolRun run = RunInProcess({"analyze", "--series", szSeries});
  ASSERT_EQ(run.nExitCode, VLXTOOL_OK) << run.szErr;
  const TLoadedSeries loaded = OpenSeriesFile(szSeries);
  const std::string table = SeriesTableText(loaded.Series, ",", ".", false);
  ASSERT_EQ(run.szOut.substr(0, table.size()), table);
  const TSeriesOutcome o = loaded.Series.Evaluate();
  ASSERT_TRUE(o.Constant);
  const TQuantity g = o.Constant.aConstants[0].Value;
  const std::string rest = run.szOut.substr(table.size());
  // rfind with a start of 0 can only match at position 0, so this is a prefix test.
  EXPECT_EQ(rest.rfind("\nquantity,value,u,unit,note\nx,,,,L (m)\ny,,,,T1^2 (s^2)\nslope,", 0), 0u)
      << rest;
  // The constant is formatted with CsvNumber to 10 digits, the same way the output is expected to
  // write it.
  EXPECT_NE(rest.find("\ng," + CsvNumber(g.dValue, 10) + "," + CsvNumber(g.dUncertainty, 10) +
                      ",m/s^2,g = 4 pi^2 / slope\n"),
            std::string::npos)
      << rest;
  // The fitted g must lie within three of its standard uncertainties of SERIES_G.
  EXPECT_NEAR(g.dValue, SERIES_G, 3 * g.dUncertainty);
}

TEST_F(AnalyzeSeriesTest, JsonAndARunLeftOut) {
  // Deleting the 0.6 m file leaves one run out. The command reports failure but still writes the
  // JSON for the four remaining runs and names the missing file on stderr.
  std::filesystem::remove(Scratch.Path(PendulumFileName(0.6)));
  const TToolRun run =
      RunInProcess({"analyze", "--series", szSeries, "--json", "-o", Scratch.Path("out.json")});
  EXPECT_EQ(run.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(run.szErr.find("L60cm.vlx"), std::string::npos) << run.szErr;
  EXPECT_NE(run.szErr.find("left out"), std::string::npos) << run.szErr;
  EXPECT_EQ(run.szOut, "4 runs -> " + Scratch.Path("out.json") + "\n");
  QJsonParseError error;
  const QJsonObject root =
      QJsonDocument::fromJson(QByteArray::fromStdString(FileBytes(Scratch.Path("out.json"))),
                              &error)
          .object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonArray runs = root["runs"].toArray();
  ASSERT_EQ(runs.size(), 4);
  EXPECT_EQ(runs[2].toObject()["name"].toString(), "L80cm.vlx");
  EXPECT_EQ(runs[2].toObject()["columns"].toObject()["p:L"].toObject()["value"].toDouble(), 0.8);
  // The damping law named, a word, and each law's own parameter with its unit.
  const QJsonObject columns = runs[2].toObject()["columns"].toObject();
  // The JSON's third run is compared with the loaded series' third run; the name check above ties
  // both to L = 0.8 m.
  const TLoadedSeries loaded = OpenSeriesFile(szSeries);
  const TSeriesRun& r80 = loaded.Series.Runs[2];
  EXPECT_EQ(columns["1:law"].toString().toStdString(),
            loaded.Series.CellText(r80, *loaded.Series.Column("1:law")).Str());
  EXPECT_FALSE(columns["1:law"].toString().isEmpty());
  EXPECT_EQ(columns["1:fallT"].toObject()["unit"].toString(), "deg");
  const double invA = loaded.Series.Cell(r80, *loaded.Series.Column("1:invA")).dValue;
  // The tolerance is relative: one part in 10^9 of the value.
  EXPECT_NEAR(columns["1:invA"].toObject()["value"].toDouble(), invA, 1e-9 * std::abs(invA));
  EXPECT_EQ(root["left_out"].toArray().size(), 1);
  const QJsonObject g = root["constants"].toArray()[0].toObject();
  EXPECT_EQ(g["symbol"].toString(), "g");
  EXPECT_EQ(g["value"].toObject()["unit"].toString(), "m/s^2");
  EXPECT_NEAR(g["value"].toObject()["value"].toDouble(), SERIES_G,
              3 * g["value"].toObject()["u"].toDouble());
  // The fit uses only the four runs that are present.
  EXPECT_EQ(root["fit"].toObject()["points"].toInt(), 4);
}

TEST_F(AnalyzeSeriesTest, WrongCommandLinesAndFiles) {
  // With --series, each of these gives a usage exit: a --from range, an extra run file, and an
  // unknown fit.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"analyze", "--series", szSeries, "--from", "2"},
        {"analyze", "--series", szSeries, "other.vlx"},
        {"analyze", "--series", szSeries, "--fit", "sine"}})
    EXPECT_EQ(RunInProcess(args).nExitCode, VLXTOOL_USAGE);
  // Truncated JSON makes the series file unreadable. The result is a failure exit, an error that
  // names the file, and empty stdout.
  WriteBytes(Scratch.Path("bad.json"), "[1, 2");
  const TToolRun bad = RunInProcess({"analyze", "--series", Scratch.Path("bad.json")});
  EXPECT_EQ(bad.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(bad.szErr.find("bad.json"), std::string::npos) << bad.szErr;
  EXPECT_TRUE(bad.szOut.empty());
}
