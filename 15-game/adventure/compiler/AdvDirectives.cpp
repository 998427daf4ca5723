// The "#" directives: includes, definitions of effects, skips, instructions, default arguments and constants, the
// resource folders, the script version and the voice numbering.
#include <climits>
#include <memory>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "02-base/text/LineLexer.h"
#include "05-script/ScriptLiteral.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"
#include "15-game/data/CGameDatabase.h"

namespace {

// Consumes one operator or reports a syntax error. The line parameter is the position number
// handed to the error report, not a line of the script; callers pass different numbers so that a
// report tells which check failed. The helpers here carry on after RaiseSintaxError as if the read
// had worked, so they depend on it not returning.
void Expect(CLineLexer& lexer, std::string_view op, int line) {
  if (lexer.ExpectOperator(op) != kLexOk) {
    RaiseSintaxError(kAdvDirectiveFileId, line);
  }
}

std::string ReadName(CLineLexer& lexer, int line) {
  std::string name;
  if (lexer.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kAdvDirectiveFileId, line);
  }
  return name;
}

// The text may be empty. ReadKindFolder gives that a meaning of its own, so emptiness is not
// refused here.
std::string ReadQuoted(CLineLexer& lexer, int line) {
  std::string text;
  if (lexer.ReadString(text) != kLexOk) {
    RaiseSintaxError(kAdvDirectiveFileId, line);
  }
  return text;
}

// A run of digits as a number that fits an int32; a larger number is refused, never wrapped.
std::int32_t ReadCount(CLineLexer& lexer, int line) {
  std::string digits;
  if (lexer.ReadInteger(digits) != kLexOk || digits.empty()) {
    RaiseSintaxError(kAdvDirectiveFileId, line);
  }
  // The sum is kept in 64 bits and tested after each digit. It is at most 2147483647 before a
  // step, so one more digit cannot overflow it. For "2147483648" the first nine digits give
  // 214748364, and the last makes 2147483648, which is over the limit and refused.
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      RaiseSintaxError(kAdvDirectiveFileId, line);
    }
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) {
      // The next position number tells a number that is too large from text that is not a number.
      RaiseSintaxError(kAdvDirectiveFileId, line + 1);
    }
  }
  return static_cast<std::int32_t>(value);
}

// A command literal: the definition's function and its default arguments.
CScriptCommand ReadCommandOperand(CLineLexer& lexer, int line) {
  // The kind is checked before GetCommand is dereferenced, and the command is returned by value
  // because the parsed literal ends with this function.
  const CScriptValue value = ParseScriptLiteral(lexer, false, false);
  if (value.GetKind() != kKindCommand) {
    RaiseSintaxError(kAdvDirectiveFileId, line);
  }
  return *value.GetCommand();
}

// A voice character must be a character of the definition tables.
std::string ReadVoiceCharacter(CLineLexer& lexer, int line) {
  std::string id = ReadQuoted(lexer, line);
  if (!GetGameDatabase().GetTables().GetCharacterTable().contains(id)) {
    RaiseSintaxError(kAdvDirectiveFileId, line + 1);
  }
  return id;
}

// A new definition under a name the table does not hold yet.
void AddDefinition(CAdvCallDefTable& table, std::string name, CAdvCallDef definition, int line) {
  // Checked before the insertion because emplace would silently keep the old entry, and a repeated
  // definition has to be an error.
  if (table.contains(name)) {
    RaiseSintaxError(kAdvDirectiveFileId, line);
  }
  table.emplace(std::move(name), std::make_unique<CAdvCallDef>(std::move(definition)));
}

}  // namespace

