/*
 * Finds the recovery folder, builds and parses the names of its session folders and copies, and
 * writes and reads a run's growing copy. TGrowingWriter owns one file descriptor and keeps the
 * header's count in memory. Each Append writes the sample bytes, syncs them, then overwrites the
 * count at offset 8. ReadGrowingCopy applies the same checks as ReadGrowingHead, then rewrites the
 * samples in memory as a version-3 acquisition file, with the two angle series split into separate
 * blocks.
 */
#include "files/RecoveryFolder.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "files/OpenSaveExport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Set by SetRecoveryFolder; while it is empty, RecoveryFolder falls back to the application data
// location.
std::string szFolderSet;

const char* const kStampFormat = "yyyyMMdd-HHmmss";
// Has no terminating null; it is copied and compared by its 8 bytes only.
const char kMagic[8] = {'V', 'L', 'X', 'P', 'A', 'R', 'T', '1'};

// Put and Get copy a value's bytes as memory holds them, with no alignment needed at nOffset; the
// caller keeps nOffset + sizeof(T) inside Bytes.
template <class T> void Put(std::string& Bytes, size_t nOffset, T Value) {
  std::memcpy(Bytes.data() + nOffset, &Value, sizeof Value);
}
template <class T> T Get(const std::string& Bytes, size_t nOffset) {
  T v;
  std::memcpy(&v, Bytes.data() + nOffset, sizeof v);
  return v;
}

[[noreturn]] void RefuseCopy(const std::string& szPath, const std::string& szWhy) {
  throw EAcqFileError(Message(
      QT_TRANSLATE_NOOP("Messages", "The recovery copy %1 cannot be read: %2."),
      {QuotedFileName(szPath), szWhy}));
}

// A path Qt made from the environment, in the environment's own bytes: Qt's text cannot hold a
// name that is not in the system's encoding, and its bytes would name a sibling folder.
std::string EnvironmentBytes(const QString& Path) {
  // XDG_DATA_HOME is tried before HOME, and only an absolute value counts. Example: HOME
  // "/home/u/" is trimmed to "/home/u", and a Path below it keeps those raw bytes plus the encoded
  // rest.
  for (const char* szVar : {"XDG_DATA_HOME", "HOME"}) {
    const char* szRaw = std::getenv(szVar);
    if (!szRaw || szRaw[0] != '/') continue;
    std::string raw(szRaw);
    while (raw.size() > 1 && raw.back() == '/')
      raw.pop_back();
    const QString decoded = QFile::decodeName(QByteArray::fromStdString(raw));
    // The prefix must end at a component boundary, so HOME "/home/u" does not match "/home/user".
    if (Path.startsWith(decoded) && (Path.size() == decoded.size() || Path[decoded.size()] == '/'))
      return raw + QFile::encodeName(Path.mid(decoded.size())).toStdString();
  }
  // With no matching variable, the whole path goes through the system encoding.
  return QFile::encodeName(Path).toStdString();
}

} // namespace

std::string RecoveryFolder() {
  if (!szFolderSet.empty()) return szFolderSet;
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Empty when Qt reports no writable data location.
  if (data.isEmpty()) return {};
  // The folder's bytes as the file system holds them, not through a text conversion.
  return (fs::path(EnvironmentBytes(data)) / "recovery").string();
}

void SetRecoveryFolder(const std::string& szFolder) {
  szFolderSet = szFolder;
}

