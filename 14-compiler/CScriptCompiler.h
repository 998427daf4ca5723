#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/ArrayDimensions.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CFunctionScope.h"
#include "05-script/CScriptCall.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CVariableScope.h"
#include "05-script/IScriptCompiler.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/NamedArgs.h"

class CCompiledClass;
class CCompiledModule;
class CScriptCommand;
class CScriptModule;
class CTokenizer;
class IScriptModuleHost;

// The engine script compiler: a recursive-descent parser that turns one script file (text, or its pre-tokenised
// ".tkn" form, both read from the pack of the file's folder) and the files it includes into a module of classes,
// structs, motions, functions and global variables whose bodies are flat statement blocks. It is a short-lived
// object: one compiler compiles one file or one class. Every error ends in a fatal box; the readers that catch
// errors add their own box, so a script error shows a cascade ending in "Script Error".
//
// While compiling it is the name scope of the expressions it compiles: parameters and locals, then the members of
// the struct or class being compiled, then the module's globals, then the creator's outer scopes.
class CScriptCompiler : public CFunctionScope, public CVariableScope, public IScriptCompiler {
 public:
  // Parse modes: which keywords and commands a body may use.
  enum Mode : int {
    kModeTop = 1,
    kModeMotion = 2,
    kModeMethod = 3,
    kModeConstructor = 4,
    kModeFunction = 5,
    kModeUnpassMotion = 6,
  };

  // Results of ParseStatement.
  static constexpr int kStatementDone = 0;
  static constexpr int kStatementBlockEnd = 1;
  static constexpr int kStatementInputEnd = 2;
  // Blocks nest at most this deep.
  static constexpr int kMaxBlockDepth = 200;

