/*
 * Compiles a story file and its includes into file variables and methods, whose bodies are flat
 * lists of instructions. A recursive parser emits instructions while it reads; branches become
 * relative jumps as soon as the sizes of their parts are known. A break or continue starts as a
 * pair of placeholders that the innermost loop or switch around it replaces. The block depth, the
 * variable levels and the flags in levelHasLocal_ describe the same nesting, so whatever opens a
 * level has to close all three.
 */
#include "15-game/story/CStoryCompiler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/PathText.h"
#include "02-base/text/ScriptLexer.h"
#include "14-compiler/CompilerTokens.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/story/CStoryProgram.h"
#include "15-game/story/CStoryStep.h"
#include "15-game/story/StoryErrors.h"

namespace {

std::unique_ptr<CStoryInstruction> Scope(std::int32_t operation, std::int32_t level) {
  return std::make_unique<CStoryScopeOp>(operation, level);
}

// Leaves the part empty, so a count needed for a jump has to be taken before the call.
void AppendList(CStoryInstructionList& out, CStoryInstructionList& part) {
  for (std::unique_ptr<CStoryInstruction>& instruction : part) {
    out.push_back(std::move(instruction));
  }
  part.clear();
}

std::int32_t Count(const CStoryInstructionList& list) { return static_cast<std::int32_t>(list.size()); }

// Counts one level of statement nesting while it lives; too deep a nesting is a syntax error (the parser
// recurses once per level).
class CNestingGuard {
 public:
  CNestingGuard(std::int32_t& nesting, std::int32_t limit) : nesting_(nesting) {
    if (++nesting_ > limit) {
      Sintax(__LINE__);
    }
  }
  ~CNestingGuard() { --nesting_; }
  CNestingGuard(const CNestingGuard&) = delete;
  CNestingGuard& operator=(const CNestingGuard&) = delete;

 private:
  std::int32_t& nesting_;
};

// Whether the list holds a placeholder its loop or switch has not replaced yet.
bool IsPlaceholder(const CStoryInstruction& instruction) {
  return instruction.GetKind() == CStoryInstruction::kPlaceholder;
}

}  // namespace

// The compiler passes itself to the expression environment as the variable scope, so names met in
// an expression come back to ResolveVariable.
CStoryCompiler::CStoryCompiler(CVariableScope* ownerVariables, CFunctionScope* ownerFunctions,
                               const CGameDatabase* database)
    : ownerVariables_(ownerVariables),
      database_(database),
      env_(ownerFunctions, this),
      typeReader_(nullptr, nullptr, nullptr, 600) {}

CStoryCompiler::~CStoryCompiler() = default;

// ---- Files. ----

void CStoryCompiler::Compile(const CPath& path, CStoryProgram& program) {
  // All state of an earlier run is reset here, so one compiler can be used for several programs in
  // turn.
  program.Clear();
  variables_.Clear();
  sourcePath_ = path;
  const std::string folder = path.GetDirectory();
  // The folder gets a closing backslash, so "story" becomes "story\"; a path without a folder
  // leaves the prefix empty.
  topFolder_ = folder.empty() ? std::string() : folder + "\\";
  basePath_ = topFolder_;
  blockDepth_ = 0;
  loopDepth_ = 0;
  stepCounter_ = 1;
  openFiles_.clear();
  CompileFile(path, program);
}

// Used for the main file and, through ParseDirective, for each include. All of them add to the
// same program, so a name from one file is known in what is read after it.
void CStoryCompiler::CompileFile(const CPath& path, CStoryProgram& program) {
  program_ = &program;
  // An include of a file still being read would recurse without end.
  const std::string key = path.GetLowerPath();
  if (std::find(openFiles_.begin(), openFiles_.end(), key) != openFiles_.end() ||
      static_cast<int>(openFiles_.size()) >= kMaxIncludeDepth) {
    Sintax(__LINE__);
  }
  std::vector<std::uint8_t> bytes;
  if (const int result = LoadFile(path, bytes, true); result != 0) {
    RaiseLoadError(kStoryCompilerFileId, __LINE__, static_cast<std::uint32_t>(result));
  }
  const std::string text(bytes.begin(), bytes.end());
  openFiles_.push_back(key);
  try {
    CScriptLexer lexer(text, true);
    ParseFileItems(lexer);
  } catch (const CException&) {
    // Taken off before the error is raised, so that the list matches the files still open on this
    // way out as well.
    openFiles_.pop_back();
    RaiseScriptError(kStoryCompilerFileId, __LINE__);
  }
  openFiles_.pop_back();
}

