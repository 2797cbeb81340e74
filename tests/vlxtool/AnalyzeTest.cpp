// vlxtool's analysis side: derived columns of the csv export and the analyze
// command, on acquisition files the test writes from known motions.

#include "VlxToolFixture.h"

#include "../analysis/Fixtures.h"

#include "vlxtool/VlxTool.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <regex>
#include <sstream>

namespace {

// An acquisition file of n samples at dt plus the trailing point at 0, the
// angles rounded to encoder counts.
void WriteRun(const std::string& szPath, int32_t n, double dt,
              const std::function<double(double)>& angle1,
              const std::function<double(double)>& angle2) {
  // q is one encoder count in degrees. The bytes are the version, the sample count N, dt, the
  // total time and the serial, followed by N angle-1 doubles and then N angle-2 doubles, each
  // copied raw. For example, n = 2000 and dt = 0.01 give N = 2001, a total of 20 s, a 28-byte
  // header and 2 × 2001 × 8 bytes of angles.
  const double q = 360.0 / 2048;
  const int32_t N = n + 1, version = 3, serial = 4712;
  const double total = n * dt;
  std::string bytes;
  auto put = [&](const void* p, size_t size) { bytes.append(static_cast<const char*>(p), size); };
  put(&version, 4);
  put(&N, 4);
  put(&dt, 8);
  put(&total, 8);
  put(&serial, 4);
  // Angle 1's whole column is written before angle 2's column starts.
  for (const auto* f : {&angle1, &angle2})
    for (int32_t i = 0; i < N; ++i) {
      // Rounds to the nearest count. For example, 30° / 0.17578125 = 170.67, which becomes 171
      // counts or 30.059°. The last index, i = n, is written as the trailing 0.
      const double v = i < n ? std::round((*f)(i * dt) / q) * q : 0.0;
      put(&v, 8);
    }
  WriteBytes(szPath, bytes);
}

// A cosine with an amplitude of 30°, a decay time of 20 s and a period of 1.5 s.
double Swing(double t) {
  return 30 * std::exp(-t / 20) * std::cos(2 * std::numbers::pi * t / 1.5);
}

} // namespace

class AnalyzeTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
  TScratchDir Scratch;
};

TEST_F(AnalyzeTest, CsvDeriveAddsVelocityAndAcceleration) {
  const std::string szRun = Scratch.Path("swing.vlx"), szCsv = Scratch.Path("swing.csv");
  // 2000 samples at 10 ms, with angle 2 turning at a steady 36 deg/s.
  WriteRun(szRun, 2000, 0.01, Swing, [](double t) { return 36 * t; });
  const TToolRun run = RunInProcess({"export", "--to", "csv", "--derive", "-o", szCsv, szRun});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  // The window is stated for each angle. Angle 1's is a third of its period of 150 samples,
  // made odd: 49 or 51, whichever side of 1.5 s its measured period falls.
  EXPECT_TRUE(std::regex_search(
      run.szOut,
      std::regex("  angle 1: Savitzky-Golay, polynomial of order 4, default window of (49|51) ")))
      << run.szOut;
  EXPECT_NE(
      run.szOut.find("  angle 2: Savitzky-Golay, polynomial of order 4, default window of 51"),
      std::string::npos)
      << run.szOut;
  std::istringstream csv(FileBytes(szCsv));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "index,time_s,angle1_deg,angle2_deg,omega1_deg_s,alpha1_deg_s2,omega2_deg_s,"
                  "alpha2_deg_s2");
  int rows = 0;
  while (std::getline(csv, line)) {
    const int i = rows++;
    // Skipping 25 rows covers the half-width of a 49- or 51-sample window at each end.
    if (i < 25 || i >= 2000 - 25) continue; // angle 1's edges
    int idx;
    double t, a1, a2, w1, al1, w2, al2;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &idx, &t, &a1, &a2, &w1,
                          &al1, &w2, &al2),
              8)
        << line;
    // d/dt of the swing, to 1 % of its peak of 126 deg/s.
    const double w = 2 * std::numbers::pi / 1.5;
    // The product rule on Swing: w = 2π / 1.5 ≈ 4.19 rad/s, so the peak is about 30 × 4.19 ≈ 126
    // deg/s, and 1.26 is 1 % of it.
    const double exact = 30 * std::exp(-t / 20) * (-w * std::sin(w * t) - std::cos(w * t) / 20);
    ASSERT_NEAR(w1, exact, 1.26) << line;
    // Angle 2's slope is exactly 36. The 0.5 tolerance leaves room for rounding to counts.
    ASSERT_NEAR(w2, 36, 0.5) << line;
  }
  // The file holds 2001 samples, but the trailing point does not become a row.
  EXPECT_EQ(rows, 2000);
}

