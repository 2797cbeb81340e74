/*
 * Formats single values for the batch tool's CSV and JSON output. CSV fields are quoted only when
 * they need it, numbers get ten significant digits, and a value that is not finite becomes empty
 * in CSV and null in JSON.
 */
#include "vlxtool/OutputFields.h"

#include "files/ExportCsv.h"

#include <cmath>
#include <cstdio>

std::string CsvField(const std::string& sz) {
  // Inside quotes each quote is doubled, so a"b becomes "a""b".
  if (sz.find_first_of(",\"\r\n") == std::string::npos) return sz;
  std::string out = "\"";
  for (char c : sz)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string CsvValue(double d) {
  return std::isfinite(d) ? CsvNumber(d, 10) : std::string();
}

std::string JsonNumber(double d) {
  return std::isfinite(d) ? CsvNumber(d, 10) : std::string("null");
}

std::string JsonString(const std::string& sz) {
  std::string out = "\"";
  for (unsigned char c : sz) {
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      } else {
        out += char(c);
      }
    }
  }
  return out + "\"";
}

std::string JsonQuantity(const TQuantity& q, const std::string& szUnit) {
  std::string s = "{\"value\": " + JsonNumber(q.dValue) + ", \"u\": " + JsonNumber(q.dUncertainty);
  if (!szUnit.empty()) s += ", \"unit\": " + JsonString(szUnit);
  // "why" is added only for a quantity without a value whose reason is not empty.
  if (!q.Known() && !q.WhyNot.Empty()) s += ", \"why\": " + JsonString(q.WhyNot.Str());
  return s + "}";
}