// Reads "@name" or "@prefix-name" and returns the level the name belongs to. "@move" gives the
// main level and "move"; "@action-move" gives the action level and "move"; "@flip-move" gives the
// flip level. Another prefix, as in "@move-x", is an error at prefixLine. "@action" with no "-"
// after it is simply the main command called action.
int CAdvCompiler::ReadLevelAndName(CLineLexer& lexer, std::string& name, int nameLine, int prefixLine) {
  Expect(lexer, "@", nameLine);
  name = ReadName(lexer, nameLine);
  std::string next;
  // Only peeks, so a token other than "-", such as the comma before the next operand, is still
  // there for the caller to read.
  if (lexer.PeekToken(next) != kTokenOperator || next != "-") {
    return kAdvLevelMain;
  }
  lexer.SkipToken();
  int level = kAdvLevelMain;
  if (name == "action") {
    level = kAdvLevelAction;
  } else if (name == "flip") {
    level = kAdvLevelFlip;
  } else {
    RaiseSintaxError(kAdvDirectiveFileId, prefixLine);
  }
  name = ReadName(lexer, nameLine + 1);
  return level;
}

// Both checks come before anything is appended, so a refused include leaves the block as it was.
void CAdvCompiler::DirectiveInclude(CLineLexer& lexer, CCompiledBlock& block) {
  const CPath path = ReadScriptPath(lexer, *this);
  // The line is complete before the file is read.
  if (!lexer.AtEndOfLine()) {
    RaiseSintaxError(kAdvCompilerFileId, 605);
  }
  // A file that includes itself, directly or through others, would be read without end.
  if (IsFileOpen(path)) {
    RaiseSintaxError(kAdvDirectiveFileId, 118);
  }
  // The including file's step is closed before the other file is compiled into the same block, and
  // a new one is opened afterwards for the lines that follow the directive.
  AppendStepEnd(block);
  IncludeFile(path, block);
  AppendStepBegin(block);
}

// Operands are a path, a levelled name and a command literal, separated by commas.
void CAdvCompiler::DirectiveDefineEffect(CLineLexer& lexer, CCompiledBlock&) {
  CPath path = ReadScriptPath(lexer, *this);
  Expect(lexer, ",", 130);
  std::string name;
  const int level = ReadLevelAndName(lexer, name, 132, 134);
  Expect(lexer, ",", 136);
  CScriptCommand command = ReadCommandOperand(lexer, 138);
  // Every level except action lands in the flip table. "@fade" and "@flip-fade" therefore name the
  // same entry, and defining both is a duplicate.
  AddDefinition(level == kAdvLevelAction ? host_->GetActionEffects() : host_->GetFlipEffects(), std::move(name),
                {std::move(path), std::move(command)}, 142);
}

// Takes the same operands as an effect definition with a mode word before the command. The result
// goes into the compiler's own tables, one for each level, so the same name can be defined once
// per level.
void CAdvCompiler::DirectiveDefineInstruction(CLineLexer& lexer, CCompiledBlock&) {
  CPath path = ReadScriptPath(lexer, *this);
  Expect(lexer, ",", 150);
  std::string name;
  const int level = ReadLevelAndName(lexer, name, 152, 154);
  Expect(lexer, ",", 156);
  const std::string mode = ReadName(lexer, 158);
  if (mode != "call" && mode != "thread") {
    RaiseSintaxError(kAdvDirectiveFileId, 160);
  }
  // Only an action block goes on while an instruction runs beside it.
  if (mode == "thread" && level != kAdvLevelAction) {
    RaiseSintaxError(kAdvDirectiveFileId, 164);
  }
  Expect(lexer, ",", 166);
  CScriptCommand command = ReadCommandOperand(lexer, 168);
  AddDefinition(instructions_[level], std::move(name), {std::move(path), std::move(command), mode == "thread"}, 171);
}

// A skip has a plain name without "@" or a level, as there is only one table for skips.
void CAdvCompiler::DirectiveDefineSkip(CLineLexer& lexer, CCompiledBlock&) {
  CPath path = ReadScriptPath(lexer, *this);
  Expect(lexer, ",", 180);
  std::string name = ReadName(lexer, 182);
  Expect(lexer, ",", 184);
  CScriptCommand command = ReadCommandOperand(lexer, 186);
  AddDefinition(host_->GetSkipEffects(), std::move(name), {std::move(path), std::move(command)}, 189);
}

