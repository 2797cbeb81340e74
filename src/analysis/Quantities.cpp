/*
 * Reads, checks and evaluates the user's formulas with muParser over columns of samples. A name is
 * checked against muParser's functions and constants, the sample variables and the set's other
 * entries. A formula is checked for a lone "=", then test-evaluated with every variable at 1.0 to
 * catch unknown names and comma lists. TQuantityColumns keeps spans of the two angles and computes
 * the time, and, on first request for an angle, its velocity and acceleration. EvaluateQuantities
 * walks the set in order, so a quantity's column exists before a later formula points at it.
 */
#include "analysis/Quantities.h"

#include "analysis/Derivative.h"
#include "base/Message.h"

#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Indexed by TSampleVariable's value: MakeParser defines variable v as kVariableNames[v], and
// EvaluateQuantities maps a used name back to the enum by this index, so the order must match the
// enum's.
constexpr const char* kVariableNames[SAMPLE_VARIABLE_COUNT] = {"t",      "theta1", "theta2",
                                                               "omega1", "omega2", "alpha1",
                                                               "alpha2"};

// Degrees and radians, so that a formula on the shown angles need not spell out pi/180.
double Radians(double d) {
  return d * (M_PI / 180.0);
}
double Degrees(double r) {
  return r * (180.0 / M_PI);
}

// A parser with the functions and constants every formula may use beside muParser's own.
void AddCommonNames(mu::Parser& p) {
  // Both the real parsers and the name table in IsBuiltInName get these, so each name added here
  // is also refused as the name of a constant or quantity.
  p.DefineConst("pi", M_PI);
  p.DefineFun("rad", Radians);
  p.DefineFun("deg", Degrees);
}

// At most 64 characters, the first a letter or "_": "a1_b" passes, "1a" and "a-b" fail. The cast
// to unsigned char keeps std::isalpha and std::isalnum defined for bytes above 127.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  if (!(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The names muParser gives a formula on its own: its functions and constants.
bool IsBuiltInName(const std::string& s) {
  // Built on the first call and kept for the program's life; no expression is ever set, since only
  // its function and constant tables are read.
  static const mu::Parser* names = [] {
    auto* p = new mu::Parser;
    AddCommonNames(*p);
    return p;
  }();
  return names->GetFunDef().count(s) != 0 || names->GetConst().count(s) != 0;
}

// muParser's "=" writes into a variable, which here is a column of samples: a formula only
// reads. The comparisons ==, <=, >=, != stay.
int AssignmentPosition(const std::string& f) {
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '=') continue;
    const bool bAfterComparison = i > 0 && std::string_view("<>!=").find(f[i - 1]) != std::string_view::npos;
    const bool bBeforeEqual = i + 1 < f.size() && f[i + 1] == '=';
    if (bBeforeEqual) {
      // Steps over the second "=" of "==", so it is not taken for a lone one after the first.
      ++i;
      continue;
    }
    if (!bAfterComparison) return int(i);
  }
  return -1;
}

TFormulaError Error(std::string szText, int nPosition = 0, std::string szName = {}) {
  return {std::move(szText), nPosition, std::move(szName)};
}

// What a person reads of a muParser error: the place (from 1) and the name or sign at fault.
TFormulaError FromParser(const mu::ParserError& e) {
  // muParser counts from 0 and gives a negative position when it has none: 4 becomes "position 5",
  // a negative one 0.
  const int nPos = e.GetPos() >= 0 ? e.GetPos() + 1 : 0;
  const std::string token = e.GetToken();
  const std::string pos = std::to_string(nPos);
  switch (e.GetCode()) {
  case mu::ecUNASSIGNABLE_TOKEN:
    return Error(Message(QT_TRANSLATE_NOOP("Messages", "Unknown name \"%1\" at position %2."),
                         {token, pos}),
                 nPos, token);
  case mu::ecEMPTY_EXPRESSION:
    return Error(Message(QT_TRANSLATE_NOOP("Messages", "The formula is empty.")));
  case mu::ecUNEXPECTED_EOF:
  case mu::ecMISSING_PARENS:
    return Error(
        Message(QT_TRANSLATE_NOOP("Messages", "The formula ends too early at position %1."), {pos}),
        nPos);
  case mu::ecTOO_MANY_PARAMS:
  case mu::ecTOO_FEW_PARAMS:
    return Error(Message(QT_TRANSLATE_NOOP(
                             "Messages",
                             "Wrong number of arguments for the function \"%1\" at position %2."),
                         {token, pos}),
                 nPos, token);
  // Any other error code: the place alone when muParser names no token, else the token too.
  default:
    if (token.empty())
      return Error(Message(QT_TRANSLATE_NOOP("Messages", "The formula cannot be read at position %1."),
                           {pos}),
                   nPos);
    return Error(
        Message(QT_TRANSLATE_NOOP("Messages", "Unexpected \"%1\" at position %2 of the formula."),
                {token, pos}),
        nPos, token);
  }
}

