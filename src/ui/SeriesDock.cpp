/*
 * Builds the Series dock and keeps its widgets in step with FSeries. Two vectors run parallel to
 * FSeries.Runs by index: FRecords holds each run's record and FRunNumbers its session run number.
 * Most changes update FSeries and then call Rebuild, which refills the table and the axis choices
 * with bFilling set and ends in Evaluate; Evaluate recomputes the outcome, the plot and the result
 * text. Every signal handler goes through Command, which drops signals raised while bFilling is
 * set and passes the rest to the window's RunCommand. TSeriesPlot renders its points plot into a
 * new image on each paint.
 */
#include "ui/SeriesDock.h"

#include "base/NumberText.h"
#include "chart/FloatFormat.h"
#include "run/SeriesFile.h"
#include "analysis/QuantityText.h"
#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace {

// The regional decimal separator, used both for the table's text and for the copied text.
std::string Decimal() {
  return GetFormatSettings().DecimalSeparator;
}
QString Q(const std::string& sz) {
  return QString::fromStdString(sz);
}

// A number typed with a comma or a point; NaN for an empty cell, nullopt for a wrong one.
std::optional<double> ParseTyped(const QString& sz) {
  // For example, " 3,5 " is trimmed to "3,5", becomes "3.5" and parses as 3.5. Text that does not
  // parse, or gives a non-finite result, returns nullopt.
  QString t = sz.trimmed();
  if (t.isEmpty()) return NO_VALUE;
  t.replace(',', '.');
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Parameter and result columns follow these three, so table column 4 is series column 1.
constexpr int kFixedColumns = 3; // run, in fit, range

// The same file, whether its name came from a dialog or from a series file (cleaned there).
// Compared as bytes: a name need not be valid UTF-8.
bool SameFile(const std::string& a, const std::string& b) {
  // Two empty names never match, so unsaved runs (empty szFile) are never matched to each other
  // through this function.
  if (a.empty() || b.empty()) return false;
  // Normalising is purely textual, so "a/./b.json" equals "a/b.json", but two names that reach the
  // same file by a link or by different letter case stay different.
  return a == b || std::filesystem::path(a).lexically_normal() ==
                       std::filesystem::path(b).lexically_normal();
}

} // namespace

TSeriesPlot::TSeriesPlot(QWidget* parent) : QWidget(parent) {
  setObjectName("SeriesPlot");
  setMinimumSize(320, 220);
}

void TSeriesPlot::SetPlot(TPointsPlot Plot) {
  FPlot = std::move(Plot);
  update();
}

QImage TSeriesPlot::Render(int nWidth, int nHeight) const {
  // Renders a whole new image at the requested size; paintEvent uses the widget's own size, and
  // callers may pass any other size.
  QImage image(nWidth, nHeight, QImage::Format_RGB32);
  Canvas c(&image);
  DrawPointsPlot(c, FPlot, nWidth, nHeight);
  c.End();
  return image;
}

void TSeriesPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render(width(), height()));
}

