#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptValue.h"
#include "05-script/IScriptMethodTarget.h"

// One named argument of a command.
class CScriptArg : public CSerializable {
 public:
  CScriptArg() = default;
  CScriptArg(std::string name, CScriptValue value) : name_(std::move(name)), value_(std::move(value)) {}
  CScriptArg(const CScriptArg&) = default;
  CScriptArg(CScriptArg&&) noexcept = default;
  CScriptArg& operator=(const CScriptArg&) = default;
  CScriptArg& operator=(CScriptArg&&) noexcept = default;
  ~CScriptArg() override = default;

  const std::string& GetName() const { return name_; }
  const CScriptType& GetType() const { return value_.GetType(); }
  const CScriptValue& GetValue() const { return value_; }
  void SetValue(const CScriptValue& value) { value_ = value; }
  void SetValue(CScriptValue&& value) { value_ = std::move(value); }

  // The name and a 0 byte, then the value.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

 private:
  friend class CScriptCommand;

  std::string name_;
  CScriptValue value_;
};

// Destination codes of GetArgs.
enum class ArgCode : std::int32_t {
  End = 1,
  Bool = 2,
  Int = 3,
  Float = 4,    // the value's double narrowed to float
  Percent = 5,  // the number of percent as stored, narrowed to float
  Color = 6,
  String = 7,
  Command = 8,
  Value = 9,  // any value, copied without a check
};

// One entry of a GetArgs list: where the argument of that name goes and in which form.
struct CArgEntry {
  std::int32_t code;
  std::string_view name;
  void* destination;

  static CArgEntry Bool(std::string_view name, bool& out) { return {Code(ArgCode::Bool), name, &out}; }
  static CArgEntry Int(std::string_view name, std::int32_t& out) { return {Code(ArgCode::Int), name, &out}; }
  static CArgEntry Float(std::string_view name, float& out) { return {Code(ArgCode::Float), name, &out}; }
  static CArgEntry Percent(std::string_view name, float& out) { return {Code(ArgCode::Percent), name, &out}; }
  static CArgEntry Color(std::string_view name, std::uint32_t& out) { return {Code(ArgCode::Color), name, &out}; }
  static CArgEntry String(std::string_view name, std::string& out) { return {Code(ArgCode::String), name, &out}; }
  static CArgEntry Command(std::string_view name, CScriptCommand& out) { return {Code(ArgCode::Command), name, &out}; }
  static CArgEntry Value(std::string_view name, CScriptValue& out) { return {Code(ArgCode::Value), name, &out}; }
  static CArgEntry End() { return {Code(ArgCode::End), {}, nullptr}; }

 private:
  static constexpr std::int32_t Code(ArgCode code) { return static_cast<std::int32_t>(code); }
};

// Support-code lines of the two GetArgs entry points; the callers pick one.
inline constexpr int kGetArgsGuardLine = 476;
inline constexpr int kGetArgsAltGuardLine = 530;

// A name with an ordered list of named arguments (names need not be unique): the payload of command values, the
// record of a label call and the argument record of every node request.
class CScriptCommand final : public CSerializable, public IScriptMethodTarget {
 public:
  CScriptCommand() = default;
  explicit CScriptCommand(std::string name) : name_(std::move(name)) {}
  CScriptCommand(const CScriptCommand&) = default;
  CScriptCommand& operator=(const CScriptCommand&) = default;
  CScriptCommand(CScriptCommand&&) noexcept = default;
  CScriptCommand& operator=(CScriptCommand&&) noexcept = default;
  ~CScriptCommand() override = default;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetArgCount() const { return static_cast<int>(args_.size()); }
  // The argument at the index, or null outside 0..count-1.
  const CScriptArg* GetArgAt(int index) const;
  CScriptArg* GetArgAt(int index);
  void DeleteArgs() { args_.clear(); }

  void AddBool(std::string name, bool value);
  void AddInt(std::string name, std::int32_t value);
  void AddFloat(std::string name, float value);
  void AddPercent(std::string name, float value);
  void AddString(std::string name, std::string value);
  void AddCommand(std::string name, const CScriptCommand& value);
  void AddValue(std::string name, const CScriptValue& value);
  void AddValue(std::string name, CScriptValue&& value);
  // Room for count arguments, for a reader that adds them one by one.
  void ReserveArgs(std::size_t count) { args_.reserve(count); }

  // The first argument of that name, or null.
  const CScriptArg* FindArg(std::string_view name) const;
  CScriptArg* FindArg(std::string_view name);

  // Reads the arguments into native variables. Each argument goes to the first entry of its name (byte for byte;
  // an End entry stops the search); later arguments of a name overwrite earlier ones; entries without argument keep
  // what the caller preset. A value of the wrong kind is a "Sintax Error", reported again by the guard at guardLine.
  void GetArgs(std::initializer_list<CArgEntry> entries, int guardLine = kGetArgsGuardLine) const;
  void GetArgs(std::span<const CArgEntry> entries, int guardLine = kGetArgsGuardLine) const;

  // Every argument of this command replaces the value of the target's first argument of its name, or is appended.
  void MergeInto(CScriptCommand& target) const&;
  // The same, moving this command's arguments (left empty) instead of copying them.
  void MergeInto(CScriptCommand& target) &&;

  static bool IsEqual(const CScriptCommand& a, const CScriptCommand& b);
  static bool Less(const CScriptCommand& a, const CScriptCommand& b);
  static bool LessOrEqual(const CScriptCommand& a, const CScriptCommand& b);

  // The name and a 0 byte, the argument count (int32), then each argument. Reading replaces the arguments.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  // "@Name(a=1, b="x")".
  std::string ToSource() const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  // The result type of a command method; the empty type for a name the table lacks.
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes);

 private:
  std::string name_;
  std::vector<CScriptArg> args_;
};

CScriptValue MakeCommandValue(const CScriptCommand& command);
CScriptValue MakeCommandValue(CScriptCommand&& command);
