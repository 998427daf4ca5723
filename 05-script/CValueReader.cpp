/*
 * Reads literal values from script text into C++ variables. ReadValue takes a list of targets,
 * parses one literal per target with commas between them, and passes each to ReadValueInto, which
 * checks its kind and stores it. ReadBool, ReadInt and ReadString read a single literal and report
 * a wrong kind by returning false instead of raising a syntax error. All reads advance the same
 * tokenizer, either the reader's own or one lent by the caller.
 */
#include "05-script/CValueReader.h"

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/ScriptLiteral.h"

namespace {

constexpr int kValueReaderFileId = 20566;

[[noreturn]] void FailValueRead(int line) { RaiseSintaxError(kValueReaderFileId, line); }

// Kinds are matched without conversion, so an int literal does not fill a float target.
void RequireValueKind(const CScriptValue& value, std::int32_t kind, int line) {
  if (!CScriptType::IsSame(value.GetType(), CScriptType(kind))) {
    FailValueRead(line);
  }
}

std::unique_ptr<CTokenizer> MakeLexer(const std::string& text) {
  InitOperatorTable();
  return std::make_unique<CScriptLexer>(text, true);
}

}  // namespace

// Members are initialised in declaration order, so text_ must be declared before ownTokens_, and
// ownTokens_ before tokens_.
CValueReader::CValueReader(std::string text)
    : text_(std::move(text)), ownTokens_(MakeLexer(text_)), tokens_(ownTokens_.get()) {}

CValueReader::CValueReader(const char* text, int length)
    : CValueReader(length > 0 && text != nullptr ? std::string(text, static_cast<std::size_t>(length))
                                                 : std::string()) {}

// The tokenizer is borrowed: it must outlive the reader, and the caller sees its position move
// with each read.
CValueReader::CValueReader(CTokenizer& tokens) : tokens_(&tokens) {}

CValueReader::~CValueReader() = default;

void CValueReader::ReadValue(std::span<const CValueTarget> targets) {
  if (targets.empty() || targets.front().code == static_cast<std::int32_t>(ValueCode::End)) {
    FailValueRead(58);
  }
  // Targets are filled as their literals are read, so a failure at the third leaves the first two
  // already overwritten.
  try {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // The list ends at an End entry or at the end of the span, whichever comes first; text after
      // the last value stays in the tokenizer.
      if (targets[i].code == static_cast<std::int32_t>(ValueCode::End)) {
        break;
      }
      if (i > 0 && tokens_->ExpectOperator(",") != kLexOk) {
        FailValueRead(85);
      }
      const CScriptValue value = ParseScriptLiteral(*tokens_, false, false);
      ReadValueInto(targets[i].destination, *this, targets[i].code, value);
    }
  } catch (const CException&) {
    FailValueRead(103);
  }
}

// On a wrong kind out keeps its old value, but the literal has been consumed. Exceptions from the
// parser pass through, unlike in ReadValue.
bool CValueReader::ReadBool(bool& out) {
  const CScriptValue value = ParseScriptLiteral(*tokens_, false, false);
  if (value.GetKind() != kKindBool) {
    return false;
  }
  out = value.GetBool();
  return true;
}

bool CValueReader::ReadInt(std::int32_t& out) {
  const CScriptValue value = ParseScriptLiteral(*tokens_, false, false);
  if (value.GetKind() != kKindInt) {
    return false;
  }
  out = value.GetInt();
  return true;
}

bool CValueReader::ReadString(std::string& out) {
  const CScriptValue value = ParseScriptLiteral(*tokens_, false, false);
  if (value.GetKind() != kKindString) {
    return false;
  }
  out = value.GetString();
  return true;
}

// The token is consumed even when it does not match, so a caller cannot test for one operator and
// then another on the same token.
bool CValueReader::IsOperator(std::string_view op) {
  std::string text;
  return tokens_->NextToken(text) == kTokenOperator && text == op;
}

// The code alone decides how destination is cast, so the caller must pair it with a variable of
// exactly that type: Float and Percent both write a 32-bit float, and 12.5% is stored as 12.5, not
// 0.125.
void ReadValueInto(void* destination, const CValueReader& reader, std::int32_t code, const CScriptValue& value) {
  switch (static_cast<ValueCode>(code)) {
    case ValueCode::Bool:
      RequireValueKind(value, kKindBool, 117);
      *static_cast<bool*>(destination) = value.GetBool();
      return;
    case ValueCode::Int:
      RequireValueKind(value, kKindInt, 124);
      *static_cast<std::int32_t*>(destination) = value.GetInt();
      return;
    case ValueCode::Float:
      RequireValueKind(value, kKindFloat, 131);
      *static_cast<float*>(destination) = static_cast<float>(value.GetFloat());
      return;
    case ValueCode::Percent:
      RequireValueKind(value, kKindPercent, 138);
      *static_cast<float*>(destination) = static_cast<float>(value.GetFloat());
      return;
    case ValueCode::Color:
      RequireValueKind(value, kKindColor, 145);
      *static_cast<std::uint32_t*>(destination) = value.GetColor();
      return;
    case ValueCode::String:
      RequireValueKind(value, kKindString, 152);
      *static_cast<std::string*>(destination) = value.GetString();
      return;
    case ValueCode::Command:
      RequireValueKind(value, kKindCommand, 159);
      *static_cast<CScriptCommand*>(destination) = *value.GetCommand();
      return;
    // Takes a literal of whatever kind, type included, so the receiver has to check the kind
    // itself.
    case ValueCode::Value:
      *static_cast<CScriptValue*>(destination) = value;
      return;
    case ValueCode::Path:
      RequireValueKind(value, kKindString, 179);
      *static_cast<CPath*>(destination) = CPath(CombinePath(reader.GetBaseFolder(), value.GetString()));
      return;
    case ValueCode::OptionalPath:
      // An empty string gives a default CPath here, whereas Path would combine it with the base
      // folder.
      RequireValueKind(value, kKindString, 204);
      *static_cast<CPath*>(destination) =
          value.GetString().empty() ? CPath() : CPath(CombinePath(reader.GetBaseFolder(), value.GetString()));
      return;
    case ValueCode::End:
      return;
  }
}
