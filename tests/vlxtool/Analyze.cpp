// vlxtool's analysis side: derived columns of the csv export and the analyze
// command, on acquisition files the test writes from known motions.

#include "VlxToolFixture.h"

#include "vlxtool/VlxTool.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

namespace {

TToolRun Tool(const std::vector<std::string>& Args) {
  TestApplication();
  std::ostringstream out, err;
  TToolRun run;
  run.nExitCode = RunVlxTool(Args, out, err);
  run.szOut = out.str();
  run.szErr = err.str();
  return run;
}

// An acquisition file of n samples at dt plus the trailing point at 0, the
// angles rounded to encoder counts.
void WriteRun(const std::string& szPath, int32_t n, double dt,
              const std::function<double(double)>& angle1,
              const std::function<double(double)>& angle2) {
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
  for (const auto* f : {&angle1, &angle2})
    for (int32_t i = 0; i < N; ++i) {
      const double v = i < n ? std::round((*f)(i * dt) / q) * q : 0.0;
      put(&v, 8);
    }
  WriteBytes(szPath, bytes);
}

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
  WriteRun(szRun, 2000, 0.01, Swing, [](double t) { return 36 * t; });
  const TToolRun run = Tool({"export", "--to", "csv", "--derive", "-o", szCsv, szRun});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  // The window is stated for each angle.
  EXPECT_NE(
      run.szOut.find("  angle 1: Savitzky-Golay, polynomial of order 4, default window of 51"),
      std::string::npos)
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
    if (i < 25 || i >= 2000 - 25) continue; // angle 1's edges
    int idx;
    double t, a1, a2, w1, al1, w2, al2;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &idx, &t, &a1, &a2, &w1,
                          &al1, &w2, &al2),
              8)
        << line;
    // d/dt of the swing, to 1 % of its peak of 126 deg/s.
    const double w = 2 * std::numbers::pi / 1.5;
    const double exact = 30 * std::exp(-t / 20) * (-w * std::sin(w * t) - std::cos(w * t) / 20);
    ASSERT_NEAR(w1, exact, 1.26) << line;
    ASSERT_NEAR(w2, 36, 0.5) << line;
  }
  EXPECT_EQ(rows, 2000);
}

TEST_F(AnalyzeTest, DeriveIsForCsvOnly) {
  const TToolRun run = Tool({"export", "--to", "txt", "--derive", Scratch.Path("x.vlx")});
  EXPECT_EQ(run.nExitCode, VLXTOOL_USAGE);
  EXPECT_NE(run.szErr.find("--derive adds columns to the csv export only"), std::string::npos);
}