// A parser for quantity nIndex of Set: the common names, the constants, and every variable the
// formula may use pointing at aSlots (one slot per variable: the sample variables, then the
// quantities before nIndex).
std::unique_ptr<mu::Parser> MakeParser(const TQuantitySet& Set, std::size_t nIndex,
                                       const std::vector<double*>& aSlots) {
  // aSlots must hold SAMPLE_VARIABLE_COUNT + nIndex pointers; both callers build exactly that
  // many.
  auto p = std::make_unique<mu::Parser>();
  AddCommonNames(*p);
  for (const TConstantDef& c : Set.aConstants) p->DefineConst(c.szName, c.dValue);
  for (int v = 0; v < SAMPLE_VARIABLE_COUNT; ++v) p->DefineVar(kVariableNames[v], aSlots[v]);
  // Only the quantities before nIndex are defined, so a formula naming itself or a later quantity
  // fails as an unknown name. That keeps evaluation a single forward pass with no cycles.
  for (std::size_t k = 0; k < nIndex; ++k)
    p->DefineVar(Set.aQuantities[k].szName, aSlots[SAMPLE_VARIABLE_COUNT + k]);
  // The expression is set last, once every name it may use is defined.
  p->SetExpr(Set.aQuantities[nIndex].szFormula);
  return p;
}

} // namespace

const char* SampleVariableName(TSampleVariable v) {
  return kVariableNames[int(v)];
}

TFormulaError CheckName(const TQuantitySet& Set, const std::string& szName, int nSkipQuantity,
                        int nSkipConstant) {
  if (!IsIdentifier(szName))
    return Error(Message(QT_TRANSLATE_NOOP("Messages",
                                           "\"%1\" is not a name: a letter, then letters, digits "
                                           "or \"_\"."),
                         {szName}),
                 0, szName);
  // Names are compared case-sensitively; the sample variables and muParser's built-ins are always
  // taken.
  bool bTaken = IsBuiltInName(szName) ||
                std::any_of(std::begin(kVariableNames), std::end(kVariableNames),
                            [&](const char* v) { return szName == v; });
  // The default skip index of -1 matches no entry, so only a rename excludes its own entry:
  // quantity 2 keeping its own name passes.
  for (std::size_t k = 0; k < Set.aQuantities.size(); ++k)
    bTaken |= int(k) != nSkipQuantity && Set.aQuantities[k].szName == szName;
  for (std::size_t k = 0; k < Set.aConstants.size(); ++k)
    bTaken |= int(k) != nSkipConstant && Set.aConstants[k].szName == szName;
  if (bTaken)
    return Error(Message(QT_TRANSLATE_NOOP("Messages", "The name \"%1\" is already used."), {szName}),
                 0, szName);
  return {};
}

TFormulaError CheckQuantity(const TQuantitySet& Set, std::size_t nIndex) {
  // at() throws std::out_of_range for an index past the list.
  const TQuantityDef& q = Set.aQuantities.at(nIndex);
  // The quantity's own index is skipped, so it does not clash with itself; no constant is skipped.
  if (TFormulaError e = CheckName(Set, q.szName, int(nIndex))) return e;
  const int nAssign = AssignmentPosition(q.szFormula);
  // The position counts from 1, as FromParser's do: "a=b" reports position 2.
  if (nAssign >= 0)
    return Error(Message(QT_TRANSLATE_NOOP("Messages",
                                           "Unexpected \"%1\" at position %2 of the formula."),
                         {"=", std::to_string(nAssign + 1)}),
                 nAssign + 1, "=");
  // The values are never looked at; the trial only shows whether parsing and evaluation throw, and
  // how many results come out.
  std::vector<double> slots(SAMPLE_VARIABLE_COUNT + nIndex, 1.0);
  std::vector<double*> ptrs;
  for (double& d : slots) ptrs.push_back(&d);
  try {
    auto p = MakeParser(Set, nIndex, ptrs);
    p->Eval();
    // "a, b" at the top level gives two results, and a column needs exactly one value per sample.
    if (p->GetNumResults() != 1)
      return Error(Message(QT_TRANSLATE_NOOP("Messages",
                                             "The formula gives several values: \",\" at the top "
                                             "level.")));
  } catch (const mu::ParserError& e) {
    return FromParser(e);
  }
  return {};
}

