/*
 * Each helper takes and returns plain std::string paths. TScratchDir's folder and all its content
 * go away with the object. TLockedDir blocks writes only for its own lifetime and gives owner
 * write back on destruction.
 */
#pragma once
// Small helpers of the file tests: a scratch folder, whole-file bytes, and a
// member of a zip package (unzip -p).

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TScratchDir {
public:
  // Joined with filesystem operator/, so szName may hold subfolders; nothing is created.
  std::string Path(const std::string& szName) const {
    return (std::filesystem::path(FDir.path().toStdString()) / szName).string();
  }
  std::string Root() const { return FDir.path().toStdString(); }

private:
  QTemporaryDir FDir;
};

// A file that cannot be opened yields an empty string rather than an error.
inline std::string FileBytes(const std::string& szPath) {
  std::ifstream in(szPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& szPath, const std::string& bytes) {
  std::ofstream out(szPath, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ZipMember(const std::string& szZip, const std::string& szMember) {
  QProcess unzip;
  unzip.start("unzip", {"-p", QString::fromStdString(szZip), QString::fromStdString(szMember)});
  // Waits up to 30 seconds and returns whatever output came. A missing unzip or member gives an
  // empty string.
  unzip.waitForFinished(30000);
  return unzip.readAllStandardOutput().toStdString();
}

// Makes a folder refuse new files: without write permission, or, for root,
// marked immutable. Ok() is false where neither works.
class TLockedDir {
public:
  explicit TLockedDir(std::string szDir) : FDir(std::move(szDir)) {
    namespace fs = std::filesystem;
    fs::permissions(FDir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // chattr is tried only when dropping the write bits did not stop a probe write, as happens for
    // root.
    if (!Writable()) return;
    FImmutable = QProcess::execute("chattr", {"+i", QString::fromStdString(FDir)}) == 0;
  }
  ~TLockedDir() {
    if (FImmutable) QProcess::execute("chattr", {"-i", QString::fromStdString(FDir)});
    // Adds back owner write only; the group and other write bits removed in the constructor stay
    // off.
    std::filesystem::permissions(FDir, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  TLockedDir(const TLockedDir&) = delete;
  TLockedDir& operator=(const TLockedDir&) = delete;
  // Decided by really creating and removing a probe file, not by reading the permission bits.
  bool Ok() const { return !Writable(); }

private:
  bool Writable() const {
    std::string szProbe = FDir + "/.probe";
    std::ofstream probe(szProbe);
    bool bOk = bool(probe);
    probe.close();
    std::error_code ec;
    std::filesystem::remove(szProbe, ec);
    return bOk;
  }
  std::string FDir;
  bool FImmutable = false;
};
