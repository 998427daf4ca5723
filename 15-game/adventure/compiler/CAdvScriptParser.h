#pragma once

#include <map>
#include <string>

#include "02-base/startup/CGlobalInit.h"
#include "14-compiler/CScriptCompiler.h"

// The engine script compiler as the system screens and the class-definition files use it: the engine's language
// with nine more statements that build the scene elements adventure commands build (backgrounds, characters,
// sprites, faces), load music and effects into channels, play a character voice, wait for the system voices and
// mark the back log. Function bodies also take every keyword of methods.
//
// The statements live in three maps, one per body mode, filled once per run on the first lookup; they are searched
// before the engine's commands, so no engine command can hide them. A statement a mode refuses is in its map
// without a handler.
// The three statement maps' start-up row (the program's table constructs them before main and destroys them at
// exit).
extern const CGlobalInit kAdvScriptParserMapsGlobal;

class CAdvScriptParser : public CScriptCompiler {
 public:
  using StatementHandler = void (CAdvScriptParser::*)(const CScriptCall&, CCompiledBlock&);
  using StatementMap = std::map<std::string, StatementHandler, std::less<>>;

  using CScriptCompiler::CScriptCompiler;

  int LookupMotionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) override;
  int LookupMethodKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) override;
  int LookupConstructorKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) override;
  // The method keywords: function bodies may call, wait and finish.
  int LookupFunctionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) override;
  int LookupMotionCommand(const CScriptCall& call, CCompiledBlock& block) override;
  int LookupMethodCommand(const CScriptCall& call, CCompiledBlock& block) override;
  int LookupConstructorCommand(const CScriptCall& call, CCompiledBlock& block) override;
  // The engine's function commands only: the statements are unknown in functions.
  int LookupFunctionCommand(const CScriptCall& call, CCompiledBlock& block) override;

  // The three maps, filled together by the first lookup of any parser.
  static void RegisterAdvMotionStatements();
  static void RegisterAdvMethodStatements();
  static void RegisterAdvConstructorStatements();
  static const StatementMap& GetMotionStatements();
  static const StatementMap& GetMethodStatements();
  static const StatementMap& GetConstructorStatements();

  // The statements.
  void LogBorder(const CScriptCall& call, CCompiledBlock& block);
  void WaitVoice(const CScriptCall& call, CCompiledBlock& block);
  void CreateBack(const CScriptCall& call, CCompiledBlock& block);
  void CreateChar(const CScriptCall& call, CCompiledBlock& block);
  void CreateSprite(const CScriptCall& call, CCompiledBlock& block);
  void CreateFace(const CScriptCall& call, CCompiledBlock& block);
  void SoundLoadBGM(const CScriptCall& call, CCompiledBlock& block);
  void SoundLoadSE(const CScriptCall& call, CCompiledBlock& block);
  void PlayVoice(const CScriptCall& call, CCompiledBlock& block);

 private:
  static void EnsureStatementsRegistered();
  int LookupStatement(const StatementMap& statements, const CScriptCall& call, CCompiledBlock& block);
  // SoundLoadBGM and SoundLoadSE: the group code chooses the definition table.
  void CompileSoundLoad(const CScriptCall& call, CCompiledBlock& block, std::int32_t group);
  // An `obj` with a "." names an image file: its full path under the script's folder.
  std::string FullPathOfFile(const std::string& name) const;
};
