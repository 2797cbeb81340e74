/*
 * Edits a run's named parameters in a three-column table of name, unit and value. The constructor
 * fills rows from the run's values, then from suggested names not already present with their value
 * blank, and keeps one empty row at the end for typing a new one. Typed reads the table back into
 * parameters, throwing on a bad or repeated entry, and accept uses it to refuse OK until every row
 * reads.
 */
#include "ui/RunParametersDialog.h"

#include "base/NumberText.h"
#include "chart/FloatFormat.h"
#include "ui/MessageBox.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

QString Text(const QTableWidget& t, int nRow, int nColumn) {
  const QTableWidgetItem* item = t.item(nRow, nColumn);
  // A cell never created reads as empty, the same as one holding only spaces.
  return item ? item->text().trimmed() : QString();
}

} // namespace

TRunParametersDialog::TRunParametersDialog(const QString& szTitle, const TRunParameters& Values,
                                           const TRunParameters& Suggested, QWidget* parent,
                                           const QString& szHint)
    : QDialog(parent) {
  setObjectName("RunParametersDialog");
  setWindowTitle(szTitle);
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(
      !szHint.isEmpty()
          ? szHint
          : tr("The values stay with the run for the session and in its recovery copy; the "
               "Series dock takes them when the run is added. A row without a value is left out."),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  tblParameters = new QTableWidget(0, 3, this);
  tblParameters->setObjectName("tblRunParameters");
  tblParameters->setHorizontalHeaderLabels({tr("Parameter"), tr("Unit"), tr("Value")});
  tblParameters->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(tblParameters);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  for (const TRunParameter& p : Values)
    AddRow(p, true);
  for (const TRunParameter& p : Suggested)
    if (!FindParameter(Values, p.szName)) AddRow(p, false);
  KeepAnEmptyRow();
  // Connected after the initial rows, so filling the table does not run it.
  connect(tblParameters, &QTableWidget::cellChanged, this, [this] { KeepAnEmptyRow(); });
  resize(420, 260);
}

void TRunParametersDialog::AddRow(const TRunParameter& Parameter, bool bValue) {
  const int r = tblParameters->rowCount();
  tblParameters->insertRow(r);
  tblParameters->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(Parameter.szName)));
  tblParameters->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(Parameter.szUnit)));
  QString value;
  // A non-finite value is shown as an empty cell, which Typed then leaves out.
  if (bValue && std::isfinite(Parameter.dValue))
    value = QString::fromStdString(FormatNumber(Parameter.dValue, 10))
                .replace('.', QString::fromStdString(GetFormatSettings().DecimalSeparator));
  tblParameters->setItem(r, 2, new QTableWidgetItem(value));
}

void TRunParametersDialog::KeepAnEmptyRow() {
  const int n = tblParameters->rowCount();
  // Nothing is added while the last row's name is still empty, so there is never more than one
  // blank row at the end.
  if (n > 0 && Text(*tblParameters, n - 1, 0).isEmpty()) return;
  // Signals are blocked so inserting the row does not raise cellChanged and call this again.
  const QSignalBlocker block(tblParameters);
  AddRow({}, false);
}

TRunParameters TRunParametersDialog::Typed() const {
  TRunParameters out;
  for (int r = 0; r < tblParameters->rowCount(); ++r) {
    const QString name = Text(*tblParameters, r, 0);
    QString value = Text(*tblParameters, r, 2);
    // A row missing its name or its value is left out without an error.
    if (name.isEmpty() || value.isEmpty()) continue;
    bool ok = false;
    // A comma is read as a decimal point, so "1,5" gives 1.5.
    const double d = value.replace(',', '.').toDouble(&ok);
    if (!ok || !std::isfinite(d))
      throw std::runtime_error(tr("The value of %1, \"%2\", is not a number.")
                                   .arg(name, Text(*tblParameters, r, 2))
                                   .toStdString());
    // Names are compared as typed, after trimming; the first repeat throws.
    if (FindParameter(out, name.toStdString()))
      throw std::runtime_error(tr("The parameter %1 is named twice.").arg(name).toStdString());
    out.push_back({name.toStdString(), Text(*tblParameters, r, 1).toStdString(), d});
  }
  return out;
}

void TRunParametersDialog::accept() {
  try {
    // The result is discarded here; the call only checks that every row reads.
    Typed();
  } catch (const std::exception& e) {
    MessageBoxes().Show(MessageCaption(), e.what(), TMsgDlgType::mtWarning, mbOK);
    // Returning without accepting keeps the dialog open for the user to correct the entry.
    return;
  }
  QDialog::accept();
}
