// The series file: what it holds, runs named relative to it so that a folder
// moved whole opens again, and runs that are missing or damaged left out by
// name.

#include "run/SeriesFile.h"

#include "../files/TestFiles.h"
#include "../support/PendulumSeries.h"
#include "base/CheckedFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The five runs saved in Folder, their series with L typed, g as the recipe.
TExperimentSeries SavedSeries(const std::string& szFolder) {
  // Writes each pendulum record under Folder/runs with WriteFileAtomic and keeps its absolute path
  // in szFile. Index 3 is excluded and index 1 is limited to the range 1 to 20. The graph plots
  // parameter L against the square of column 1:T with a line model and the pendulum recipe.
  TExperimentSeries s;
  s.AddParameter({"L", "m"});
  std::filesystem::create_directories(szFolder + "/runs");
  for (std::size_t i = 0; i < SERIES_LENGTHS.size(); ++i) {
    const std::string file = szFolder + "/runs/" + PendulumFileName(SERIES_LENGTHS[i]);
    WriteFileAtomic(file, AcqFileBytes(PendulumRecord(SERIES_LENGTHS[i], uint32_t(i + 1))));
    TSeriesRun r;
    r.szName = PendulumFileName(SERIES_LENGTHS[i]);
    r.szFile = file;
    r.aValues = {SERIES_LENGTHS[i]};
    s.Runs.push_back(r);
  }
  s.Runs[3].bIncluded = false;
  s.Runs[1].dFrom = 1;
  s.Runs[1].dTo = 20;
  s.Graph = {"p:L", "1:T", TAxisTransform::atNone, TAxisTransform::atSquare,
             TSeriesModel::smLine, TRecipe::rcPendulum};
  return s;
}

} // namespace

TEST(SeriesFile, HoldsTheRunsRelativeToItselfAndOpensAgainAfterAMove) {
  TScratchDir scratch;
  const std::string a = scratch.Path("class-a"), b = scratch.Path("moved/class-b");
  const TExperimentSeries saved = SavedSeries(a);
  WriteSeriesFile(saved, a + "/pendulum.json");

  const QJsonObject root =
      QJsonDocument::fromJson(QByteArray::fromStdString(FileBytes(a + "/pendulum.json"))).object();
  EXPECT_EQ(root["format"].toString(), "vorlinex-series");
  EXPECT_EQ(root["version"].toInt(), 1);
  EXPECT_EQ(root["parameters"].toArray()[0].toObject()["unit"].toString(), "m");
  const QJsonArray runs = root["runs"].toArray();
  ASSERT_EQ(runs.size(), 5);
  // szFile was absolute, yet the file stores the path relative to the series file.
  EXPECT_EQ(runs[0].toObject()["file"].toString(), "runs/L20cm.vlx");
  EXPECT_EQ(runs[0].toObject()["values"].toArray()[0].toDouble(), 0.2);
  EXPECT_FALSE(runs[3].toObject()["included"].toBool());
  EXPECT_EQ(runs[1].toObject()["range"].toObject()["to"].toDouble(), 20);
  // A run with no range stores null, not an empty object.
  EXPECT_TRUE(runs[0].toObject()["range"].isNull());
  EXPECT_EQ(root["graph"].toObject()["recipe"].toString(), "pendulum-g");
  EXPECT_EQ(root["graph"].toObject()["y_transform"].toString(), "square");

  // rename needs the target's parent to exist, so moved is created first.
  std::filesystem::create_directories(scratch.Path("moved"));
  std::filesystem::rename(a, b);
  const TLoadedSeries opened = OpenSeriesFile(b + "/pendulum.json");
  EXPECT_TRUE(opened.aProblems.empty());
  ASSERT_EQ(opened.Series.Runs.size(), 5u);
  ASSERT_EQ(opened.aRecords.size(), 5u);
  // Relative paths are resolved against the series file's new place, so the moved folder opens
  // with no problems.
  EXPECT_EQ(opened.Series.Runs[2].szFile, b + "/runs/L60cm.vlx");
  EXPECT_FALSE(opened.Series.Runs[3].bIncluded);
  EXPECT_EQ(opened.Series.Graph.Recipe, TRecipe::rcPendulum);
  // The results are the analysis of each file over its range, all points but the last.
  for (std::size_t i = 0; i < 5; ++i) {
    const TRunRecord rec = PendulumRecord(SERIES_LENGTHS[i], uint32_t(i + 1));
    TSeriesRun expected = saved.Runs[i];
    // Each opened run's T cell must equal a fresh analysis of the same record, so opening
    // reanalyses the files and does not store results.
    AnalyseSeriesRecord(expected, rec, std::nullopt);
    const auto T = opened.Series.Column("1:T");
    EXPECT_EQ(opened.Series.Cell(opened.Series.Runs[i], *T).dValue,
              saved.Cell(expected, *T).dValue);
    EXPECT_EQ(opened.Series.Runs[i].aValues[0], SERIES_LENGTHS[i]);
  }
  const TSeriesOutcome o = opened.Series.Evaluate();
  ASSERT_TRUE(o.Constant) << o.Constant.Reason.Str();
  // Four points, because index 3 is excluded. The fitted g must lie within four of its own
  // uncertainties of SERIES_G.
  EXPECT_EQ(o.Fit.nPoints, 4u);
  EXPECT_NEAR(o.Constant.aConstants[0].Value.dValue, SERIES_G,
              4 * o.Constant.aConstants[0].Value.dUncertainty);
  // Saved again from the new place, the bytes are the first file's.
  EXPECT_EQ(SeriesFileBytes(opened.Series, b + "/pendulum.json"), FileBytes(b + "/pendulum.json"));
}