namespace recovery {

std::string SessionName(const QDateTime& tNow, int64_t nPid) {
  // The stamp is 15 characters (yyyyMMdd-HHmmss); pid 4321 ends the name in "-4321".
  return SESSION_PREFIX + tNow.toString(QString::fromLatin1(kStampFormat)).toStdString() + "-" +
         std::to_string(nPid);
}

std::string CopyName(int32_t nRun, const QDateTime& tStart) {
  return "run-" + std::to_string(nRun) + "-" +
         tStart.toString(QString::fromLatin1(kStampFormat)).toStdString() + COPY_EXT;
}

std::string GrowingName(int32_t nRun, const QDateTime& tStart) {
  return GrowingPathOf(CopyName(nRun, tStart));
}

std::string GrowingPathOf(const std::string& szCopyPath) {
  return szCopyPath + "part"; // .vlx -> .vlxpart
}

bool ParseCopyName(const std::string& szName, int32_t& nRun, QDateTime& tStart) {
  // The optional "-digits" group accepts names that FreePath freed with -2, -3 and so on; at most
  // nine digits keeps toInt within int32.
  static const QRegularExpression re(
      QStringLiteral("^run-(\\d{1,9})-(\\d{8}-\\d{6})(?:-\\d+)?\\.vlx(?:part)?$"));
  const auto m = re.match(QString::fromStdString(szName));
  if (!m.hasMatch()) return false;
  nRun = m.captured(1).toInt();
  tStart = QDateTime::fromString(m.captured(2), QString::fromLatin1(kStampFormat));
  // A stamp of the right shape that is no real date, such as month 13, fails here.
  return tStart.isValid();
}

bool IsGrowingName(const std::string& szName) {
  // Strictly longer, so a file named just ".vlxpart" is not a growing copy.
  return szName.size() > std::strlen(GROWING_EXT) && szName.ends_with(GROWING_EXT);
}

bool IsCopyName(const std::string& szName) {
  return (szName.size() > std::strlen(COPY_EXT) && szName.ends_with(COPY_EXT)) ||
         IsGrowingName(szName) || !CopyNameOfTemporary(szName).empty();
}

std::string CopyNameOfTemporary(const std::string& szName) {
  // The checked writer's temporary: "." NAME "." DIGITS ".tmp".
  if (!szName.starts_with(".") || !szName.ends_with(".tmp")) return {};
  // Drops the leading dot and ".tmp": ".run-1-X.vlx.42.tmp" gives "run-1-X.vlx.42", then the name
  // "run-1-X.vlx"; a missing digit run, or a non-digit after the last dot, rejects the name.
  const std::string inner = szName.substr(1, szName.size() - 5);
  const size_t dot = inner.find_last_of('.');
  if (dot == std::string::npos || dot + 1 == inner.size()) return {};
  for (size_t k = dot + 1; k < inner.size(); ++k)
    if (inner[k] < '0' || inner[k] > '9') return {};
  const std::string name = inner.substr(0, dot);
  return name.ends_with(COPY_EXT) && name.size() > std::strlen(COPY_EXT) ? name : std::string();
}

fs::path FreePath(const fs::path& Dir, const std::string& Name) {
  fs::path p = Dir / Name;
  std::error_code ec;
  // symlink_status, so a dangling link still holds its name, and an error counts as free. Example:
  // with run-1-X.vlx taken, this tries run-1-X-2.vlx, then run-1-X-3.vlx.
  for (int k = 2; fs::exists(fs::symlink_status(p, ec)); ++k)
    p = Dir / (fs::path(Name).stem().string() + "-" + std::to_string(k) +
               fs::path(Name).extension().string());
  return p;
}

fs::path AsidePath(const fs::path& Dir, const fs::path& File) {
  // Example: session-S/run-1-X.vlx becomes session-S-run-1-X.vlx in Dir.
  return FreePath(Dir, File.parent_path().filename().string() + "-" + File.filename().string());
}

// ---------------------------------------------------------------------------

std::string GrowingHeaderBytes(const TGrowingHeader& Header) {
  std::string b(GROWING_HEADER_SIZE, '\0');
  std::memcpy(b.data(), kMagic, sizeof kMagic);
  Put(b, 8, Header.nSamples);
  Put(b, 12, Header.nSerialNumber);
  Put(b, 16, Header.dTimeStep);
  Put(b, 24, Header.dRequestedTime);
  return b;
}

TGrowingWriter::TGrowingWriter(std::string szPath, const TGrowingHeader& Header)
    : FPath(std::move(szPath)), FHeader(Header) {
  // The copy starts at zero samples whatever Header said, so the count on disk grows only through
  // Append.
  FHeader.nSamples = 0;
  // O_TRUNC empties an existing file of that name; the process umask narrows the mode 0666.
  FFd = ::open(FPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (FFd < 0) Fail(errno);
  WriteAt(GrowingHeaderBytes(FHeader), 0);
}

TGrowingWriter::~TGrowingWriter() {
  if (FFd >= 0) ::close(FFd);
}

void TGrowingWriter::Fail(int nErrno) const {
  throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot write the file %1: %2."),
                            {QuotedFileName(FPath), std::strerror(nErrno ? nErrno : EIO)}));
}

void TGrowingWriter::WriteAt(const std::string& Bytes, uint64_t nOffset) const {
  size_t nDone = 0;
  // pwrite may write less than asked, so the loop resumes at the offset reached. It retries on
  // EINTR and treats zero progress as EIO, so it cannot spin.
  while (nDone < Bytes.size()) {
    const ssize_t r =
        ::pwrite(FFd, Bytes.data() + nDone, Bytes.size() - nDone, off_t(nOffset + nDone));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (r == 0) Fail(EIO);
    nDone += size_t(r);
  }
}

