// Literals as definition files and mark-up hand them over: the value reader filling each kind of destination in
// turn, literals with characters and bare words, and command-literal argument lists. Every read ends in a value or
// a syntax error report, never in a crash or a hang.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CValueReader.h"
#include "05-script/ScriptLiteral.h"

namespace {

// Whether the tokens have run out (or met a lexical error).
bool AtEnd(CTokenizer& tokens) {
  std::string next;
  return IsLexError(tokens.PeekToken(next));
}

void ReadDefinitionValues(const std::string& text) {
  CValueReader reader(text);
  reader.SetBaseFolder("Z:\\data\\");
  for (int list = 0; list < 256 && !AtEnd(reader.GetTokens()); ++list) {
    CScriptValue value;
    std::int32_t number = 0;
    float fraction = 0.0f;
    std::uint32_t colour = 0;
    std::string string;
    bool flag = false;
    CScriptCommand command;
    CPath path;
    switch (list % 4) {
      case 0:
        reader.ReadValue({CValueTarget::Value(value)});
        (void)value.ToDebugString();
        break;
      case 1:
        reader.ReadValue({CValueTarget::Int(number), CValueTarget::Float(fraction), CValueTarget::Percent(fraction)});
        break;
      case 2:
        reader.ReadValue({CValueTarget::String(string), CValueTarget::Color(colour), CValueTarget::Bool(flag)});
        break;
      default:
        reader.ReadValue({CValueTarget::Command(command), CValueTarget::Path(path), CValueTarget::OptionalPath(path)});
        (void)command.ToSource();
        break;
    }
  }
}

void ReadMarkupLiterals(const std::string& text) {
  CScriptLexer lexer(text, true);
  for (int literal = 0; literal < 256 && !AtEnd(lexer); ++literal) {
    (void)ParseScriptLiteral(lexer, true, true).ToDebugString();
  }
}

void ReadCommandArguments(const std::string& text) {
  CScriptLexer lexer(text, true);
  CScriptCommand command;
  ReadCommandLiteral("C", lexer, command, true, true);
  (void)command.ToSource();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (void (*read)(const std::string&) : {&ReadDefinitionValues, &ReadMarkupLiterals, &ReadCommandArguments}) {
    try {
      read(text);
    } catch (const CException&) {
    }
  }
  return 0;
}
