#pragma once
// Qt implementations of the file dialog, message box and printer set-up
// interfaces the commands take (files/Dialogs.h).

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

// Message boxes without an owner window, as the program shows them.
class TQtMessageBox : public TMessageBox {
public:
  TMsgDlgButton Show(const std::string& szCaption, const std::string& szText, TMsgDlgType Icon,
                     uint32_t Buttons) override;
};

class TQtPrinterSetupDialog : public TPrinterSetupDialog {
public:
  explicit TQtPrinterSetupDialog(QWidget* pParent) : FParent(pParent) {}
  bool Execute(QPrinter& Printer) override;

private:
  QWidget* FParent;
};