TSeriesDock::TSeriesDock(QWidget* parent) : QDockWidget(tr("Series"), parent) {
  setObjectName("SeriesDock");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);

  tblRuns = new QTableWidget(body);
  tblRuns->setObjectName("tblSeriesRuns");
  tblRuns->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblRuns->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(tblRuns, 2);

  auto* runs = new QHBoxLayout;
  btnAddRun = new QPushButton(tr("Add the run shown"), body);
  btnAddRun->setObjectName("btnSeriesAddRun");
  btnRemoveRun = new QPushButton(tr("Remove run"), body);
  btnRemoveRun->setObjectName("btnSeriesRemoveRun");
  btnCopyTable = new QPushButton(tr("Copy table"), body);
  btnCopyTable->setObjectName("btnSeriesCopyTable");
  runs->addWidget(btnAddRun);
  runs->addWidget(btnRemoveRun);
  runs->addWidget(btnCopyTable);
  layout->addLayout(runs);

  auto* parameter = new QHBoxLayout;
  edtParameterName = new QLineEdit(body);
  edtParameterName->setObjectName("edtSeriesParameterName");
  edtParameterName->setPlaceholderText(tr("Parameter (L)"));
  edtParameterUnit = new QLineEdit(body);
  edtParameterUnit->setObjectName("edtSeriesParameterUnit");
  edtParameterUnit->setPlaceholderText(tr("Unit (m)"));
  btnAddParameter = new QPushButton(tr("Add parameter"), body);
  btnAddParameter->setObjectName("btnSeriesAddParameter");
  parameter->addWidget(edtParameterName);
  parameter->addWidget(edtParameterUnit);
  parameter->addWidget(btnAddParameter);
  layout->addLayout(parameter);

  auto* form = new QFormLayout;
  cmbRunFit = new QComboBox(body);
  cmbRunFit->setObjectName("cmbSeriesRunFit");
  // The empty data marks "None", which RunFitChosen turns into no fit for the runs.
  cmbRunFit->addItem(tr("None"), QString());
  // The analysis panel's words for the models; the item's data is the file's name.
  for (const auto& [model, label] : TAnalysisPanel::FitModelWords())
    cmbRunFit->addItem(label, Q(FitModelName(model)));
  form->addRow(tr("Fit of each run"), cmbRunFit);
  cmbRecipe = new QComboBox(body);
  cmbRecipe->setObjectName("cmbSeriesRecipe");
  // Each item's data is the recipe as an int; GraphChosen reads it back and FillColumnChoices
  // looks it up to select the series' recipe.
  for (TRecipe r :
       {TRecipe::rcNone, TRecipe::rcPendulum, TRecipe::rcPhysicalPendulum, TRecipe::rcInertia,
        TRecipe::rcMagnetDamping, TRecipe::rcSlopeFactor, TRecipe::rcAmplitude})
    cmbRecipe->addItem(Q(TranslatePattern(MESSAGE_CONTEXT, RecipeTitle(r))), int(r));
  form->addRow(tr("Constant"), cmbRecipe);
  // Makes one axis row, a column combo plus its transform combo, named for example "cmbSeriesX"
  // and "cmbSeriesXTransform".
  auto axis = [&](QComboBox*& column, QComboBox*& transform, const char* szName,
                  const QString& szLabel) {
    auto* row = new QHBoxLayout;
    column = new QComboBox(body);
    column->setObjectName(QString("cmbSeries") + szName);
    transform = new QComboBox(body);
    transform->setObjectName(QString("cmbSeries") + szName + "Transform");
    transform->addItem(tr("as it is"), int(TAxisTransform::atNone));
    transform->addItem(tr("square"), int(TAxisTransform::atSquare));
    transform->addItem(tr("square root"), int(TAxisTransform::atSquareRoot));
    transform->addItem(tr("inverse"), int(TAxisTransform::atInverse));
    transform->addItem(tr("logarithm"), int(TAxisTransform::atLog));
    row->addWidget(column, 1);
    row->addWidget(transform);
    form->addRow(szLabel, row);
  };
  axis(cmbX, cmbXTransform, "X", tr("Horizontal"));
  axis(cmbY, cmbYTransform, "Y", tr("Vertical"));
  cmbModel = new QComboBox(body);
  cmbModel->setObjectName("cmbSeriesModel");
  cmbModel->addItem(tr("Straight line"), int(TSeriesModel::smLine));
  cmbModel->addItem(tr("Power law"), int(TSeriesModel::smPowerLaw));
  form->addRow(tr("Fit"), cmbModel);
  edtFactor = new QLineEdit("1", body);
  edtFactor->setObjectName("edtSeriesFactor");
  lblFactor = new QLabel(tr("Factor"), body);
  form->addRow(lblFactor, edtFactor);
  layout->addLayout(form);

  Plot = new TSeriesPlot(body);
  layout->addWidget(Plot, 2);
  lblResult = new QLabel(body);
  lblResult->setObjectName("lblSeriesResult");
  lblResult->setWordWrap(true);
  lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblResult);
  setWidget(body);

  connect(btnAddRun, &QPushButton::clicked, this, [this] { Command([this] { AddShownRun(); }); });
  connect(btnRemoveRun, &QPushButton::clicked, this, [this] { Command([this] { RemoveRun(); }); });
  connect(btnCopyTable, &QPushButton::clicked, this, [this] { Command([this] { CopyTable(); }); });
  connect(btnAddParameter, &QPushButton::clicked, this,
          [this] { Command([this] { AddTypedParameter(); }); });
  connect(edtParameterUnit, &QLineEdit::returnPressed, this,
          [this] { Command([this] { AddTypedParameter(); }); });
  connect(tblRuns, &QTableWidget::cellChanged, this,
          [this](int r, int c) { Command([this, r, c] { CellEdited(r, c); }); });
  // The selected row only matters for the amplitude recipe, where GraphChosen records it as
  // nAmplitudeRun.
  connect(tblRuns, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
    if (FSeries.Graph.Recipe == TRecipe::rcAmplitude) Command([this] { GraphChosen(); });
  });
  // Each of these calls GraphChosen, which reads every combo at once; the refills done by
  // FillColumnChoices inside Rebuild happen with bFilling set, so Command drops them.
  for (QComboBox* c : {cmbRecipe, cmbX, cmbXTransform, cmbY, cmbYTransform, cmbModel})
    connect(c, &QComboBox::currentIndexChanged, this,
            [this] { Command([this] { GraphChosen(); }); });
  connect(cmbRunFit, &QComboBox::currentIndexChanged, this,
          [this] { Command([this] { RunFitChosen(); }); });
  connect(edtFactor, &QLineEdit::editingFinished, this,
          [this] { Command([this] { GraphChosen(); }); });
  // Builds the empty table and fills the axis choices before any run exists.
  Rebuild();
}

