#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptCall.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CVariableScope.h"
#include "14-compiler/CScriptCompiler.h"
#include "15-game/story/CStoryCaseValues.h"
#include "15-game/story/CStoryInstruction.h"

class CFunctionScope;
class CGameDatabase;
class CStoryMethod;
class CStoryProgram;
class CTokenizer;

// Compiles a story-flow file and the files it includes into a program: methods of flat instruction lists with
// relative jumps, and file variables. One compiler serves one compile, or the build of one deferred step when the
// story reaches it. Names resolve through the method's parameters and locals, the program's file variables, then
// the owner's variables (the story screen); calls go to the owner's functions. Every fault ends in a fatal box:
// "Sintax Error" where it is found, then one "Script Error" per file level.
class CStoryCompiler : public CVariableScope {
 public:
  // Results of ParseStatement.
  static constexpr int kStatementDone = 0;
  static constexpr int kStatementBlockEnd = 1;
  static constexpr int kStatementInputEnd = 2;
  // Includes and statements nest at most this deep.
  static constexpr int kMaxIncludeDepth = 32;
  static constexpr int kMaxNesting = 200;

  // Either owner interface may be null; with a database, episode ids are checked against its story table.
  CStoryCompiler(CVariableScope* ownerVariables, CFunctionScope* ownerFunctions, const CGameDatabase* database);
  ~CStoryCompiler() override;
  CStoryCompiler(const CStoryCompiler&) = delete;
  CStoryCompiler& operator=(const CStoryCompiler&) = delete;

  // Empties the program and compiles the file into it.
  void Compile(const CPath& path, CStoryProgram& program);
  // One file (the top one or an include) into the program.
  void CompileFile(const CPath& path, CStoryProgram& program);

  // The instruction of a step word with its arguments evaluated now; null when the word names no step that builds.
  std::unique_ptr<CStoryInstruction> BuildStep(const std::string& name, const CScriptCall& call);
  // The folder relative step paths are taken from (a deferred step's build restores the one of its statement).
  void SetBasePath(std::string basePath) { basePath_ = std::move(basePath); }
  const std::string& GetBasePath() const { return basePath_; }

  // ---- Names. ----
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override;
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override;
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }

 private:
  // One (type code, name, destination) entry of a step's argument table.
  struct CStepArg {
    std::int32_t code;
    std::string_view name;
    void* destination;
  };
  // The code the story adds to the command argument codes: a path joined to the base path.
  static constexpr std::int32_t kArgPath = 11;

  // A loop or switch being compiled: where its break and continue placeholders go.
  struct CJumpTargets {
    std::int32_t breakTarget = 0;
    std::int32_t continueTarget = 0;
    bool allowContinue = true;
    std::int32_t popLevel = 0;
  };

  void ParseFileItems(CTokenizer& tokens);
  void ParseDirective(CTokenizer& tokens);
  void ParseFileVariable(CTokenizer& tokens, const CScriptType& type);
  void ParseMethod(CTokenizer& tokens);
  void ParseParameterList(CTokenizer& tokens, CStoryMethod& method);
  // Statements up to "}" (the "{" has been read) into the list, in block level depth + 1.
  void ParseBlock(CTokenizer& tokens, CStoryInstructionList& out);
  int ParseStatement(CTokenizer& tokens, CStoryInstructionList& out);
  // One statement that must be there (bodies of if, loops and cases).
  void ParseBody(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseIf(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseWhile(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseDo(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseFor(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseSwitch(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseLocal(CTokenizer& tokens, const CScriptType& type, CStoryInstructionList& out);
  void ParseEpisode(CTokenizer& tokens, CStoryInstructionList& out);
  void ParseStep(const std::string& name, CTokenizer& tokens, const std::string& word, CStoryInstructionList& out);
  // The body of a loop or switch, one loop level deeper.
  void ParseLoopBody(CTokenizer& tokens, CStoryInstructionList& out);
  // The body's remaining placeholders become a close of the levels opened inside and jumps to the targets; the
  // body starts at that position of the construct's output.
  void ReplacePlaceholders(CStoryInstructionList& body, std::int32_t bodyStart, const CJumpTargets& targets);

  CScriptExpr ParseExpression(CTokenizer& tokens);
  CScriptExpr ParseCondition(CTokenizer& tokens);
  void Expect(CTokenizer& tokens, std::string_view op, int line);
  // The type a word names (read when it does); the empty type otherwise.
  CScriptType PeekType(CTokenizer& tokens, const std::string& word);
  void DeclareLocalName(const std::string& name, const CScriptType& type);

  std::unique_ptr<CStoryInstruction> BuildScriptStep(const std::string& name, const CScriptCall& call);
  std::unique_ptr<CStoryInstruction> BuildAdventureStep(std::int32_t kind, const std::string& name,
                                                        const CScriptCall& call);
  std::unique_ptr<CStoryInstruction> BuildMovieStep(const CScriptCall& call);
  std::unique_ptr<CStoryInstruction> BuildTrace(const CScriptCall& call);
  void ReadStepArguments(const CScriptCall& call, std::initializer_list<CStepArg> entries);
  void StoreStepArgument(const CScriptValue& value, const CStepArg& entry);

  CPath sourcePath_;
  CVariableScope* ownerVariables_;
  const CGameDatabase* database_;
  std::string topFolder_;
  std::string basePath_;
  CStoryProgram* program_ = nullptr;
  std::string methodName_;
  CScriptVariableTable variables_;
  std::int32_t blockDepth_ = 0;
  std::int32_t loopDepth_ = 0;
  std::int32_t stepCounter_ = 1;
  // Whether each open block level declared a local (index = level).
  std::vector<bool> levelHasLocal_;
  std::int32_t nesting_ = 0;
  // The lower-case paths of the files being read, outermost first.
  std::vector<std::string> openFiles_;
  CExprEnvironment env_;
  // Reads type names as the engine's compiler does.
  CScriptCompiler typeReader_;
};
