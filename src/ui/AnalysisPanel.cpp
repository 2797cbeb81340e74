/*
 * Runs the range analysis of the two angles and the calculated quantities on a one-thread pool,
 * then shows the text, fit lines and residual strips in a dock. Update builds a TRequest from the
 * combo boxes and check boxes, and returns early when nothing differs from the last request.
 * Otherwise it copies the series into shared vectors when needed and starts Analyse on the worker,
 * which posts its TResult back through a queued call to Show. Each request gets a fresh cancel
 * flag and a generation number, so a newer request or Cancel both stops older work and makes Show
 * drop its late result. SetQuantities refreshes the quantity copies and the quantity items of
 * cmbFitAngle, and Update notices the change through nQuantitySet.
 */
#include "ui/AnalysisPanel.h"

#include "base/Message.h"
#include "base/NumberText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Two whole ranges match whatever their bounds hold; the bounds are compared only when neither
// range is whole, and a whole range never matches a partial one.
bool SameRange(const TAnalysisRange& a, const TAnalysisRange& b) {
  return a.bWhole == b.bWhole && (a.bWhole || (a.dFrom == b.dFrom && a.dTo == b.dTo));
}

// The fit choice's data for quantity k: after the angles' masks.
constexpr int kFirstQuantityItem = 100;
// The fixed items of cmbFitAngle are Angle 1, Angle 2 and Both angles; SetQuantities removes and
// adds items only from this index on.
constexpr int kAngleItems = 3;

// The unit goes in brackets after the name, so name "Energy" with unit "J" gives "Energy (J)"; an
// empty unit leaves the name alone.
QString QuantityCaption(const std::string& szName, const std::string& szUnit) {
  const QString name = QString::fromStdString(szName);
  return szUnit.empty() ? name : QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(szUnit));
}

// A number of a fit's lines: four significant digits, the locale's decimal point.
QString PanelNumber(double d, const std::string& szPoint) {
  // Every '.' of the formatted number becomes szPoint, so with "," a text such as 0.5 reads 0,5.
  return QString::fromStdString(FormatNumber(d, 4))
      .replace(QLatin1Char('.'), QString::fromStdString(szPoint));
}

// One line of the results, indented under its heading.
QString ResultLine(const QString& szLine) {
  return QStringLiteral("  ") + szLine + QLatin1Char('\n');
}

// A fit's lines under their heading (an angle or a quantity): why there is no fit, or where t
// starts and the parameters, then what Closing adds of the residuals, whose unit and noise
// differ between the two.
QString FitLines(const QString& szHeading, const std::optional<TFitResult>& Fit,
                 const TMessage& WhyNot, const std::string& szPoint,
                 const std::function<QString(const TFitResult&)>& Closing) {
  // The heading starts on a new line, so consecutive fits are separated by a blank line.
  QString t = QLatin1Char('\n') + szHeading + QLatin1Char('\n');
  // No result at all means the range analysis gave no fit, and WhyNot says why; a result that is
  // present but false carries its own Reason instead.
  if (!Fit) return t + ResultLine(QString::fromStdString(WhyNot.Text(szPoint)));
  const TFitResult& f = *Fit;
  if (!f)
    return t + ResultLine(TAnalysisPanel::tr("No fit: %1")
                              .arg(QString::fromStdString(f.Reason.Text(szPoint))));
  t += ResultLine(TAnalysisPanel::tr("t from %1 s").arg(PanelNumber(f.dTimeOrigin, szPoint)));
  for (const TFitParameter& p : f.aParameters)
    t += ResultLine(QStringLiteral("%1 = %2 %3")
                        .arg(QString::fromStdString(p.szName),
                             QString::fromStdString(ValueWithUncertainty(p.Value, szPoint)),
                             QString::fromStdString(p.szUnit)));
  // Closing is the caller's: the angles add the RMSE in degrees and any misfit message, while a
  // quantity adds its RMSE in its own unit.
  return t + Closing(f);
}

} // namespace

// This order is the order of cmbFit after None; each item's data is the model cast to int, which
// FitModel casts back.
std::vector<std::pair<TFitModel, QString>> TAnalysisPanel::FitModelWords() {
  return {
      {TFitModel::fmLine, tr("Line")},
      {TFitModel::fmParabola, tr("Parabola")},
      {TFitModel::fmSine, tr("Sine")},
      {TFitModel::fmDampedSine, tr("Damped sine")},
      {TFitModel::fmExponential, tr("Exponential")},
  };
}