TEST_F(AnalyzeTest, DeriveIsForCsvOnly) {
  // x.vlx is never written, so the usage exit comes from the option check and not from reading a
  // file.
  const TToolRun run = RunInProcess({"export", "--to", "txt", "--derive", Scratch.Path("x.vlx")});
  EXPECT_EQ(run.nExitCode, VLXTOOL_USAGE);
  EXPECT_NE(run.szErr.find("--derive adds columns to the csv export only"), std::string::npos);
}

namespace {

// The cells of one CSV line (quoted cells unquoted).
std::vector<std::string> Cells(const std::string& line) {
  // Starting with one empty cell means an empty line gives one empty cell, and a trailing comma
  // gives an empty last cell.
  std::vector<std::string> cells(1);
  bool bQuoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Inside quotes, a doubled quote stands for one literal quote. For example, "a""b",c gives the
    // cells a"b and c.
    if (bQuoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      // A single quote only toggles quoted mode and is not kept in the cell.
      bQuoted = !bQuoted;
    } else if (c == ',' && !bQuoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

std::vector<std::vector<std::string>> Table(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  std::string line;
  while (std::getline(in, line))
    rows.push_back(Cells(line));
  return rows;
}

} // namespace

TEST_F(AnalyzeTest, OneRowPerRunAndAngle) {
  // 20 s of the damped pendulum on angle 1, a steady rotation on angle 2; the
  // second file's name has a comma.
  const std::string a = Scratch.Path("pendulum.vlx"), b = Scratch.Path("group 2, bench 4.vlx");
  // The second run has 3000 samples at half the swing's amplitude, with angle 2 held at 12°.
  WriteRun(a, 2000, 0.01, Swing, [](double t) { return 36 * t; });
  WriteRun(
      b, 3000, 0.01, [](double t) { return 0.5 * Swing(t); }, [](double) { return 12.0; });
  const std::string out = Scratch.Path("summary.csv");
  // Each run gives one row per angle: two runs give 4 rows, plus the header, for 5 lines.
  const TToolRun run = RunInProcess({"analyze", "-o", out, a, b});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  EXPECT_EQ(run.szOut, "4 rows (2 runs) -> " + out + "\n");
  const auto t = Table(FileBytes(out));
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"file",
                                            "angle",
                                            "N",
                                            "T_s",
                                            "u_T_s",
                                            "f_Hz",
                                            "A0_deg",
                                            "tau_s",
                                            "u_tau_s",
                                            "delta",
                                            "Q",
                                            "damping_law",
                                            "f1_Hz",
                                            "u_f1_Hz",
                                            "A1_deg",
                                            "f2_Hz",
                                            "u_f2_Hz",
                                            "A2_deg",
                                            "beat_s",
                                            "u_beat_s",
                                            "note",
                                            "T_start_s",
                                            "u_T_start_s",
                                            "T_end_s",
                                            "u_T_end_s",
                                            "T0_s",
                                            "u_T0_s",
                                            "dry_fall_deg_s",
                                            "u_dry_fall_deg_s",
                                            "dry_fall_deg_per_period",
                                            "u_dry_fall_deg_per_period",
                                            "quadratic_slope_per_deg_s",
                                            "u_quadratic_slope_per_deg_s"}));
  // The viscous pendulum: its law's own tau, and the other laws' results in
  // their own columns.
  EXPECT_NE(t[1][27], "");
  EXPECT_NE(t[1][31], "");
  // For the viscous run, the note must not carry the caveat that tau, delta and Q come from
  // another law.
  EXPECT_EQ(t[1][20].find("tau, delta, Q: of the viscous law"), std::string::npos) << t[1][20];
  // Angle 1 of the pendulum: the 2000 rows the exports write.
  EXPECT_EQ(t[1][0], a);
  EXPECT_EQ(t[1][1], "1");
  EXPECT_EQ(t[1][2], "2000");
  // The period must lie within two of its uncertainties of 1.5 s.
  const double T = std::stod(t[1][3]), uT = std::stod(t[1][4]);
  EXPECT_LE(std::abs(T - 1.5), 2 * uT);
  EXPECT_NEAR(std::stod(t[1][5]), 1 / T, 1e-9);
  EXPECT_NEAR(std::stod(t[1][6]), 30, 0.3);
  EXPECT_NEAR(std::stod(t[1][7]), 20, 3 * std::stod(t[1][8]));
  // delta = T / tau and Q = π tau / T. For example, T = 1.5 and tau = 20 give delta = 0.075 and Q
  // ≈ 41.9.
  EXPECT_NEAR(std::stod(t[1][9]), T / std::stod(t[1][7]), 1e-6);
  EXPECT_NEAR(std::stod(t[1][10]), std::numbers::pi * std::stod(t[1][7]) / T, 1e-3);
  EXPECT_EQ(t[1][11], "viscous");
  // One peak at 1/T, none beside it.
  EXPECT_NEAR(std::stod(t[1][12]), 1 / 1.5, 2 * std::stod(t[1][13]));
  EXPECT_EQ(t[1][15], "");
  EXPECT_EQ(t[1][18], "");
  EXPECT_EQ(t[1][20], "");
  // Angle 2 turns steadily (two turns): no period, and the note says why.
  EXPECT_EQ(t[2][1], "2");
  // 36 deg/s over 20 s is 720°, the two turns the note reports.
  EXPECT_EQ(t[2][3], "");
  EXPECT_EQ(t[2][11], "no oscillation");
  EXPECT_NE(t[2][20].find("T: no oscillation: the angle turns (2 turns)"), std::string::npos)
      << t[2][20];
  // A steady rotation has no spectral peak.
  EXPECT_EQ(t[2][12], "");
  EXPECT_NE(t[2][20].find("spectrum: no peak"), std::string::npos) << t[2][20];
  // The second run, its name kept whole.
  EXPECT_EQ(t[3][0], b);
  EXPECT_EQ(t[3][2], "3000");
  // A0 is 15, half of the first run's 30.
  EXPECT_NEAR(std::stod(t[3][6]), 15, 0.3);
  // Row 4 is the second run's angle 2, held at 12°.
  EXPECT_NE(t[4][20].find("constant"), std::string::npos) << t[4][20];
}

