// The style records of the definition tables and the style texts they carry.
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CValueReader.h"
#include "05-script/ScriptLiteral.h"
#include "06-text/style/TextEffect.h"
#include "15-game/data/CDefinitionTables.h"
#include "15-game/data/readers/GameDataErrors.h"

// Adds each name = value pair of the text to the command as a named argument, so "size = 24 speed
// = 50" gives two arguments. The loop itself asks for no separator between pairs, and a text
// without tokens adds nothing.
void ParseStyleText(const std::string& text, CScriptCommand& command) {
  CScriptLexer lexer(text, true);
  while (!lexer.IsEnd()) {
    std::string name;
    if (lexer.ReadIdentifier(name) != kLexOk) {
      RaiseSintaxError(kTablesFileId, 19);
    }
    if (lexer.ExpectOperator("=") != kLexOk) {
      RaiseSintaxError(kTablesFileId, 22);
    }
    command.AddValue(std::move(name), ParseScriptLiteral(lexer, true, false));
  }
}

void CDefinitionTables::ReadStyle(CValueReader& reader) {
  CStyleDef record;
  std::string text;
  reader.ReadValue({CValueTarget::String(record.id), CValueTarget::String(text)});
  // The id is tested before the style text is parsed, so a repeated style is reported ahead of
  // errors in its text.
  if (styles_.count(record.id) != 0) {
    RaiseSintaxError(kTablesFileId, 33);
  }
  CScriptCommand command;
  ParseStyleText(text, command);

  // These values hold for attributes the text leaves out, so they must be set before GetArgs
  // writes the given ones over them. The layout fields have their defaults in CStyleDef.
  CTextStyle& style = record.style;
  style.size = 32;
  style.color = 0xFFFFFFFF;
  style.face = "G";
  style.shadow = 0;
  style.rim = 0;
  style.bold = style.italic = style.strike = style.under = false;
  style.effect = 1;
  style.interval = 100;
  style.speed = 100;
  style.sound = CPath();
  std::string effect;
  command.GetArgs({CArgEntry::Color("color", style.color), CArgEntry::String("face", style.face),
                   CArgEntry::Int("size", style.size), CArgEntry::Color("rim", style.rim),
                   CArgEntry::Color("shadow", style.shadow), CArgEntry::Int("interval", style.interval),
                   CArgEntry::Int("speed", style.speed), CArgEntry::String("effect", effect),
                   CArgEntry::Int("char_space", record.charSpace), CArgEntry::Int("ruby_size", record.rubySize),
                   CArgEntry::Int("ruby_offset", record.rubyOffset), CArgEntry::Int("line_space", record.lineSpace),
                   CArgEntry::Int("line_min", record.lineMin), CArgEntry::End()});
  // The effect is written as a name but kept as a number, hence the separate string. If none is
  // given, it stays empty and effect 1 remains.
  if (!effect.empty()) {
    style.effect = TextEffectFromName(effect);
  }
  // Copied first, so that the key does not depend on a record that the same call moves from.
  const std::string id = record.id;
  styles_.emplace(id, std::move(record));
}