void TQuantityColumns::SetSamples(std::span<const double> Theta1, std::span<const double> Theta2,
                                  double dTimeStep) {
  // Both angles are cut to the shorter length, so every column has FSize entries. The spans are
  // only viewed, not copied.
  FSize = std::min(Theta1.size(), Theta2.size());
  FTheta[0] = Theta1.first(FSize);
  FTheta[1] = Theta2.first(FSize);
  FTimeStep = dTimeStep;
  // The cached columns are dropped even when the length is unchanged: otherwise the time-size
  // check and the done flags would hand back the previous run's values.
  FTime.clear();
  for (auto& r : FRates) r.clear();
  FRatesDone[0] = FRatesDone[1] = false;
}

std::span<const double> TQuantityColumns::Column(TSampleVariable v) {
  switch (v) {
  case TSampleVariable::svTime:
    // Built only when the length changed: FSize 3 with a 0.01 step gives 0, 0.01, 0.02.
    if (FTime.size() != FSize) {
      FTime.resize(FSize);
      for (std::size_t i = 0; i < FSize; ++i) FTime[i] = double(i) * FTimeStep;
    }
    return FTime;
  case TSampleVariable::svTheta1:
    return FTheta[0];
  case TSampleVariable::svTheta2:
    return FTheta[1];
  default:
    break;
  }
  // ω1, ω2, α1, α2 map to k = 0..3 and nAngle = k % 2 picks the angle. For example, α2 gives k 3,
  // angle 1, FRates[3]. One Differentiate call fills both rates of that angle, which is why the
  // done flag is per angle.
  const int k = int(v) - int(TSampleVariable::svOmega1); // ω1 ω2 α1 α2
  const int nAngle = k % 2;
  if (!FRatesDone[nAngle]) {
    TSeries s;
    s.Values = FTheta[nAngle];
    s.dTimeStep = FTimeStep;
    TDerivativeResult d = Differentiate(s);
    FRates[nAngle] = std::move(d.aVelocity);
    FRates[2 + nAngle] = std::move(d.aAcceleration);
    // Too few samples for a derivative: no value anywhere.
    for (int j : {nAngle, 2 + nAngle})
      FRates[j].resize(FSize, std::numeric_limits<double>::quiet_NaN());
    // Whatever length Differentiate returned, the resize leaves FSize entries, NaN-padded when
    // short.
    FRatesDone[nAngle] = true;
  }
  return FRates[k];
}