// The row goes in at index 0 of the body's vertical layout, so it sits above the table; the
// buttons are named after the actions, for example "btnOpenSeries1".
void TSeriesDock::AddFileButtons(QAction* Open, QAction* Save) {
  auto* row = new QHBoxLayout;
  for (QAction* a : {Open, Save}) {
    auto* b = new QToolButton(widget());
    b->setObjectName("btn" + a->objectName());
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(b);
  }
  row->addStretch(1);
  static_cast<QVBoxLayout*>(widget()->layout())->insertLayout(0, row);
}

void TSeriesDock::Command(const std::function<void()>& Do) {
  if (bFilling) return;
  if (RunCommand)
    RunCommand(Do);
  else
    Do();
}

// A source without a record is ignored. The record is kept in FRecords because RunFitChosen
// analyses every run again from it. Pushing to all three vectors keeps one index per run.
void TSeriesDock::AddRun(const TRunSource& Source) {
  if (!Source.Record) return;
  TSeriesRun run;
  run.szName = Source.szName;
  run.szFile = Source.szFile;
  run.dFrom = Source.dFrom;
  run.dTo = Source.dTo;
  AnalyseSeriesRecord(run, *Source.Record, FSeries.RunFit);
  FSeries.Runs.push_back(std::move(run));
  FSeries.Normalise();
  FRecords.push_back(Source.Record);
  FRunNumbers.push_back(Source.nRun);
  // The values the run has already: parameters the series has not yet come with them.
  for (const TRunParameter& p : Source.aParameters) {
    if (FSeries.ParameterIndex(p.szName) < 0) FSeries.AddParameter({p.szName, p.szUnit});
    // The horizontal axis takes the first parameter given only while it is not already a parameter
    // ("p:" key); later parameters leave it alone.
    if (FSeries.Graph.szX.rfind("p:", 0) != 0) FSeries.Graph.szX = "p:" + p.szName;
    FSeries.Runs.back().aValues[std::size_t(FSeries.ParameterIndex(p.szName))] = p.dValue;
  }
  Rebuild();
}

// Every series parameter that is missing from Parameters becomes NO_VALUE, so the given set
// replaces the whole row. Example: the series has L and m and Parameters holds only L = 0.5, so
// the row ends with L = 0.5 and m cleared.
void TSeriesDock::TakeValues(std::size_t i, const TRunParameters& Parameters) {
  for (const TRunParameter& p : Parameters)
    if (FSeries.ParameterIndex(p.szName) < 0) FSeries.AddParameter({p.szName, p.szUnit});
  TSeriesRun& r = FSeries.Runs[i];
  for (std::size_t k = 0; k < FSeries.Parameters.size(); ++k) {
    const TRunParameter* p = FindParameter(Parameters, FSeries.Parameters[k].szName);
    r.aValues[k] = p ? p->dValue : NO_VALUE;
  }
}

