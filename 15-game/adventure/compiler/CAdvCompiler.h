#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/adventure/compiler/AdvCommandMaps.h"
#include "15-game/adventure/compiler/CAdvCallDef.h"

class CCompiledBlock;
class CCompiledModule;
class CLineLexer;
class CVariableScope;
class IAdvCompileHost;

// Levels of the per-level tables: "@" lines, "-" lines of a flip block, "-" lines of an action block.
enum AdvLevel : int { kAdvLevelMain = 0, kAdvLevelFlip = 1, kAdvLevelAction = 2 };
inline constexpr int kAdvLevelCount = 3;

// The adventure compiler of one compile: turns an adventure script and the files it includes into the label
// "Main" of a module, cut into steps by step markers and ending in a far call of "PageWait" of the helper script.
// It lives for one Compile. Every fault ends in a fatal box and the abort; each file level being read adds a
// "Script Error" box on the way out.
//
// Command handlers (AdvCommandMaps.h) are operations of it: they read its folders, counters and tables and append
// to the block they are given.
class CAdvCompiler {
 public:
  // Replacement values of one command: argument name -> string -> value.
  using ConstantTable = std::map<std::string, std::map<std::string, CScriptValue, std::less<>>, std::less<>>;
  using ConstantTables = std::map<std::string, ConstantTable, std::less<>>;
  using BaseInstructionTable = std::map<std::string, CScriptCommand, std::less<>>;

  // The engine script whose label "PageWait" ends every compiled file.
  static constexpr std::string_view kHelperScript = kAdvHelperScript;

  CAdvCompiler() = default;
  virtual ~CAdvCompiler() = default;
  CAdvCompiler(const CAdvCompiler&) = delete;
  CAdvCompiler& operator=(const CAdvCompiler&) = delete;

  // Compiles the file into the module's label "Main". expressionHost is the name scope of the expressions of
  // `operate` and `if`; host receives the effect and skip definitions.
  void Compile(const CPath& path, CCompiledModule& module, CVariableScope* expressionHost, IAdvCompileHost* host);
  // The same with the main file's text given (includes are still read from their files).
  void CompileText(const CPath& path, std::string_view text, CCompiledModule& module, CVariableScope* expressionHost,
                   IAdvCompileHost* host);
  // Parses another adventure file into the block (#include); basePath is the file's folder while it is read.
  void IncludeFile(const CPath& path, CCompiledBlock& block);
  // The line loop over one file, framed by its step begin and end and closed by the far call of "PageWait".
  void ParseLines(CLineLexer& lexer, CCompiledBlock& block);

  void AppendStepBegin(CCompiledBlock& block);
  void AppendStepEnd(CCompiledBlock& block);
  // A step end, then the next step's begin.
  void AppendStepBreak(CCompiledBlock& block);

  // Line handlers of the loop.
  void ParseCommandLine(CLineLexer& lexer, CCompiledBlock& block);
  void ParseDirectiveLine(CLineLexer& lexer, CCompiledBlock& block);
  void ParseLabelLine(CLineLexer& lexer, CCompiledBlock& block);
  // The "-" lines after an `action` command line; the number of commands read. The first line that is not a "-"
  // line is left for the caller.
  int ParseActionBlock(CLineLexer& lexer, CCompiledBlock& block);
  // The "-" lines after a `flip` command line: `message` commands go to the message block, all others to the
  // instant block, and none may follow a message.
  void ParseFlipBlock(CLineLexer& lexer, CCompiledBlock& instantBlock, CCompiledBlock& messageBlock);
  // A defined instruction of the level, else the command of the map.
  void Dispatch(CLineLexer& lexer, CCompiledBlock& block, const CAdvCommandMap& map, const std::string& name,
                CScriptCommand& arguments, int level);

  // The rest of a command line as constant arguments: name "=" expression, separated by ",". room is the number
  // of arguments to make room for at once.
  static constexpr std::size_t kUsualArgumentRoom = 8;
  static void ReadCommandArguments(CLineLexer& lexer, const std::string& name, CScriptCommand& arguments,
                                   std::size_t room = kUsualArgumentRoom);
  // Replaces each string argument that has an entry for its command and name by the stored value.
  static void ApplyConstants(const ConstantTables& table, CScriptCommand& arguments);

