#pragma once
// View > Calculated quantities: the user's quantities and constants (a dialog), evaluated on the
// series shown whenever they change, drawn on the second axis with the rates, and given as
// columns to the table, Copy data and the CSV export after the others. With no quantity the
// window is as without it.
#include "analysis/Quantities.h"
#include "chart/SecondAxisCurves.h"
#include "files/DataRows.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class TWindowHost;

class TQuantityCommands : public QObject {
public:
  // Adds the item to View. OnChanged: the set or its values changed (the curves, the table).
  TQuantityCommands(TWindowHost& Host, QMenu& View, std::function<void()> OnChanged);

  QAction* Quantities1;

  void QuantitiesExecute();
  // A new set (from the dialog or a set-up): evaluated at once.
  void SetQuantities(TQuantitySet Set);
  const TQuantitySet& Quantities() const { return FSet; }
  // Evaluates the set on the series shown when they changed; none while a run records.
  void Update();
  // The values of quantity k, NaN where there is none (empty when it has no value).
  const std::vector<double>& Values(std::size_t k) const;
  // Changes whenever the set or its values do.
  std::uint64_t ValuesVersion() const { return nValuesVersion; }
  // The columns of the quantities that have values, headed "name (unit)".
  std::vector<TDataColumn> Columns() const;
  // The colour of quantity k's curve.
  static TColor Color(std::size_t k);
  // Whether a quantity's curve is drawn (all by default).
  std::function<bool(const std::string&)> CurveShown;
  // Their curves for the second axis, named as the legend shows them; those not shown left out.
  std::vector<TSecondAxisCurves::TCurve> Curves() const;

private:
  TWindowHost& H;
  std::function<void()> FOnChanged;
  TQuantitySet FSet;
  TQuantityValues FValues;
  std::uint64_t nVersion = ~std::uint64_t{0};
  std::uint64_t nValuesVersion = 0;
};
