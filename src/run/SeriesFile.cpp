/*
 * Writes and reads the series JSON and then reopens each run it names. SeriesFileBytes refuses a
 * series with unsaved runs and stores run paths relative to the series file's folder.
 * ReadSeriesFile turns them back into full local paths and rejects unknown formats, versions and
 * names through NotASeries. LoadSeriesRuns reads and analyses each run on its own, keeping the
 * ones that open with a record beside each. For every run it drops, it records a message and
 * shifts the amplitude run index so it still points at the same run.
 */
#include "run/SeriesFile.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

constexpr const char* kFormat = "vorlinex-series";
constexpr int kVersion = 1;
// A series names a class's runs, not their samples: a file this long is not one.
constexpr uint64_t kMaxBytes = uint64_t(16) << 20;

QString Text(const std::string& sz) {
  return QString::fromStdString(sz);
}
std::string Std(const QString& sz) {
  return sz.toStdString();
}

QJsonValue Number(double d) {
  // Values that are not finite are written as null, which NumberOf reads back as NO_VALUE.
  return std::isfinite(d) ? QJsonValue(d) : QJsonValue();
}
double NumberOf(const QJsonValue& v) {
  return v.isDouble() ? v.toDouble() : NO_VALUE;
}

// The folder of the series file, the runs' names are relative to.
QDir FolderOf(const std::string& szFileName) {
  // Names are converted with the local file-name encoding, matching the encodeName used when
  // reading.
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(szFileName))).absoluteDir();
}

[[noreturn]] void NotASeries(const std::string& szFileName, const std::string& szWhy) {
  throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "The file %1 is not a series file: %2."),
                            {QuotedFileName(szFileName), szWhy}));
}

} // namespace

std::string SeriesFileBytes(const TExperimentSeries& Series, const std::string& szFileName) {
  std::string unsaved;
  for (const TSeriesRun& r : Series.Runs)
    if (r.szFile.empty()) unsaved += (unsaved.empty() ? "" : ", ") + r.szName;
  if (!unsaved.empty())
    throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "The series cannot be saved as %1: "
                                                            "save these runs first: %2."),
                              {QuotedFileName(szFileName), unsaved}));
  const QDir folder = FolderOf(szFileName);
  QJsonObject root;
  root["format"] = kFormat;
  root["version"] = kVersion;
  QJsonArray parameters;
  for (const TSeriesParameter& p : Series.Parameters)
    parameters.append(QJsonObject{{"name", Text(p.szName)}, {"unit", Text(p.szUnit)}});
  root["parameters"] = parameters;
  root["run_fit"] = Series.RunFit ? QJsonValue(FitModelName(*Series.RunFit)) : QJsonValue();
  QJsonArray runs;
  for (const TSeriesRun& r : Series.Runs) {
    QJsonObject o;
    const QString path = QFile::decodeName(QByteArray::fromStdString(r.szFile));
    // Example: for a series at /a/b/s.json and a run at /a/b/runs/r1.vlx, the stored path is
    // "runs/r1.vlx", always with forward slashes.
    o["file"] =
        QDir::fromNativeSeparators(folder.relativeFilePath(QFileInfo(path).absoluteFilePath()));
    o["name"] = Text(r.szName);
    QJsonArray values;
    // Exactly one value is written per parameter: missing ones are padded with NO_VALUE and extra
    // ones are not written.
    for (std::size_t i = 0; i < Series.Parameters.size(); ++i)
      values.append(Number(i < r.aValues.size() ? r.aValues[i] : NO_VALUE));
    o["values"] = values;
    o["included"] = r.bIncluded;
    // The range is null for a whole run, so reading leaves dFrom and dTo at their defaults.
    o["range"] = r.WholeRun()
                     ? QJsonValue()
                     : QJsonValue(QJsonObject{{"from", Number(r.dFrom)}, {"to", Number(r.dTo)}});
    runs.append(o);
  }
  root["runs"] = runs;
  const TSeriesGraph& g = Series.Graph;
  root["graph"] = QJsonObject{{"x", Text(g.szX)},
                              {"y", Text(g.szY)},
                              {"x_transform", AxisTransformName(g.X)},
                              {"y_transform", AxisTransformName(g.Y)},
                              {"model", SeriesModelName(g.Model)},
                              {"recipe", RecipeName(g.Recipe)},
                              {"factor", Number(g.dFactor)},
                              {"amplitude_run", g.nAmplitudeRun}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

void WriteSeriesFile(const TExperimentSeries& Series, const std::string& szFileName) {
  WriteFileAtomic(szFileName, SeriesFileBytes(Series, szFileName));
}

TExperimentSeries ReadSeriesFile(const std::string& szFileName) {
  const std::string bytes = ReadWholeFile(szFileName, kMaxBytes);
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &error);
  if (doc.isNull())
    NotASeries(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "no JSON (%1 at byte %2)"),
                                   {Std(error.errorString()), std::to_string(error.offset)}));
  const QJsonObject root = doc.object();
  if (root["format"].toString() != kFormat)
    NotASeries(szFileName,
               Message(QT_TRANSLATE_NOOP("Messages", "its format is not \"vorlinex-series\"")));
  // A missing or non-integer version reads as 0 and is rejected.
  if (root["version"].toInt(0) != kVersion)
    NotASeries(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "version %1 is not known"),
                                   {std::to_string(root["version"].toInt(0))}));
  TExperimentSeries s;
  for (const QJsonValue& v : root["parameters"].toArray()) {
    const QJsonObject p = v.toObject();
    if (p["name"].toString().isEmpty())
      NotASeries(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "a parameter has no name")));
    s.Parameters.push_back({Std(p["name"].toString()), Std(p["unit"].toString())});
  }
  // A null or absent run_fit means no fit; only a string naming an unknown fit is an error.
  if (root["run_fit"].isString()) {
    s.RunFit = FitModelFromName(Std(root["run_fit"].toString()));
    if (!s.RunFit)
      NotASeries(szFileName,
                 Message(QT_TRANSLATE_NOOP("Messages", "the run fit \"%1\" is not known"),
                         {Std(root["run_fit"].toString())}));
  }
  const QDir folder = FolderOf(szFileName);
  for (const QJsonValue& v : root["runs"].toArray()) {
    const QJsonObject o = v.toObject();
    const QString file = o["file"].toString();
    if (file.isEmpty())
      NotASeries(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "a run names no file")));
    TSeriesRun r;
    // The stored path is resolved against the series file's folder and cleaned, so
    // "runs/../r1.vlx" becomes the folder's r1.vlx.
    r.szFile = QFile::encodeName(QDir::cleanPath(folder.absoluteFilePath(file))).toStdString();
    // Without a name, the run is called by its file name.
    r.szName = o["name"].isString() ? Std(o["name"].toString()) : Std(QFileInfo(file).fileName());
    for (const QJsonValue& x : o["values"].toArray())
      r.aValues.push_back(NumberOf(x));
    // A run is included unless the file says false.
    r.bIncluded = o["included"].toBool(true);
    if (o["range"].isObject()) {
      r.dFrom = NumberOf(o["range"].toObject()["from"]);
      r.dTo = NumberOf(o["range"].toObject()["to"]);
    }
    s.Runs.push_back(std::move(r));
  }
  s.Normalise();
  const QJsonObject g = root["graph"].toObject();
  auto transform = [&](const char* szKey) {
    const QJsonValue v = g[szKey];
    // An absent transform means none, but any value present that does not name a transform, a
    // non-string included, is an error.
    if (v.isUndefined()) return TAxisTransform::atNone;
    const auto t = AxisTransformFromName(Std(v.toString()));
    if (!t)
      NotASeries(szFileName,
                 Message(QT_TRANSLATE_NOOP("Messages", "the graph's %1 is not known"), {szKey}));
    return *t;
  };
  s.Graph.szX = Std(g["x"].toString());
  s.Graph.szY = Std(g["y"].toString());
  s.Graph.X = transform("x_transform");
  s.Graph.Y = transform("y_transform");
  if (g["model"].isString()) {
    const auto m = SeriesModelFromName(Std(g["model"].toString()));
    if (!m)
      NotASeries(szFileName,
                 Message(QT_TRANSLATE_NOOP("Messages", "the graph's model is not known")));
    s.Graph.Model = *m;
  }
  if (g["recipe"].isString()) {
    const auto r = RecipeFromName(Std(g["recipe"].toString()));
    if (!r)
      NotASeries(szFileName,
                 Message(QT_TRANSLATE_NOOP("Messages", "the recipe \"%1\" is not known"),
                         {Std(g["recipe"].toString())}));
    s.Graph.Recipe = *r;
  }
  // Model, recipe and factor are read only when present with the right type; otherwise the series'
  // defaults stay.
  if (g["factor"].isDouble()) s.Graph.dFactor = g["factor"].toDouble();
  s.Graph.nAmplitudeRun = g["amplitude_run"].toInt(0);
  return s;
}