TEST_F(AnalyzeTest, RangeFitAndJson) {
  const std::string a = Scratch.Path("pendulum.vlx");
  WriteRun(a, 2000, 0.01, Swing, [](double t) { return 36 * t; });
  // 5.00 s to 15.00 s in steps of 10 ms, both ends included, gives 1001 samples.
  const TToolRun csv =
      RunInProcess({"analyze", "--from", "5", "--to", "15", "--fit", "damped-sine", a});
  ASSERT_EQ(csv.nExitCode, 0) << csv.szErr;
  const auto t = Table(csv.szOut);
  ASSERT_EQ(t.size(), 3u);
  const std::vector<std::string> fitColumns = {"fit",
                                               "fit_c",
                                               "u_fit_c",
                                               "fit_A",
                                               "u_fit_A",
                                               "fit_tau",
                                               "u_fit_tau",
                                               "fit_T",
                                               "u_fit_T",
                                               "fit_phi",
                                               "u_fit_phi",
                                               "fit_rmse",
                                               "fit_chi2_per_dof",
                                               "fit_describes_data"};
  // The fit's columns before the note, the period's trend after it.
  ASSERT_EQ(t[0].size(), 33 + fitColumns.size());
  EXPECT_EQ(std::vector<std::string>(t[0].begin() + 20, t[0].end() - 13), fitColumns);
  EXPECT_EQ(t[0][34], "note");
  EXPECT_EQ(t[1][2], "1001"); // 5.00 to 15.00 s
  EXPECT_EQ(t[1][20], "damped-sine");
  // A at the range's start, t = 5 s.
  EXPECT_NEAR(std::stod(t[1][23]), 30 * std::exp(-5.0 / 20), 4 * std::stod(t[1][24]));
  EXPECT_NEAR(std::stod(t[1][25]), 20, 4 * std::stod(t[1][26]));
  EXPECT_NEAR(std::stod(t[1][27]), 1.5, 4 * std::stod(t[1][28]));
  // Index 33 is fit_describes_data.
  EXPECT_EQ(t[1][33], "yes");
  // Angle 2 turns steadily: a damped sine does not describe it, or finds no period at all.
  EXPECT_NE(t[2][34].find("fit: "), std::string::npos) << t[2][34];

  const TToolRun json = RunInProcess({"analyze", "--json", "--fit", "line", a});
  ASSERT_EQ(json.nExitCode, 0) << json.szErr;
  EXPECT_EQ(json.szOut.rfind("{\"runs\": [", 0), 0u) << json.szOut;
  const size_t period = json.szOut.find("\"period\": {\"value\": ");
  ASSERT_NE(period, std::string::npos) << json.szOut;
  // 20 is the length of the key text, so stod starts at the number.
  EXPECT_NEAR(std::stod(json.szOut.substr(period + 20)), 1.5, 3e-4) << json.szOut;
  EXPECT_NE(json.szOut.find("\"damping_law\": \"viscous\""), std::string::npos);
  EXPECT_NE(json.szOut.find("\"period\": {\"value\": null, \"u\": null, \"unit\": \"s\", \"why\": "
                            "\"no oscillation: the angle turns"),
            std::string::npos);
  EXPECT_NE(json.szOut.find("\"fit\": {\"model\": \"line\", \"formula\": \"a + b t\""),
            std::string::npos);
  // The line's slope on angle 2 is its 36 deg/s.
  EXPECT_NE(json.szOut.find("\"b\": {\"value\": 36"), std::string::npos) << json.szOut;
  // A line on the pendulum does not describe it; on the steady rotation it does.
  EXPECT_NE(json.szOut.find("\"describes_data\": false, \"misfit\": \"the model does not "
                            "describe the data: the residuals are"),
            std::string::npos)
      << json.szOut;
  EXPECT_NE(json.szOut.find("\"describes_data\": true, \"misfit\": \"\""), std::string::npos);
  const std::string peakKey = "\"spectrum\": {\"peaks\": [{\"frequency\": {\"value\": ";
  const size_t peak = json.szOut.find(peakKey);
  ASSERT_NE(peak, std::string::npos) << json.szOut;
  EXPECT_NEAR(std::stod(json.szOut.substr(peak + peakKey.size())), 1 / 1.5, 1e-4) << json.szOut;
  // Angle 2's spectrum has an empty peak list and no beat period.
  EXPECT_NE(json.szOut.find("\"spectrum\": {\"peaks\": [], \"beat_period\": {\"value\": null"),
            std::string::npos);
}