void CStoryCompiler::ParseFileItems(CTokenizer& tokens) {
  std::string word;
  for (;;) {
    const int kind = tokens.PeekToken(word);
    if (kind == kLexEnd) {
      return;
    }
    if (kind == kTokenOperator && word == "#") {
      tokens.SkipToken();
      ParseDirective(tokens);
    } else if (kind == kTokenIdentifier && word == "method") {
      tokens.SkipToken();
      ParseMethod(tokens);
    } else if (kind == kTokenIdentifier) {
      const CScriptType type = PeekType(tokens, word);
      if (type.GetKind() == kKindNone) {
        Sintax(__LINE__);
      }
      ParseFileVariable(tokens, type);
    } else {
      Sintax(__LINE__);
    }
  }
}

void CStoryCompiler::ParseDirective(CTokenizer& tokens) {
  std::string directive;
  if (tokens.ReadIdentifier(directive) != kLexOk) {
    Sintax(__LINE__);
  }
  std::string literal;
  if (directive != "base_path" && directive != "include") {
    Sintax(__LINE__);
  }
  if (tokens.ReadString(literal) != kLexOk || literal.empty()) {
    Sintax(__LINE__);
  }
  if (directive == "base_path") {
    // Built on the top folder, not on the previous base path, so two directives do not add up:
    // under "story\", "a" gives "story\a\" and a later "b" gives "story\b\". The setting is shared
    // by all files, so one made inside an include stays in force after it.
    basePath_ = CombinePath(topFolder_, literal);
    if (!basePath_.empty() && basePath_.back() != '\\') {
      basePath_ += '\\';
    }
  } else {
    // The included file is compiled on the spot, before the rest of this one, so that the lines
    // below can use its variables.
    CompileFile(CPath(CombinePath(basePath_, literal)), *program_);
  }
}

void CStoryCompiler::ParseFileVariable(CTokenizer& tokens, const CScriptType& type) {
  std::string name;
  Expect(tokens, "$", __LINE__);
  if (tokens.ReadIdentifier(name) != kLexOk) {
    Sintax(__LINE__);
  }
  // void can hold no value, and a name may be declared once in the whole program, includes counted
  // in.
  if (type.GetKind() == kKindVoid || program_->GetFileVariables().HasMember(name)) {
    Sintax(__LINE__);
  }
  CScriptValue value;
  if (SkipOperator(tokens, "=")) {
    const CScriptExpr initial = ParseExpression(tokens);
    // Evaluated now, at compile time, so the expression can use file variables declared further
    // up. The variable itself is entered only at the end and is not yet known here.
    value = initial.EvaluateValue(env_);
    if (!CScriptType::Accepts(type, value.GetType())) {
      Sintax(__LINE__);
    }
  } else if (type.GetKind() == kKindStruct) {
    RaiseInternalError(kStoryCompilerFileId, __LINE__);
  } else {
    value = CScriptValue(type);
  }
  Expect(tokens, ";", __LINE__);
  program_->GetFileVariables().SetMember(name, CScriptTypedValue(type, value));
}

// ---- Methods and blocks. ----

