/*
 * Makes a file name showable: printable ASCII and well-formed UTF-8 are copied unchanged, and
 * every other byte becomes a lowercase \xNN escape, so the result always shows which bytes the
 * name held.
 */
#include "base/FileNames.h"

#include <cstdint>

std::string DisplayFileName(std::string_view sz) {
  std::string out;
  out.reserve(sz.size());
  auto escape = [&](unsigned char c) {
    static const char* const kHex = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  size_t i = 0;
  while (i < sz.size()) {
    const unsigned char c = static_cast<unsigned char>(sz[i]);
    // Tab, newline and DEL are escaped too.
    if (c < 0x20 || c == 0x7f) {
      escape(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    // The length and the smallest code point of a well-formed UTF-8 sequence.
    size_t n = 0;
    uint32_t cp = 0, nMin = 0;
    if ((c & 0xe0) == 0xc0)
      n = 2, cp = c & 0x1f, nMin = 0x80;
    else if ((c & 0xf0) == 0xe0)
      n = 3, cp = c & 0x0f, nMin = 0x800;
    else if ((c & 0xf8) == 0xf0)
      n = 4, cp = c & 0x07, nMin = 0x10000;
    // A lead byte whose sequence runs past the end of the name is rejected here, so a cut name
    // ending in a lone 0xC3 shows it as \xc3.
    bool bOk = n > 0 && i + n <= sz.size();
    for (size_t k = 1; bOk && k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(sz[i + k]);
      if ((cc & 0xc0) != 0x80) bOk = false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
    if (bOk && (cp < nMin || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff ||
                (cp >= 0x80 && cp <= 0x9f)))
      bOk = false;
    // Only the lead byte is escaped. The bytes after it are read again, and as continuation bytes
    // they fail every lead test (n stays 0), so each gets its own escape.
    if (!bOk) {
      escape(c);
      ++i;
      continue;
    }
    // For example, C3 A9 decodes to 0xE9, which is not below 0x80 and not in any range refused
    // above, so both bytes are copied.
    out.append(sz.substr(i, n));
    i += n;
  }
  return out;
}

std::string QuotedFileName(std::string_view szFileName) {
  return "\"" + DisplayFileName(szFileName) + "\"";
}
