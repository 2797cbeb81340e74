/*
 * Turns names that Qt holds as text back into the byte names on the disk. FileNameBytes encodes
 * the text first. When that path does not exist, Resolve rebuilds it from the root down, replacing
 * each component whose decoded form holds a replacement character with the one folder entry that
 * decodes to the same text.
 */
#include "files/QtFileNames.h"

#include <QFile>
#include <QString>
#include <QUrl>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// lstat, so a dangling symbolic link still counts as existing and is not searched for.
bool Exists(const std::string& szPath) {
  struct stat st {};
  return ::lstat(szPath.c_str(), &st) == 0;
}

// The entry of the folder that Qt shows as szShown, if exactly one does.
std::string EntryShownAs(const std::string& szFolder, const QString& szShown) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(szFolder.c_str()), ::closedir);
  if (!dir) return {};
  std::string found;
  int nFound = 0;
  while (const dirent* e = ::readdir(dir.get())) {
    if (QFile::decodeName(e->d_name) == szShown) {
      found = e->d_name;
      ++nFound;
    }
  }
  // Two entries that decode alike, such as two different invalid bytes both shown as the
  // replacement character, are ambiguous, so neither is chosen.
  return nFound == 1 ? found : std::string();
}

std::string Resolve(const std::string& szPath) {
  if (szPath.empty() || Exists(szPath)) return szPath;
  const size_t nSlash = szPath.find_last_of('/');
  std::string szFolder, szLast = szPath;
  if (nSlash != std::string::npos) {
    // The folder is resolved first, recursively, so a damaged component higher up is replaced
    // before the last one is searched; "/a" gives the folder "/".
    szFolder = nSlash == 0 ? "/" : Resolve(szPath.substr(0, nSlash));
    szLast = szPath.substr(nSlash + 1);
  }
  const std::string szPrefix = szFolder.empty() ? "" : szFolder == "/" ? "/" : szFolder + "/";
  // Only a name Qt could not hold needs the search.
  const QString szShown = QFile::decodeName(QByteArray::fromStdString(szLast));
  if (szShown.contains(QChar::ReplacementCharacter)) {
    // A name without a slash is searched in the current folder.
    const std::string szEntry = EntryShownAs(szFolder.empty() ? "." : szFolder, szShown);
    if (!szEntry.empty()) return szPrefix + szEntry;
  }
  // With no unique match, the last component keeps its encoded bytes.
  return szPrefix + szLast;
}

} // namespace

std::string FileNameBytes(const QString& szName) {
  return Resolve(QFile::encodeName(szName).toStdString());
}

std::string LocalFileBytes(const QUrl& Url) {
  if (!Url.isLocalFile()) return {};
  return QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

std::string AbsoluteFileName(const std::string& szName) {
  if (szName.empty() || szName[0] == '/') return szName;
  std::string szCwd(4096, '\0');
  // If getcwd fails, for example on a folder longer than the 4096-byte buffer, the name stays
  // relative.
  if (!::getcwd(szCwd.data(), szCwd.size())) return szName;
  szCwd.resize(std::char_traits<char>::length(szCwd.c_str()));
  return szCwd + (szCwd.back() == '/' ? "" : "/") + szName;
}