TEST_F(AnalyzeTest, BadFilesRangesAndOptions) {
  const std::string good = Scratch.Path("good.vlx"), bad = Scratch.Path("bad.vlx");
  WriteRun(good, 2000, 0.01, Swing, Swing);
  WriteBytes(bad, "not a run");
  const TToolRun run = RunInProcess({"analyze", good, bad});
  EXPECT_EQ(run.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(run.szErr.find(bad), std::string::npos) << run.szErr;
  // The bad file is plain text. The good file still gives its two rows plus the header, for 3
  // lines.
  EXPECT_EQ(Table(run.szOut).size(), 3u); // the good file's two rows are there

  // 2000 samples at 10 ms run from 0 to 19.99 s, so the range 30 to 40 s holds none of them.
  const TToolRun outside = RunInProcess({"analyze", "--from", "30", "--to", "40", good});
  EXPECT_EQ(outside.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(outside.szErr.find("Cannot analyse \"" + good +
                               "\": the range 30 to 40 s holds no "
                               "sample of the run (0 to 19.99 s)"),
            std::string::npos)
      << outside.szErr;

  struct TCase {
    std::vector<std::string> args;
    const char* message;
  } usage[] = {
      {{"analyze", "--fit", "cubic", good}, "unknown fit \"cubic\""},
      {{"analyze", "--from", "5", "--to", "2", good}, "--to 2 is before --from 5"},
      {{"analyze", "--from", "five", good}, "--from \"five\" is not a number of seconds"},
      {{"analyze"}, "analyze needs at least one FILE"},
  };
  for (const TCase& c : usage) {
    const TToolRun r = RunInProcess(c.args);
    EXPECT_EQ(r.nExitCode, VLXTOOL_USAGE) << c.message;
    EXPECT_NE(r.szErr.find(c.message), std::string::npos) << r.szErr;
    // Every usage error also points to the command's help.
    EXPECT_NE(r.szErr.find("Try 'vlxtool analyze --help'"), std::string::npos) << r.szErr;
  }
}

// A rotation at a constant 150 deg/s^2 recorded as the acquisition used to,
// resetting the angle to 0 at each turn: a saw tooth whose crossings gave a
// period that does not exist.
TEST_F(AnalyzeTest, ARotationRecordedWithResetsTurnsAndIsNoOscillation) {
  // Simulates the older recording. The ideal position, 0.5 α t², is converted to counts, each step
  // is added to a running count, and that count returns to 0 whenever its size passes 2048.
  const double q = 360.0 / 2048, alpha = 150;
  std::vector<double> old;
  long long nCount = 0, nLast = 0;
  for (int i = 0; i <= 1200; ++i) {
    // nNow is the cumulative ideal count, so nNow - nLast is the step taken since the previous
    // sample.
    const long long nNow = std::llround(0.5 * alpha * (i * 0.01) * (i * 0.01) / q);
    nCount += nNow - nLast;
    nLast = nNow;
    if (std::llabs(nCount) > 2048) nCount = 0;
    old.push_back(double(nCount) * q);
  }
  const std::string run = Scratch.Path("rotation.vlx");
  WriteRun(
      run, 1200, 0.01, [&](double t) { return old[std::size_t(std::llround(t / 0.01))]; },
      [](double) { return 0.0; });
  // A parabola c t² + … fitted to 0.5 α t² gives 2c = α = 150.
  const TToolRun analyze = RunInProcess({"analyze", "--json", "--fit", "parabola", run});
  ASSERT_EQ(analyze.nExitCode, 0) << analyze.szErr;
  const std::string& j = analyze.szOut;
  EXPECT_NE(j.find("\"period\": {\"value\": null, \"u\": null, \"unit\": \"s\", \"why\": "
                   "\"no oscillation: the angle turns (29.9 turns)\"}"),
            std::string::npos)
      << j;
  EXPECT_NE(j.find("\"start_amplitude\": {\"value\": null"), std::string::npos) << j;
  EXPECT_NE(j.find("\"damping_law\": \"no oscillation\""), std::string::npos) << j;
  EXPECT_NE(j.find("resets to 0 at a turn"), std::string::npos) << j;
  // 15 is the length of the key text before the number.
  const size_t c = j.find("\"c\": {\"value\": ");
  ASSERT_NE(c, std::string::npos) << j;
  EXPECT_NEAR(2 * std::stod(j.substr(c + 15)), alpha, 0.01 * alpha) << j;

  const std::string csv = Scratch.Path("rotation.csv");
  const TToolRun exported =
      RunInProcess({"export", "--to", "csv", "--derive", "--unwrap", "-o", csv, run});
  ASSERT_EQ(exported.nExitCode, 0) << exported.szErr;
  // The export reports the resets it undid on angle 1.
  EXPECT_NE(exported.szOut.find("angle 1 unwrapped: 29 resets to 0 at a turn"), std::string::npos)
      << exported.szOut;
  const auto rows = Table(FileBytes(csv));
  // 1200 data rows, since the trailing point is not a row, plus the header; the ten columns
  // include angle 1's unwrapped angle.
  ASSERT_EQ(rows.size(), 1201u);
  ASSERT_EQ(rows[0].size(), 10u);
  EXPECT_EQ(rows[0][8], "angle1_unwrapped_deg");
  double worstOmega = 0, worstAngle = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const double t = (double(i) - 1) * 0.01;
    // The unwrapped angle is compared with the ideal 0.5 α t². t comes from the row index, with
    // the header row subtracted.
    worstAngle = std::max(worstAngle, std::abs(std::stod(rows[i][8]) - 0.5 * alpha * t * t));
    // Velocity cells left empty near the edges are skipped.
    if (!rows[i][4].empty())
      worstOmega = std::max(worstOmega, std::abs(std::stod(rows[i][4]) - alpha * t));
  }
  EXPECT_LE(worstOmega, 5.0) << "no spike at a reset";
  EXPECT_LE(worstAngle, 3.0);
}

TEST_F(AnalyzeTest, UnwrapIsForCsvOnly) {
  const TToolRun run = RunInProcess({"export", "--to", "png", "--unwrap", Scratch.Path("x.vlx")});
  EXPECT_EQ(run.nExitCode, VLXTOOL_USAGE);
  EXPECT_NE(run.szErr.find("--unwrap adds columns to the csv export only"), std::string::npos);
}

TEST_F(AnalyzeTest, CsvWithASetupAddsItsQuantities) {
  const std::string szRun = Scratch.Path("swing.vlx"), szCsv = Scratch.Path("swing.csv");
  const std::string szSetup = Scratch.Path("class.json");
  WriteRun(szRun, 300, 0.01, Swing, [](double t) { return 36 * t; });
  // The set-up defines the constant L = 0.4 m and two quantities: x = L sin(theta1 in radians) in
  // metres, and k = 1 / theta2 without a unit.
  WriteBytes(szSetup, R"json({"format": "vorlinex-setup", "version": 1, "totalTime": 3,
    "startingAngle": false, "curves": ["theta1", "x"], "plotAgainst": "t",
    "constants": [{"name": "L", "value": 0.4, "unit": "m"}],
    "quantities": [{"name": "x", "unit": "m", "formula": "L*sin(rad(theta1))"},
                   {"name": "k", "unit": "", "formula": "1/theta2"}],
    "fit": "none", "zero": ["raw", "raw"], "textSize": 0})json");
  const TToolRun run =
      RunInProcess({"export", "--to", "csv", "--setup", szSetup, "-o", szCsv, szRun});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  std::istringstream csv(FileBytes(szCsv));
  std::string line;
  std::getline(csv, line);
  // A quantity's unit is appended to its column name, so x becomes x_m; k has no unit and keeps
  // its bare name.
  EXPECT_EQ(line, "index,time_s,angle1_deg,angle2_deg,x_m,k");
  std::getline(csv, line);
  // Row 0: angle 2 is 0, so 1/theta2 has no value.
  std::vector<std::string> c = Cells(line);
  ASSERT_EQ(c.size(), 6u) << line;
  EXPECT_NEAR(std::stod(c[4]), 0.4 * std::sin(std::stod(c[2]) * std::numbers::pi / 180), 1e-8);
  EXPECT_EQ(c[5], "");
  std::getline(csv, line);
  c = Cells(line);
  // In row 1, angle 2 is 0.36°, which rounds to 2 counts or 0.3515625°, so k ≈ 2.844.
  EXPECT_NEAR(std::stod(c[5]), 1 / std::stod(c[3]), 1e-6);

  // A damaged set-up stops the command with its name and the reason; nothing is written.
  WriteBytes(szSetup, "{\"format\": \"vorlinex-setup\"");
  const std::string szOther = Scratch.Path("other.csv");
  const TToolRun bad =
      RunInProcess({"export", "--to", "csv", "--setup", szSetup, "-o", szOther, szRun});
  EXPECT_EQ(bad.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(bad.szErr.find("class.json"), std::string::npos) << bad.szErr;
  EXPECT_NE(bad.szErr.find("damaged JSON"), std::string::npos) << bad.szErr;
  // The damaged set-up stops the command before the output file is created.
  EXPECT_FALSE(std::filesystem::exists(szOther));
  // --setup with a txt export is a usage error.
  EXPECT_EQ(RunInProcess({"export", "--to", "txt", "--setup", szSetup, szRun}).nExitCode,
            VLXTOOL_USAGE);
}

TEST_F(AnalyzeTest, APeriodThatChangesIsSaidSoWithItsEndsAndItsZeroAmplitudeValue) {
  // A pendulum released at 110 deg (period 1.6 s at small swings): the
  // period falls as it decays, and the row says so.
  const std::vector<double> swing = IntegratePendulum(1.6, 110, 25, 150, 0.05, 2);
  const std::string a = Scratch.Path("large swing.vlx");
  WriteRun(
      a, int32_t(swing.size()), 0.01,
      [&](double t) { return swing[std::size_t(std::lround(t / 0.01))]; },
      [](double) { return 0.0; });
  const std::string out = Scratch.Path("summary.csv");
  ASSERT_EQ(RunInProcess({"analyze", "-o", out, a}).nExitCode, 0);
  const auto t = Table(FileBytes(out));
  ASSERT_EQ(t.size(), 3u);
  // 33 columns, because no fit was asked for.
  ASSERT_EQ(t[1].size(), 33u);
  EXPECT_NE(t[1][20].find("T: the period changes over the range, from "), std::string::npos)
      << t[1][20];
  // Wide swings have longer periods, so the period at the start exceeds the period at the end as
  // the swing decays.
  EXPECT_GT(std::stod(t[1][21]), std::stod(t[1][23]));                   // start > end
  // The period extrapolated to zero amplitude, T0, must come back to the small-swing 1.6 s.
  EXPECT_NEAR(std::stod(t[1][25]), 1.6, 2 * std::stod(t[1][26]) + 2e-5); // T0
  // The constant angle 2 has none of them.
  EXPECT_EQ(t[2][21], "");
  EXPECT_EQ(t[2][25], "");

  const TToolRun json = RunInProcess({"analyze", "--json", a});
  EXPECT_NE(json.szOut.find("\"period_trend\": {\"changes\": true, \"note\": \"the period changes"),
            std::string::npos)
      << json.szOut;
  EXPECT_NE(json.szOut.find("\"zero_amplitude\": {\"value\": 1.600"), std::string::npos)
      << json.szOut;
}

TEST_F(AnalyzeTest, ADryRunGivesTheFallOfItsAmplitudeAndLabelsTau) {
  // A friction of 0.375 w0^2 deg/s^2: 0.75 deg less each half period, 1 deg/s.
  const double w0 = 2 * std::numbers::pi / 1.5, mu = 0.375 * w0 * w0;
  const std::vector<double> swing =
      IntegrateMotion([&](double v) { return v > 0   ? mu
                                             : v < 0 ? -mu
                                                     : 0; }, 20, 0.05, 5);
  const std::string a = Scratch.Path("dry.vlx");
  WriteRun(
      a, int32_t(swing.size()), 0.01,
      [&](double t) { return swing[std::size_t(std::lround(t / 0.01))]; },
      [](double) { return 0.0; });
  const std::string out = Scratch.Path("dry.csv");
  ASSERT_EQ(RunInProcess({"analyze", "-o", out, a}).nExitCode, 0);
  const auto t = Table(FileBytes(out));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1][11], "dry");
  EXPECT_NE(t[1][20].find("tau, delta, Q: of the viscous law, not of the law named"),
            std::string::npos)
      << t[1][20];
  // dry_fall_deg_s should be near 1 and dry_fall_deg_per_period near 1.5; the small added terms
  // allow for count rounding.
  EXPECT_NEAR(std::stod(t[1][27]), 1.0, 3 * std::stod(t[1][28]) + 0.01);
  EXPECT_NEAR(std::stod(t[1][29]), 1.5, 3 * std::stod(t[1][30]) + 0.015);

  const TToolRun json = RunInProcess({"analyze", "--json", a});
  EXPECT_NE(json.szOut.find("\"damping_laws\": {\"named\": \"dry\", \"no_decay\": \"\""),
            std::string::npos)
      << json.szOut;
  EXPECT_NE(json.szOut.find("\"dry\": {\"fall_per_second\": {\"value\": 0.99"), std::string::npos)
      << json.szOut;
}
