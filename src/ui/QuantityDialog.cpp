/*
 * A dialog with two editable tables, constants and quantities, filled from a TQuantitySet by
 * SetQuantities and read back by Quantities. Rows are added empty or removed at the current cell.
 * A ready entry is added by reading the tables into a set, adding the entry to it and refilling
 * the tables. OK runs Check first: the first bad constant name, non-numeric value or failing
 * quantity selects its cell and shows its message in red, and the dialog stays open until no
 * problem remains.
 */
#include "ui/QuantityDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A table with no rows, one column per header, the last column stretched and no row numbers.
QTableWidget* NewTable(QWidget* parent, const char* szName, const QStringList& headers) {
  auto* t = new QTableWidget(0, int(headers.size()), parent);
  t->setObjectName(QString::fromLatin1(szName));
  t->setHorizontalHeaderLabels(headers);
  t->horizontalHeader()->setStretchLastSection(true);
  t->verticalHeader()->setVisible(false);
  t->setSelectionBehavior(QAbstractItemView::SelectItems);
  return t;
}

// Fills a row with new items; the table takes ownership of each.
void SetRow(QTableWidget* t, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// A missing item reads as an empty string, and surrounding spaces are dropped.
QString Cell(const QTableWidget* t, int row, int col) {
  const QTableWidgetItem* i = t->item(row, col);
  return i ? i->text().trimmed() : QString();
}

// A constant's value as typed: a decimal comma or point.
bool ParseValue(const QString& s, double& d) {
  // Either separator is accepted by turning a comma into a point and parsing in the C locale:
  // "9,81" and "9.81" both give 9.81. Infinities and NaN are refused.
  QString t = s;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  d = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(d);
}

QString ValueText(double d) {
  // Twelve significant digits, then the system's decimal separator, so 0.1 shows as "0,1" where a
  // comma is the separator.
  QString s = QString::number(d, 'g', 12);
  return s.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

} // namespace

TQuantityDialog::TQuantityDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QuantityDialog"));
  setWindowTitle(tr("Calculated quantities"));
  auto* layout = new QVBoxLayout(this);

  auto* hint = new QLabel(
      tr("Formulas use t (s), theta1, theta2 (deg), omega1, omega2 (deg/s), alpha1, alpha2 "
         "(deg/s\u00B2), the constants below, the quantities above them, pi and the usual "
         "functions (sin, cos, sqrt, exp, ln, abs, rad, deg…). Decimal point: \".\"."),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* gbxConstants = new QGroupBox(tr("Constants"), this);
  auto* lc = new QVBoxLayout(gbxConstants);
  tblConstants = NewTable(gbxConstants, "tblConstants", {tr("Name"), tr("Value"), tr("Unit")});
  lc->addWidget(tblConstants);
  auto* rc = new QHBoxLayout();
  btnAddConstant = new QPushButton(tr("Add constant"), gbxConstants);
  btnAddConstant->setObjectName(QStringLiteral("btnAddConstant"));
  btnRemoveConstant = new QPushButton(tr("Remove constant"), gbxConstants);
  btnRemoveConstant->setObjectName(QStringLiteral("btnRemoveConstant"));
  rc->addWidget(btnAddConstant);
  rc->addWidget(btnRemoveConstant);
  rc->addStretch();
  lc->addLayout(rc);
  layout->addWidget(gbxConstants);

  auto* gbxQuantities = new QGroupBox(tr("Quantities"), this);
  auto* lq = new QVBoxLayout(gbxQuantities);
  tblQuantities =
      NewTable(gbxQuantities, "tblQuantities", {tr("Name"), tr("Unit"), tr("Formula")});
  lq->addWidget(tblQuantities);
  auto* rq = new QHBoxLayout();
  btnAddQuantity = new QPushButton(tr("Add quantity"), gbxQuantities);
  btnAddQuantity->setObjectName(QStringLiteral("btnAddQuantity"));
  btnRemoveQuantity = new QPushButton(tr("Remove quantity"), gbxQuantities);
  btnRemoveQuantity->setObjectName(QStringLiteral("btnRemoveQuantity"));
  cmbReady = new QComboBox(gbxQuantities);
  cmbReady->setObjectName(QStringLiteral("cmbReady"));
  // The combo lists the ready entries in ReadyQuantities order, so AddReady uses its index
  // directly in that list.
  for (const TReadyQuantity& r : ReadyQuantities())
    cmbReady->addItem(QCoreApplication::translate("Quantities", r.szCaption));
  btnAddReady = new QPushButton(tr("Add ready entry"), gbxQuantities);
  btnAddReady->setObjectName(QStringLiteral("btnAddReady"));
  rq->addWidget(btnAddQuantity);
  rq->addWidget(btnRemoveQuantity);
  rq->addStretch();
  rq->addWidget(cmbReady);
  rq->addWidget(btnAddReady);
  lq->addLayout(rq);
  // A stretch of 1 gives the quantities group the spare height.
  layout->addWidget(gbxQuantities, 1);

  lblError = new QLabel(this);
  lblError->setObjectName(QStringLiteral("lblError"));
  lblError->setWordWrap(true);
  lblError->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(lblError);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  layout->addWidget(buttons);
  // OK goes to the overridden accept, which checks the tables before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &TQuantityDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TQuantityDialog::reject);

  // A new row gets an empty item in each cell and becomes current, so typing starts in its name.
  connect(btnAddConstant, &QPushButton::clicked, this, [this] {
    const int r = tblConstants->rowCount();
    tblConstants->insertRow(r);
    SetRow(tblConstants, r, {QString(), QString(), QString()});
    tblConstants->setCurrentCell(r, 0);
  });
  connect(btnRemoveConstant, &QPushButton::clicked, this, [this] {
    // Nothing is removed when no cell is current.
    if (tblConstants->currentRow() >= 0) tblConstants->removeRow(tblConstants->currentRow());
  });
  connect(btnAddQuantity, &QPushButton::clicked, this, [this] {
    const int r = tblQuantities->rowCount();
    tblQuantities->insertRow(r);
    SetRow(tblQuantities, r, {QString(), QString(), QString()});
    tblQuantities->setCurrentCell(r, 0);
  });
  connect(btnRemoveQuantity, &QPushButton::clicked, this, [this] {
    if (tblQuantities->currentRow() >= 0) tblQuantities->removeRow(tblQuantities->currentRow());
  });
  connect(btnAddReady, &QPushButton::clicked, this, &TQuantityDialog::AddReady);
  resize(720, 520);
}

void TQuantityDialog::SetQuantities(const TQuantitySet& Set) {
  // setRowCount replaces the rows already there, so the tables show the set alone.
  tblConstants->setRowCount(int(Set.aConstants.size()));
  for (std::size_t k = 0; k < Set.aConstants.size(); ++k) {
    const TConstantDef& c = Set.aConstants[k];
    SetRow(tblConstants, int(k),
           {QString::fromStdString(c.szName), ValueText(c.dValue), QString::fromStdString(c.szUnit)});
  }
  tblQuantities->setRowCount(int(Set.aQuantities.size()));
  for (std::size_t k = 0; k < Set.aQuantities.size(); ++k) {
    const TQuantityDef& q = Set.aQuantities[k];
    SetRow(tblQuantities, int(k),
           {QString::fromStdString(q.szName), QString::fromStdString(q.szUnit),
            QString::fromStdString(q.szFormula)});
  }
  // Any earlier error message is cleared.
  lblError->clear();
}

TQuantitySet TQuantityDialog::Quantities() const {
  TQuantitySet s;
  for (int r = 0; r < tblConstants->rowCount(); ++r) {
    TConstantDef c;
    c.szName = Cell(tblConstants, r, 0).toStdString();
    // An unparsable value becomes NaN, and Check reports it with the text as typed.
    if (!ParseValue(Cell(tblConstants, r, 1), c.dValue)) c.dValue = NAN;
    c.szUnit = Cell(tblConstants, r, 2).toStdString();
    s.aConstants.push_back(std::move(c));
  }
  for (int r = 0; r < tblQuantities->rowCount(); ++r)
    s.aQuantities.push_back({Cell(tblQuantities, r, 0).toStdString(),
                             Cell(tblQuantities, r, 1).toStdString(),
                             Cell(tblQuantities, r, 2).toStdString()});
  return s;
}

// Reads the tables as Quantities does and stops at the first problem: constants first, each
// checked by name and then by value, then each quantity. The offending cell is made current; a
// constant is numbered by its row from 1 and a quantity is named by its name.
QString TQuantityDialog::Check() {
  const TQuantitySet s = Quantities();
  for (std::size_t k = 0; k < s.aConstants.size(); ++k) {
    if (TFormulaError e = CheckName(s, s.aConstants[k].szName, -1, int(k))) {
      tblConstants->setCurrentCell(int(k), 0);
      return tr("Constant %1: %2").arg(int(k) + 1).arg(QString::fromStdString(e.szText));
    }
    if (!std::isfinite(s.aConstants[k].dValue)) {
      tblConstants->setCurrentCell(int(k), 1);
      return tr("Constant %1: \"%2\" is not a number.")
          .arg(QString::fromStdString(s.aConstants[k].szName), Cell(tblConstants, int(k), 1));
    }
  }
  for (std::size_t k = 0; k < s.aQuantities.size(); ++k)
    if (TFormulaError e = CheckQuantity(s, k)) {
      // The formula cell is selected when the error has a position past 0 or no name; otherwise
      // the name cell is selected.
      tblQuantities->setCurrentCell(int(k), e.nPosition > 0 || e.szName.empty() ? 2 : 0);
      return tr("Quantity %1: %2")
          .arg(QString::fromStdString(s.aQuantities[k].szName), QString::fromStdString(e.szText));
    }
  return {};
}

void TQuantityDialog::accept() {
  const QString why = Check();
  lblError->setText(why);
  // An empty message closes the dialog; otherwise it stays open with the message shown.
  if (why.isEmpty()) QDialog::accept();
}

void TQuantityDialog::AddReady() {
  const int k = cmbReady->currentIndex();
  // With no entry selected, or an index past the list, nothing happens.
  if (k < 0 || std::size_t(k) >= ReadyQuantities().size()) return;
  // The tables are read, the entry is added to that set and the tables are refilled, so edits made
  // so far are kept, and the error label is cleared.
  TQuantitySet s = Quantities();
  AddReadyQuantity(s, ReadyQuantities()[std::size_t(k)]);
  SetQuantities(s);
}