void AnalyseSeriesRecord(TSeriesRun& Run, const TRunRecord& Record,
                         const std::optional<TFitModel>& Fit) {
  // The points the exports write: every one but the last.
  const std::size_t n = Record.aAngle1.empty() ? 0 : Record.aAngle1.size() - 1;
  TSeries a1, a2;
  a1.dTimeStep = a2.dTimeStep = Record.dTimeStep;
  // The spans look into Record's arrays, so they are only valid while Record lives, which covers
  // this call.
  a1.Values = std::span<const double>(Record.aAngle1.data(), n);
  a2.Values = std::span<const double>(Record.aAngle2.data(), n);
  AnalyseSeriesRun(Run, a1, a2, Fit);
}

TLoadedSeries LoadSeriesRuns(TExperimentSeries Series) {
  TLoadedSeries out;
  // The runs are taken out so that only those that open go back into Series, in their original
  // order.
  std::vector<TSeriesRun> runs = std::move(Series.Runs);
  out.Series = std::move(Series);
  out.Series.Runs.clear();
  const int nAmplitude = out.Series.Graph.nAmplitudeRun;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    TSeriesRun& r = runs[i];
    try {
      auto record =
          std::make_shared<TRunRecord>(RunRecordFromBytes(ReadWholeFile(r.szFile), r.szFile));
      AnalyseSeriesRecord(r, *record, out.Series.RunFit);
      out.Series.Runs.push_back(std::move(r));
      out.aRecords.push_back(std::move(record));
    } catch (const std::exception& e) {
      out.aProblems.push_back(e.what());
      // The amplitude recipe keeps its run, or has none once it is left out.
      if (int(i) < nAmplitude) --out.Series.Graph.nAmplitudeRun;
      if (int(i) == nAmplitude) out.Series.Graph.nAmplitudeRun = -1;
    }
  }
  // A negative index, meaning no amplitude run, comes out as it went in.
  if (nAmplitude < 0) out.Series.Graph.nAmplitudeRun = nAmplitude;
  return out;
}

TLoadedSeries OpenSeriesFile(const std::string& szFileName) {
  return LoadSeriesRuns(ReadSeriesFile(szFileName));
}
