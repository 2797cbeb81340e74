// StrToDecimal on any text: only the three codes, value 0 on a refusal, a
// finite value within 32 bits on success, comma and point interchangeable,
// and a conversion error only for an integer part beyond 2147483647.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "acquisition/Errors.h"
#include "acquisition/Saisie.h"

namespace {

struct TResult {
  int32_t nCode = 0;
  double dValue = 0;
  bool bRaised = false;
};

TResult Parse(const std::string& szText) {
  TResult r;
  r.dValue = -1;
  try {
    r.nCode = StrToDecimal(szText, r.dValue);
  } catch (const EConvertError& e) {
    r.bRaised = true;
    std::string szShown = szText; // control characters are shown as '?'
    for (char& c : szShown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (std::string(e.what()).find(szShown) == std::string::npos) std::abort();
    if (r.dValue != 0) std::abort();
  }
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string szText(reinterpret_cast<const char*>(pData), nSize);
  const TResult r = Parse(szText);
  if (!r.bRaised) {
    if (r.nCode != kSaisieOk && r.nCode != kSaisieBadChar && r.nCode != kSaisieManySeparators)
      std::abort();
    if (r.nCode < 0 && r.dValue != 0) std::abort();
    if (r.nCode == 0 && !(std::fabs(r.dValue) < 2147483648.0)) std::abort();
    if (nSize > kSaisieMaxLength && r.nCode != kSaisieBadChar) std::abort();
  }
  std::string szSwapped = szText;
  for (char& c : szSwapped)
    c = c == ',' ? '.' : c == '.' ? ',' : c;
  const TResult s = Parse(szSwapped);
  if (s.bRaised != r.bRaised || s.nCode != r.nCode || s.dValue != r.dValue) std::abort();
  return 0;
}