void CStoryCompiler::ParseMethod(CTokenizer& tokens) {
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    Sintax(__LINE__);
  }
  CStoryMethod& method = program_->AddMethod(name);
  methodName_ = name;
  blockDepth_ = 0;
  loopDepth_ = 0;
  stepCounter_ = 1;
  variables_.Clear();
  // Level 0 is for the parameters; the ParseBlock call for the body then opens level 1.
  // levelHasLocal_ keeps one flag per open level, so it starts with a single entry.
  variables_.PushLevel();
  levelHasLocal_.assign(1, false);
  method.Append(Scope(CStoryScopeOp::kOpenFrame, 0));
  ParseParameterList(tokens, method);
  Expect(tokens, "{", __LINE__);
  CStoryInstructionList body;
  ParseBlock(tokens, body);
  method.AppendAll(body);
  method.Append(Scope(CStoryScopeOp::kCloseFrame, 0));
}

void CStoryCompiler::ParseParameterList(CTokenizer& tokens, CStoryMethod& method) {
  try {
    Expect(tokens, "(", __LINE__);
    if (SkipOperator(tokens, ")")) {
      return;
    }
    for (;;) {
      std::string word;
      if (tokens.ReadIdentifier(word) != kLexOk) {
        Sintax(__LINE__);
      }
      const CScriptType type = typeReader_.ParseTypeSpec(tokens, word, false);
      if (type.GetKind() == kKindNone || type.GetKind() == kKindVoid) {
        Sintax(__LINE__);
      }
      CVariableDecl parameter;
      Expect(tokens, "$", __LINE__);
      if (tokens.ReadIdentifier(parameter.name) != kLexOk) {
        Sintax(__LINE__);
      }
      CScriptValue value(type);
      if (SkipOperator(tokens, "=")) {
        const CScriptExpr initial = ParseExpression(tokens);
        // The default is worked out once, during compilation, so it must not depend on anything
        // that changes while the story runs.
        if (!initial.GetRoot()->IsConstant()) {
          Sintax(__LINE__);
        }
        value = initial.EvaluateValue(env_);
        if (value.IsEmpty() || !CScriptType::Accepts(type, value.GetType())) {
          Sintax(__LINE__);
        }
      }
      parameter.value = CScriptTypedValue(type, value);
      variables_.Declare(parameter.name, parameter.value);
      method.AddParameter(std::move(parameter));
      if (SkipOperator(tokens, ")")) {
        return;
      }
      Expect(tokens, ",", __LINE__);
    }
  } catch (const CException&) {
    // Whatever an expression or type inside the list throws is reported as a plain syntax error of
    // the list.
    Sintax(__LINE__);
  }
}

void CStoryCompiler::ParseBlock(CTokenizer& tokens, CStoryInstructionList& out) {
  // A braced block inside a block counts twice towards the limit, once here and once in the
  // ParseStatement that met its brace.
  const CNestingGuard guard(nesting_, kMaxNesting);
  const std::int32_t depth = blockDepth_ + 1;
  blockDepth_ = depth;
  variables_.PushBlock(depth);
  levelHasLocal_.resize(static_cast<std::size_t>(depth) + 1);
  levelHasLocal_[static_cast<std::size_t>(depth)] = false;
  // Collected apart, because only after the last statement is it known whether the block declared
  // a variable. One declaration and one "operate" come out as open, declare, evaluate, close; two
  // "operate" statements come out as just those two.
  CStoryInstructionList statements;
  for (;;) {
    const int result = ParseStatement(tokens, statements);
    if (result == kStatementBlockEnd) {
      break;
    }
    if (result == kStatementInputEnd) {
      Sintax(__LINE__);
    }
  }
  const bool hasLocal = levelHasLocal_[static_cast<std::size_t>(depth)];
  if (hasLocal) {
    out.push_back(Scope(CStoryScopeOp::kOpenLevel, depth));
  }
  AppendList(out, statements);
  if (hasLocal) {
    out.push_back(Scope(CStoryScopeOp::kCloseLevels, depth));
  }
  variables_.PopBlocks(depth);
  levelHasLocal_.resize(static_cast<std::size_t>(depth));
  blockDepth_ = depth - 1;
}

// ---- Statements. ----