TAnalysisPanel::TAnalysisPanel(QWidget* parent)
    : QDockWidget(tr("Analysis"), parent), szTitle(tr("Analysis")) {
  // With one thread, requests run one after another; a stopped request returns at its next cancel
  // check, letting the next one start.
  FWorker.setMaxThreadCount(1);
  // The worker's thread stays: the fits keep their work arrays per thread.
  FWorker.setExpiryTimeout(-1);
  setObjectName(QStringLiteral("AnalysisPanel"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  lblLive = new QLabel(body);
  lblLive->setObjectName(QStringLiteral("lblLive"));
  lblLive->setVisible(false);
  txtResults = new QPlainTextEdit(body);
  txtResults->setObjectName(QStringLiteral("txtResults"));
  txtResults->setReadOnly(true);
  txtResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* fitRow = new QHBoxLayout();
  auto* lblFit = new QLabel(tr("Fit"), body);
  cmbFit = new QComboBox(body);
  cmbFit->setObjectName(QStringLiteral("cmbFit"));
  // The item's data: the model's number, -1 for none.
  cmbFit->addItem(tr("None"), -1);
  for (const auto& [model, label] : FitModelWords())
    cmbFit->addItem(label, static_cast<int>(model));
  lblFit->setBuddy(cmbFit);
  fitRow->addWidget(lblFit);
  fitRow->addWidget(cmbFit, 1);
  cmbFitAngle = new QComboBox(body);
  cmbFitAngle->setObjectName(QStringLiteral("cmbFitAngle"));
  cmbFitAngle->addItem(tr("Angle 1"), int(faAngle1));
  cmbFitAngle->addItem(tr("Angle 2"), int(faAngle2));
  cmbFitAngle->addItem(tr("Both angles"), int(faBoth));
  // Index 2 is Both angles, so a new panel fits both angles once a model is chosen.
  cmbFitAngle->setCurrentIndex(2);
  fitRow->addWidget(cmbFitAngle);
  auto* optionRow = new QHBoxLayout();
  chkResiduals = new QCheckBox(tr("Residuals"), body);
  chkResiduals->setObjectName(QStringLiteral("chkResiduals"));
  chkSpectrum = new QCheckBox(tr("Spectrum"), body);
  chkSpectrum->setObjectName(QStringLiteral("chkSpectrum"));
  optionRow->addWidget(chkResiduals);
  optionRow->addWidget(chkSpectrum);
  optionRow->addStretch(1);
  ResidualPlot = new TResidualPlot(body);
  ResidualPlot->setVisible(false);
  btnCopyResults = new QPushButton(tr("Copy results"), body);
  btnCopyResults->setObjectName(QStringLiteral("btnCopyResults"));
  layout->addWidget(lblLive);
  layout->addLayout(fitRow);
  layout->addLayout(optionRow);
  layout->addWidget(txtResults, 1);
  layout->addWidget(ResidualPlot);
  layout->addWidget(btnCopyResults);
  setWidget(body);
  // SetTextScale sets fonts on txtResults and lblLive, so it must run after both are created.
  SetTextScale(1);
  connect(btnCopyResults, &QPushButton::clicked, this, [this] { CopyResults(); });
  // Each option change only emits the signal; the new choice is read by the next Update, which
  // then no longer matches the last request.
  connect(cmbFit, &QComboBox::currentIndexChanged, this, [this] { emit fitModelChanged(); });
  connect(cmbFitAngle, &QComboBox::currentIndexChanged, this, [this] { emit fitModelChanged(); });
  connect(chkSpectrum, &QCheckBox::toggled, this, [this] { emit fitModelChanged(); });
  // Showing the plot here keeps it in step with the check box even before a result with strips
  // arrives.
  connect(chkResiduals, &QCheckBox::toggled, this, [this](bool bOn) {
    ResidualPlot->setVisible(bOn);
    emit fitModelChanged();
  });
}

// Sizes scale from 12 px text, 28 px live digits and a 380 px minimum width: a scale of 1.5 gives
// 18, 42 and 570, and because the int casts truncate, 1.1 gives 13, 30 and 418.
void TAnalysisPanel::SetTextScale(double dScale) {
  dTextScale = dScale;
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(static_cast<int>(12 * dScale));
  txtResults->setFont(mono);
  QFont live = font();
  live.setPixelSize(static_cast<int>(28 * dScale));
  live.setBold(true);
  lblLive->setFont(live);
  setMinimumWidth(static_cast<int>(380 * dScale));
}

TAnalysisPanel::~TAnalysisPanel() {
  // Cancel sets the flag and bumps nGeneration, so the running task stops at its next check and
  // any result it still queues is ignored by Show.
  Cancel();
  // The worker reads nothing of the panel, but posts its result to it: done before the panel
  // goes, so that nothing is posted after.
  FWorker.waitForDone();
}

bool TAnalysisPanel::Update(std::span<const double> aAngle1, std::span<const double> aAngle2,
                            double dTimeStep, const TAnalysisRange& Range,
                            std::uint64_t nDataVersion) {
  TRequest q;
  q.Fit = FitModel();
  q.nFitAngles = FitAngles();
  q.nFitQuantity = FitQuantity();
  q.bSpectrum = chkSpectrum->isChecked();
  q.bResiduals = chkResiduals->isChecked();
  q.dTimeStep = dTimeStep;
  q.Range = Range;
  // The copies are reused only when the caller's version equals the copied one and both lengths
  // match too, so a series that grew under the same version is copied again.
  const bool bSameData = bHaveData && nDataVersion == nDataCopied &&
                         aAngle1.size() == FData[0]->size() && aAngle2.size() == FData[1]->size();
  // Every input of the last request must match for the early return, including nQuantitySet, which
  // SetQuantities bumps when the quantity list or its values change; leaving out any term would
  // leave that change unanalysed.
  if (bHaveRequest && bSameData && dTimeStep == dLastTimeStep && SameRange(Range, FLastRange) &&
      q.Fit == FLastFit && q.nFitAngles == nLastFitAngles && q.bSpectrum == bLastSpectrum &&
      q.bResiduals == bLastResiduals && q.nFitQuantity == nLastFitQuantity &&
      nQuantitySet == nLastQuantitySet)
    return false;
  if (!bSameData) {
    // The worker keeps its own copy: the window's series change under a new run or file.
    FData[0] = std::make_shared<const std::vector<double>>(aAngle1.begin(), aAngle1.end());
    FData[1] = std::make_shared<const std::vector<double>>(aAngle2.begin(), aAngle2.end());
    nDataCopied = nDataVersion;
    bHaveData = true;
  }
  q.aAngle[0] = FData[0];
  q.aAngle[1] = FData[1];
  q.aQuantities = FQuantities;
  // The decimal point is read once here and carried in the request, so Analyse receives it as
  // plain data.
  q.szDecimal = QString(QLocale::system().decimalPoint()).toStdString();
  bHaveRequest = true;
  FLastRange = Range;
  FLastFit = q.Fit;
  nLastFitAngles = q.nFitAngles;
  nLastFitQuantity = q.nFitQuantity;
  nLastQuantitySet = nQuantitySet;
  bLastSpectrum = q.bSpectrum;
  bLastResiduals = q.bResiduals;
  dLastTimeStep = dTimeStep;
  nLastVersion = nDataVersion;
  nLastSize = aAngle1.size();

  // The previous request's flag is set before it is replaced: a task still waiting returns at its
  // first check, and a running one returns at the next check inside the analysis.
  if (FCancel) FCancel->store(true);
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  FCancel = cancel;
  // Show compares this number with nGeneration, so only the latest request's result is shown even
  // when an older task finishes later.
  const std::uint64_t generation = ++nGeneration;
  bPending = true;
  SetUpdating(true);
  // The series travel in the request as shared_ptr, so FData can be replaced by a later Update
  // while the worker still reads the old vectors.
  FWorker.start([this, q = std::move(q), cancel, generation] {
    // A request replaced before the worker reached it is not begun.
    if (cancel->load()) return;
    TResult result = Analyse(q, cancel.get());
    if (cancel->load()) return;
    // The call is queued onto the panel's thread, so Show and every widget change run there and
    // not on the worker.
    QMetaObject::invokeMethod(
        this, [this, generation, r = std::move(result)]() mutable { Show(generation, std::move(r)); },
        Qt::QueuedConnection);
  });
  return true;
}

TAnalysisPanel::TResult TAnalysisPanel::Analyse(const TRequest& q,
                                                const std::atomic<bool>* pCancel) {
  TResult r;
  // The spans view the request's shared vectors, which stay alive for the whole call.
  const std::span<const double> data[2] = {*q.aAngle[0], *q.aAngle[1]};
  r.Report = AnalyseRange(data[0], data[1], q.dTimeStep, 0, q.Range, q.Fit, q.nFitAngles,
                          q.bSpectrum, pCancel);
  if (q.bResiduals)
    for (int k = 0; k < 2; ++k) {
      const std::optional<TFitResult>& f = r.Report.Angle[k].Fit;
      // Only a present and successful fit gets a strip, and k also serves as the strip's angle
      // index.
      if (!f || !*f) continue;
      // The samples of the range: from the fit's time origin, as many as the range holds.
      const auto first = std::size_t(std::llround(f->dTimeOrigin / q.dTimeStep));
      // An origin at or past the end gives no strip instead of an out-of-range subspan.
      if (first >= data[k].size()) continue;
      const std::size_t count = std::min(r.Report.nPoints, data[k].size() - first);
      r.aStrips.push_back(TResidualPlot::Residuals(k, data[k].subspan(first, count), q.dTimeStep,
                                                   f->dTimeOrigin, *f, TResidualPlot::COLUMNS));
    }
  for (std::size_t k = 0; k < q.aQuantities.size(); ++k) {
    // A cancelled request stops before the next quantity; its partial result is never posted,
    // because the worker returns after checking the same flag.
    if (pCancel && pCancel->load()) break;
    const TQuantityData& d = q.aQuantities[k];
    r.aQuantities.push_back(AnalyseQuantityRange(
        d.szName, d.szUnit, *d.Values, q.dTimeStep, q.Range,
        int(k) == q.nFitQuantity ? q.Fit : std::nullopt, pCancel));
  }
  r.nFitQuantity = q.nFitQuantity;
  // The fit lines are not part of szText: Show appends FitText on the window's thread, where
  // cmbFit's current text is read.
  r.szText = AnalysisText(r.Report, q.szDecimal) +
             QuantitiesText(r.aQuantities, r.Report.nPoints, q.szDecimal);
  return r;
}

void TAnalysisPanel::Show(std::uint64_t nResultGeneration, TResult Result) {
  // A result from any request but the latest, including one dropped by Cancel, is discarded and
  // leaves the shown result untouched.
  if (nResultGeneration != nGeneration) return;
  FReport = std::move(Result.Report);
  FQuantityReports = std::move(Result.aQuantities);
  nShownFitQuantity = Result.nFitQuantity;
  ResidualPlot->SetStrips(std::move(Result.aStrips));
  txtResults->setPlainText(QString::fromStdString(Result.szText) + FitText());
  bPending = false;
  FCancel.reset();
  SetUpdating(false);
  emit resultReady();
}

// Bumping nGeneration orphans any queued result, and clearing bHaveRequest makes the next Update
// start anew even with identical inputs.
void TAnalysisPanel::Cancel() {
  if (FCancel) FCancel->store(true);
  FCancel.reset();
  ++nGeneration;
  bHaveRequest = false;
  bPending = false;
  SetUpdating(false);
}

void TAnalysisPanel::SetUpdating(bool bUpdating) {
  // The last result stays readable, greyed, with the title saying a newer one is coming.
  setWindowTitle(bUpdating ? tr("%1 (updating…)").arg(szTitle) : szTitle);
  QPalette palette = txtResults->palette();
  // The greyed colour is the application's placeholder text colour; the normal colour is taken
  // back from the application palette, not from the widget's earlier one.
  palette.setColor(QPalette::Text, QApplication::palette().color(
                                       bUpdating ? QPalette::PlaceholderText : QPalette::Text));
  txtResults->setPalette(palette);
}

int TAnalysisPanel::FitAngles() const {
  const int n = cmbFitAngle->currentData().toInt();
  // Quantity items carry 100 + k, so any data at or above kFirstQuantityItem is not an angle
  // choice and gives 0, meaning no angle is fitted.
  return n < kFirstQuantityItem ? n : 0;
}

int TAnalysisPanel::FitQuantity() const {
  const int n = cmbFitAngle->currentData().toInt();
  // Worked example: data 101 gives quantity 1, and the data of an angle item gives -1.
  return n >= kFirstQuantityItem ? n - kFirstQuantityItem : -1;
}

void TAnalysisPanel::SetQuantities(const TPanelQuantities& Quantities) {
  // Hiding one quantity and showing another changes the list, not the values' version.
  const bool bSameList = std::equal(
      Quantities.aList.begin(), Quantities.aList.end(), FQuantities.begin(), FQuantities.end(),
      [](const TPanelQuantity& a, const TQuantityData& b) { return a.szName == b.szName; });
  // When both the version and the names match, nothing changes, not even nQuantitySet, so the next
  // Update may return early.
  if (Quantities.nVersion == nQuantityVersion && bSameList) return;
  nQuantityVersion = Quantities.nVersion;
  ++nQuantitySet;
  // The worker keeps its own copy, as of the angles.
  FQuantities.clear();
  for (const TPanelQuantity& q : Quantities.aList)
    FQuantities.push_back(
        {q.szName, q.szUnit,
         std::make_shared<const std::vector<double>>(q.Values.begin(), q.Values.end())});
  // The fit choice lists them after the angles; a quantity chosen stays chosen by its name.
  const QString chosen = FitQuantity() >= 0 ? cmbFitAngle->currentText() : QString();
  // Signals are blocked while items are removed and added, so the rebuild emits no
  // fitModelChanged; the bumped nQuantitySet already makes the next Update analyse again.
  const QSignalBlocker blocker(cmbFitAngle);
  while (cmbFitAngle->count() > kAngleItems) cmbFitAngle->removeItem(kAngleItems);
  for (std::size_t k = 0; k < FQuantities.size(); ++k)
    cmbFitAngle->addItem(QuantityCaption(FQuantities[k].szName, FQuantities[k].szUnit),
                         kFirstQuantityItem + int(k));
  if (!chosen.isEmpty()) {
    const int at = cmbFitAngle->findText(chosen);
    // When the chosen caption is gone, the choice falls back to Both angles at index kAngleItems -
    // 1.
    cmbFitAngle->setCurrentIndex(at >= 0 ? at : kAngleItems - 1);
  }
}

std::optional<TFitModel> TAnalysisPanel::FitModel() const {
  const int model = cmbFit->currentData().toInt();
  if (model < 0) return std::nullopt;
  return static_cast<TFitModel>(model);
}

QString TAnalysisPanel::FitText() const {
  // A shown report without a fit model gives no fit lines at all.
  if (!FReport.FitModel) return {};
  const std::string point = QLocale::system().decimalPoint().toStdString();
  QString t =
      QLatin1Char('\n') +
      tr("Fit: %1, %2")
          .arg(cmbFit->currentText(), QString::fromLatin1(FitModelFormula(*FReport.FitModel))) +
      QLatin1Char('\n');
  for (int k = 0; k < 2; ++k) {
    const TAngleReport& a = FReport.Angle[k];
    // Angle k's lines appear only when bit k of the report's nFitAngles is set, so a quantity fit,
    // with FitAngles 0, shows no angle lines.
    if (!(FReport.nFitAngles & (1 << k))) continue;
    t += FitLines(tr("Angle %1").arg(k + 1), a.Fit, a.WhyNot, point, [&](const TFitResult& f) {
      QString end =
          ResultLine(tr("RMSE = %1 deg, chi2/nu = %2")
                         .arg(PanelNumber(f.dRmse, point), PanelNumber(f.dChi2PerDof, point)));
      // A fit that does not describe the data adds its misfit message under the RMSE.
      if (!f.bDescribesData) end += ResultLine(QString::fromStdString(f.Misfit.Text(point)));
      return end;
    });
  }
  for (std::size_t k = 0; k < FQuantityReports.size(); ++k) {
    const TQuantityReport& q = FQuantityReports[k];
    // Only the quantity that the shown result fitted gets lines; a value of -1 skips them all.
    if (int(k) != nShownFitQuantity) continue;
    t += FitLines(
        QuantityCaption(q.szName, q.szUnit), q.Fit, q.WhyNot, point, [&](const TFitResult& f) {
          return ResultLine(tr("RMSE = %1 %2, chi2/nu with the samples' scatter = %3")
                                .arg(PanelNumber(f.dRmse, point), QString::fromStdString(q.szUnit),
                                     PanelNumber(f.dChi2PerDof, point)));
        });
  }
  return t;
}

void TAnalysisPanel::ShowLive(double dAngle1, double dAngle2, double dOmega1, bool bOmega1) {
  // The angles get one decimal and the rate none, in the system locale's number format.
  const QLocale locale = QLocale::system();
  QString text = QStringLiteral("\u03B81 %1\u00B0\n\u03B82 %2\u00B0")
                     .arg(locale.toString(dAngle1, 'f', 1), locale.toString(dAngle2, 'f', 1));
  // The third line appears only when bOmega1 says a rate was given.
  if (bOmega1) text += QStringLiteral("\n\u03C91 %1\u00B0/s").arg(locale.toString(dOmega1, 'f', 0));
  lblLive->setText(text);
  lblLive->setVisible(true);
  // The results below are of the data before the run: not shown beside its live numbers.
  txtResults->setVisible(false);
}

void TAnalysisPanel::EndLive() {
  // The results hidden by ShowLive come back unchanged; nothing here starts a new analysis.
  lblLive->setVisible(false);
  txtResults->setVisible(true);
}

QString TAnalysisPanel::Text() const {
  return txtResults->toPlainText();
}

void TAnalysisPanel::CopyResults() {
  // The clipboard gets what txtResults shows at the click, including the fit lines Show appended.
  QApplication::clipboard()->setText(Text());
}