void TSeriesDock::RunParametersChanged(int32_t nRun, const TRunParameters& Parameters) {
  // Run 0 stands for a run from a file, so no row can be matched by number.
  if (nRun == 0) return;
  bool bAny = false;
  // Every row with that number takes the values, because AddRun does not refuse a run that is
  // already in the series.
  for (std::size_t i = 0; i < FSeries.Runs.size(); ++i) {
    if (FRunNumbers[i] != nRun) continue;
    TakeValues(i, Parameters);
    bAny = true;
  }
  if (bAny) Rebuild();
}

int TSeriesDock::RowOfFile(const std::string& szFile) const {
  if (szFile.empty()) return -1;
  for (std::size_t i = 0; i < FSeries.Runs.size(); ++i)
    if (SameFile(FSeries.Runs[i].szFile, szFile)) return int(i);
  return -1;
}

TRunParameters TSeriesDock::ParametersOfFile(const std::string& szFile) const {
  TRunParameters out;
  const int row = RowOfFile(szFile);
  if (row < 0) return out;
  const TSeriesRun& r = FSeries.Runs[std::size_t(row)];
  // Only finite values are reported; the size check guards a row with fewer values than
  // parameters.
  for (std::size_t k = 0; k < FSeries.Parameters.size(); ++k)
    if (k < r.aValues.size() && std::isfinite(r.aValues[k]))
      out.push_back({FSeries.Parameters[k].szName, FSeries.Parameters[k].szUnit, r.aValues[k]});
  return out;
}

void TSeriesDock::FileParametersChanged(const std::string& szFile,
                                        const TRunParameters& Parameters) {
  // With no row for the file, the values are kept only by adding the run on display, and only if
  // it is that same file; otherwise the call throws.
  if (RowOfFile(szFile) < 0) {
    // Nothing to keep: the series stays as it is.
    if (Parameters.empty()) return;
    std::optional<TRunSource> shown = ShownRun ? ShownRun() : std::nullopt;
    if (!shown || !shown->Record || !SameFile(shown->szFile, szFile))
      throw std::runtime_error(
          tr("There is no run to add: record or open one first.").toStdString());
    shown->aParameters = Parameters;
    AddRun(*shown);
    return;
  }
  // Every row of the file takes the values, not just the first one found by RowOfFile.
  for (std::size_t i = 0; i < FSeries.Runs.size(); ++i) {
    if (!SameFile(FSeries.Runs[i].szFile, szFile)) continue;
    TakeValues(i, Parameters);
    // A run of the session saved as this file keeps the same values.
    if (ParameterTyped && FRunNumbers[i] != 0)
      for (const TSeriesParameter& sp : FSeries.Parameters) {
        const TRunParameter* p = FindParameter(Parameters, sp.szName);
        ParameterTyped(FRunNumbers[i], {sp.szName, sp.szUnit, p ? p->dValue : NO_VALUE});
      }
  }
  Rebuild();
}

TRunParameters TSeriesDock::Parameters() const {
  TRunParameters out;
  for (const TSeriesParameter& p : FSeries.Parameters)
    out.push_back({p.szName, p.szUnit, NO_VALUE});
  return out;
}

void TSeriesDock::AddShownRun() {
  std::optional<TRunSource> shown = ShownRun ? ShownRun() : std::nullopt;
  if (!shown || !shown->Record)
    throw std::runtime_error(tr("There is no run to add: record or open one first.").toStdString());
  AddRun(*shown);
}

void TSeriesDock::RemoveRun() {
  // currentRow is -1 when nothing is selected, and the call then does nothing.
  const int r = tblRuns->currentRow();
  if (r < 0 || std::size_t(r) >= FSeries.Runs.size()) return;
  // Erasing the same index from all three vectors keeps them aligned.
  FSeries.Runs.erase(FSeries.Runs.begin() + r);
  FRecords.erase(FRecords.begin() + r);
  FRunNumbers.erase(FRunNumbers.begin() + r);
  Rebuild();
}

