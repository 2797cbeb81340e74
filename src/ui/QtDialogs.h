#pragma once
// Qt implementations of the file dialog and printer set-up interfaces the
// commands take (files/Dialogs.h); the message box is ui/MessageBox.

#include "files/Dialogs.h"

#include <QString>

class QWidget;

class TQtFileDialog : public TFileDialog {
public:
  TQtFileDialog(TFileDialogKind Kind, QWidget* pParent) : FKind(Kind), FParent(pParent) {}
  bool Execute() override;
  TFileDialogKind Kind() const override { return FKind; }

private:
  TFileDialogKind FKind;
  QWidget* FParent;
  QString FLastDir; // the folder last used, as the platform's dialogs remember it
};

class TQtPrinterSetupDialog : public TPrinterSetupDialog {
public:
  explicit TQtPrinterSetupDialog(QWidget* pParent) : FParent(pParent) {}
  bool Execute(QPrinter& Printer) override;

private:
  QWidget* FParent;
};
