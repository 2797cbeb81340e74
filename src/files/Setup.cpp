/*
 * Turns a TExperimentSetup into indented JSON and back. SetupFromBytes parses the text and checks
 * the format tag and version. It then reads and checks each entry, and at the first problem calls
 * Refuse, which throws EInOutError, so no partial set-up is returned. Names and formulas are
 * checked only after all constants and quantities are read, and curve and axis names only after
 * that, since they may name a quantity.
 */
#include "files/Setup.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace {

// Written into every file and required on reading: a file with another tag or version is refused.
constexpr const char* kFormat = "vorlinex-setup";
constexpr int kVersion = 1;
// The only fit names accepted; szFit must match one exactly, case included.
constexpr const char* kFits[] = {"none", "line", "parabola", "sine", "damped sine", "exponential"};
// Sample curve names; any other curve or axis name must be a calculated quantity's.
constexpr const char* kRates[] = {"theta1", "theta2", "omega1", "omega2", "alpha1", "alpha2"};

// zrRaw, and any value not listed here, is written as "raw"; reading maps the three words back.
const char* ZeroName(TZeroRule r) {
  switch (r) {
  case TZeroRule::zrHere:
    return "here";
  case TZeroRule::zrAtRest:
    return "rest";
  default:
    return "raw";
  }
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Why the file is refused: the file, then the reason.
[[noreturn]] void Refuse(const std::string& szFileName, const std::string& szWhy) {
  throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "The set-up %1 cannot be opened: %2"),
                            {QuotedFileName(szFileName), szWhy}));
}

} // namespace

