/*
 * Provides the process-wide message box, which writes to standard error until SetMessageBoxes
 * installs another. Also turns pipe-separated dialog filters into Qt's form and handles file
 * extensions.
 */
#include "files/Dialogs.h"

#include <iostream>
#include <vector>

namespace {

class TStderrMessageBox : public TMessageBox {
public:
  TMsgDlgButton Show(const std::string& szCaption, const std::string& szText, TMsgDlgType,
                     uint32_t Buttons) override {
    std::cerr << (szCaption.empty() ? "" : szCaption + ": ") << szText << '\n';
    // The default answer is the lowest set bit of Buttons: mbYes|mbNo (96) gives mbYes. With no
    // bits set, the answer is mbOK.
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
      if (Buttons & bit) return TMsgDlgButton(bit);
    return mbOK;
  }
};

TStderrMessageBox DefaultBox;
TMessageBox* CurrentBox = nullptr;

std::vector<std::string> Split(const std::string& sz, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = sz.find(sep, start);
    // Empty parts are kept, so "a||b" gives three parts and a trailing separator gives an empty
    // last part.
    parts.push_back(sz.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

} // namespace

TMessageBox& MessageBoxes() {
  return CurrentBox ? *CurrentBox : DefaultBox;
}

TMessageBox* SetMessageBoxes(TMessageBox* pBox) {
  TMessageBox* pOld = CurrentBox;
  CurrentBox = pBox;
  return pOld;
}

std::string FilterToQt(const std::string& szFilter) {
  if (szFilter.empty()) return {};
  std::vector<std::string> parts = Split(szFilter, '|');
  std::string szResult;
  // Entries come as description and pattern pairs, and a description with no pattern after it
  // stays alone. "Text (*.txt)|*.txt;*.log" gives "Text (*.txt) (*.txt *.log)", because the
  // space-separated pattern does not already appear in the description.
  for (size_t i = 0; i < parts.size(); i += 2) {
    const std::string& szDesc = parts[i];
    std::string szPattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
    for (char& c : szPattern)
      if (c == ';') c = ' ';
    std::string szEntry = szDesc;
    if (!szPattern.empty() && szDesc.find("(" + szPattern + ")") == std::string::npos)
      szEntry += " (" + szPattern + ")";
    if (!szResult.empty()) szResult += ";;";
    szResult += szEntry;
  }
  return szResult;
}

std::string ExtractFileExt(const std::string& szPath) {
  size_t dot = szPath.find_last_of('.');
  size_t sep = szPath.find_last_of("/\\:");
  // A dot before the last '/', '\\' or ':' belongs to a folder name, so "dir.v/file" has no
  // extension.
  if (dot == std::string::npos || (sep != std::string::npos && sep > dot)) return {};
  return szPath.substr(dot);
}

std::string ApplyDefaultExt(const std::string& szName, const std::string& szDefaultExt) {
  if (szDefaultExt.empty() || !ExtractFileExt(szName).empty()) return szName;
  return szName + "." + szDefaultExt;
}