int CStoryCompiler::ParseStatement(CTokenizer& tokens, CStoryInstructionList& out) {
  const CNestingGuard guard(nesting_, kMaxNesting);
  std::string word;
  const int kind = tokens.PeekToken(word);
  if (kind == kLexEnd) {
    return kStatementInputEnd;
  }
  if (IsLexError(kind)) {
    Sintax(__LINE__);
  }
  if (kind == kTokenOperator) {
    tokens.SkipToken();
    if (word == "}") {
      // The brace is used up and reported to the caller. ParseBlock takes it as its end, while
      // ParseBody refuses it, so a loop or branch cannot go without a statement.
      return kStatementBlockEnd;
    }
    if (word == "{") {
      ParseBlock(tokens, out);
      return kStatementDone;
    }
    // What remains is the form "[name] word", a step with a name in front; the name is handed on
    // to ParseStep.
    if (word != "[") {
      Sintax(__LINE__);
    }
    std::string name;
    std::string stepWord;
    if (tokens.ReadIdentifier(name) != kLexOk) {
      Sintax(__LINE__);
    }
    Expect(tokens, "]", __LINE__);
    if (tokens.ReadIdentifier(stepWord) != kLexOk) {
      Sintax(__LINE__);
    }
    ParseStep(name, tokens, stepWord, out);
    return kStatementDone;
  }
  if (kind != kTokenIdentifier) {
    Sintax(__LINE__);
  }
  tokens.SkipToken();
  if (word == "operate") {
    out.push_back(std::make_unique<CStoryEvaluate>(ParseExpression(tokens)));
    Expect(tokens, ";", __LINE__);
  } else if (word == "if") {
    ParseIf(tokens, out);
  } else if (word == "for") {
    ParseFor(tokens, out);
  } else if (word == "while") {
    ParseWhile(tokens, out);
  } else if (word == "do") {
    ParseDo(tokens, out);
  } else if (word == "switch") {
    ParseSwitch(tokens, out);
  } else if (word == "break" || word == "continue") {
    // The count covers switch cases as well as loops, as both read their bodies through
    // ParseLoopBody. A continue directly in a switch gets past this test and is refused in
    // ReplacePlaceholders.
    if (loopDepth_ == 0) {
      Sintax(__LINE__);
    }
    Expect(tokens, ";", __LINE__);
    // Leaving takes two instructions: the first closes the variable levels opened inside the body,
    // the second jumps. Neither the level nor the distance is known yet.
    out.push_back(std::make_unique<CStoryPlaceholder>(CStoryPlaceholder::kPop));
    out.push_back(std::make_unique<CStoryPlaceholder>(word == "break" ? CStoryPlaceholder::kBreak
                                                                      : CStoryPlaceholder::kContinue));
  } else if (word == "finish") {
    Expect(tokens, ";", __LINE__);
    out.push_back(std::make_unique<CStoryFinish>());
  } else if (word == "episode") {
    ParseEpisode(tokens, out);
  } else if (word == "game_end") {
    Expect(tokens, ";", __LINE__);
    out.push_back(std::make_unique<CStoryGameEndStep>());
  } else if (const CScriptType type = typeReader_.ParseTypeSpec(tokens, word, false); type.GetKind() != kKindNone) {
    ParseLocal(tokens, type, out);
  } else {
    // A word that is neither a keyword nor a type is taken as a step, so a misspelled keyword ends
    // up here too.
    ParseStep({}, tokens, word, out);
  }
  return kStatementDone;
}

void CStoryCompiler::ParseBody(CTokenizer& tokens, CStoryInstructionList& out) {
  if (ParseStatement(tokens, out) != kStatementDone) {
    Sintax(__LINE__);
  }
}

void CStoryCompiler::ParseLoopBody(CTokenizer& tokens, CStoryInstructionList& out) {
  ++loopDepth_;
  ParseBody(tokens, out);
  --loopDepth_;
}

