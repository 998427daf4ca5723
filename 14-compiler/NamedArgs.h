#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "10-action/EasingCurve.h"

class CPath;
class CScriptCommand;
class CScriptValue;

// Destination codes of CScriptCompiler::ParseNamedArgs: what a command argument must hold and how it is stored.
enum class NamedArgCode : std::int32_t {
  End = 1,
  Bool = 2,
  Int = 3,
  Float = 4,    // the double narrowed to float
  Percent = 5,  // the number of percent narrowed to float
  Color = 6,
  String = 7,
  Command = 8,
  Any = 9,  // any value, kept for the handler to interpret
  Decor = 10,
  Refused = 11,      // an argument the command names but never takes
  NodeName = 12,     // one node path
  Channel = 13,      // one sound channel or group
  Targets = 14,      // a list of node paths, or a node reference
  ChannelList = 15,  // a list of sound channels
  Path = 16,         // a file, against the base-path folder
  Easing = 17,
  Blend = 18,
  Sampling = 19,
};

// One argument a command accepts: its name, its code and where it goes.
struct CNamedArg {
  NamedArgCode code;
  std::string_view name;
  void* destination;

  static CNamedArg Bool(std::string_view name, bool& out) { return {NamedArgCode::Bool, name, &out}; }
  static CNamedArg Int(std::string_view name, std::int32_t& out) { return {NamedArgCode::Int, name, &out}; }
  static CNamedArg Float(std::string_view name, float& out) { return {NamedArgCode::Float, name, &out}; }
  static CNamedArg Percent(std::string_view name, float& out) { return {NamedArgCode::Percent, name, &out}; }
  static CNamedArg Color(std::string_view name, std::uint32_t& out) { return {NamedArgCode::Color, name, &out}; }
  static CNamedArg String(std::string_view name, std::string& out) { return {NamedArgCode::String, name, &out}; }
  static CNamedArg Command(std::string_view name, CScriptCommand& out) { return {NamedArgCode::Command, name, &out}; }
  static CNamedArg Any(std::string_view name, CScriptValue& out) { return {NamedArgCode::Any, name, &out}; }
  static CNamedArg Decor(std::string_view name, CScriptValue& out) { return {NamedArgCode::Decor, name, &out}; }
  static CNamedArg Refused(std::string_view name) { return {NamedArgCode::Refused, name, nullptr}; }
  static CNamedArg NodeName(std::string_view name, std::string& out) { return {NamedArgCode::NodeName, name, &out}; }
  static CNamedArg Channel(std::string_view name, std::string& out) { return {NamedArgCode::Channel, name, &out}; }
  static CNamedArg Targets(std::string_view name, CScriptValue& out) { return {NamedArgCode::Targets, name, &out}; }
  static CNamedArg ChannelList(std::string_view name, std::string& out) {
    return {NamedArgCode::ChannelList, name, &out};
  }
  static CNamedArg Path(std::string_view name, CPath& out) { return {NamedArgCode::Path, name, &out}; }
  static CNamedArg Easing(std::string_view name, EasingCurve& out) { return {NamedArgCode::Easing, name, &out}; }
  static CNamedArg Blend(std::string_view name, std::int32_t& out) { return {NamedArgCode::Blend, name, &out}; }
  static CNamedArg Sampling(std::string_view name, std::uint8_t& out) { return {NamedArgCode::Sampling, name, &out}; }
};
