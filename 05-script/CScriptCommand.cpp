/*
 * Keeps a command's arguments in one vector where order counts and names may repeat, so lookups by
 * name walk it from the front and stop at the first match. Scripts reach the list through a method
 * table that serves both type checking and calls, while native code copies values out through a
 * list of typed destinations. Merging, comparing, printing and streaming walk the same vector in
 * order. Pointers returned by the lookups point into it, so adding or clearing arguments can
 * invalidate them.
 */
#include "05-script/CScriptCommand.h"

#include <algorithm>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "05-script/ArgumentCheck.h"
#include "05-script/ContainerSupport.h"
#include "05-script/ScriptMethod.h"

namespace {

// Passed first to every error raised in this file; the second number tells the places apart.
constexpr int kScriptCommandFileId = 20664;

// Support-code lines of a value of the wrong kind, by destination code.
int MismatchLine(std::int32_t code) {
  // The default serves Command, the one code left that Convert checks for kind.
  switch (static_cast<ArgCode>(code)) {
    case ArgCode::Bool:
      return 544;
    case ArgCode::Int:
      return 551;
    case ArgCode::Float:
      return 558;
    case ArgCode::Percent:
      return 565;
    case ArgCode::Color:
      return 572;
    case ArgCode::String:
      return 579;
    default:
      return 586;
  }
}

// The kinds must match exactly, with no widening: an int value offered to a Float entry raises
// with 558 and is not converted.
void RequireKind(const CScriptValue& value, std::int32_t kind, std::int32_t code) {
  if (value.GetKind() != kind) {
    RaiseSintaxError(kScriptCommandFileId, MismatchLine(code));
  }
}

// The code alone decides which type the untyped destination is cast to, so the two must agree. The
// factory functions of CArgEntry guarantee this by taking a typed reference; an entry filled in by
// hand has to keep the pairing itself.
void Convert(const CScriptValue& value, const CArgEntry& entry) {
  switch (static_cast<ArgCode>(entry.code)) {
    case ArgCode::Bool:
      RequireKind(value, kKindBool, entry.code);
      *static_cast<bool*>(entry.destination) = value.GetBool();
      break;
    case ArgCode::Int:
      RequireKind(value, kKindInt, entry.code);
      *static_cast<std::int32_t*>(entry.destination) = value.GetInt();
      break;
    case ArgCode::Float:
      RequireKind(value, kKindFloat, entry.code);
      *static_cast<float*>(entry.destination) = static_cast<float>(value.GetFloat());
      break;
    case ArgCode::Percent:
      // Percent and Float share the same getter, so this check is all that keeps a percentage out
      // of a Float destination and a plain float out of a Percent one.
      RequireKind(value, kKindPercent, entry.code);
      *static_cast<float*>(entry.destination) = static_cast<float>(value.GetFloat());
      break;
    case ArgCode::Color:
      RequireKind(value, kKindColor, entry.code);
      *static_cast<std::uint32_t*>(entry.destination) = value.GetColor();
      break;
    case ArgCode::String:
      RequireKind(value, kKindString, entry.code);
      *static_cast<std::string*>(entry.destination) = value.GetString();
      break;
    case ArgCode::Command:
      RequireKind(value, kKindCommand, entry.code);
      *static_cast<CScriptCommand*>(entry.destination) = *value.GetCommand();
      break;
    case ArgCode::Value:
      static_cast<CScriptValue*>(entry.destination)->Assign(value);
      break;
    // End and unknown codes write nothing.
    default:
      break;
  }
}

using Method = CScriptMethod<CScriptCommand>;
using Args = std::span<const CScriptValue>;

// Type rule for one table row: the accepted parameter kinds and the result kind are fixed at
// compile time. The receiver type is ignored, and Variant as result means the real kind is known
// only once the method has run.
template <std::int32_t Result, std::int32_t... Kinds>
CScriptType Signature(std::span<const CScriptType> argTypes, const CScriptType&) {
  CheckArgumentTypes(argTypes, {Kinds...});
  return CScriptType(Result);
}

// Built on the first call and shared afterwards. CallMethod and GetMethodType both read it, so a
// new row gives a method its type rule and its body together. The flag is true only for Add, the
// one row that changes the command. The bodies index args directly and rely on the count having
// been settled before they run.
const CMethodTable<CScriptCommand>& CommandMethods() {
  static const CMethodTable<CScriptCommand> table = {
      {"Name", Method{&Signature<kKindString>, false,
                      [](CScriptValue& r, CScriptCommand& c, Args) { r = MakeStringValue(c.GetName()); }}},
      {"Param", Method{&Signature<kKindVariant, kKindString>, false,
                       [](CScriptValue& r, CScriptCommand& c, Args args) {
                         const CScriptArg* arg = c.FindArg(args[0].GetString());
                         // An absent name is an error here, not an empty result; with repeated
                         // names the first argument answers.
                         if (arg == nullptr) {
                           RaiseInternalError(kScriptCommandFileId, 53);
                         }
                         r = arg->GetValue();
                       }}},
      {"ParamName", Method{&Signature<kKindString, kKindInt>, false,
                           [](CScriptValue& r, CScriptCommand& c, Args args) {
                             const CScriptArg* arg = c.GetArgAt(args[0].GetInt());
                             // Indexes start at 0, so with two arguments 0 and 1 are valid while
                             // -1 and 2 raise.
                             if (arg == nullptr) {
                               RaiseInternalError(kScriptCommandFileId, 74);
                             }
                             r = MakeStringValue(arg->GetName());
                           }}},
      {"ParamValue", Method{&Signature<kKindVariant, kKindInt>, false,
                            [](CScriptValue& r, CScriptCommand& c, Args args) {
                              const CScriptArg* arg = c.GetArgAt(args[0].GetInt());
                              if (arg == nullptr) {
                                RaiseInternalError(kScriptCommandFileId, 95);
                              }
                              r = arg->GetValue();
                            }}},
      {"Add", Method{&Signature<kKindVoid, kKindString, kKindVariant>, true,
                     [](CScriptValue& r, CScriptCommand& c, Args args) {
                       // Appends even when the name is taken. After Add("a", 2) on a command
                       // holding a=1, Param("a") still gives 1 and ParamValue(1) gives 2.
                       c.AddValue(args[0].GetString(), args[1]);
                       r = MakeVoidValue();
                     }}},
  };
  return table;
}

}  // namespace

