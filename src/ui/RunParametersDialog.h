#pragma once
// The Runs menu's "Parameters of the run shown": the values the user gives a kept run (L in m,
// m in kg, ...), one row each, with an empty row for a new one. A row without a name or a value
// is left out.
#include "run/RunParameters.h"

#include <QDialog>

#include <optional>

class QTableWidget;
class QDialogButtonBox;

class TRunParametersDialog : public QDialog {
  Q_OBJECT
public:
  // The run's values, then the parameters of Suggested it does not have yet (empty values).
  // szHint says where the values go (empty: a kept run's words).
  TRunParametersDialog(const QString& szTitle, const TRunParameters& Values,
                       const TRunParameters& Suggested, QWidget* parent = nullptr,
                       const QString& szHint = QString());

  // The rows as typed; throws naming the row when a value is not a number or a name comes twice.
  TRunParameters Typed() const;

  QTableWidget* tblParameters;
  QDialogButtonBox* Buttons;

  void accept() override;

private:
  void AddRow(const TRunParameter& Parameter, bool bValue);
  void KeepAnEmptyRow();
};
