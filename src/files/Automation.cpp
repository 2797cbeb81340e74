/*
 * Keeps a process-wide map from programmatic identifier to server factory, creates objects from
 * it, and implements OleVariant's conversions and late-bound calls. Exec, Get and Put each find
 * the held object through Target, then pass the member name, the call kind and the arguments to
 * that object's Invoke. Put appends the new value as the last argument, the order TDispatch
 * expects. A value that cannot convert raises EOleError, naming the type the variant holds.
 */
#include "files/Automation.h"

#include <charconv>
#include <cmath>
#include <map>

namespace {

// The map is created on first use, and the built-in servers are registered during that first call.
// bBuiltIn is set before registering because RegisterBuiltInOleServers calls RegisterOleServer,
// which comes back into Registry; setting it first stops that call from recursing.
std::map<std::string, TOleServerFactory>& Registry() {
  static std::map<std::string, TOleServerFactory> registry;
  static bool bBuiltIn = false;
  if (!bBuiltIn) {
    bBuiltIn = true;
    RegisterBuiltInOleServers();
  }
  return registry;
}

// The indices follow the order of OleVariant::TValue. Index 5, the object pointer, falls to the
// default.
std::string TypeName(const OleVariant::TValue& v) {
  switch (v.index()) {
  case 0:
    return "empty";
  case 1:
    return "Boolean";
  case 2:
    return "integer";
  case 3:
    return "real";
  case 4:
    return "text";
  default:
    return "object";
  }
}

} // namespace

// Only the ASCII letters A to Z fold to lower case. Every other byte, UTF-8 bytes included, must
// match exactly, and strings of different lengths never match.
bool SameMember(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void RegisterOleServer(const std::string& szProgId, TOleServerFactory Factory) {
  Registry()[szProgId] = std::move(Factory);
}

void UnregisterOleServer(const std::string& szProgId) {
  Registry().erase(szProgId);
}

OleVariant CreateOleObject(const std::string& szProgId) {
  auto& registry = Registry();
  auto it = registry.find(szProgId);
  // An identifier mapped to an empty factory fails the same way as one that was never registered.
  if (it == registry.end() || !it->second)
    throw EOleError("Invalid class string: no automation server is registered for \"" + szProgId +
                    "\"");
  TDispatchPtr p = it->second();
  if (!p) throw EOleError("The automation server \"" + szProgId + "\" could not be started");
  return OleVariant(std::move(p));
}

bool OleVariant::IsEmpty() const {
  if (std::holds_alternative<std::monostate>(FValue)) return true;
  // A null object pointer counts as empty, the same as the monostate.
  if (auto p = std::get_if<TDispatchPtr>(&FValue)) return !*p;
  return false;
}

bool OleVariant::AsBool() const {
  if (auto b = std::get_if<bool>(&FValue)) return *b;
  if (auto n = std::get_if<int32_t>(&FValue)) return *n != 0;
  if (auto d = std::get_if<double>(&FValue)) return *d != 0;
  throw EOleError("Could not convert a " + TypeName(FValue) + " to a Boolean");
}

int32_t OleVariant::AsInteger() const {
  if (auto n = std::get_if<int32_t>(&FValue)) return *n;
  // True converts to -1 and false to 0, here and in AsDouble.
  if (auto b = std::get_if<bool>(&FValue)) return *b ? -1 : 0;
  if (auto d = std::get_if<double>(&FValue)) {
    // Rounds to the nearest integer under the current rounding mode, which by default sends ties
    // to even: 2.5 gives 2 and 3.5 gives 4. NaN, infinities and values whose magnitude reaches
    // 2147483647.5 are refused.
    if (std::isfinite(*d) && std::fabs(*d) < 2147483647.5) return int32_t(std::nearbyint(*d));
    throw EOleError("Real value out of the range of an integer");
  }
  if (auto s = std::get_if<std::string>(&FValue)) {
    int32_t n = 0;
    // from_chars must consume the whole text and reads digits without regard to the process
    // locale. "12" gives 12, while " 12", "12 " and "1.5" fail.
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
    if (ec == std::errc() && end == s->data() + s->size()) return n;
    throw EOleError("\"" + *s + "\" is not an integer");
  }
  throw EOleError("Could not convert a " + TypeName(FValue) + " to an integer");
}

double OleVariant::AsDouble() const {
  if (auto d = std::get_if<double>(&FValue)) return *d;
  if (auto n = std::get_if<int32_t>(&FValue)) return *n;
  if (auto b = std::get_if<bool>(&FValue)) return *b ? -1 : 0;
  if (auto s = std::get_if<std::string>(&FValue)) {
    double d = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), d);
    if (ec == std::errc() && end == s->data() + s->size()) return d;
    throw EOleError("\"" + *s + "\" is not a number");
  }
  throw EOleError("Could not convert a " + TypeName(FValue) + " to a real");
}

std::string OleVariant::AsString() const {
  if (auto s = std::get_if<std::string>(&FValue)) return *s;
  if (auto n = std::get_if<int32_t>(&FValue)) return std::to_string(*n);
  if (auto b = std::get_if<bool>(&FValue)) return *b ? "True" : "False";
  if (auto d = std::get_if<double>(&FValue)) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    // to_chars without a format gives the shortest text that reads back as the same double, so 0.1
    // gives "0.1". A failed conversion yields an empty string.
    return std::string(buf, ec == std::errc() ? end : buf);
  }
  if (std::holds_alternative<std::monostate>(FValue)) return "";
  throw EOleError("Could not convert an object to a text");
}

TDispatchPtr OleVariant::Object() const {
  if (auto p = std::get_if<TDispatchPtr>(&FValue)) return *p;
  return nullptr;
}

TDispatchPtr OleVariant::Target(std::string_view szMember) const {
  TDispatchPtr p = Object();
  if (!p)
    throw EOleError("Call of \"" + std::string(szMember) +
                    "\" on a variant that holds no object (" + TypeName(FValue) + ")");
  return p;
}

OleVariant OleVariant::Exec(std::string_view szMember, std::vector<OleVariant> aArgs) const {
  return Target(szMember)->Invoke(szMember, TInvokeKind::ikMethod, aArgs);
}

OleVariant OleVariant::Get(std::string_view szMember, std::vector<OleVariant> aArgs) const {
  return Target(szMember)->Invoke(szMember, TInvokeKind::ikPropertyGet, aArgs);
}

void OleVariant::Put(std::string_view szMember, OleVariant Value,
                     std::vector<OleVariant> aArgs) const {
  aArgs.push_back(std::move(Value));
  Target(szMember)->Invoke(szMember, TInvokeKind::ikPropertyPut, aArgs);
}
