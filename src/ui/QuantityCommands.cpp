/*
 * Holds the user's quantity set and its evaluated columns, and turns them into table columns and
 * second-axis curves. SetQuantities replaces the set and forces an Update. Update evaluates again
 * only when the host's data version moves, and it clears the values while the set is empty or a
 * run records. nValuesVersion grows on each change of the values, so readers can tell when to
 * redraw.
 */
#include "ui/QuantityCommands.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "ui/QuantityDialog.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>
#include <span>

namespace {

// The quantities' colours on the second axis, after those of the rates.
constexpr TColor kColors[] = {0x00008B, 0x8B0000, 0x006400, 0x8B008B, 0x008080, 0x404040};

} // namespace

TQuantityCommands::TQuantityCommands(TWindowHost& Host, QMenu& View,
                                     std::function<void()> OnChanged)
    : H(Host), FOnChanged(std::move(OnChanged)) {
  Quantities1 = NewMenuItem(View, "Quantities1",
                            QT_TRANSLATE_NOOP("TfrmMain", "&Calculated quantities…"), false);
  BindCommand(H, this, Quantities1, [this] { QuantitiesExecute(); });
}

void TQuantityCommands::QuantitiesExecute() {
  TQuantityDialog d(&H.Window());
  d.SetQuantities(FSet);
  if (d.exec() != QDialog::Accepted) return;
  SetQuantities(d.Quantities());
}

void TQuantityCommands::SetQuantities(TQuantitySet Set) {
  if (Set == FSet) return;
  FSet = std::move(Set);
  // Resetting nVersion makes the following Update evaluate even though the data has not changed.
  nVersion = ~std::uint64_t{0};
  Update();
  FOnChanged();
}

void TQuantityCommands::Update() {
  if (FSet.Empty() || H.Recording()) {
    const bool bHad = !FValues.aColumns.empty();
    FValues = {};
    ++nValuesVersion;
    nVersion = ~std::uint64_t{0};
    // Clearing sends a notice only when there were values and the set is not empty; an emptied
    // set's notice comes from SetQuantities itself.
    if (bHad && !FSet.Empty()) FOnChanged();
    return;
  }
  if (nVersion == H.DataVersion()) return;
  nVersion = H.DataVersion();
  // The samples of the display: every point but a run's trailing one.
  const std::int32_t nPts = H.Chart().Signal()->NbPts();
  // 1001 points give 1000 samples; one point or none gives none.
  const std::size_t n = nPts > 1 ? std::size_t(nPts - 1) : 0;
  TQuantityColumns columns;
  // The angles as shown, less the zero the user chose.
  const std::span<const double> a1 = H.ShownAngle(0), a2 = H.ShownAngle(1);
  // Each angle is cut to n, or to its own length if that is shorter.
  columns.SetSamples(a1.first(std::min(n, a1.size())), a2.first(std::min(n, a2.size())), dTimeStep);
  FValues = EvaluateQuantities(FSet, columns);
  ++nValuesVersion;
}

const std::vector<double>& TQuantityCommands::Values(std::size_t k) const {
  static const std::vector<double> none;
  return k < FValues.aColumns.size() ? FValues.aColumns[k] : none;
}

std::vector<TDataColumn> TQuantityCommands::Columns() const {
  std::vector<TDataColumn> cols;
  for (std::size_t k = 0; k < FSet.aQuantities.size() && k < FValues.aColumns.size(); ++k) {
    const TQuantityDef& q = FSet.aQuantities[k];
    cols.push_back({ColumnHeader(q.szName, q.szUnit), FValues.aColumns[k]});
  }
  return cols;
}

// The colours repeat every six quantities: quantity 7 gets the second.
TColor TQuantityCommands::Color(std::size_t k) {
  return kColors[k % std::size(kColors)];
}

std::vector<TSecondAxisCurves::TCurve> TQuantityCommands::Curves() const {
  std::vector<TSecondAxisCurves::TCurve> curves;
  for (std::size_t k = 0; k < FSet.aQuantities.size() && k < FValues.aColumns.size(); ++k) {
    // Quantities with no values and those CurveShown rejects are left out; when CurveShown is
    // unset, all are drawn.
    if (FValues.aColumns[k].empty()) continue;
    const TQuantityDef& q = FSet.aQuantities[k];
    if (CurveShown && !CurveShown(q.szName)) continue;
    TSecondAxisCurves::TCurve c;
    c.szName = ColumnHeader(q.szName, q.szUnit);
    c.Color = Color(k);
    c.Y = FValues.aColumns[k];
    c.dTimeStep = dTimeStep;
    curves.push_back(std::move(c));
  }
  return curves;
}
