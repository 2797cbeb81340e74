#pragma once
// The dialog of View > Calculated quantities: the user's constants (name, value, unit) and
// quantities (name, unit, formula), a list of ready entries, and the reason a formula is
// refused, with its place and the name at fault. OK keeps the set only when every entry reads.

#include "analysis/Quantities.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TQuantityDialog : public QDialog {
  Q_OBJECT
public:
  explicit TQuantityDialog(QWidget* parent = nullptr);

  void SetQuantities(const TQuantitySet& Set);
  // The set as the tables hold it now.
  TQuantitySet Quantities() const;
  // Empty when every entry reads; else why not (shown under the tables, the cell selected).
  QString Check();

  void accept() override;

  QTableWidget* tblConstants;
  QTableWidget* tblQuantities;
  QComboBox* cmbReady;
  QPushButton* btnAddReady;
  QPushButton* btnAddConstant;
  QPushButton* btnRemoveConstant;
  QPushButton* btnAddQuantity;
  QPushButton* btnRemoveQuantity;
  QLabel* lblError;

private:
  void AddReady();
};