const CScriptArg* CScriptCommand::GetArgAt(int index) const {
  // The negative test has to come before the cast, which would turn -1 into a huge unsigned index.
  return index >= 0 && index < GetArgCount() ? &args_[static_cast<std::size_t>(index)] : nullptr;
}

CScriptArg* CScriptCommand::GetArgAt(int index) {
  return index >= 0 && index < GetArgCount() ? &args_[static_cast<std::size_t>(index)] : nullptr;
}

// Like the other Add methods, this appends without looking for the name; MergeInto is the way to
// replace a value.
void CScriptCommand::AddBool(std::string name, bool value) {
  args_.emplace_back(std::move(name), MakeBoolValue(value));
}

void CScriptCommand::AddInt(std::string name, std::int32_t value) {
  args_.emplace_back(std::move(name), MakeIntValue(value));
}

void CScriptCommand::AddFloat(std::string name, float value) {
  args_.emplace_back(std::move(name), MakeFloatValue(value));
}

void CScriptCommand::AddPercent(std::string name, float value) {
  args_.emplace_back(std::move(name), MakePercentValue(value));
}

void CScriptCommand::AddString(std::string name, std::string value) {
  args_.emplace_back(std::move(name), MakeStringValue(std::move(value)));
}

void CScriptCommand::AddCommand(std::string name, const CScriptCommand& value) {
  args_.emplace_back(std::move(name), MakeCommandValue(value));
}

void CScriptCommand::AddValue(std::string name, const CScriptValue& value) {
  args_.emplace_back(std::move(name), value);
}

void CScriptCommand::AddValue(std::string name, CScriptValue&& value) {
  args_.emplace_back(std::move(name), std::move(value));
}

const CScriptArg* CScriptCommand::FindArg(std::string_view name) const {
  for (const CScriptArg& arg : args_) {
    if (arg.name_ == name) {
      return &arg;
    }
  }
  return nullptr;
}

CScriptArg* CScriptCommand::FindArg(std::string_view name) {
  // Casting const away is valid because this overload runs only on a non-const command.
  return const_cast<CScriptArg*>(static_cast<const CScriptCommand*>(this)->FindArg(name));
}

void CScriptCommand::GetArgs(std::initializer_list<CArgEntry> entries, int guardLine) const {
  // The span only borrows the list's array, which lives until the caller's full expression ends.
  GetArgs(std::span<const CArgEntry>(entries.begin(), entries.size()), guardLine);
}

void CScriptCommand::GetArgs(std::span<const CArgEntry> entries, int guardLine) const {
  try {
    for (const CScriptArg& arg : args_) {
      // The first entry of a matching name takes the argument, so a second entry of that name is
      // never filled. Arguments without an entry are skipped silently.
      for (const CArgEntry& entry : entries) {
        if (entry.code == static_cast<std::int32_t>(ArgCode::End)) {
          break;
        }
        if (entry.name == arg.name_) {
          Convert(arg.value_, entry);
          break;
        }
      }
    }
  } catch (const CException&) {
    // Replaces the specific error with one carrying the caller's guard line. Destinations
    // converted before the failure keep their new values, so a failed call may leave the outputs
    // partly filled.
    RaiseSintaxError(kScriptCommandFileId, guardLine);
  }
}

