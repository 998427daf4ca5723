#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "10-action/EasingCurve.h"

class CAdvCompiler;
class CPath;
class CScriptCommand;
class CScriptValue;

// What an adventure command argument must hold and how it is stored. The value's kind must be exactly the one
// named: no conversion between kinds (1 is no float, 1.0 is).
enum class AdvArgCode : std::int32_t {
  End = 1,
  Bool = 2,
  Int = 3,
  Float = 4,
  Percent = 5,  // the number of percent, as a float
  Color = 6,    // 0xAARRGGBB
  String = 7,
  Command = 8,
  Any = 9,          // any value, copied without a check
  Refused = 10,     // never accepted
  ObjectName = 11,  // a string CheckObjectName accepts
  Path = 12,        // a string joined to the compiler's basePath
  Easing = 13,      // the name of an easing curve
  Blend = 14,       // the name of a blend mode, stored as its id
  Sampling = 15,    // "Nearest" 0 or "BieLinear" 1
  FieldName = 16,   // a string CheckFieldName accepts
};

// One argument a handler accepts: the first entry of a name receives it.
struct CAdvArg {
  AdvArgCode code;
  std::string_view name;
  void* destination;

  static CAdvArg Bool(std::string_view name, bool& out) { return {AdvArgCode::Bool, name, &out}; }
  static CAdvArg Int(std::string_view name, std::int32_t& out) { return {AdvArgCode::Int, name, &out}; }
  static CAdvArg Float(std::string_view name, float& out) { return {AdvArgCode::Float, name, &out}; }
  static CAdvArg Percent(std::string_view name, float& out) { return {AdvArgCode::Percent, name, &out}; }
  static CAdvArg Color(std::string_view name, std::uint32_t& out) { return {AdvArgCode::Color, name, &out}; }
  static CAdvArg String(std::string_view name, std::string& out) { return {AdvArgCode::String, name, &out}; }
  static CAdvArg Command(std::string_view name, CScriptCommand& out) { return {AdvArgCode::Command, name, &out}; }
  static CAdvArg Any(std::string_view name, CScriptValue& out) { return {AdvArgCode::Any, name, &out}; }
  static CAdvArg Refused(std::string_view name) { return {AdvArgCode::Refused, name, nullptr}; }
  static CAdvArg ObjectName(std::string_view name, std::string& out) { return {AdvArgCode::ObjectName, name, &out}; }
  static CAdvArg Path(std::string_view name, CPath& out) { return {AdvArgCode::Path, name, &out}; }
  static CAdvArg Easing(std::string_view name, EasingCurve& out) { return {AdvArgCode::Easing, name, &out}; }
  static CAdvArg Blend(std::string_view name, std::int32_t& out) { return {AdvArgCode::Blend, name, &out}; }
  static CAdvArg Sampling(std::string_view name, std::uint8_t& out) { return {AdvArgCode::Sampling, name, &out}; }
  static CAdvArg FieldName(std::string_view name, std::string& out) { return {AdvArgCode::FieldName, name, &out}; }
};

// Converts each argument, in order, into the destination of the first entry of its name; destinations of
// arguments not given keep what the handler put there. An unknown name, a value of the wrong kind or an unknown
// easing or sampling name is a "Sintax Error"; an unknown blend mode an "Internal Error"; either is reported once
// more as a "Sintax Error".
void ReadNamedArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, std::span<const CAdvArg> entries);
inline void ReadNamedArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments,
                          std::initializer_list<CAdvArg> entries) {
  ReadNamedArgs(compiler, arguments, std::span<const CAdvArg>(entries.begin(), entries.size()));
}

// A name of a field object: not empty; letters, digits, two-byte characters, ".", "/" and "_" only, and no part
// between "/" that is "." or ".." (the node would land outside the field). A fault is a "Sintax Error" of the
// main-map commands.
void CheckObjectName(std::string_view name);
// The name of an object on the field, which the commands join to "Space/Field/" (the empty name, which some
// commands take for the field itself, is left to them): no "/" or ",", and not "." or "..", so that the path
// selects nothing outside the field and not the field itself. A fault is a "Sintax Error" of the argument reader.
void CheckFieldName(std::string_view name);