void TSeriesDock::AddParameter(const std::string& szName, const std::string& szUnit) {
  if (szName.empty())
    throw std::runtime_error(tr("Type the parameter's name first.").toStdString());
  if (FSeries.ParameterIndex(szName) >= 0)
    throw std::runtime_error(
        tr("The series already has a parameter named %1.").arg(Q(szName)).toStdString());
  FSeries.AddParameter({szName, szUnit});
  // The first parameter goes on the horizontal axis.
  if (FSeries.Graph.szX.rfind("p:", 0) != 0) FSeries.Graph.szX = "p:" + szName;
  Rebuild();
}

void TSeriesDock::AddTypedParameter() {
  AddParameter(edtParameterName->text().trimmed().toStdString(),
               edtParameterUnit->text().trimmed().toStdString());
  // The fields are cleared only if AddParameter did not throw, so after an error the typed text
  // stays for correction.
  edtParameterName->clear();
  edtParameterUnit->clear();
}

void TSeriesDock::SetValue(int nRun, int nParameter, double dValue) {
  // Indexes out of range are ignored without an error.
  if (nRun < 0 || std::size_t(nRun) >= FSeries.Runs.size() || nParameter < 0 ||
      std::size_t(nParameter) >= FSeries.Parameters.size())
    return;
  FSeries.Runs[std::size_t(nRun)].aValues[std::size_t(nParameter)] = dValue;
  Rebuild();
}

void TSeriesDock::SetIncluded(int nRun, bool bIncluded) {
  if (nRun < 0 || std::size_t(nRun) >= FSeries.Runs.size()) return;
  FSeries.Runs[std::size_t(nRun)].bIncluded = bIncluded;
  Rebuild();
}

void TSeriesDock::RunSaved(const std::string& szOldFile, const std::string& szName,
                           const std::string& szFile) {
  bool bAny = false;
  // The old path's file name, for example "/data/run3.json" gives "run3.json".
  const std::string szOldName = std::filesystem::path(szOldFile).filename().string();
  // Rows are matched by the old file; an unsaved row, where both names are empty, is matched by
  // its name instead, because SameFile never matches empty names.
  for (TSeriesRun& r : FSeries.Runs)
    if (SameFile(r.szFile, szOldFile) ||
        (szOldFile.empty() && r.szFile.empty() && r.szName == szName)) {
      // A row named after its file takes the new file's name.
      if (!szOldName.empty() && r.szName == szOldName)
        r.szName = std::filesystem::path(szFile).filename().string();
      r.szFile = szFile;
      bAny = true;
    }
  if (bAny) Rebuild();
}

void TSeriesDock::CellEdited(int nRow, int nColumn) {
  if (nRow < 0 || std::size_t(nRow) >= FSeries.Runs.size()) return;
  QTableWidgetItem* item = tblRuns->item(nRow, nColumn);
  if (!item) return;
  TSeriesRun& run = FSeries.Runs[std::size_t(nRow)];
  // Table column 4 gives p = 1; the fixed columns give negative values of p.
  const int p = nColumn - kFixedColumns;
  // Only the graph changes: the table keeps its items (the edited one is still in use).
  if (nColumn == 1) {
    run.bIncluded = item->checkState() == Qt::Checked;
  } else if (p >= 0 && std::size_t(p) < FSeries.Parameters.size()) {
    const QString typed = item->text();
    const std::optional<double> v = ParseTyped(typed);
    // The cell is set back to its old value with bFilling set, so the cellChanged this causes is
    // dropped by Command; the throw then reports the text to the window.
    if (!v) {
      const double old = run.aValues[std::size_t(p)];
      bFilling = true;
      // Uses the same format as Rebuild: FormatNumber with 10 and the regional separator, and an
      // empty cell for NaN.
      item->setText(std::isfinite(old) ? Q(FormatNumber(old, 10)).replace('.', Q(Decimal()))
                                       : QString());
      bFilling = false;
      throw std::runtime_error(tr("\"%1\" is not a number.").arg(typed).toStdString());
    }
    // An empty cell stores NaN and clears the value; ParameterTyped then gets NaN, which the
    // session treats as cleared.
    run.aValues[std::size_t(p)] = *v;
    // The session's run keeps it too (its recovery copy, the Runs menu).
    if (ParameterTyped && FRunNumbers[std::size_t(nRow)] != 0) {
      const TSeriesParameter& sp = FSeries.Parameters[std::size_t(p)];
      ParameterTyped(FRunNumbers[std::size_t(nRow)], {sp.szName, sp.szUnit, *v});
    }
  } else {
    // The remaining columns are not editable, so a change in them leaves the series alone.
    return;
  }
  Evaluate();
}

