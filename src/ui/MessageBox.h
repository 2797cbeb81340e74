#pragma once
// Qt message box behind the program's message-box interface (files/Dialogs.h).
#include "files/Dialogs.h"

class QWidget;

class TQtMessageBox : public TMessageBox {
public:
  TMsgDlgButton Show(const std::string& szCaption, const std::string& szText, TMsgDlgType Icon,
                     uint32_t Buttons) override;
};

// The caption of the program's message boxes: the application's title.
std::string MessageCaption();