std::string SetupBytes(const TExperimentSetup& s) {
  QJsonObject o;
  o["format"] = kFormat;
  o["version"] = kVersion;
  o["totalTime"] = s.dTotalTime;
  o["startingAngle"] = s.bStartingAngle;
  QJsonArray curves;
  for (const std::string& c : s.aCurves) curves.append(Q(c));
  o["curves"] = curves;
  o["plotAgainst"] = Q(s.szPlotAgainst);
  QJsonArray constants;
  for (const TConstantDef& c : s.Quantities.aConstants)
    constants.append(QJsonObject{{"name", Q(c.szName)}, {"value", c.dValue}, {"unit", Q(c.szUnit)}});
  o["constants"] = constants;
  QJsonArray quantities;
  for (const TQuantityDef& q : s.Quantities.aQuantities)
    quantities.append(
        QJsonObject{{"name", Q(q.szName)}, {"unit", Q(q.szUnit)}, {"formula", Q(q.szFormula)}});
  o["quantities"] = quantities;
  o["fit"] = Q(s.szFit);
  if (!s.bFitCurves) o["fitCurves"] = false;
  if (!s.aHiddenFits.empty()) {
    QJsonArray hidden;
    for (const std::string& f : s.aHiddenFits) hidden.append(Q(f));
    o["hiddenFits"] = hidden;
  }
  // One rule per angle, in angle order, as SetupFromBytes expects exactly two.
  o["zero"] = QJsonArray{ZeroName(s.Zero[0]), ZeroName(s.Zero[1])};
  o["textSize"] = s.nTextSize;
  return QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

void WriteSetup(const std::string& szFileName, const TExperimentSetup& Setup) {
  WriteFileAtomic(szFileName, SetupBytes(Setup));
}

TExperimentSetup ReadSetup(const std::string& szFileName) {
  // A set-up is a few kilobytes; anything much larger is not one.
  return SetupFromBytes(ReadWholeFile(szFileName, 1 << 20), szFileName);
}

TExperimentSetup SetupFromBytes(const std::string& szBytes, const std::string& szFileName) {
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(szBytes), &err);
  // The message carries the byte offset Qt reports and its error text.
  if (err.error != QJsonParseError::NoError)
    Refuse(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "damaged JSON at byte %1 (%2)."),
                               {std::to_string(err.offset), err.errorString().toStdString()}));
  if (!doc.isObject() || doc.object().value("format").toString() != kFormat)
    Refuse(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "it is not a set-up of this program.")));
  const QJsonObject o = doc.object();
  // A missing or non-numeric version reads as -1 and is reported as -1.
  if (o.value("version").toInt(-1) != kVersion)
    Refuse(szFileName,
           Message(QT_TRANSLATE_NOOP("Messages", "its version %1 is not known."),
                   {std::to_string(o.value("version").toInt(-1))}));
  // Refuse throws, so bad never returns and nothing after a failed check runs.
  auto bad = [&](const char* szKey) {
    Refuse(szFileName,
           Message(QT_TRANSLATE_NOOP("Messages", "the entry \"%1\" is missing or wrong."), {szKey}));
  };
  // A missing key or a non-string value is refused under that key.
  auto string = [&](const QJsonObject& obj, const char* szKey) {
    const QJsonValue v = obj.value(szKey);
    if (!v.isString()) bad(szKey);
    return v.toString().toStdString();
  };

  TExperimentSetup s;
  const QJsonValue tt = o.value("totalTime");
  // A missing or non-number value becomes NaN, which fails the range test; 0.5 is refused, while 1
  // and 2500 pass.
  s.dTotalTime = tt.toDouble(NAN);
  if (!tt.isDouble() || !(s.dTotalTime >= 1 && s.dTotalTime <= 2500)) bad("totalTime");
  if (!o.value("startingAngle").isBool()) bad("startingAngle");
  s.bStartingAngle = o.value("startingAngle").toBool();

  if (!o.value("constants").isArray()) bad("constants");
  for (const QJsonValue& v : o.value("constants").toArray()) {
    const QJsonObject c = v.toObject();
    const QJsonValue value = c.value("value");
    // Each constant must be an object whose value is a finite number; its name and unit must be
    // strings.
    if (!v.isObject() || !value.isDouble() || !std::isfinite(value.toDouble())) bad("constants");
    s.Quantities.aConstants.push_back({string(c, "name"), value.toDouble(), string(c, "unit")});
  }
  if (!o.value("quantities").isArray()) bad("quantities");
  for (const QJsonValue& v : o.value("quantities").toArray()) {
    if (!v.isObject()) bad("quantities");
    const QJsonObject q = v.toObject();
    s.Quantities.aQuantities.push_back({string(q, "name"), string(q, "unit"), string(q, "formula")});
  }
  // Each entry as the dialog would accept it.
  for (std::size_t k = 0; k < s.Quantities.aConstants.size(); ++k)
    if (TFormulaError e = CheckName(s.Quantities, s.Quantities.aConstants[k].szName, -1, int(k)))
      Refuse(szFileName, e.szText);
  // A quantity's error is prefixed with its name, e.g. "v: " before the checker's text.
  for (std::size_t k = 0; k < s.Quantities.aQuantities.size(); ++k)
    if (TFormulaError e = CheckQuantity(s.Quantities, k))
      Refuse(szFileName, s.Quantities.aQuantities[k].szName + ": " + e.szText);

  // True for a sample curve name or a quantity read above, so the quantities must be read before
  // this is used.
  auto known = [&](const std::string& name) {
    return std::any_of(std::begin(kRates), std::end(kRates), [&](const char* r) { return name == r; }) ||
           std::any_of(s.Quantities.aQuantities.begin(), s.Quantities.aQuantities.end(),
                       [&](const TQuantityDef& q) { return q.szName == name; });
  };
  if (!o.value("curves").isArray()) bad("curves");
  // The default curves are dropped so the file's list replaces them; an empty list stays empty.
  s.aCurves.clear();
  for (const QJsonValue& v : o.value("curves").toArray()) {
    if (!v.isString() || !known(v.toString().toStdString())) bad("curves");
    s.aCurves.push_back(v.toString().toStdString());
  }
  s.szPlotAgainst = string(o, "plotAgainst");
  // Besides the curve names, the axis may also be "t".
  if (s.szPlotAgainst != "t" && !known(s.szPlotAgainst)) bad("plotAgainst");
  s.szFit = string(o, "fit");
  if (std::none_of(std::begin(kFits), std::end(kFits), [&](const char* f) { return s.szFit == f; }))
    bad("fit");
  // Both absent from the files of before: every fit shown.
  if (o.contains("fitCurves")) {
    if (!o.value("fitCurves").isBool()) bad("fitCurves");
    s.bFitCurves = o.value("fitCurves").toBool();
  }
  if (o.contains("hiddenFits")) {
    if (!o.value("hiddenFits").isArray()) bad("hiddenFits");
    for (const QJsonValue& v : o.value("hiddenFits").toArray()) {
      const std::string name = v.toString().toStdString();
      // The angles' fits and the quantities': ω and α have none.
      const bool bQuantity =
          std::any_of(s.Quantities.aQuantities.begin(), s.Quantities.aQuantities.end(),
                      [&](const TQuantityDef& q) { return q.szName == name; });
      // Only theta1, theta2 and quantity names may be hidden; a name listed twice is kept twice.
      if (!v.isString() || !(name == "theta1" || name == "theta2" || bQuantity)) bad("hiddenFits");
      s.aHiddenFits.push_back(name);
    }
  }
  const QJsonArray zero = o.value("zero").toArray();
  // A missing entry reads as an empty array and so fails the size test.
  if (!o.value("zero").isArray() || zero.size() != 2) bad("zero");
  for (int k = 0; k < 2; ++k) {
    // A non-string element reads as an empty string and is refused like any unknown word.
    const QString z = zero[k].toString();
    if (z == "raw") s.Zero[k] = TZeroRule::zrRaw;
    else if (z == "here") s.Zero[k] = TZeroRule::zrHere;
    else if (z == "rest") s.Zero[k] = TZeroRule::zrAtRest;
    else bad("zero");
  }
  const QJsonValue ts = o.value("textSize");
  // Only the whole numbers 0, 1 and 2 pass: 1.5 fails the floor test, 3 and -1 fail the range, and
  // "1" fails isDouble.
  if (!ts.isDouble() || ts.toDouble() != std::floor(ts.toDouble()) || ts.toInt() < 0 || ts.toInt() > 2)
    bad("textSize");
  s.nTextSize = ts.toInt();
  return s;
}