void TSeriesDock::RunFitChosen() {
  const QString name = cmbRunFit->currentData().toString();
  // Every run is analysed again from its kept record with the new fit, and the result columns are
  // rebuilt.
  FSeries.RunFit = name.isEmpty() ? std::nullopt : FitModelFromName(name.toStdString());
  for (std::size_t i = 0; i < FSeries.Runs.size(); ++i)
    AnalyseSeriesRecord(FSeries.Runs[i], *FRecords[i], FSeries.RunFit);
  Rebuild();
}

void TSeriesDock::GraphChosen() {
  TSeriesGraph& g = FSeries.Graph;
  // Reads the whole graph from the widgets at once, whichever one changed.
  g.Recipe = TRecipe(cmbRecipe->currentData().toInt());
  g.szX = cmbX->currentData().toString().toStdString();
  g.szY = cmbY->currentData().toString().toStdString();
  g.X = TAxisTransform(cmbXTransform->currentData().toInt());
  g.Y = TAxisTransform(cmbYTransform->currentData().toInt());
  g.Model = TSeriesModel(cmbModel->currentData().toInt());
  const std::optional<double> factor = ParseTyped(edtFactor->text());
  // A factor that is empty or wrong becomes NO_VALUE.
  g.dFactor = factor && std::isfinite(*factor) ? *factor : NO_VALUE;
  // With no row selected (-1), the amplitude run is the first one.
  g.nAmplitudeRun = std::max(0, tblRuns->currentRow());
  Rebuild();
}

void TSeriesDock::CopyTable() {
  QApplication::clipboard()->setText(TableText());
}

QString TSeriesDock::TableText() const {
  return Q(SeriesTableText(FSeries, "\t", Decimal(), true));
}

QString TSeriesDock::Number(const TQuantity& Q) {
  return ::Q(ValueWithUncertainty(Q, Decimal()));
}

void TSeriesDock::FillColumnChoices() {
  // Only numeric columns are offered as axes; each item's data is the column key.
  const std::vector<TSeriesColumn> columns = FSeries.Columns();
  auto fill = [&](QComboBox* c, const std::string& szKey) {
    c->clear();
    for (const TSeriesColumn& col : columns)
      if (!col.bText)
        c->addItem(Q(col.szUnit.empty() ? col.szName : col.szName + " (" + col.szUnit + ")"),
                   Q(col.szKey));
    // A key that is not found (findData gives -1) falls back to the first item.
    c->setCurrentIndex(std::max(0, c->findData(Q(szKey))));
  };
  fill(cmbX, FSeries.Graph.szX);
  // An empty vertical choice asks for the column keyed "1:T", and the first item is used if there
  // is no such column.
  fill(cmbY, FSeries.Graph.szY.empty() ? std::string("1:T") : FSeries.Graph.szY);
  // Writes the combos' actual choice back, so a fallback applies to the series too; with no
  // numeric columns, both keys become empty.
  FSeries.Graph.szX = cmbX->currentData().toString().toStdString();
  FSeries.Graph.szY = cmbY->currentData().toString().toStdString();
  cmbRecipe->setCurrentIndex(std::max(0, cmbRecipe->findData(int(FSeries.Graph.Recipe))));
  cmbXTransform->setCurrentIndex(std::max(0, cmbXTransform->findData(int(FSeries.Graph.X))));
  cmbYTransform->setCurrentIndex(std::max(0, cmbYTransform->findData(int(FSeries.Graph.Y))));
  cmbModel->setCurrentIndex(std::max(0, cmbModel->findData(int(FSeries.Graph.Model))));
  cmbRunFit->setCurrentIndex(std::max(
      0, cmbRunFit->findData(FSeries.RunFit ? Q(FitModelName(*FSeries.RunFit)) : QString())));
  // A recipe chooses its own transformations and model.
  const bool bFree =
      FSeries.Graph.Recipe == TRecipe::rcNone || FSeries.Graph.Recipe == TRecipe::rcSlopeFactor;
  for (QWidget* w : {static_cast<QWidget*>(cmbXTransform), static_cast<QWidget*>(cmbYTransform),
                     static_cast<QWidget*>(cmbModel)})
    w->setEnabled(bFree);
  // The amplitude recipe fixes the horizontal column; its run comes from the selected row.
  cmbX->setEnabled(FSeries.Graph.Recipe != TRecipe::rcAmplitude);
  // A recipe without a factor meaning (null) hides the factor field and its label.
  const char* szFactor = RecipeFactorMeaning(FSeries.Graph.Recipe);
  lblFactor->setVisible(szFactor != nullptr);
  edtFactor->setVisible(szFactor != nullptr);
  if (szFactor) edtFactor->setToolTip(Q(TranslatePattern(MESSAGE_CONTEXT, szFactor)));
}

