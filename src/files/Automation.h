#pragma once
// Late-bound automation: objects created from a programmatic identifier and
// called by member name, as a spreadsheet application is driven. Servers are
// registered in-process; "Excel.Application" is built in (ExcelServer.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class TDispatch;
using TDispatchPtr = std::shared_ptr<TDispatch>;

// An automation error (unknown server or member, bad arguments, a server's failure).
class EOleError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class TInvokeKind { ikMethod, ikPropertyGet, ikPropertyPut };

// The value passed to and returned by automation calls: empty, a Boolean, an
// integer, a real, a text (UTF-8) or an object.
class OleVariant {
public:
  using TValue = std::variant<std::monostate, bool, int32_t, double, std::string, TDispatchPtr>;

  OleVariant() = default;
  OleVariant(bool b) : FValue(b) {}
  OleVariant(int32_t n) : FValue(n) {}
  OleVariant(double d) : FValue(d) {}
  OleVariant(const char* sz) : FValue(std::string(sz)) {}
  OleVariant(std::string sz) : FValue(std::move(sz)) {}
  OleVariant(TDispatchPtr p) : FValue(std::move(p)) {}

  const TValue& Value() const { return FValue; }
  bool IsEmpty() const;
  bool IsObject() const { return std::holds_alternative<TDispatchPtr>(FValue) && Object(); }
  void Clear() { FValue = std::monostate{}; }

  // Conversions as automation does them; a value that does not convert raises EOleError.
  bool AsBool() const;
  int32_t AsInteger() const;
  double AsDouble() const;
  std::string AsString() const;
  TDispatchPtr Object() const;

  // Late-bound calls on the object this variant holds.
  OleVariant Exec(std::string_view szMember, std::vector<OleVariant> aArgs = {}) const;
  OleVariant Get(std::string_view szMember, std::vector<OleVariant> aArgs = {}) const;
  void Put(std::string_view szMember, OleVariant Value, std::vector<OleVariant> aArgs = {}) const;

private:
  TDispatchPtr Target(std::string_view szMember) const;
  TValue FValue;
};

// The dispatch interface of an automation object. For a property put the new
// value is the last argument.
class TDispatch {
public:
  virtual ~TDispatch() = default;
  virtual OleVariant Invoke(std::string_view szMember, TInvokeKind Kind,
                            std::span<const OleVariant> aArgs) = 0;
};

using TOleServerFactory = std::function<TDispatchPtr()>;

// Registers (or replaces) the server of a programmatic identifier.
void RegisterOleServer(const std::string& szProgId, TOleServerFactory Factory);
// Removes it; creating it afterwards fails as on a machine without it.
void UnregisterOleServer(const std::string& szProgId);
// Creates a new object of the server; raises EOleError when none is registered
// or the server refuses.
OleVariant CreateOleObject(const std::string& szProgId);

// Member names compare without regard to letter case, as dispatch names do.
bool SameMember(std::string_view a, std::string_view b);

// Registers the built-in servers; called once by the registry itself.
void RegisterBuiltInOleServers();
