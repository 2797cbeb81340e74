#pragma once
// Scripted file dialogs and message boxes: each Execute or Show takes the next
// answer from a queue and records what the code under test set up.

#include "files/Dialogs.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TScriptedFileDialog : public TFileDialog {
public:
  explicit TScriptedFileDialog(TFileDialogKind Kind = TFileDialogKind::fdSave) : FKind(Kind) {}

  struct TShown {
    std::string DefaultExt, Filter, FileName;
    int32_t FilterIndex;
    uint32_t Options;
    std::string Title;
  };

  // The user types this name (a full path); the dialog adds DefaultExt as the
  // platform's dialog does.
  void Type(std::string szName) { FAnswers.emplace_back(std::move(szName)); }
  void Cancel() { FAnswers.emplace_back(std::nullopt); }

  bool Execute() override {
    Shown.push_back({DefaultExt, Filter, FileName, FilterIndex, Options, Title});
    if (FAnswers.empty()) throw std::logic_error("file dialog shown without a scripted answer");
    std::optional<std::string> answer = FAnswers.front();
    FAnswers.pop_front();
    if (!answer) return false;
    FileName = ApplyDefaultExt(*answer, DefaultExt);
    return true;
  }
  TFileDialogKind Kind() const override { return FKind; }

  std::vector<TShown> Shown;

private:
  TFileDialogKind FKind;
  std::deque<std::optional<std::string>> FAnswers;
};

class TScriptedMessageBox : public TMessageBox {
public:
  struct TShown {
    std::string Caption, Text;
    TMsgDlgType Icon;
    uint32_t Buttons;
  };
  TScriptedMessageBox() : FOld(SetMessageBoxes(this)) {}
  ~TScriptedMessageBox() override { SetMessageBoxes(FOld); }
  TScriptedMessageBox(const TScriptedMessageBox&) = delete;
  TScriptedMessageBox& operator=(const TScriptedMessageBox&) = delete;

  TMsgDlgButton Show(const std::string& szCaption, const std::string& szText, TMsgDlgType Icon,
                     uint32_t Buttons) override {
    Shown.push_back({szCaption, szText, Icon, Buttons});
    return Answer;
  }

  std::vector<TShown> Shown;
  TMsgDlgButton Answer = mbOK;

private:
  TMessageBox* FOld;
};