// Inner loops and switches have already replaced their own placeholders, so those still in the
// body belong to this one. Each is exchanged one for one, which keeps the counts taken before
// valid. bodyStart and the targets have to use the same numbering: with bodyStart 1 and a break at
// index 2, next is 4, and a breakTarget of 6 gives a jump of 2.
void CStoryCompiler::ReplacePlaceholders(CStoryInstructionList& body, std::int32_t bodyStart,
                                         const CJumpTargets& targets) {
  for (std::int32_t i = 0; i < Count(body); ++i) {
    std::unique_ptr<CStoryInstruction>& slot = body[static_cast<std::size_t>(i)];
    if (!IsPlaceholder(*slot)) {
      continue;
    }
    // Jumps count from the instruction after them.
    const std::int32_t next = bodyStart + i + 1;
    switch (static_cast<const CStoryPlaceholder&>(*slot).GetRole()) {
      case CStoryPlaceholder::kPop:
        slot = Scope(CStoryScopeOp::kCloseLevels, targets.popLevel);
        break;
      case CStoryPlaceholder::kBreak:
        slot = std::make_unique<CStoryJump>(targets.breakTarget - next);
        break;
      case CStoryPlaceholder::kContinue:
        if (!targets.allowContinue) {
          Sintax(__LINE__);
        }
        slot = std::make_unique<CStoryJump>(targets.continueTarget - next);
        break;
    }
  }
}

void CStoryCompiler::ParseIf(CTokenizer& tokens, CStoryInstructionList& out) {
  CScriptExpr condition = ParseCondition(tokens);
  CStoryInstructionList thenPart;
  CStoryInstructionList elsePart;
  ParseBody(tokens, thenPart);
  std::string word;
  // The then part has already taken any "else" that followed an inner if, so an else belongs to
  // the nearest one.
  if (tokens.PeekToken(word) == kTokenIdentifier && word == "else") {
    tokens.SkipToken();
    ParseBody(tokens, elsePart);
  }
  // Goes by the instructions emitted, not by the keyword: an empty else block needs no jump around
  // it.
  const bool hasElse = !elsePart.empty();
  // With 2 instructions in the then part and 3 in the else part, a false condition skips 3, the
  // then part and its closing jump; that jump then skips the 3 of the else part.
  out.push_back(std::make_unique<CStoryJumpUnless>(std::move(condition), Count(thenPart) + (hasElse ? 1 : 0)));
  AppendList(out, thenPart);
  if (hasElse) {
    out.push_back(std::make_unique<CStoryJump>(Count(elsePart)));
    AppendList(out, elsePart);
  }
}

void CStoryCompiler::ParseWhile(CTokenizer& tokens, CStoryInstructionList& out) {
  CScriptExpr condition = ParseCondition(tokens);
  CStoryInstructionList body;
  ParseLoopBody(tokens, body);
  const std::int32_t n = Count(body);
  // Layout: jump-unless, body, jump back to the condition.
  ReplacePlaceholders(body, 1, {.breakTarget = n + 2, .continueTarget = 0, .popLevel = blockDepth_ + 1});
  // With a body of 3, this sits at 0, the body at 1 to 3 and the jump back at 4. A false condition
  // skips 4 from position 1 and lands on 5, behind the loop; the jump back of -5 counts from 5 and
  // returns to 0.
  out.push_back(std::make_unique<CStoryJumpUnless>(std::move(condition), n + 1));
  AppendList(out, body);
  out.push_back(std::make_unique<CStoryJump>(-(n + 2)));
}

void CStoryCompiler::ParseDo(CTokenizer& tokens, CStoryInstructionList& out) {
  CStoryInstructionList body;
  ParseLoopBody(tokens, body);
  std::string word;
  if (tokens.ReadIdentifier(word) != kLexOk || word != "while") {
    Sintax(__LINE__);
  }
  CScriptExpr condition = ParseCondition(tokens);
  const std::int32_t n = Count(body);
  // Layout: body, jump-unless past the jump back, jump back to the body.
  ReplacePlaceholders(body, 0, {.breakTarget = n + 2, .continueTarget = 0, .popLevel = blockDepth_ + 1});
  AppendList(out, body);
  // With a body of 3, this sits at 3 and the jump back at 4. A false condition skips that one
  // instruction and lands on 5; a true one runs it, and -5 from 5 leads to 0.
  out.push_back(std::make_unique<CStoryJumpUnless>(std::move(condition), 1));
  out.push_back(std::make_unique<CStoryJump>(-(n + 2)));
}