// The name is claimed before its table is read, and a second definition on the same level is an
// error. To extend an existing set of values, base_instruction is the directive that merges.
void CAdvCompiler::DirectiveDefineConstant(CLineLexer& lexer, CCompiledBlock&) {
  std::string name;
  const int level = ReadLevelAndName(lexer, name, 196, 198);
  auto [entry, added] = constants_[level].try_emplace(std::move(name));
  if (!added) {
    RaiseSintaxError(kAdvDirectiveFileId, 201);
  }
  ReadConstantTable(lexer, entry->second);
}

// Reads groups of the form a={"x"=1,"y"=2},b={"z"=3} up to the end of the line, storing the value
// 1 under table["a"]["x"]. A CException thrown in the body, for instance while parsing a value, is
// reported again as a syntax error at one common position.
void CAdvCompiler::ReadConstantTable(CLineLexer& lexer, ConstantTable& table) {
  try {
    // No groups at all is accepted and leaves the table empty.
    if (lexer.IsEndOfLine()) {
      return;
    }
    for (;;) {
      std::string argument;
      if (lexer.ReadIdentifier(argument) != kLexOk) {
        RaiseSintaxError(kAdvCompilerFileId, 214);
      }
      if (lexer.ExpectOperator("=") != kLexOk || lexer.ExpectOperator("{") != kLexOk) {
        RaiseSintaxError(kAdvCompilerFileId, 217);
      }
      // A group given again replaces the earlier one.
      auto& group = table[argument];
      group.clear();
      for (;;) {
        std::string key;
        // A key is demanded before "}" is looked for, so an empty group "{}" and a comma just
        // before "}" are both errors.
        if (lexer.ReadString(key) != kLexOk) {
          RaiseSintaxError(kAdvCompilerFileId, 224);
        }
        if (lexer.ExpectOperator("=") != kLexOk) {
          RaiseSintaxError(kAdvCompilerFileId, 227);
        }
        // A key repeated within a group takes the last value given.
        group.insert_or_assign(std::move(key), ParseScriptLiteral(lexer, false, false));
        std::string op;
        if (lexer.ReadOperator(op) != kLexOk || (op != "}" && op != ",")) {
          RaiseSintaxError(kAdvCompilerFileId, 232);
        }
        if (op == "}") {
          break;
        }
      }
      if (lexer.IsEndOfLine()) {
        return;
      }
      // After a comma the loop expects another group name, so a comma at the end of the line is
      // refused.
      if (lexer.ExpectOperator(",") != kLexOk) {
        RaiseSintaxError(kAdvCompilerFileId, 241);
      }
    }
  } catch (const CException&) {
    RaiseSintaxError(kAdvCompilerFileId, 245);
  }
}

void CAdvCompiler::DirectiveBaseInstruction(CLineLexer& lexer, CCompiledBlock&) {
  std::string name;
  const int level = ReadLevelAndName(lexer, name, 252, 254);
  CScriptCommand arguments;
  ReadCommandArguments(lexer, name, arguments);
  // The first directive for a name stores a copy of its arguments. Later ones are merged into that
  // entry instead of being refused, so defaults can be built up over several lines.
  auto [entry, added] = baseInstructions_[level].try_emplace(name, arguments);
  if (!added) {
    arguments.MergeInto(entry->second);
  }
}

// The folder is resolved at once against includeFolder_, and the result is stored. A later change
// of includeFolder_ does not move a folder already set.
void CAdvCompiler::ReadKindFolder(CLineLexer& lexer, std::string& folder) {
  const std::string text = ReadQuoted(lexer, 264);
  // An empty name stands for the folder of the file that holds the directive.
  folder = text.empty() ? includeFolder_ : CombinePath(includeFolder_, text);
}