void TGrowingWriter::Append(int32_t nFirst, const std::vector<double>& aAngle1,
                            const std::vector<double>& aAngle2) {
  // nFirst may restart inside the samples already counted but never leave a gap; series of unequal
  // length are a programming error, hence logic_error.
  if (nFirst < 0 || nFirst > FHeader.nSamples || aAngle1.size() != aAngle2.size())
    throw std::logic_error("TGrowingWriter::Append: samples not following the copy's");
  std::string data(aAngle1.size() * 2 * sizeof(double), '\0');
  for (size_t i = 0; i < aAngle1.size(); ++i) {
    // Samples interleave, 16 bytes each. Example: nFirst 10 with 3 samples writes 48 bytes at 32 +
    // 160 = 192, and the count becomes 13.
    Put(data, 16 * i, aAngle1[i]);
    Put(data, 16 * i + 8, aAngle2[i]);
  }
  WriteAt(data, GROWING_HEADER_SIZE + 16 * uint64_t(nFirst));
  // The samples are on the disk before the count that takes them in.
  if (::fdatasync(FFd) != 0) Fail(errno);
  const int32_t nNew = nFirst + int32_t(aAngle1.size());
  std::string count(sizeof nNew, '\0');
  Put(count, 0, nNew);
  // The 4-byte count at offset 8 is the commit point; it is not synced here, so a crash may leave
  // the older count, which still covers only written samples.
  WriteAt(count, 8);
  // Memory is updated only after both writes succeed, so after a throw Samples() still matches the
  // count the writer last committed.
  FHeader.nSamples = nNew;
}

namespace {

// The header of the growing copy open in File, checked with the file's length.
TGrowingHeader CheckedGrowingHead(TReadFile& File, const std::string& szPath) {
  // A short file can return fewer bytes than asked, which the size check catches.
  const std::string head = File.Read(GROWING_HEADER_SIZE);
  if (head.size() < GROWING_HEADER_SIZE || std::memcmp(head.data(), kMagic, sizeof kMagic) != 0)
    RefuseCopy(szPath, Message(QT_TRANSLATE_NOOP("Messages", "its header is not that of a copy "
                                                             "made while a run records")));
  TGrowingHeader h;
  h.nSamples = Get<int32_t>(head, 8);
  h.nSerialNumber = Get<int32_t>(head, 12);
  h.dTimeStep = Get<double>(head, 16);
  h.dRequestedTime = Get<double>(head, 24);
  // Zero samples are refused, since the converted file's total time, (n - 1) x dTimeStep, would be
  // negative.
  if (h.nSamples < 1)
    RefuseCopy(szPath, Message(QT_TRANSLATE_NOOP("Messages", "it holds no sample")));
  if (!(std::isfinite(h.dTimeStep) && h.dTimeStep > 0))
    RefuseCopy(szPath, Message(QT_TRANSLATE_NOOP("Messages", "its time step is not a positive "
                                                             "number of seconds")));
  // 64-bit, so 16 times a large count cannot overflow. Bytes past nNeeded are an unfinished append
  // and are ignored; 100 samples need 32 + 1600 = 1632 bytes.
  const uint64_t nNeeded = GROWING_HEADER_SIZE + 16 * uint64_t(h.nSamples);
  if (File.Size() < nNeeded)
    RefuseCopy(szPath,
               Message(QT_TRANSLATE_NOOP("Messages", "it is %1 bytes long, but its %2 samples "
                                                     "take %3 bytes (it is cut short)"),
                       {std::to_string(File.Size()), std::to_string(h.nSamples),
                        std::to_string(nNeeded)}));
  return h;
}

} // namespace

TGrowingHeader ReadGrowingHead(const std::string& szPath) {
  TReadFile file(szPath);
  return CheckedGrowingHead(file, szPath);
}

TGrowingCopy ReadGrowingCopy(const std::string& szPath) {
  TReadFile file(szPath);
  TGrowingCopy copy;
  copy.Header = CheckedGrowingHead(file, szPath);
  const TGrowingHeader& h = copy.Header;
  const uint64_t nData = 16 * uint64_t(h.nSamples);
  const std::string data = file.Read(nData);
  // Checked again, because the file can shrink between the size check and this read.
  if (data.size() < nData)
    RefuseCopy(szPath, Message(QT_TRANSLATE_NOOP("Messages", "it was cut short while it was read")));

  // The acquisition file of a run of n samples: n + 1 points, the last one the
  // run's unwritten trailing point; the total time is the last sample's.
  const int32_t n = h.nSamples, N = n + 1;
  std::string& acq = copy.AcqBytes;
  // Example: n = 3 gives N = 4, a file of 28 + 4 x 16 = 92 bytes, with a total time of 2 x
  // dTimeStep.
  acq.assign(ACQ_HEADER_SIZE + ACQ_BYTES_PER_POINT * size_t(N), '\0');
  Put(acq, 0, int32_t(3));
  Put(acq, 4, N);
  Put(acq, 8, h.dTimeStep);
  Put(acq, 16, (n - 1) * h.dTimeStep);
  Put(acq, 24, h.nSerialNumber);
  // Angle 1 fills the first block of N reals and angle 2 the second, unlike the growing copy's
  // pairs; the trailing point of each block stays zero from the assign.
  const size_t a1 = ACQ_HEADER_SIZE, a2 = ACQ_HEADER_SIZE + 8 * size_t(N);
  for (size_t i = 0; i < size_t(n); ++i) {
    std::memcpy(acq.data() + a1 + 8 * i, data.data() + 16 * i, 8);
    std::memcpy(acq.data() + a2 + 8 * i, data.data() + 16 * i + 8, 8);
  }
  return copy;
}

} // namespace recovery
