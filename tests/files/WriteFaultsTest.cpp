// Failed writes of every output kind: a write layer that fails after k bytes
// (full disk, failed sync), and real limits of the kernel. Each must raise an
// error that names the file and the cause, keep the old file byte for byte
// and leave no temporary file behind.

#include "base/CheckedFile.h"
#include "files/OpenSaveExport.h"

#include "ChartFixture.h"
#include "TestFiles.h"

#include "../support/FileSizeLimit.h"

#include <QPageLayout>
#include <QPageSize>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <functional>

namespace fs = std::filesystem;

namespace {

const std::string kOld = "the old content, which must survive\n";

struct TOutputKind {
  const char* szName;
  const char* szFile; // the file the writer replaces
  std::function<void(TChart2D&, const std::string&)> Write;
};

std::vector<TOutputKind> OutputKinds() {
  return {
      {"vlx", "run.vlx",
       [](TChart2D& c, const std::string& f) {
         TAcqFile file = TAcqFile::ForWriting(f);
         TransferAcqFile(file, c, true);
         file.Commit();
       }},
      {"text", "data.txt", [](TChart2D& c, const std::string& f) { WriteTextExport(f, c); }},
      {"regressi", "data.rw3",
       [](TChart2D& c, const std::string& f) { WriteRegressiExport(f, c); }},
      {"synchronie", "sync.txt",
       [](TChart2D& c, const std::string& f) { WriteSynchronieExport(f, c); }},
      // The workbook goes under the newer extension.
      {"workbook", "book.xlsx",
       [](TChart2D& c, const std::string& f) {
         WriteExcelExport(fs::path(f).replace_extension(".xls").string(), c);
       }},
      {"bmp", "chart.bmp", [](TChart2D& c, const std::string& f) { c.ExportToBMP(f); }},
      {"png", "chart.png", [](TChart2D& c, const std::string& f) { c.ExportToPNG(f); }},
      {"pdf", "page.pdf",
       [](TChart2D& c, const std::string& f) {
         PrintToPdfFile(c, f,
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()),
                        300, "VORLINEX - ZANOR", "test");
       }},
  };
}

class WriteFaultTest : public ChartTest {
protected:
  void TearDown() override {
    SetWriteFault(std::nullopt);
    ChartTest::TearDown();
  }
  // A chart of n points and w x h pixels, drawn, so every kind has something to write.
  void Prepare(int32_t n, int w, int h) {
    SetCurves(
        n, 0.01, [](int i) { return 90 * std::sin(i * 0.05); }, [](int i) { return i * 0.5; });
    aDataAngle1.assign(size_t(n), 12.5);
    aDataAngle2.assign(size_t(n), -3.25);
    chart->resize(w, h);
    chart->show();
    chart->Paint2D();
    chart->Paint();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Root()))
      names.push_back(e.path().filename().string());
    return names;
  }
  // Runs the writer with the fault set and checks the outcome.
  void ExpectFailureKeepsTheOldFile(const TOutputKind& kind, const std::string& szPath,
                                    const TWriteFault& fault, const std::string& szCause,
                                    const std::string& szCase) {
    WriteBytes(szPath, kOld);
    SetWriteFault(fault);
    try {
      kind.Write(*chart, szPath);
      ADD_FAILURE() << szCase << ": no error";
    } catch (const EInOutError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(szPath), std::string::npos) << szCase << ": " << what;
      EXPECT_NE(what.find(szCause), std::string::npos) << szCase << ": " << what;
    }
    SetWriteFault(std::nullopt);
    EXPECT_EQ(FileBytes(szPath), kOld) << szCase;
    EXPECT_EQ(Names(), std::vector<std::string>{fs::path(szPath).filename().string()})
        << szCase << ": only the old file is left";
  }
  TScratchDir dir;
};

} // namespace

TEST_F(WriteFaultTest, EveryKindKeepsTheOldFileWhenTheDiskFills) {
  // Below and above the 16 KB write buffer of the usual file writers.
  const struct {
    int32_t n;
    int w, h;
  } sizes[] = {{40, 200, 150}, {4000, 785, 453}};
  bool bSmall = false, bLarge = false;
  for (const auto& size : sizes) {
    Prepare(size.n, size.w, size.h);
    for (const TOutputKind& kind : OutputKinds()) {
      const std::string path = dir.Path(kind.szFile);
      kind.Write(*chart, path);
      const std::string good = FileBytes(path);
      const uint64_t nSize = good.size();
      ASSERT_GT(nSize, 2u) << kind.szName;
      (nSize < 16384 ? bSmall : bLarge) = true;
      fs::remove(path);
      // The workbook records the time it was made, whose compressed size can differ by a
      // byte or so from one write to the next.
      const uint64_t nSlack = std::string(kind.szName) == "workbook" ? 8 : 0;
      for (uint64_t k : {uint64_t(0), nSize / 2, nSize - 1 - nSlack}) {
        const std::string c = std::string(kind.szName) + " of " + std::to_string(nSize) +
                              " bytes, disk full after " + std::to_string(k);
        ExpectFailureKeepsTheOldFile(kind, path, {k, ENOSPC, false, ""}, "No space left on device",
                                     c);
      }
      ExpectFailureKeepsTheOldFile(kind, path, {0, EIO, true, ""}, "Input/output error",
                                   std::string(kind.szName) + ", failed sync");
      // And without a fault the same bytes replace the old file.
      kind.Write(*chart, path);
      EXPECT_NEAR(double(FileBytes(path).size()), double(nSize), double(nSlack)) << kind.szName;
      fs::remove(path);
    }
  }
  EXPECT_TRUE(bSmall && bLarge) << "the cases cover both sides of 16 KB";
}

// The kernel's own refusal, as on a real full disk: a file size limit makes
// the write beyond it fail with EFBIG.
TEST_F(WriteFaultTest, FileSizeLimitOfTheSystemIsReportedAndTheOldFileKept) {
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  if (old.rlim_max != RLIM_INFINITY && old.rlim_max < 100000000)
    GTEST_SKIP() << "the file size limit is already below what the test needs";
  for (int32_t n : {40, 4000}) {
    Prepare(n, 785, 453);
    for (const TOutputKind& kind : OutputKinds()) {
      const std::string path = dir.Path(kind.szFile);
      WriteBytes(path, kOld);
      TFileSizeLimit limit(100); // below the smallest of the outputs
      ASSERT_TRUE(limit.Set());
      std::string what;
      try {
        kind.Write(*chart, path);
      } catch (const std::exception& e) { // the workbook's own writer fails in its library
        what = e.what();
      }
      limit.Lift();
      EXPECT_NE(what.find("File too large"), std::string::npos) << kind.szName << ": " << what;
      EXPECT_EQ(FileBytes(path), kOld) << kind.szName;
      EXPECT_EQ(Names().size(), 1u) << kind.szName << ": no temporary left";
      fs::remove(path);
    }
  }
}
