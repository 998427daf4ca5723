#pragma once

#include <string>
#include <utility>
#include <vector>

#include "05-script/CScriptValue.h"

// The qualifier of a name written with a leading "::" (the current module's own scope).
inline constexpr const char* kGlobalQualifier = "<global>";

// A name as an expression writes it: the name and its qualifier (empty for a plain name, kGlobalQualifier, or the
// name of an imported module).
struct CQualifiedName {
  std::string name;
  std::string qualifier;

  CQualifiedName() = default;
  CQualifiedName(std::string name, std::string qualifier) : name(std::move(name)), qualifier(std::move(qualifier)) {}

  bool IsPlain() const { return qualifier.empty(); }
};

// What a call expression hands to its environment: the function (or method) name, its qualifier (empty for a
// method) and the argument values in call order.
struct CCallRecord : CQualifiedName {
  std::vector<CScriptValue> args;

  CCallRecord() = default;
  CCallRecord(std::string name, std::string qualifier) : CQualifiedName(std::move(name), std::move(qualifier)) {}
};
