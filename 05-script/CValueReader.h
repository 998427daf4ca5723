#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "05-script/CScriptValue.h"

class CPath;
class CScriptCommand;
class CTokenizer;

// Destination codes of ReadValue: the literal must have exactly the kind named, and is stored in the form named.
enum class ValueCode : std::int32_t {
  End = 1,
  Bool = 2,           // bool
  Int = 3,            // std::int32_t
  Float = 4,          // float (a literal with a decimal point)
  Percent = 5,        // float holding the number of percent
  Color = 6,          // std::uint32_t 0xAARRGGBB
  String = 7,         // std::string
  Command = 8,        // CScriptCommand
  Value = 9,          // CScriptValue, any kind
  Path = 11,          // CPath: a string joined to the base folder
  OptionalPath = 12,  // CPath: the same, but an empty string gives an empty path
};

// One destination of a ReadValue list.
struct CValueTarget {
  std::int32_t code;
  void* destination;

  static CValueTarget Bool(bool& out) { return {Code(ValueCode::Bool), &out}; }
  static CValueTarget Int(std::int32_t& out) { return {Code(ValueCode::Int), &out}; }
  static CValueTarget Float(float& out) { return {Code(ValueCode::Float), &out}; }
  static CValueTarget Percent(float& out) { return {Code(ValueCode::Percent), &out}; }
  static CValueTarget Color(std::uint32_t& out) { return {Code(ValueCode::Color), &out}; }
  static CValueTarget String(std::string& out) { return {Code(ValueCode::String), &out}; }
  static CValueTarget Command(CScriptCommand& out) { return {Code(ValueCode::Command), &out}; }
  static CValueTarget Value(CScriptValue& out) { return {Code(ValueCode::Value), &out}; }
  static CValueTarget Path(CPath& out) { return {Code(ValueCode::Path), &out}; }
  static CValueTarget OptionalPath(CPath& out) { return {Code(ValueCode::OptionalPath), &out}; }
  static CValueTarget End() { return {Code(ValueCode::End), nullptr}; }

 private:
  static constexpr std::int32_t Code(ValueCode code) { return static_cast<std::int32_t>(code); }
};

// Reads comma-separated literals of definition files straight into program variables.
class CValueReader {
 public:
  // A comment-reading script lexer over a copy of the text.
  explicit CValueReader(std::string text);
  CValueReader(const char* text, int length);
  // Reads from the caller's token source, which it does not own.
  explicit CValueReader(CTokenizer& tokens);
  CValueReader(const CValueReader&) = delete;
  CValueReader& operator=(const CValueReader&) = delete;
  ~CValueReader();

  CTokenizer& GetTokens() { return *tokens_; }

  // The folder of the file being read; path destinations are joined to it.
  const std::string& GetBaseFolder() const { return baseFolder_; }
  void SetBaseFolder(std::string folder) { baseFolder_ = std::move(folder); }

  // One literal per destination, "," between them, until an End entry or the list's end. An empty list, a
  // missing "," or a literal of the wrong kind is a fatal "Sintax Error".
  void ReadValue(std::span<const CValueTarget> targets);
  void ReadValue(std::initializer_list<CValueTarget> targets) {
    ReadValue(std::span<const CValueTarget>(targets.begin(), targets.size()));
  }

  // One literal each, consumed either way; stored (and true) only when it has the kind asked for.
  bool ReadBool(bool& out);
  bool ReadInt(std::int32_t& out);
  bool ReadString(std::string& out);
  // Reads the next token: true when it is the operator op.
  bool IsOperator(std::string_view op);

 private:
  std::string text_;
  std::unique_ptr<CTokenizer> ownTokens_;
  CTokenizer* tokens_;
  std::string baseFolder_;
};

// Stores the value at the destination in the form of the code; a value of another kind than the code asks for is a
// fatal "Sintax Error". An unknown code stores nothing.
void ReadValueInto(void* destination, const CValueReader& reader, std::int32_t code, const CScriptValue& value);