  // The outer scopes and the host may be null (definition readers have none); the language level selects old or
  // new behaviour (700 for engine stages, 600 for system screens and game data).
  CScriptCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions, IScriptModuleHost* host, int level);
  ~CScriptCompiler() override;
  CScriptCompiler(const CScriptCompiler&) = delete;
  CScriptCompiler& operator=(const CScriptCompiler&) = delete;

  // Compiles the file into the module.
  void Compile(const CPath& path, CCompiledModule& module, bool passMarkers);
  // IScriptCompiler: Compile and CompileCommand for the hosts, whose modules and blocks are always compiled ones.
  void CompileModule(const CPath& path, CScriptModule& module, bool passMarkers) override;
  void CompileCommandInto(const CScriptCommand& command, const CScriptSourceRef& source, CScriptModule& module,
                          CStatementBlock& block) override;
  // Compiles the top level of a token source into the module as the file at the path (what Compile does once the
  // file is read; "Script Error" 20552-166 ends any error).
  void CompileTokens(CTokenizer& tokens, const CPath& path, CCompiledModule& module, bool passMarkers);
  // One class declaration from its name on (definition files of the game data).
  void CompileClass(CTokenizer& tokens, CCompiledModule& module, const CPath& path, const std::string& folder);
  // Reads one file from its folder's pack and parses its top level into the module.
  void LoadAndParse(const CPath& path, CCompiledModule& module, bool rebase);

  // The type a word names, with its template arguments; the empty type when the word names none. The word has
  // been peeked when consume is set (it is then read), else it was read already.
  CScriptType ParseTypeSpec(CTokenizer& tokens, const std::string& word, bool consume);
  // Array suffixes: each wraps the type in a vector; a missing size is -1.
  void ParseArrayDims(CTokenizer& tokens, CScriptType& type, CArrayDims& dims);

  // Statements of a body (the statement parser): a statement or nested block into the block.
  int ParseStatement(CTokenizer& tokens, CCompiledBlock& block);
  // Statements up to the "}" of the braces just opened, in a block scope of their own.
  void ParseCompoundBlock(CTokenizer& tokens, CCompiledBlock& block);
  // A braced block or one statement, in a block scope of its own (bodies of the control statements).
  void ParseBody(CTokenizer& tokens, CCompiledBlock& block);
  void ExpectSemicolon(CTokenizer& tokens);
  void BeginPassSection(CCompiledBlock& block);
  void EndPassSection(CCompiledBlock& block);

  // Declarations and compile-time expressions.
  CPath ReadPathToken(CTokenizer& tokens);
  CScriptExpr ParseExpression(CTokenizer& tokens);
  CScriptExpr ParseCondition(CTokenizer& tokens);
  CScriptValue EvaluateConstant(const CScriptExpr& expression);
  // A constant expression's value stored into the typed value, converted to its declared type.
  void ParseInitializer(CTokenizer& tokens, CScriptTypedValue& value);
  // A global or member declaration after its type: the name and its value into the table.
  void DeclareStaticVariable(CTokenizer& tokens, const CScriptType& type, CScriptStruct& table,
                             const CCompiledModule* structs);
  // A local declaration after its type: declared for the rest of the block, and a statement creating it.
  void DeclareLocalVariable(CTokenizer& tokens, const CScriptType& type, CCompiledBlock& block);

  // Keyword and command lookups of each mode: 0 handled, 1 not in the table; a word refused there is a syntax
  // error. An extending compiler looks in tables of its own first.
  virtual int LookupMotionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block);
  virtual int LookupMethodKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block);
  virtual int LookupConstructorKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block);
  virtual int LookupFunctionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block);
  virtual int LookupMotionCommand(const CScriptCall& call, CCompiledBlock& block);
  virtual int LookupMethodCommand(const CScriptCall& call, CCompiledBlock& block);
  virtual int LookupConstructorCommand(const CScriptCall& call, CCompiledBlock& block);
  virtual int LookupFunctionCommand(const CScriptCall& call, CCompiledBlock& block);

  // One command with argument values, compiled at run time where it was written (the motion command table,
  // whatever the mode of its file).
  void CompileCommand(const CScriptCommand& command, const CScriptSourceRef& source, CCompiledModule& module,
                      CCompiledBlock& block);

  // Named arguments. The argument list after a command name into the call; allConstant tells whether every
  // argument is a compile-time constant (constant expressions are folded into literals).
  void ParseCommandCall(const std::string& name, CTokenizer& tokens, CScriptCall& call, bool& allConstant);
  // Adds the arguments of the command's base instruction that the call lacks.
  void ApplyBaseInstruction(CScriptCall& call);
  // Stores the call's arguments into the destinations of their names; in check-only mode an argument that is not
  // constant is only type-checked.
  void ParseNamedArgs(const CScriptCall& call, std::span<const CNamedArg> args);
  void ParseNamedArgs(const CScriptCall& call, std::initializer_list<CNamedArg> args) {
    ParseNamedArgs(call, std::span<const CNamedArg>(args.begin(), args.size()));
  }
  // The type check of an argument whose value is known only when the statement runs.
  static void CheckNamedArgType(const CScriptType& type, NamedArgCode code);
  void StoreNamedArg(const CScriptValue& value, NamedArgCode code, void* destination);
  // Hands the argument expressions over unevaluated.
  struct CExprArg {
    std::string_view name;
    CScriptExpr* destination;
  };
  void ParseNamedExprArgs(const CScriptCall& call, std::initializer_list<CExprArg> args);
  bool IsCheckOnly() const { return checkOnly_; }
  // The source context of the line being compiled.
  CScriptSourceRef GetSourceRef() const { return {sourcePath_, baseFolder_, basePathFolder_}; }

  // CVariableScope.
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override;
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override;
  const IScriptClass* FindClass(std::string_view name) override;
  int GetCompileLevel() override { return level_; }

  // CFunctionScope.
  bool HasFunction(const CQualifiedName& name) override;
  CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffects(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunction(CScriptValue& result, const CCallRecord& call) override;
  void CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& className,
                  const CCallRecord& call) override;
  bool HasFunctionOuter(const CQualifiedName& name) override;
  CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) override;

  int GetLevel() const { return level_; }
  int GetMode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }
  std::int32_t GetVersion() const { return version_; }
  const std::string& GetBaseFolder() const { return baseFolder_; }
  const std::string& GetBasePathFolder() const { return basePathFolder_; }
  const CPath& GetSourcePath() const { return sourcePath_; }
  const CScriptType& GetReturnType() const { return returnType_; }
  CCompiledModule* GetModule() const { return module_; }

 protected:
  using KeywordHandler = void (CScriptCompiler::*)(CTokenizer&, CCompiledBlock&);

  using CommandHandler = void (CScriptCompiler::*)(const CScriptCall&, CCompiledBlock&);

  // A statement that starts with a word which is neither a keyword nor a type: a command call, deferred to run
  // time when an argument is not constant.
  void CompileCommandStatement(CTokenizer& tokens, const std::string& name, CCompiledBlock& block);
  // Appends the statement unless the compiler only checks.
  void AppendUnlessChecking(CCompiledBlock& block, std::unique_ptr<CAction> action);
  // Sound statements are built only when sound output works and the compiler does not only check.
  bool BuildsSoundStatements() const;

  // Keyword handlers.
  void ParseReturn(CTokenizer& tokens, CCompiledBlock& block);
  void ParseOperate(CTokenizer& tokens, CCompiledBlock& block);
  void ParseQuit(CTokenizer& tokens, CCompiledBlock& block);
  void ParseFinish(CTokenizer& tokens, CCompiledBlock& block);
  void ParseWait(CTokenizer& tokens, CCompiledBlock& block);
  void ParseIf(CTokenizer& tokens, CCompiledBlock& block);
  void ParseWhile(CTokenizer& tokens, CCompiledBlock& block);
  void ParseDo(CTokenizer& tokens, CCompiledBlock& block);
  void ParseFor(CTokenizer& tokens, CCompiledBlock& block);
  void ParseSwitch(CTokenizer& tokens, CCompiledBlock& block);
  void ParseBreak(CTokenizer& tokens, CCompiledBlock& block);
  void ParseContinue(CTokenizer& tokens, CCompiledBlock& block);
  void ParseSelect(CTokenizer& tokens, CCompiledBlock& block);
  void ParseCall(CTokenizer& tokens, CCompiledBlock& block);
  void ParseGlobalCall(CTokenizer& tokens, CCompiledBlock& block);
  void ParseFarCall(CTokenizer& tokens, CCompiledBlock& block);
  void ParseReady(CTokenizer& tokens, CCompiledBlock& block);
  void ParsePass(CTokenizer& tokens, CCompiledBlock& block);
  void ParseUnpass(CTokenizer& tokens, CCompiledBlock& block);
  void ParseWaitKey(CTokenizer& tokens, CCompiledBlock& block);

  // Loop and switch layout: break, continue and pop placeholders of the body become jumps to the targets (indexes
  // from the body's first statement) and the closing of the blocks from the level on.
  static void PatchLoopJumps(CCompiledBlock& block, int breakTarget, int continueTarget, int level);
  static void PatchSwitchJumps(CCompiledBlock& block, int endIndex, int level);

  // Command handlers.
  void CommandWaitDecor(const CScriptCall& call, CCompiledBlock& block);
  void CommandWaitSound(const CScriptCall& call, CCompiledBlock& block);
  void CommandWaitThread(const CScriptCall& call, CCompiledBlock& block);
  void CommandWait(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateScrollBar(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundLoad(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundPlay(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundSyncPlay(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundUnsync(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundStop(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundClear(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundPause(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundResume(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundVolume(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundPan(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundFrequency(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundRepeat(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundSwap(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundCreateGroup(const CScriptCall& call, CCompiledBlock& block);
  void CommandSoundSeek(const CScriptCall& call, CCompiledBlock& block);
  // Decor motion commands: the transitions and draw effects.
  void CommandTransform(const CScriptCall& call, CCompiledBlock& block);
  void CommandTransit(const CScriptCall& call, CCompiledBlock& block);
  void CommandUniversalTransit(const CScriptCall& call, CCompiledBlock& block);
  void CommandMapTransform(const CScriptCall& call, CCompiledBlock& block);
  void CommandBlur(const CScriptCall& call, CCompiledBlock& block);
  // Decor motions, appearance and settings.
  void CommandEnter(const CScriptCall& call, CCompiledBlock& block);
  void CommandExit(const CScriptCall& call, CCompiledBlock& block);
  void CommandMove(const CScriptCall& call, CCompiledBlock& block);
  void CommandShake(const CScriptCall& call, CCompiledBlock& block);
  void CommandMoveShake(const CScriptCall& call, CCompiledBlock& block);
  void CommandMoveHermite(const CScriptCall& call, CCompiledBlock& block);
  void CommandMoveBezier(const CScriptCall& call, CCompiledBlock& block);
  void CommandMoveBSpline(const CScriptCall& call, CCompiledBlock& block);
  void CommandMoveHoming(const CScriptCall& call, CCompiledBlock& block);
  void CommandZoom(const CScriptCall& call, CCompiledBlock& block);
  void CommandRotate(const CScriptCall& call, CCompiledBlock& block);
  void CommandRotateDirective(const CScriptCall& call, CCompiledBlock& block);
  void CommandOpaque(const CScriptCall& call, CCompiledBlock& block);
  void CommandColor(const CScriptCall& call, CCompiledBlock& block);
  void CommandTempo(const CScriptCall& call, CCompiledBlock& block);
  void CommandDelete(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetHitMode(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetDepth(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetBlend(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetSampling(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetFlip(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetOrigin(const CScriptCall& call, CCompiledBlock& block);
  void CommandRename(const CScriptCall& call, CCompiledBlock& block);
  void CommandRejoin(const CScriptCall& call, CCompiledBlock& block);
  void CommandRequest(const CScriptCall& call, CCompiledBlock& block);
  void CommandLock(const CScriptCall& call, CCompiledBlock& block);
  void CommandUnlock(const CScriptCall& call, CCompiledBlock& block);
  // Create commands of picture, colour, shape and animation nodes, and CreateCopy.
  void CommandCreateNode(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateImage(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateColor(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateLine(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateAnimation(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateAnimationEx(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateAnimationEx2(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateBuffer(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateMask(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateMovie(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateText(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateStaticText(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateDynamicText(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateEdit(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateBalloon(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateSnapshot(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateCopy(const CScriptCall& call, CCompiledBlock& block);
  // Create commands of number, window, outline, frame and effect nodes.
  void CommandCreateNumber(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateWindow(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateOutline(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateFrame(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateEffect(const CScriptCall& call, CCompiledBlock& block);
  // Create commands of the nodes that run scripts of their own.
  void CommandCreateObject(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateSubStage(const CScriptCall& call, CCompiledBlock& block);
  // The other commands: system, drawing, image sources, flips, text, threads and the debugging commands.
  void CommandSystem(const CScriptCall& call, CCompiledBlock& block);
  void CommandDraw(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetSource(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetChip(const CScriptCall& call, CCompiledBlock& block);
  void CommandFlipDirection(const CScriptCall& call, CCompiledBlock& block);
  void CommandTextAdd(const CScriptCall& call, CCompiledBlock& block);
  void CommandTextClear(const CScriptCall& call, CCompiledBlock& block);
  void CommandThreadCreate(const CScriptCall& call, CCompiledBlock& block);
  void CommandThreadDelete(const CScriptCall& call, CCompiledBlock& block);
  void CommandTrace(const CScriptCall& call, CCompiledBlock& block);
  void CommandAssert(const CScriptCall& call, CCompiledBlock& block);
  void CommandMessageBox(const CScriptCall& call, CCompiledBlock& block);
  // Controls and hit areas, keyboard focus and control groups.
  void CommandCreateButton(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateButtonEx(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateSlider(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreateHit(const CScriptCall& call, CCompiledBlock& block);
  void CommandFocus(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetControlGroup(const CScriptCall& call, CCompiledBlock& block);
  void CommandPushControlGroup(const CScriptCall& call, CCompiledBlock& block);
  void CommandPopControlGroup(const CScriptCall& call, CCompiledBlock& block);
  // The 3D stage and its nodes; the 3D motions and origin command.
  void CommandCreate3DStage(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DNode(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DObject(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DButton(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DImage(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DColor(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DModel(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DAnimation(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DNumber(const CScriptCall& call, CCompiledBlock& block);
  void CommandCreate3DSnapshot(const CScriptCall& call, CCompiledBlock& block);
  void CommandMove3D(const CScriptCall& call, CCompiledBlock& block);
  void CommandMoveBSpline3D(const CScriptCall& call, CCompiledBlock& block);
  void CommandZoom3D(const CScriptCall& call, CCompiledBlock& block);
  void CommandRotate3D(const CScriptCall& call, CCompiledBlock& block);
  void CommandSetOrigin3D(const CScriptCall& call, CCompiledBlock& block);

 private:
  struct KeywordEntry;
  struct KeywordTables;
  static const KeywordTables& GetKeywordTables();
  int LookupKeyword(int table, int refusedLine, const std::string& word, CTokenizer& tokens, CCompiledBlock& block);
  struct CommandTables;
  static const CommandTables& GetCommandTables();
  // SoundPlay and SoundSyncPlay.
  void CompileSoundPlay(const CScriptCall& call, CCompiledBlock& block, bool synchronised);
  // SoundVolume, SoundPan and SoundFrequency: the value argument's name and default percent.
  template <typename Action>
  void CompileSoundTween(const CScriptCall& call, CCompiledBlock& block, std::string_view valueName,
                         float defaultPercent);
  int LookupCommand(int table, int refusedLine, const CScriptCall& call, CCompiledBlock& block);
  void ParseBodyInLoop(CTokenizer& tokens, CCompiledBlock& body);
  void ParseLoopJump(CTokenizer& tokens, CCompiledBlock& block, const char* name, int line);
  void ReadCallRecord(CTokenizer& tokens, CScriptCall& call, int failLine, int otherLine);
  CScriptExpr ParseCommandExpression(CTokenizer& tokens, int line);
  void ParseEmptyArguments(CTokenizer& tokens, const char* name, int line);
  void ParseSectionBody(CTokenizer& tokens, CCompiledBlock& block, int mode);
  void ParseBaseInstruction(CTokenizer& tokens);

  // The state of a new compilation of the file into the module.
  void BeginFile(const CPath& path, CCompiledModule& module, bool passMarkers);
  void ParseTopLevel(CTokenizer& tokens);
  void ParseDirective(CTokenizer& tokens);
  void ParseInclude(CTokenizer& tokens, bool embed);
  void ParseModuleDirective(CTokenizer& tokens);
  void ParseVersionDirective(CTokenizer& tokens);
  void ParseClassDeclaration(CTokenizer& tokens);
  void ParseStructDeclaration(CTokenizer& tokens);
  void ParseMotionDeclaration(CTokenizer& tokens, CCompiledClass& target, bool method);
  void ParseMotionParameters(CTokenizer& tokens, CCompiledBlock& block);
  void ParseFunctionDeclaration(CTokenizer& tokens, CCompiledClass& target);
  void ParseFunctionParameters(CTokenizer& tokens, CCompiledBlock& block);
  // One parameter's type, "$" and name, for both list forms; the lines of the form's errors.
  struct ParameterLines;
  void ParseParameterHead(CTokenizer& tokens, const ParameterLines& lines, CScriptType& type, std::string& name);
  CScriptType ParseTypeSpecNested(CTokenizer& tokens, const std::string& word, bool consume, int depth);
  // A declaration after its type: the declared type wrapped by its dimensions, the name, the dimensions and the
  // initial expression (empty without "="). A void type is the error of that line.
  struct CDeclaration {
    CScriptType type;
    std::string name;
    CArrayDims dims;
    CScriptExpr initial;
  };
  CDeclaration ParseDeclarationTail(CTokenizer& tokens, const CScriptType& type, int voidLine);
  // Statements up to "}" into the block; the end of the source first is the error of that line.
  void ParseStatementsToBrace(CTokenizer& tokens, CCompiledBlock& block, int endLine);
  // Opens the compile-time level of a nested block (its depth is the level).
  void OpenBlockScope();
  // Closes the compile-time level of a compound block or body, framing its statements with scope statements
  // when it declared variables.
  void CloseBlockScope(CCompiledBlock& outer, CCompiledBlock& inner);
  // The module a qualifier names: this one for "<global>", else an aliased one of the host's set.
  CScriptModule* ResolveQualifier(const std::string& qualifier, int aliasLine, int setLine);
  const CCompiledBlock* FindVisibleFunction(const CQualifiedName& name, bool& qualifiedMiss);

  int level_;
  bool passMarkers_ = false;
  IScriptModuleHost* host_;
  CVariableScope* outerVariables_;
  CFunctionScope* outerFunctions_;
  CExprEnvironment env_;
  CPath sourcePath_;
  std::string baseFolder_;
  std::string basePathFolder_;
  CPath currentFile_;
  std::string blockName_;
  std::int32_t version_ = 100;
  int passCounter_ = 0;
  bool versionSeen_ = false;
  int mode_ = kModeTop;
  CCompiledModule* module_ = nullptr;
  CCompiledClass* currentClass_ = nullptr;
  CCompiledClass* currentStruct_ = nullptr;
  int blockDepth_ = 0;
  int loopDepth_ = 0;
  bool passPending_ = false;
  bool checkOnly_ = false;
  // Default arguments per command name, from `base_instruction`.
  std::map<std::string, CScriptCall, std::less<>> baseInstructions_;
  CScriptType returnType_;
  CScriptVariableTable variables_;
  // The files being read, innermost last (an include that leads back to one of them is refused).
  std::vector<std::string> openFiles_;
};