void CScriptCommand::MergeInto(CScriptCommand& target) const& {
  // Enough room for the case where no name matches, so the appends below don't reallocate.
  target.args_.reserve(target.args_.size() + args_.size());
  for (const CScriptArg& arg : args_) {
    // The search also sees arguments appended earlier in this loop, so repeated names in the
    // source collapse: merging a=1, a=2 into an empty target leaves a single a=2.
    if (CScriptArg* existing = target.FindArg(arg.name_)) {
      existing->SetValue(arg.value_);
    } else {
      target.args_.push_back(arg);
    }
  }
}

void CScriptCommand::MergeInto(CScriptCommand& target) && {
  target.args_.reserve(target.args_.size() + args_.size());
  for (CScriptArg& arg : args_) {
    if (CScriptArg* existing = target.FindArg(arg.name_)) {
      existing->SetValue(std::move(arg.value_));
    } else {
      target.args_.push_back(std::move(arg));
    }
  }
  // Moving from the elements leaves them in the vector as husks; clearing makes the source truly
  // empty.
  args_.clear();
}

// Compares position by position, so f(a=1, b=2) and f(b=2, a=1) differ. The size test first keeps
// the index valid for both lists.
bool CScriptCommand::IsEqual(const CScriptCommand& a, const CScriptCommand& b) {
  if (a.name_ != b.name_ || a.args_.size() != b.args_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.args_.size(); ++i) {
    if (a.args_[i].name_ != b.args_[i].name_ || !a.args_[i].value_.IsEqual(b.args_[i].value_)) {
      return false;
    }
  }
  return true;
}

namespace {

// Name first, then argument by argument (name, then value); when every compared pair is equal the command with
// fewer arguments comes first.
bool CompareCommands(const CScriptCommand& a, const CScriptCommand& b, bool orEqual) {
  if (a.GetName() != b.GetName()) {
    return a.GetName() < b.GetName();
  }
  // The shorter count keeps both GetArgAt results below from being null.
  const int count = std::min(a.GetArgCount(), b.GetArgCount());
  for (int i = 0; i < count; ++i) {
    const CScriptArg& x = *a.GetArgAt(i);
    const CScriptArg& y = *b.GetArgAt(i);
    if (x.GetName() != y.GetName()) {
      return x.GetName() < y.GetName();
    }
    if (CScriptValue::Less(x.GetValue(), y.GetValue())) {
      return true;
    }
    // Values are tested in both directions because only when neither is less may the next argument
    // decide.
    if (CScriptValue::Less(y.GetValue(), x.GetValue())) {
      return false;
    }
  }
  // Reached only when the common part ties: f(a=1) precedes f(a=1, b=2) since 1 < 2. orEqual
  // matters solely for equal counts.
  return orEqual ? a.GetArgCount() <= b.GetArgCount() : a.GetArgCount() < b.GetArgCount();
}

}  // namespace

bool CScriptCommand::Less(const CScriptCommand& a, const CScriptCommand& b) { return CompareCommands(a, b, false); }

bool CScriptCommand::LessOrEqual(const CScriptCommand& a, const CScriptCommand& b) {
  return CompareCommands(a, b, true);
}

std::string CScriptCommand::ToSource() const {
  std::string text = "@" + name_ + "(";
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (i > 0) {
      text += ", ";
    }
    text += args_[i].name_ + "=" + args_[i].value_.ToDebugString();
  }
  return text + ")";
}

void CScriptCommand::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, CommandMethods(), result);
}

CScriptType CScriptCommand::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes) {
  return InvokeMethodByName(name, CommandMethods(), argTypes, CScriptType(kKindCommand));
}

CScriptValue MakeCommandValue(const CScriptCommand& command) {
  CScriptValue value;
  value.SetCommand(command);
  return value;
}

CScriptValue MakeCommandValue(CScriptCommand&& command) {
  CScriptValue value;
  value.SetCommand(std::move(command));
  return value;
}

void CScriptArg::Serialize(CBinaryStream& stream) {
  // One entry point serves both directions; writing goes to the const method, so the field order
  // there must match the reads below.
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  stream.TransferString(name_);
  value_.Serialize(stream);
}

void CScriptArg::Write(CBinaryStream& stream) const {
  // TransferString works in both directions and needs a modifiable string, so a copy keeps this
  // method const.
  std::string name = name_;
  stream.TransferString(name);
  value_.Write(stream);
}

void CScriptCommand::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  // Without this, the arguments read would be added behind the old ones.
  args_.clear();
  stream.TransferString(name_);
  const std::int32_t count = ReadCount(stream);
  for (std::int32_t i = 0; i < count; ++i) {
    CScriptArg arg;
    arg.Serialize(stream);
    args_.push_back(std::move(arg));
  }
}

void CScriptCommand::Write(CBinaryStream& stream) const {
  std::string name = name_;
  stream.TransferString(name);
  // The count must precede the arguments, as the reader uses it to know how many to take.
  WriteCount(stream, args_.size());
  for (const CScriptArg& arg : args_) {
    arg.Write(stream);
  }
}
