#pragma once
// Calculated quantities: columns the user defines by a formula over the samples as shown (time
// in s, angles in degrees, velocities in deg/s, accelerations in deg/s²), named constants of
// the user's own and the usual functions. The formulas are read and evaluated by muParser, a
// whole column at a time. Plain C++: the window and the batch tool share it.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// A named number of the user's: a length, a mass, a moment of inertia…
struct TConstantDef {
  std::string szName;
  double dValue = 0;
  std::string szUnit;
  bool operator==(const TConstantDef&) const = default;
};

// One calculated quantity. Its formula may use the sample variables, the constants and the
// quantities defined before it in the list.
struct TQuantityDef {
  std::string szName;
  std::string szUnit;
  std::string szFormula;
  bool operator==(const TQuantityDef&) const = default;
};

struct TQuantitySet {
  std::vector<TConstantDef> aConstants;
  std::vector<TQuantityDef> aQuantities;
  bool Empty() const { return aQuantities.empty(); }
  bool operator==(const TQuantitySet&) const = default;
};

// Why a formula or a name is refused, in the window's language (empty when it is accepted).
// nPosition counts the formula's characters from 1 (0 when no place is concerned); szName is
// the name at fault, when there is one.
struct TFormulaError {
  std::string szText;
  int nPosition = 0;
  std::string szName;
  explicit operator bool() const { return !szText.empty(); }
};

// The sample variables a formula may use, in this order.
enum class TSampleVariable { svTime, svTheta1, svTheta2, svOmega1, svOmega2, svAlpha1, svAlpha2 };
inline constexpr int SAMPLE_VARIABLE_COUNT = 7;
// "t", "theta1", … as typed in a formula.
const char* SampleVariableName(TSampleVariable v);

// Whether szName may name a new constant or quantity of Set: an identifier (a letter or "_",
// then letters, digits, "_") that no variable, function, constant or other entry uses.
// nSkipQuantity / nSkipConstant: the entry being renamed, which does not conflict with itself.
TFormulaError CheckName(const TQuantitySet& Set, const std::string& szName,
                        int nSkipQuantity = -1, int nSkipConstant = -1);

// Whether quantity nIndex of Set reads: its formula parses and uses only known names (the
// variables, the constants, the quantities before it). Checks the name too.
TFormulaError CheckQuantity(const TQuantitySet& Set, std::size_t nIndex);

// The columns of the samples a set is evaluated on; ω and α are computed from the angles (the
// analysis' derivative with its default window) only when a formula asks for them.
class TQuantityColumns {
public:
  // The angles as shown, one value per sample, the step in s. The spans must outlive the
  // evaluation.
  void SetSamples(std::span<const double> Theta1, std::span<const double> Theta2,
                  double dTimeStep);
  std::size_t Size() const { return FSize; }
  double TimeStep() const { return FTimeStep; }
  // The column of a variable, computed on first use.
  std::span<const double> Column(TSampleVariable v);

private:
  std::size_t FSize = 0;
  double FTimeStep = 0.01;
  std::span<const double> FTheta[2];
  std::vector<double> FTime;
  std::vector<double> FRates[4]; // ω1, ω2, α1, α2
  bool FRatesDone[2] = {false, false};
};

// The values of every quantity of Set, in its order: one per sample, NaN where the formula
// gives no finite number (a division by zero, an input at the derivative's edges). Entries
// that do not read are left empty and their error is given in aErrors (the same order).
struct TQuantityValues {
  std::vector<std::vector<double>> aColumns;
  std::vector<TFormulaError> aErrors;
};
TQuantityValues EvaluateQuantities(const TQuantitySet& Set, TQuantityColumns& Columns);

// The ready entries a teacher picks from: a quantity and the constants it needs (added to the
// set with these values when it has none of that name).
struct TReadyQuantity {
  const char* szCaption; // English, marked for the window's translation (context "Quantities")
  TQuantityDef Quantity;
  std::vector<TConstantDef> aConstants;
};
const std::vector<TReadyQuantity>& ReadyQuantities();
// Adds Ready's constants that Set lacks, then its quantity, renamed with a number when the name
// is taken. Returns the quantity's index.
std::size_t AddReadyQuantity(TQuantitySet& Set, const TReadyQuantity& Ready);