void CStoryCompiler::ParseFor(CTokenizer& tokens, CStoryInstructionList& out) {
  Expect(tokens, "(", __LINE__);
  // The loop header gets a level of its own, so that a variable declared in it lasts through all
  // rounds, while a braced body opens and closes the level above it each time.
  const std::int32_t depth = blockDepth_ + 1;
  blockDepth_ = depth;
  variables_.PushBlock(depth);
  levelHasLocal_.resize(static_cast<std::size_t>(depth) + 1);
  levelHasLocal_[static_cast<std::size_t>(depth)] = false;

  CStoryInstructionList declaration;
  CScriptExpr init;
  if (!SkipOperator(tokens, ";")) {
    std::string word;
    const int kind = tokens.PeekToken(word);
    CScriptType type;
    if (kind == kTokenIdentifier) {
      type = PeekType(tokens, word);
    }
    if (type.GetKind() != kKindNone) {
      // ParseLocal reads the closing ";" itself, whereas the expression branch has to ask for it.
      ParseLocal(tokens, type, declaration);
    } else {
      init = ParseExpression(tokens);
      Expect(tokens, ";", __LINE__);
    }
  }
  CScriptExpr condition;
  if (!SkipOperator(tokens, ";")) {
    condition = ParseExpression(tokens);
    Expect(tokens, ";", __LINE__);
  }
  CScriptExpr step;
  if (!SkipOperator(tokens, ")")) {
    step = ParseExpression(tokens);
    Expect(tokens, ")", __LINE__);
  }
  CStoryInstructionList body;
  ParseLoopBody(tokens, body);

  const bool hasLocal = levelHasLocal_[static_cast<std::size_t>(depth)];
  const std::int32_t n = Count(body);
  // A part left out takes up no instruction, so s and c shift the positions. With a body of 3 and
  // both present, the jump-unless is at 0, the body at 1 to 3, the step at 4, the jump back at 5
  // and the close at 6; a continue goes to 4 and a break to 6.
  const std::int32_t s = step.IsEmpty() ? 0 : 1;
  const std::int32_t c = condition.IsEmpty() ? 0 : 1;
  // Positions from the condition on: [jump-unless] body [step] jump-back, then the close of level d. A break lands
  // on that close, so that the loop's own variables go too; a continue goes to the step with them kept.
  ReplacePlaceholders(body, c, {.breakTarget = c + n + s + 1, .continueTarget = c + n, .popLevel = depth + 1});
  if (hasLocal) {
    out.push_back(Scope(CStoryScopeOp::kOpenLevel, depth));
  }
  // The declaration and the first expression lie before the condition, which is where the jump
  // back lands, so they run once.
  AppendList(out, declaration);
  if (!init.IsEmpty()) {
    out.push_back(std::make_unique<CStoryEvaluate>(std::move(init)));
  }
  if (c != 0) {
    out.push_back(std::make_unique<CStoryJumpUnless>(std::move(condition), n + 1 + s));
  }
  AppendList(out, body);
  if (s != 0) {
    out.push_back(std::make_unique<CStoryEvaluate>(std::move(step)));
  }
  // Counted over the body, this jump and the parts that are present: with a body of 3, a step and
  // a condition it is -6, from position 6 back to 0.
  out.push_back(std::make_unique<CStoryJump>(-(n + 1 + s + c)));
  if (hasLocal) {
    out.push_back(Scope(CStoryScopeOp::kCloseLevels, depth));
  }
  variables_.PopBlocks(depth);
  levelHasLocal_.resize(static_cast<std::size_t>(depth));
  blockDepth_ = depth - 1;
}

