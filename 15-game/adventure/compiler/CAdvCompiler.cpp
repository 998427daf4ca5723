// The compile entry, the file and line loop, labels and step markers.
#include "15-game/adventure/compiler/CAdvCompiler.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/text/LineLexer.h"
#include "10-action/flow/CCallAction.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/adventure/actions/CLabelMarkerAction.h"
#include "15-game/adventure/actions/StepMarkerActions.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

namespace {

// The whole file, from disk or else from the pack of its folder; a file that cannot be read ends the compile.
std::string LoadScriptText(const CPath& path) {
  std::vector<std::uint8_t> bytes;
  if (const int result = LoadFile(path, bytes, true); result != 0) {
    RaiseLoadError(kAdvCompilerFileId, 31, static_cast<std::uint32_t>(result));
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void CAdvCompiler::Compile(const CPath& path, CCompiledModule& module, CVariableScope* expressionHost,
                           IAdvCompileHost* host) {
  // BeginCompile must come first: it makes the block the parser appends to and sets the folders
  // and counters the handlers read. A failure while parsing leaves by exception and skips
  // EndCompile.
  CCompiledBlock& block = BeginCompile(path, module, expressionHost, host);
  ParseFile(path, block);
  EndCompile();
}

void CAdvCompiler::CompileText(const CPath& path, std::string_view text, CCompiledModule& module,
                               CVariableScope* expressionHost, IAdvCompileHost* host) {
  CCompiledBlock& block = BeginCompile(path, module, expressionHost, host);
  ParseText(path, text, block);
  EndCompile();
}

CCompiledBlock& CAdvCompiler::BeginCompile(const CPath& path, CCompiledModule& module, CVariableScope* expressionHost,
                                           IAdvCompileHost* host) {
  if (path.GetText().empty() || host == nullptr) {
    RaiseInternalError(kAdvCompilerFileId, 44);
  }
  scriptPath_ = path;
  includeFolder_ = path.GetDirectory() + "\\";
  basePath_ = includeFolder_;
  // Assignment runs from right to left, so each kind folder starts as the main script's own
  // folder.
  basePathBack_ = basePathChar_ = basePathSprite_ = basePathSE_ = basePathBGM_ = basePathVoice_ = basePathFace_ =
      basePathMessageName_ = basePathLogName_ = basePath_;
  host_ = host;
  expressionHost_ = expressionHost;
  version_ = 100;
  stepIndex_ = labelSerial_ = subSceneSerial_ = selectSerial_ = threadSerial_ = voiceTotal_ = 0;
  // These definitions live in the host, not in the compiler, so entries of an earlier compile
  // would stay without this.
  host_->GetFlipEffects().clear();
  host_->GetActionEffects().clear();

  auto main = std::make_unique<CCompiledBlock>();
  CCompiledBlock& block = *main;
  // Only the pointer moves, so the reference taken above stays valid; a "Main" already in the
  // module is replaced.
  module.GetScope().GetMotions()["Main"] = std::move(main);
  return block;
}

void CAdvCompiler::EndCompile() {
  OnParsed();
  for (BaseInstructionTable& table : baseInstructions_) {
    table.clear();
  }
}

void CAdvCompiler::IncludeFile(const CPath& path, CCompiledBlock& block) {
  // Only these two folders are put back afterwards; the kind folders, the version and the step
  // counter carry on as the included file leaves them.
  const std::string savedInclude = includeFolder_;
  const std::string savedBase = basePath_;
  includeFolder_ = path.GetDirectory() + "\\";
  basePath_ = includeFolder_;
  try {
    ParseFile(path, block);
  } catch (...) {
    includeFolder_ = savedInclude;
    basePath_ = savedBase;
    throw;
  }
  includeFolder_ = savedInclude;
  basePath_ = savedBase;
}

// The temporary string lives until ParseText returns, so the view of it stays valid for the whole
// parse.
void CAdvCompiler::ParseFile(const CPath& path, CCompiledBlock& block) { ParseText(path, LoadScriptText(path), block); }

void CAdvCompiler::ParseText(const CPath& path, std::string_view text, CCompiledBlock& block) {
  // The lexer takes its length as an int, which could not hold a longer text.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    RaiseLoadError(kAdvCompilerFileId, 34, 0);
  }
  openFiles_.push_back(path.GetLowerPath());
  try {
    CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
    ParseLines(lexer, block);
  } catch (const CException&) {
    // The entry is removed before the raise, which does not come back to the pop below. An error
    // two includes deep passes here three times, once for each open file.
    openFiles_.pop_back();
    RaiseScriptError(kAdvCompilerFileId, 80);
  }
  openFiles_.pop_back();
}

bool CAdvCompiler::IsFileOpen(const CPath& path) const {
  // Lower-case paths on both sides make "A.txt" and "a.txt" the same file.
  return std::find(openFiles_.begin(), openFiles_.end(), path.GetLowerPath()) != openFiles_.end();
}

void CAdvCompiler::ParseLines(CLineLexer& lexer, CCompiledBlock& block) {
  AppendStepBegin(block);
  while (!lexer.IsEnd()) {
    if (lexer.AtEndOfLine()) {
      lexer.NextLine();
    } else if (lexer.StartsWith("@")) {
      ParseCommandLine(lexer, block);
    } else if (lexer.StartsWith("#")) {
      ParseDirectiveLine(lexer, block);
    } else if (lexer.StartsWith("*")) {
      ParseLabelLine(lexer, block);
    } else {
      RaiseSintaxError(kAdvCompilerFileId, 105);
    }
  }
  // The wait goes in before the step end, so it belongs to the file's last step.
  AppendFarCall(block, std::string(kHelperScript), CScriptCommand("PageWait"));
  AppendStepEnd(block);
}

void CAdvCompiler::ParseLabelLine(CLineLexer& lexer, CCompiledBlock& block) {
  std::string name;
  if (lexer.ExpectOperator("*") != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 114);
  }
  if (lexer.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 117);
  }
  if (block.FindLocal(name) >= 0) {
    RaiseSintaxError(kAdvCompilerFileId, 120);
  }
  if (!lexer.AtEndOfLine()) {
    RaiseSintaxError(kAdvCompilerFileId, 123);
  }
  AppendStepEnd(block);
  // The label takes the index of the next statement. With 5 statements before the step end, that
  // end gets index 5, the label and its marker 6 and the new step begin 7, so a jump to the label
  // lands between two steps.
  block.SetLocal(name, block.GetStatementCount());
  block.AppendStatement(std::make_unique<CLabelMarkerAction>(++labelSerial_));
  AppendStepBegin(block);
}

void CAdvCompiler::AppendStepBegin(CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CStepBeginAction>(scriptPath_, version_, stepIndex_));
}

void CAdvCompiler::AppendStepEnd(CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CStepEndAction>(scriptPath_, version_, stepIndex_));
  // Begin and end of a step carry the same index, so it grows only after the end: a break at index
  // 3 writes end 3, then begin 4.
  ++stepIndex_;
}

void CAdvCompiler::AppendStepBreak(CCompiledBlock& block) {
  AppendStepEnd(block);
  AppendStepBegin(block);
}