void TSeriesDock::Rebuild() {
  // bFilling stays set for the whole refill, so the cellChanged signals from setItem and the combo
  // changes are dropped by Command; it is cleared before Evaluate.
  bFilling = true;
  const std::vector<TSeriesColumn> columns = FSeries.Columns();
  // The selected row is saved here and restored after the refill, if that row still exists.
  const int nRow = tblRuns->currentRow();
  tblRuns->clear();
  tblRuns->setRowCount(int(FSeries.Runs.size()));
  tblRuns->setColumnCount(int(columns.size()) + kFixedColumns);
  QStringList header = {tr("Run"), tr("In fit"), tr("Range")};
  for (const TSeriesColumn& c : columns)
    header << Q(c.szUnit.empty() ? c.szName : c.szName + " (" + c.szUnit + ")");
  tblRuns->setHorizontalHeaderLabels(header);
  for (std::size_t i = 0; i < FSeries.Runs.size(); ++i) {
    const TSeriesRun& r = FSeries.Runs[i];
    // Makes a read-only cell at column c of row i.
    auto fixed = [&](int c, const QString& text) {
      auto* item = new QTableWidgetItem(text);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      tblRuns->setItem(int(i), c, item);
      return item;
    };
    fixed(0, Q(r.szName))->setToolTip(Q(r.szFile));
    QTableWidgetItem* in = fixed(1, QString());
    // The check flag is added after the edit flag was removed, so column 1 changes only through
    // its check box, which CellEdited reads.
    in->setFlags(in->flags() | Qt::ItemIsUserCheckable);
    in->setCheckState(r.bIncluded ? Qt::Checked : Qt::Unchecked);
    fixed(2, Q(RangeText(r).Text(Decimal())));
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const TQuantity q = FSeries.Cell(r, columns[k]);
      // Parameter cells are the only editable ones; NaN shows as empty, which ParseTyped reads
      // back as NaN.
      if (columns[k].nParameter >= 0) {
        const double v = q.dValue;
        QString text = std::isfinite(v) ? Q(FormatNumber(v, 10)) : QString();
        text.replace('.', Q(Decimal()));
        tblRuns->setItem(int(i), int(k) + kFixedColumns, new QTableWidgetItem(text));
      } else if (columns[k].bText) {
        fixed(int(k) + kFixedColumns, Q(FSeries.CellText(r, columns[k]).Text(Decimal())));
      } else {
        // An unknown result shows an empty cell whose tooltip gives the reason.
        QTableWidgetItem* item = fixed(int(k) + kFixedColumns, q.Known() ? Number(q) : QString());
        if (!q.Known()) item->setToolTip(Q(q.WhyNot.Text(Decimal())));
      }
    }
  }
  if (nRow >= 0 && nRow < tblRuns->rowCount()) tblRuns->setCurrentCell(nRow, 0);
  FillColumnChoices();
  // Remove run is available only while the series has runs.
  btnRemoveRun->setEnabled(!FSeries.Runs.empty());
  bFilling = false;
  Evaluate();
}