void CStoryCompiler::ParseSwitch(CTokenizer& tokens, CStoryInstructionList& out) {
  Expect(tokens, "(", __LINE__);
  CScriptExpr expression = ParseExpression(tokens);
  Expect(tokens, ")", __LINE__);
  Expect(tokens, "{", __LINE__);
  struct CCase {
    CScriptValue value;
    CStoryInstructionList body;
  };
  std::vector<CCase> cases;
  // The values again, where an equal earlier one is found without comparing with every case: a switch of many
  // cases compiles in time linear in their number.
  CStoryCaseValues caseValues;
  CStoryInstructionList defaultBody;
  bool hasDefault = false;
  while (!SkipOperator(tokens, "}")) {
    std::string word;
    if (tokens.ReadIdentifier(word) != kLexOk) {
      Sintax(__LINE__);
    }
    if (word == "case") {
      const CScriptExpr valueExpr = ParseExpression(tokens);
      // The jump table is built during compilation, so each case value has to be known by then.
      if (!valueExpr.GetRoot()->IsConstant()) {
        Sintax(__LINE__);
      }
      CScriptValue value = valueExpr.EvaluateValue(env_);
      // Refused when an earlier case's value equals it.
      if (caseValues.ContainsEqual(value)) {
        Sintax(__LINE__);
      }
      caseValues.Add(value);
      Expect(tokens, ":", __LINE__);
      CCase entry{std::move(value), {}};
      // A case takes one statement, so several need braces. There is no falling through, because a
      // jump to the end is laid behind every case body.
      ParseLoopBody(tokens, entry.body);
      cases.push_back(std::move(entry));
    } else if (word == "default" && !hasDefault) {
      // The default may stand anywhere among the cases, but only once; its body is laid out last
      // all the same.
      hasDefault = true;
      Expect(tokens, ":", __LINE__);
      ParseLoopBody(tokens, defaultBody);
    } else {
      Sintax(__LINE__);
    }
  }
  if (cases.empty() && !hasDefault) {
    Sintax(__LINE__);
  }
  // Layout after the switch-jump: each case's body and its jump to the end, then the default body. Offsets count
  // from the instruction after the switch-jump.
  std::int32_t end = 0;
  // The end has to be known before the first case is laid out, as its closing jump leads there.
  // Case bodies of 2 and 3 and a default of 4 give 3 + 4 + 4 = 11, with the cases at 0 and 3 and
  // the default at 7; the first closing jump is then 11 - 3 = 8.
  for (const CCase& entry : cases) {
    end += Count(entry.body) + 1;
  }
  end += Count(defaultBody);
  std::vector<CStorySwitchJump::Case> table;
  CStoryInstructionList laidOut;
  std::int32_t position = 0;
  const std::int32_t popLevel = blockDepth_ + 1;
  for (CCase& entry : cases) {
    const std::int32_t n = Count(entry.body);
    table.push_back({entry.value, position});
    // A break leaves the case through its closing jump.
    ReplacePlaceholders(entry.body, position + 1,
                        {.breakTarget = position + 1 + n, .allowContinue = false, .popLevel = popLevel});
    AppendList(laidOut, entry.body);
    laidOut.push_back(std::make_unique<CStoryJump>(end - (position + n + 1)));
    position += n + 1;
  }
  const std::int32_t defaultStart = position;
  // Here the switch-jump itself counts as position 0, so start and target are both one higher than
  // in the table. Only their difference goes into a jump.
  ReplacePlaceholders(defaultBody, position + 1,
                      {.breakTarget = end + 1, .allowContinue = false, .popLevel = popLevel});
  AppendList(laidOut, defaultBody);
  // A value that matches no case goes to the default body, or straight to the end when there is
  // none.
  out.push_back(
      std::make_unique<CStorySwitchJump>(std::move(expression), std::move(table), hasDefault ? defaultStart : end));
  AppendList(out, laidOut);
}

