/*
 * Tests that an experiment set-up survives being written and read back as JSON, and that bad input
 * is refused. The first test checks a full round trip and the file's readable layout. It also
 * checks that a default set-up writes no hidden-fits entry, and that a file without the two fit
 * keys reads as every fit shown. The second test feeds SetupFromBytes truncated, foreign,
 * out-of-range and misspelt variants of one good serialisation. Each one must raise an EInOutError
 * whose message holds the quoted file name and the reason.
 */
#include "files/Setup.h"

#include "base/CheckedFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Built afresh on each call, so every comparison against Prepared() sets two separately made
// values side by side.
TExperimentSetup Prepared() {
  TExperimentSetup s;
  s.dTotalTime = 42.5;
  s.bStartingAngle = true;
  s.Quantities.aConstants = {{"L", 0.62, "m"}, {"I", 0.0125, "kg.m2"}};
  s.Quantities.aQuantities = {{"Ek", "J", "0.5*I*rad(omega1)^2"}, {"x", "m", "L*sin(rad(theta1))"}};
  s.aCurves = {"theta1", "omega1", "Ek"};
  s.szPlotAgainst = "theta1";
  s.szFit = "damped sine";
  s.bFitCurves = false;
  s.aHiddenFits = {"theta2", "x"};
  s.Zero[0] = TZeroRule::zrAtRest;
  s.Zero[1] = TZeroRule::zrHere;
  s.nTextSize = 2;
  return s;
}

} // namespace

TEST(Setup, SavedAndOpenedAgainIsTheSame) {
  TScratchDir dir;
  const std::string f = dir.Path("pendule.vxs");
  WriteSetup(f, Prepared());
  EXPECT_EQ(ReadSetup(f), Prepared());
  // The file is readable JSON that names what it is.
  const std::string bytes = FileBytes(f);
  EXPECT_NE(bytes.find("\"format\": \"vorlinex-setup\""), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\"formula\": \"0.5*I*rad(omega1)^2\""), std::string::npos) << bytes;
  // Pins the exact layout: four-space indentation, with array items at eight spaces, one per line.
  // A change in the JSON writer's indentation fails this match even when the data is right.
  EXPECT_NE(bytes.find("\"hiddenFits\": [\n        \"theta2\",\n        \"x\"\n    ]"),
            std::string::npos)
      << bytes;
  // The defaults come back as the defaults, and every fit shown writes no entry for the fits,
  // as the files of before, which read as every fit shown.
  WriteSetup(f, TExperimentSetup{});
  EXPECT_EQ(ReadSetup(f), TExperimentSetup{});
  // Of the keys written here, only hiddenFits contains "Fits"; "fit" and "fitCurves" do not, so
  // this checks the hidden-fits list alone.
  EXPECT_EQ(FileBytes(f).find("Fits"), std::string::npos) << FileBytes(f);
  TExperimentSetup before = Prepared();
  before.bFitCurves = true;
  before.aHiddenFits.clear();
  // A file of before: the same without the fits' entries.
  QJsonObject o =
      QJsonDocument::fromJson(QByteArray::fromStdString(SetupBytes(Prepared()))).object();
  ASSERT_TRUE(o.contains("fitCurves") && o.contains("hiddenFits"));
  o.remove("fitCurves");
  o.remove("hiddenFits");
  // The reserialised object keeps every other field at its Prepared value, so the only expected
  // difference is fitCurves true and an empty hidden list.
  const std::string old = QJsonDocument(o).toJson().toStdString();
  EXPECT_EQ(SetupFromBytes(old, f), before) << old;
}

TEST(Setup, DamagedOrForeignIsRefusedWithTheFileAndTheReason) {
  const std::string good = SetupBytes(Prepared());
  // Edits the first occurrence of a snippet in the good text. The EXPECT_NE reports a snippet that
  // is missing; replace at npos would otherwise throw std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // Each case pairs input with a fragment the message must contain. For example, "Ek" followed by
  // a newline matches only the last item of the curves array, since the quantity named Ek is
  // followed by a comma.
  struct {
    std::string bytes;
    const char* reason; // a part of the message
  } cases[] = {
      {good.substr(0, good.size() / 2), "damaged JSON"},
      {"{\"name\": \"a package\", \"version\": \"1.0\"}", "not a set-up"},
      {"[1, 2]", "not a set-up"},
      {"", "damaged JSON"},
      {replaced("\"version\": 1", "\"version\": 7"), "version 7"},
      {replaced("42.5", "2501"), "totalTime"},
      {replaced("42.5", "\"ten\""), "totalTime"},
      {replaced("\"damped sine\"", "\"spline\""), "fit"},
      {replaced("\"rest\"", "\"middle\""), "zero"},
      {replaced("\"textSize\": 2", "\"textSize\": 3"), "textSize"},
      {replaced("L*sin(rad(theta1))", "L*sin(rad(thetaa))"), "thetaa"},
      {replaced("\"Ek\"\n", "\"Ek2\"\n"), "curves"},
      {replaced("\"value\": 0.62", "\"value\": \"x\""), "constants"},
      {replaced("\"fitCurves\": false", "\"fitCurves\": 0"), "fitCurves"},
      {replaced("\"theta2\",\n        \"x\"", "\"omega1\""), "hiddenFits"},
      {replaced("\"theta2\",\n        \"x\"", "\"y\""), "hiddenFits"},
      {replaced("\"hiddenFits\": [", "\"hiddenFits\": 2, \"h\": ["), "hiddenFits"},
  };
  for (const auto& c : cases) {
    try {
      SetupFromBytes(c.bytes, "classe/pendule.vxs");
      ADD_FAILURE() << "accepted: " << c.bytes;
    } catch (const EInOutError& e) {
      const std::string m = e.what();
      // The file name must appear in quotes, whatever the reason.
      EXPECT_NE(m.find("\"classe/pendule.vxs\""), std::string::npos) << m;
      EXPECT_NE(m.find(c.reason), std::string::npos) << m;
    }
  }
  TScratchDir dir;
  // A path that does not exist is refused with the same exception type as bad content.
  EXPECT_THROW(ReadSetup(dir.Path("missing.vxs")), EInOutError);
}