// Sets the general folder and copies it over all nine specific ones, so it must come before the
// directives that set a single kind. With base_path_back first and base_path second, the back
// folder ends up as the general one.
void CAdvCompiler::DirectiveBasePath(CLineLexer& lexer, CCompiledBlock&) {
  ReadKindFolder(lexer, basePath_);
  basePathBack_ = basePathChar_ = basePathSprite_ = basePathSE_ = basePathBGM_ = basePathVoice_ = basePathFace_ =
      basePathMessageName_ = basePathLogName_ = basePath_;
}

// This and the following directives override one folder each and leave basePath_ and the other
// kinds alone.
void CAdvCompiler::DirectiveBasePathBack(CLineLexer& lexer, CCompiledBlock&) { ReadKindFolder(lexer, basePathBack_); }
void CAdvCompiler::DirectiveBasePathChar(CLineLexer& lexer, CCompiledBlock&) { ReadKindFolder(lexer, basePathChar_); }
void CAdvCompiler::DirectiveBasePathSprite(CLineLexer& lexer, CCompiledBlock&) {
  ReadKindFolder(lexer, basePathSprite_);
}
void CAdvCompiler::DirectiveBasePathBGM(CLineLexer& lexer, CCompiledBlock&) { ReadKindFolder(lexer, basePathBGM_); }
void CAdvCompiler::DirectiveBasePathSE(CLineLexer& lexer, CCompiledBlock&) { ReadKindFolder(lexer, basePathSE_); }
void CAdvCompiler::DirectiveBasePathVoice(CLineLexer& lexer, CCompiledBlock&) { ReadKindFolder(lexer, basePathVoice_); }
void CAdvCompiler::DirectiveBasePathFace(CLineLexer& lexer, CCompiledBlock&) { ReadKindFolder(lexer, basePathFace_); }
void CAdvCompiler::DirectiveBasePathMessageName(CLineLexer& lexer, CCompiledBlock&) {
  ReadKindFolder(lexer, basePathMessageName_);
}
void CAdvCompiler::DirectiveBasePathLogName(CLineLexer& lexer, CCompiledBlock&) {
  ReadKindFolder(lexer, basePathLogName_);
}

void CAdvCompiler::DirectiveVersion(CLineLexer& lexer, CCompiledBlock& block) {
  // The number is read first, so a bad operand changes neither the block nor version_. The open
  // step is then ended while version_ still holds the old number, and the next step begins under
  // the new one.
  const std::int32_t version = ReadCount(lexer, 296);
  AppendStepEnd(block);
  version_ = version;
  AppendStepBegin(block);
}

void CAdvCompiler::DirectiveVoiceCharSet(CLineLexer& lexer, CCompiledBlock&) {
  std::string id = ReadVoiceCharacter(lexer, 304);
  Expect(lexer, ",", 307);
  // The right side of an assignment is evaluated first, so a bad count creates no entry for the
  // character. The count replaces the earlier one and voiceTotal_ is not adjusted.
  voiceCounters_[std::move(id)] = ReadCount(lexer, 309);
}

void CAdvCompiler::DirectiveVoiceCharInc(CLineLexer& lexer, CCompiledBlock&) {
  // A character without a counter gets one starting at 0, so its first increment gives 1; after
  // voice_char_set with 5 it gives 6.
  std::int32_t& counter = voiceCounters_[ReadVoiceCharacter(lexer, 315)];
  // Both limits are tested before either number changes, so the character's counter and the total
  // always advance together or not at all.
  if (counter == INT32_MAX || voiceTotal_ == INT32_MAX) {
    RaiseSintaxError(kAdvDirectiveFileId, 318);
  }
  ++counter;
  ++voiceTotal_;
}

// The text is kept as given, with no lookup in the definition tables, and replaces the previous
// scene.
void CAdvCompiler::DirectiveVoiceScene(CLineLexer& lexer, CCompiledBlock&) { voiceScene_ = ReadQuoted(lexer, 324); }