void CStoryCompiler::ParseLocal(CTokenizer& tokens, const CScriptType& type, CStoryInstructionList& out) {
  std::string name;
  Expect(tokens, "$", __LINE__);
  if (tokens.ReadIdentifier(name) != kLexOk) {
    Sintax(__LINE__);
  }
  // Only local names are checked, so a local may share its name with a file variable and hides it,
  // as ResolveVariable looks at locals first.
  if (type.GetKind() == kKindVoid || variables_.Contains(name)) {
    Sintax(__LINE__);
  }
  CScriptExpr initial;
  if (SkipOperator(tokens, "=")) {
    initial = ParseExpression(tokens);
    // The value is not known before the story runs, so the check goes by the type the expression
    // will give.
    if (!CScriptType::Accepts(type, initial.GetResultType())) {
      Sintax(__LINE__);
    }
  }
  Expect(tokens, ";", __LINE__);
  // Comes after the initial value has been parsed, so that this expression cannot refer to the
  // variable being declared.
  DeclareLocalName(name, type);
  out.push_back(std::make_unique<CStoryDeclare>(name, type, std::move(initial)));
}

void CStoryCompiler::DeclareLocalName(const std::string& name, const CScriptType& type) {
  variables_.Declare(name, CScriptTypedValue(type));
  // Tells the ParseBlock or ParseFor that owns the level to emit its open and close instructions.
  levelHasLocal_[static_cast<std::size_t>(blockDepth_)] = true;
}

void CStoryCompiler::ParseEpisode(CTokenizer& tokens, CStoryInstructionList& out) {
  std::string id;
  if (tokens.ReadString(id) != kLexOk) {
    Sintax(__LINE__);
  }
  // Without a database the id is accepted unchecked.
  if (database_ != nullptr && !database_->GetTables().GetStoryTable().contains(id)) {
    Sintax(__LINE__);
  }
  Expect(tokens, ";", __LINE__);
  out.push_back(std::make_unique<CStoryEpisodeStep>(id));
}

// ---- Expressions and tokens. ----

CScriptExpr CStoryCompiler::ParseExpression(CTokenizer& tokens) {
  CScriptExpr expression = CompileExpression(tokens, env_);
  // An empty expression is an error here, so parts that may be missing, as in a for header, have
  // to be tested for before the call.
  if (expression.IsEmpty()) {
    Sintax(__LINE__);
  }
  return expression;
}

CScriptExpr CStoryCompiler::ParseCondition(CTokenizer& tokens) {
  Expect(tokens, "(", __LINE__);
  CScriptExpr condition = ParseExpression(tokens);
  // There is no conversion from numbers: the expression has to give a bool.
  if (condition.GetResultType().GetKind() != kKindBool) {
    Sintax(__LINE__);
  }
  Expect(tokens, ")", __LINE__);
  return condition;
}

void CStoryCompiler::Expect(CTokenizer& tokens, std::string_view op, int line) {
  if (tokens.ExpectOperator(op) != kLexOk) {
    Sintax(line);
  }
}

CScriptType CStoryCompiler::PeekType(CTokenizer& tokens, const std::string& word) {
  // Passes true because the word has only been peeked; calls made after it was consumed pass
  // false. The callers go on at "$" when a type was found, and ParseFor reads an expression from
  // the same word when none was, so the word may be used up only in the first case.
  return typeReader_.ParseTypeSpec(tokens, word, true);
}

// ---- Names. ----

CScriptTypedValue* CStoryCompiler::ResolveVariable(const CQualifiedName& name) {
  if (!name.IsPlain()) {
    return nullptr;
  }
  if (CScriptTypedValue* local = variables_.Find(name.name)) {
    return local;
  }
  if (program_ != nullptr) {
    if (CScriptTypedValue* fileVariable = program_->GetFileVariables().FindMember(name.name)) {
      return fileVariable;
    }
  }
  return ResolveVariableOuter(name);
}

CScriptTypedValue* CStoryCompiler::ResolveVariableOuter(const CQualifiedName& name) {
  return ownerVariables_ != nullptr ? ownerVariables_->ResolveVariable(name) : nullptr;
}