void TSeriesDock::Evaluate() {
  FOutcome = FSeries.Evaluate();
  TPointsPlot plot;
  for (const TSeriesPoint& p : FOutcome.aPoints)
    plot.aPoints.push_back({p.dX, p.dY, p.dUncertaintyY, p.bIncluded});
  if (FOutcome.Fit) {
    // The fit is copied into the curve lambda, so the plot does not depend on FOutcome, which the
    // next Evaluate replaces.
    const TSeriesFit fit = FOutcome.Fit;
    plot.Curve = [fit](double x) { return fit.Evaluate(x); };
  }
  auto label = [](const std::string& szName, const std::string& szUnit) {
    return szUnit.empty() ? szName : szName + " (" + szUnit + ")";
  };
  plot.szXLabel = label(FOutcome.szXName, FOutcome.szXUnit);
  plot.szYLabel = label(FOutcome.szYName, FOutcome.szYUnit);
  Plot->SetPlot(std::move(plot));
  lblResult->setText(ResultText());
}

QString TSeriesDock::ResultText() const {
  const TSeriesFit& f = FOutcome.Fit;
  const std::string d = Decimal();
  // Without a fit, the label shows its reason, or nothing when there is no reason.
  if (!f) return f.Reason.Empty() ? QString() : Q(f.Reason.Text(d));
  QStringList lines;
  // The power law, the pendulum curve (f.Curve) and the straight line each have their own line of
  // text.
  if (f.Model == TSeriesModel::smPowerLaw)
    lines << tr("y = K x^n: n = %1, K = %2").arg(Number(f.Slope), Number(f.Prefactor));
  else if (f.Curve)
    lines << tr("y = a + b L(x), L the pendulum's lengthening (x + 11 x^2/192 + ...): slope at "
                "zero b = %1, intercept a = %2")
                 .arg(Number(f.Slope), Number(f.Intercept));
  else
    lines << tr("y = a + b x: slope b = %1, intercept a = %2")
                 .arg(Number(f.Slope), Number(f.Intercept));
  // A finite chi2/nu is shown with FormatNumber(..., 3); otherwise only the point count is given.
  lines << (std::isfinite(f.dChi2PerDof)
                ? tr("chi2/nu = %1 (%2 points)")
                      .arg(Q(FormatNumber(f.dChi2PerDof, 3)).replace('.', Q(d)))
                      .arg(f.nPoints)
                : tr("%1 points, without their uncertainties").arg(f.nPoints));
  const TRecipeResult& c = FOutcome.Constant;
  // Constants appear only when a recipe is chosen; a failed recipe shows its reason, and an
  // unknown constant shows why its value is missing.
  if (FSeries.Graph.Recipe != TRecipe::rcNone) {
    if (!c)
      lines << Q(c.Reason.Text(d));
    else
      for (const TConstant& k : c.aConstants)
        lines << QString("%1 = %2 %3   (%4)")
                     .arg(Q(k.szSymbol),
                          k.Value.Known() ? Number(k.Value) : Q(k.Value.WhyNot.Text(d)),
                          Q(k.szUnit), Q(k.Formula.Text(d)));
  }
  return lines.join('\n');
}

void TSeriesDock::SaveSeries(const std::string& szFileName) const {
  WriteSeriesFile(FSeries, szFileName);
}

std::vector<std::string> TSeriesDock::OpenSeries(const std::string& szFileName) {
  TLoadedSeries loaded = OpenSeriesFile(szFileName);
  FSeries = std::move(loaded.Series);
  FRecords = std::move(loaded.aRecords);
  // Loaded runs are not session runs, so every number is 0, and ParameterTyped is never called for
  // them.
  FRunNumbers.assign(FSeries.Runs.size(), 0);
  Rebuild();
  return loaded.aProblems;
}