TEST(SeriesFile, MissingAndDamagedRunsAreNamedAndLeftOut) {
  TScratchDir scratch;
  const std::string a = scratch.Path("c");
  TExperimentSeries s = SavedSeries(a);
  s.Graph.Recipe = TRecipe::rcAmplitude;
  // The amplitude recipe points at index 4, so the test can check that it is renumbered when
  // earlier runs drop out.
  s.Graph.nAmplitudeRun = 4;
  WriteSeriesFile(s, a + "/s.json");
  // One run file is deleted (index 1) and one is overwritten with junk (index 3). Each becomes a
  // problem naming its file, listed in run order.
  std::filesystem::remove(a + "/runs/L40cm.vlx");
  WriteBytes(a + "/runs/L80cm.vlx", "not a run");
  const TLoadedSeries o = OpenSeriesFile(a + "/s.json");
  ASSERT_EQ(o.aProblems.size(), 2u);
  EXPECT_NE(o.aProblems[0].find("L40cm.vlx"), std::string::npos) << o.aProblems[0];
  EXPECT_NE(o.aProblems[1].find("L80cm.vlx"), std::string::npos) << o.aProblems[1];
  ASSERT_EQ(o.Series.Runs.size(), 3u);
  EXPECT_EQ(o.Series.Runs[2].szName, "L100cm.vlx");
  // The amplitude recipe still takes the same run.
  EXPECT_EQ(o.Series.Graph.nAmplitudeRun, 2);
}

TEST(SeriesFile, WhatIsNotASeriesIsRefusedByName) {
  TScratchDir scratch;
  struct TCase {
    const char* szName;
    const char* szBytes;
    const char* szWhy;
  } cases[] = {
      {"empty.json", "", "no JSON"},
      {"truncated.json", "{\"format\": \"vorlinex-series\", \"runs\": [", "no JSON"},
      {"other.json", "{\"format\": \"spreadsheet\"}", "its format"},
      {"version-9.json", "{\"format\": \"vorlinex-series\", \"version\": 9}", "version 9"},
      {"bad-recipe.json",
       "{\"format\": \"vorlinex-series\", \"version\": 1, \"graph\": {\"recipe\": \"magic\"}}",
       "magic"},
      {"run-without-file.json",
       "{\"format\": \"vorlinex-series\", \"version\": 1, \"runs\": [{\"values\": [1]}]}",
       "names no file"},
  };
  // Each case must throw EInOutError whose message holds both the file name and the reason text in
  // szWhy.
  for (const TCase& c : cases) {
    WriteBytes(scratch.Path(c.szName), c.szBytes);
    try {
      ReadSeriesFile(scratch.Path(c.szName));
      ADD_FAILURE() << c.szName << " was read";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.szName), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.szWhy), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ReadSeriesFile(scratch.Path("absent.json")), EInOutError);
  // A run never saved cannot be named: the series says which to save first.
  TExperimentSeries s;
  // The run has a name but no file, so writing the series must fail and name the run that needs
  // saving first.
  s.Runs.emplace_back().szName = "run 3";
  try {
    SeriesFileBytes(s, scratch.Path("s.json"));
    ADD_FAILURE() << "written";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("run 3"), std::string::npos) << e.what();
  }
}