TQuantityValues EvaluateQuantities(const TQuantitySet& Set, TQuantityColumns& Columns) {
  TQuantityValues out;
  const std::size_t n = Columns.Size();
  const std::size_t nq = Set.aQuantities.size();
  // Both lists get one entry per quantity up front. The outer vector is never resized again, so a
  // pointer to an earlier column stays valid while later formulas read it.
  out.aColumns.resize(nq);
  out.aErrors.resize(nq);
  // muParser reads a variable's column through its pointer in bulk mode; a variable whose
  // column is not needed points at a dummy until the formula is known.
  std::vector<double> dummy(std::max<std::size_t>(n, 1), 0.0);
  for (std::size_t k = 0; k < nq; ++k) {
    if ((out.aErrors[k] = CheckQuantity(Set, k))) continue;
    // A formula that uses a quantity which did not read cannot read either.
    std::vector<double*> slots(SAMPLE_VARIABLE_COUNT + k, dummy.data());
    try {
      // This first parser only tells which variables the formula uses; its pointers still lead to
      // the dummy.
      auto p = MakeParser(Set, k, slots);
      const mu::varmap_type& used = p->GetUsedVar();
      bool bBroken = false;
      for (auto& [name, ptr] : used) {
        (void)ptr;
        for (int v = 0; v < SAMPLE_VARIABLE_COUNT; ++v)
          if (name == kVariableNames[v])
            slots[v] = const_cast<double*>(Columns.Column(TSampleVariable(v)).data());
        for (std::size_t j = 0; j < k; ++j)
          if (name == Set.aQuantities[j].szName) {
            // Index j < k, so that quantity's error is already final.
            if (out.aErrors[j]) {
              out.aErrors[k] = Error(
                  Message(QT_TRANSLATE_NOOP("Messages", "The quantity \"%1\" it uses has no value."),
                          {name}),
                  0, name);
              bBroken = true;
            }
            slots[SAMPLE_VARIABLE_COUNT + j] = out.aColumns[j].data();
          }
      }
      // With no samples, a quantity that reads keeps an empty column and no error.
      if (bBroken || n == 0) continue;
      // A fresh parser with the variables at their columns: muParser keeps the pointers it was
      // given when the formula was read.
      p = MakeParser(Set, k, slots);
      std::vector<double>& col = out.aColumns[k];
      col.resize(n);
      // Bulk mode: one result per sample, written into col.
      p->Eval(col.data(), int(n));
      // Infinities become NaN too, so every sample without a value looks alike: 1/0 gives inf,
      // stored as NaN.
      for (double& d : col)
        if (!std::isfinite(d)) d = std::numeric_limits<double>::quiet_NaN();
    } catch (const mu::ParserError& e) {
      out.aErrors[k] = FromParser(e);
      // A parser error leaves no partly filled column behind.
      out.aColumns[k].clear();
    }
  }
  return out;
}

const std::vector<TReadyQuantity>& ReadyQuantities() {
  static const TConstantDef L{"L", 0.5, "m"}, m{"m", 0.2, "kg"}, I{"I", 0.05, "kg.m2"},
      g{"g", 9.81, "m/s2"};
  // The samples are in degrees, so each formula converts them with rad(). The constants are shared
  // by value among the entries that need them.
  static const std::vector<TReadyQuantity> ready = {
      {QT_TRANSLATE_NOOP("Quantities", "Angle 1 in radians"), {"theta1_rad", "rad", "rad(theta1)"}, {}},
      {QT_TRANSLATE_NOOP("Quantities", "Arc length L\u00B7\u03B8"), {"s1", "m", "L*rad(theta1)"}, {L}},
      {QT_TRANSLATE_NOOP("Quantities", "Kinetic energy \u00BD\u00B7I\u00B7\u03C9\u00B2"),
       {"Ek", "J", "0.5*I*rad(omega1)^2"},
       {I}},
      {QT_TRANSLATE_NOOP("Quantities", "Potential energy m\u00B7g\u00B7L\u00B7(1 \u2212 cos \u03B8)"),
       {"Ep", "J", "m*g*L*(1-cos(rad(theta1)))"},
       {m, g, L}},
      {QT_TRANSLATE_NOOP("Quantities", "Mechanical energy (kinetic + potential)"),
       {"Em", "J", "0.5*I*rad(omega1)^2 + m*g*L*(1-cos(rad(theta1)))"},
       {I, m, g, L}},
  };
  return ready;
}

std::size_t AddReadyQuantity(TQuantitySet& Set, const TReadyQuantity& Ready) {
  // Constants are matched by name only: one the set already has keeps its own value. They are
  // added before the quantity, so its name check sees them.
  for (const TConstantDef& c : Ready.aConstants)
    if (std::none_of(Set.aConstants.begin(), Set.aConstants.end(),
                     [&](const TConstantDef& have) { return have.szName == c.szName; }))
      Set.aConstants.push_back(c);
  TQuantityDef q = Ready.Quantity;
  const std::string base = q.szName;
  // CheckName also refuses built-in and variable names, so one loop covers every clash. With "Ek"
  // and "Ek_2" taken, the quantity becomes "Ek_3".
  for (int n = 2; CheckName(Set, q.szName); ++n) q.szName = base + "_" + std::to_string(n);
  Set.aQuantities.push_back(std::move(q));
  return Set.aQuantities.size() - 1;
}