  // The directives: each reads its operands from the rest of the line.
  void DirectiveInclude(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveDefineEffect(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveDefineInstruction(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveDefineSkip(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveDefineConstant(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBaseInstruction(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePath(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathBack(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathChar(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathSprite(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathBGM(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathSE(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathVoice(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathFace(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathMessageName(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveBasePathLogName(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveVersion(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveVoiceCharSet(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveVoiceCharInc(CLineLexer& lexer, CCompiledBlock& block);
  void DirectiveVoiceScene(CLineLexer& lexer, CCompiledBlock& block);
  // A string joined to the folder of the file being read, into one kind folder.
  void ReadKindFolder(CLineLexer& lexer, std::string& folder);

  // Scene commands. Main map: a change at once, shown through a flip when it takes time; motions wait for their
  // time.
  void CommandBack(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandChar(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSprite(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandDelete(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandMove(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandZoom(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandRotate(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandOpaque(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandDepth(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // Action block: pictures come and go through an effect thread, motions run while the page goes on.
  void ActionBack(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionChar(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionSprite(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionDelete(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionMove(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionZoom(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionRotate(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionOpaque(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionClear(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionMessageClear(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionWait(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // Flip block: every change at once, for the flip's transition to show. Depth and request serve the action
  // block as well, request the main map too.
  void InstantBack(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantChar(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantSprite(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantDelete(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantMove(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantZoom(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantRotate(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantOpaque(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantDepth(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantRequest(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void InstantClear(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // Plain scene nodes on the field, the same in all three maps.
  void CommandNode(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandColor(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandImage(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandFrame(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandOutline(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandWindow(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // Words on the screen: the same handlers in the three maps, but an action block's balloon hands its text to the
  // block's presentation.
  void CommandMessage(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandText(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandBalloon(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void ActionBalloon(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // The message window of the main map.
  void CommandClear(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandMessageBack(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandMessageClear(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // Sound, waits and calls of engine scripts; the sound commands serve the action block too.
  void CommandBGM(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSE(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandBGMVolume(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSEVolume(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandBGMStop(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSEStop(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandWait(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandHxm(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // The flow of the page: whole-screen changes, action blocks, sub-scenes, expressions, branches, choices.
  void CommandFlip(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandAction(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandReset(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSceneReset(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandOperate(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandIf(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSelect(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandJump(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandFinish(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  // The back log, the player's controls, traces and save points; none but save_position cuts a step.
  void CommandLogTitle(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandLogBorder(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandLogText(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandLogClear(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandControlDisable(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandControlEnable(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandBreakShortSkip(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandTrace(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);
  void CommandSavePosition(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block);

  // Folders and state read by the handlers.
  const CPath& GetScriptPath() const { return scriptPath_; }
  std::int32_t GetVersion() const { return version_; }
  const std::string& GetBasePath() const { return basePath_; }
  const std::string& GetBasePathBack() const { return basePathBack_; }
  const std::string& GetBasePathChar() const { return basePathChar_; }
  const std::string& GetBasePathSprite() const { return basePathSprite_; }
  const std::string& GetBasePathSE() const { return basePathSE_; }
  const std::string& GetBasePathBGM() const { return basePathBGM_; }
  const std::string& GetBasePathVoice() const { return basePathVoice_; }
  const std::string& GetBasePathFace() const { return basePathFace_; }
  const std::string& GetBasePathLogName() const { return basePathLogName_; }
  std::int32_t GetStepIndex() const { return stepIndex_; }
  const std::string& GetVoiceScene() const { return voiceScene_; }
  std::int32_t& VoiceTotal() { return voiceTotal_; }
  std::map<std::string, std::int32_t, std::less<>>& VoiceCounters() { return voiceCounters_; }
  BaseInstructionTable& GetBaseInstructions(int level) { return baseInstructions_[level]; }
  CAdvCallDefTable& GetInstructions(int level) { return instructions_[level]; }
  ConstantTables& GetConstants(int level) { return constants_[level]; }
  CVariableScope* GetExpressionHost() const { return expressionHost_; }
  IAdvCompileHost* GetHost() const { return host_; }

 protected:
  // Called at the end of a successful Compile, before the base instructions are emptied (listings of the tools).
  virtual void OnParsed() {}

 private:
  // The state of a new compile and the module's new, empty "Main".
  CCompiledBlock& BeginCompile(const CPath& path, CCompiledModule& module, CVariableScope* expressionHost,
                               IAdvCompileHost* host);
  void EndCompile();
  // Reads the file whole and runs the line loop over it.
  void ParseFile(const CPath& path, CCompiledBlock& block);
  // The line loop over a file's text; every failure inside becomes a "Script Error".
  void ParseText(const CPath& path, std::string_view text, CCompiledBlock& block);
  // Whether the file is being read (the main file or an include not yet finished).
  bool IsFileOpen(const CPath& path) const;
  // "-" and a name, the arguments with the level's defaults and constants, the end of the line.
  void ReadBlockLine(CLineLexer& lexer, std::string& name, CScriptCommand& arguments, int level);
  // The rest of a command line of the level: its arguments, the level's defaults and constants applied.
  void ReadLineArguments(CLineLexer& lexer, const std::string& name, CScriptCommand& arguments, int level);
  // Appends each default the command does not give.
  static void ApplyDefaults(const CScriptCommand& defaults, CScriptCommand& arguments);
  // Skips empty lines; false at the end of the text or at a line that is not a "-" line.
  static bool NextBlockLine(CLineLexer& lexer);

  // "@", a name and an optional "action-" or "flip-" prefix: the level and the name.
  int ReadLevelAndName(CLineLexer& lexer, std::string& name, int nameLine, int prefixLine);
  // The groups of #define_constant into the table.
  static void ReadConstantTable(CLineLexer& lexer, ConstantTable& table);

  CPath scriptPath_;
  std::int32_t version_ = 100;
  std::string includeFolder_;
  std::string basePath_;
  std::string basePathBack_;
  std::string basePathChar_;
  std::string basePathSprite_;
  std::string basePathSE_;
  std::string basePathBGM_;
  std::string basePathVoice_;
  std::string basePathFace_;
  std::string basePathMessageName_;
  std::string basePathLogName_;
  std::int32_t stepIndex_ = 0;
  std::int32_t labelSerial_ = 0;
  std::int32_t subSceneSerial_ = 0;
  std::int32_t selectSerial_ = 0;
  std::int32_t threadSerial_ = 0;
  std::string voiceScene_;
  std::int32_t voiceTotal_ = 0;
  std::map<std::string, std::int32_t, std::less<>> voiceCounters_;
  std::array<BaseInstructionTable, kAdvLevelCount> baseInstructions_;
  std::array<CAdvCallDefTable, kAdvLevelCount> instructions_;
  std::array<ConstantTables, kAdvLevelCount> constants_;
  CVariableScope* expressionHost_ = nullptr;
  IAdvCompileHost* host_ = nullptr;
  // Lower-case full paths of the files being read, innermost last: an include of one of them would never end.
  std::vector<std::string> openFiles_;
};
