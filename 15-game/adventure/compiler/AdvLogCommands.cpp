// The back log, the player's controls, traces and save points. Only save_position cuts a step.
#include <memory>
#include <span>

#include "02-base/errors/ErrorReport.h"
#include "10-action/flow/CSystemAction.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/BackLogActions.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/data/CGameDatabase.h"

namespace {

// Position numbers that RaiseSintaxError reports together with the file id, so that an unknown
// story id and an unknown character id can be told apart.
constexpr int kStoryIdLine = 4510;
constexpr int kCharacterIdLine = 4512;

// Passes an empty list of entries, so no name can match: a command without arguments goes through,
// and the first argument given raises a syntax error.
void ReadNoArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments) {
  ReadNamedArgs(compiler, arguments, std::span<const CAdvArg>());
}

// A command to the screen that owns the view.
void AppendScreenEvent(const CAdvCompiler& compiler, const CScriptCommand& arguments, CCompiledBlock& block,
                       const char* event) {
  // The arguments come first, so a fault raises before the block has gained a statement.
  ReadNoArgs(compiler, arguments);
  block.AppendStatement(std::make_unique<CSystemAction>(CScriptCommand(event)));
}

}  // namespace

// An omitted id stays empty and is looked up like any other, since this check makes no exception
// for it. The block gets its title action once the story table is known to hold the id.
void CAdvCompiler::CommandLogTitle(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string id;
  ReadNamedArgs(*this, arguments, {CAdvArg::String("id", id)});
  if (!GetGameDatabase().GetTables().GetStoryTable().contains(id)) {
    RaiseSintaxError(kAdvDirectiveFileId, kStoryIdLine);
  }
  block.AppendStatement(std::make_unique<CAddLogTitleAction>(std::move(id)));
}

void CAdvCompiler::CommandLogBorder(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  ReadNoArgs(*this, arguments);
  block.AppendStatement(std::make_unique<CAddLogBorderAction>());
}

void CAdvCompiler::CommandLogText(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string id;
  std::string text;
  ReadNamedArgs(*this, arguments, {CAdvArg::String("id", id), CAdvArg::String("text", text)});
  // An empty id, given or left out, skips the lookup and goes into the action as it is; any other
  // must be in the character table.
  if (!id.empty() && !GetGameDatabase().GetTables().GetCharacterTable().contains(id)) {
    RaiseSintaxError(kAdvDirectiveFileId, kCharacterIdLine);
  }
  block.AppendStatement(std::make_unique<CAddLogTextAction>(std::move(id), std::move(text)));
}

void CAdvCompiler::CommandLogClear(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  ReadNoArgs(*this, arguments);
  block.AppendStatement(std::make_unique<CClearLogAction>());
}

void CAdvCompiler::CommandControlDisable(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  AppendScreenEvent(*this, arguments, block, "DisableControl");
}

void CAdvCompiler::CommandControlEnable(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  AppendScreenEvent(*this, arguments, block, "EnableControl");
}

void CAdvCompiler::CommandBreakShortSkip(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  AppendScreenEvent(*this, arguments, block, "BreakShortSkip");
}

// Names and kinds are still checked: an integer given for text raises, because String takes no
// other kind. The block parameter has no name, since nothing is appended.
void CAdvCompiler::CommandTrace(CLineLexer&, CScriptCommand& arguments, CCompiledBlock&) {
  // Read for their names only: a trace leaves nothing in the page.
  std::string text;
  std::string sound = "None";
  ReadNamedArgs(*this, arguments, {CAdvArg::String("text", text), CAdvArg::String("sound", sound)});
}

void CAdvCompiler::CommandSavePosition(CLineLexer&, CScriptCommand&, CCompiledBlock& block) {
  // The arguments are not read: any are accepted.
  AppendStepBreak(block);
}
