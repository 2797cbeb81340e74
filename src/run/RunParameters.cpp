/*
 * Keeps a run's named values as a vector searched by name, and moves them to and from a small JSON
 * file that sits beside the run's recovery copy. The file name is derived from the copy's name.
 * RunParametersBytes and ParseRunParameters are inverses: a value that is not finite is written as
 * null and read back as NaN. RemoveOrphanParameters uses the same naming rule in reverse, deleting
 * a parameter file once neither form of its copy exists.
 */
#include "run/RunParameters.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "files/RecoveryFolder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "vorlinex-run-parameters";
constexpr const char* kExt = ".parameters.json";
// A few names and numbers: a file this long is not one.
constexpr uint64_t kMaxBytes = uint64_t(1) << 20;

[[noreturn]] void NotParameters(const std::string& szFileName) {
  throw EInOutError(
      Message(QT_TRANSLATE_NOOP("Messages", "The file %1 does not hold a run's parameters."),
              {QuotedFileName(szFileName)}));
}

} // namespace

// Linear search that returns the first match; the pointer is only valid while the vector is
// unchanged.
const TRunParameter* FindParameter(const TRunParameters& Parameters, const std::string& szName) {
  for (const TRunParameter& p : Parameters)
    if (p.szName == szName) return &p;
  return nullptr;
}

void SetParameter(TRunParameters& Parameters, const TRunParameter& Parameter) {
  for (TRunParameter& p : Parameters)
    if (p.szName == Parameter.szName) {
      // Only the first entry with that name is overwritten, so the list never gains a second entry
      // for a name through this call.
      p = Parameter;
      return;
    }
  Parameters.push_back(Parameter);
}

std::string ParametersPathOf(const std::string& szCopyPath) {
  const fs::path p(szCopyPath);
  // stem drops only the last extension, so both "run-3-X.vlx" and "run-3-X.vlxpart" map to
  // "run-3-X.parameters.json".
  return (p.parent_path() / (p.stem().string() + kExt)).string();
}

bool IsParametersName(const std::string& szName) {
  // The name must be longer than the extension, so a file named just ".parameters.json" does not
  // count.
  return szName.size() > std::char_traits<char>::length(kExt) && szName.ends_with(kExt);
}

std::string RunParametersBytes(const TRunParameters& Parameters) {
  QJsonArray list;
  for (const TRunParameter& p : Parameters)
    list.append(
        QJsonObject{{"name", QString::fromStdString(p.szName)},
                    {"unit", QString::fromStdString(p.szUnit)},
                    {"value", std::isfinite(p.dValue) ? QJsonValue(p.dValue) : QJsonValue()}});
  const QJsonObject root{{"format", kFormat}, {"version", 1}, {"parameters", list}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

TRunParameters ParseRunParameters(const std::string& Bytes, const std::string& szFileName) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(Bytes));
  const QJsonObject root = doc.object();
  // Only version 1 is accepted. doc.object() on a non-object gives an empty object, and the
  // isObject test rejects it first.
  if (!doc.isObject() || root["format"].toString() != kFormat || root["version"].toInt() != 1 ||
      !root["parameters"].isArray())
    NotParameters(szFileName);
  TRunParameters out;
  for (const QJsonValue& v : root["parameters"].toArray()) {
    const QJsonObject o = v.toObject();
    if (!o["name"].isString() || o["name"].toString().isEmpty() ||
        !(o["value"].isDouble() || o["value"].isNull()))
      NotParameters(szFileName);
    // A missing unit reads as an empty string. Because SetParameter is used here, a name that
    // appears twice keeps its first position but takes the later value.
    SetParameter(out, {o["name"].toString().toStdString(), o["unit"].toString().toStdString(),
                       o["value"].isDouble() ? o["value"].toDouble() : std::nan("")});
  }
  return out;
}

TRunParameters ReadParametersBeside(const std::string& szCopyPath) {
  const std::string path = ParametersPathOf(szCopyPath);
  std::error_code ec;
  // A status error is treated like a missing file, giving no parameters rather than throwing.
  if (!fs::exists(fs::symlink_status(path, ec))) return {};
  return ParseRunParameters(ReadWholeFile(path, kMaxBytes), path);
}

void RemoveOrphanParameters(const std::string& szDir) {
  std::error_code ec;
  // Any error stops the scan; there is nothing to report to.
  for (auto it = fs::directory_iterator(szDir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsParametersName(name)) continue;
    const std::string stem = name.substr(0, name.size() - std::char_traits<char>::length(kExt));
    std::error_code st;
    const fs::path dir = it->path().parent_path();
    // The file stays if either the finished copy or the growing copy is still there.
    if (fs::exists(dir / (stem + recovery::COPY_EXT), st) ||
        fs::exists(dir / (stem + recovery::GROWING_EXT), st))
      continue;
    std::error_code rm;
    // A removal that fails is ignored, and the file is simply left in place.
    fs::remove(it->path(), rm);
  }
}
