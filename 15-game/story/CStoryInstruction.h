#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "05-script/CScriptExpr.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

class IStoryContext;

// One instruction of a compiled story method. Instructions are immutable once compiled: every run-time state lives
// in the story position and variables that the context hands them.
class CStoryInstruction {
 public:
  // Instruction kinds (GetKind). Both jumps on a condition report kJumpUnless.
  enum Kind : std::int32_t {
    kEvaluate = 1,
    kJumpUnless = 2,
    kJump = 4,
    kDeclare = 5,
    kScope = 6,
    kFinish = 7,
    kPlaceholder = 8,
    kTrace = 9,
    kDeferredStep = 10,
    kStep = 11,
  };
  // Answers of ExecuteAhead and of a step continued inside a returning screen.
  enum Result : std::int32_t {
    kResultStop = 1,      // stop here, do not advance
    kResultStay = 2,      // advance and stop: the step goes on inside the current screen
    kResultContinue = 3,  // advance and go on
  };

  virtual ~CStoryInstruction() = default;

  virtual std::int32_t GetKind() const = 0;
  // The step name; empty for every instruction that holds none.
  virtual std::string GetName() const { return {}; }
  virtual void Execute(IStoryContext& context) const = 0;
  // Asked while an adventure screen is about to return to the story screen: by default runs and goes on.
  virtual std::int32_t ExecuteAhead(IStoryContext& context) const;
  // One line of the listing of storyc --dump.
  virtual std::string Describe() const = 0;
};

using CStoryInstructionList = std::vector<std::unique_ptr<CStoryInstruction>>;

// Evaluates an expression and drops its value ("operate").
class CStoryEvaluate final : public CStoryInstruction {
 public:
  explicit CStoryEvaluate(CScriptExpr expression) : expression_(std::move(expression)) {}
  std::int32_t GetKind() const override { return kEvaluate; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  CScriptExpr expression_;
};

// Jumps by the offset when the bool condition is false.
class CStoryJumpUnless final : public CStoryInstruction {
 public:
  CStoryJumpUnless(CScriptExpr condition, std::int32_t offset) : condition_(std::move(condition)), offset_(offset) {}
  std::int32_t GetKind() const override { return kJumpUnless; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  CScriptExpr condition_;
  std::int32_t offset_;
};

// Jumps to the body of the first case whose value equals the expression's, else by the default offset.
class CStorySwitchJump final : public CStoryInstruction {
 public:
  struct Case {
    CScriptValue value;
    std::int32_t offset = 0;
  };
  CStorySwitchJump(CScriptExpr expression, std::vector<Case> cases, std::int32_t defaultOffset)
      : expression_(std::move(expression)), cases_(std::move(cases)), defaultOffset_(defaultOffset) {}
  std::int32_t GetKind() const override { return kJumpUnless; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  CScriptExpr expression_;
  std::vector<Case> cases_;
  std::int32_t defaultOffset_;
};

// Moves the index by the offset, or sets it when the jump is not relative.
class CStoryJump final : public CStoryInstruction {
 public:
  explicit CStoryJump(std::int32_t offset, bool relative = true) : offset_(offset), relative_(relative) {}
  std::int32_t GetKind() const override { return kJump; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  std::int32_t offset_;
  bool relative_;
};

// Declares a local in the innermost block level, from its initial expression or with its type's default value.
class CStoryDeclare final : public CStoryInstruction {
 public:
  CStoryDeclare(std::string name, CScriptType type, CScriptExpr initial)
      : name_(std::move(name)), type_(std::move(type)), initial_(std::move(initial)) {}
  std::int32_t GetKind() const override { return kDeclare; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  std::string name_;
  CScriptType type_;
  CScriptExpr initial_;
};

// Opens or closes a frame or numbered block levels of the story's variables.
class CStoryScopeOp final : public CStoryInstruction {
 public:
  enum Operation : std::int32_t { kOpenFrame = 1, kCloseFrame = 2, kOpenLevel = 3, kCloseLevels = 4 };
  CStoryScopeOp(std::int32_t operation, std::int32_t level) : operation_(operation), level_(level) {}
  std::int32_t GetKind() const override { return kScope; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  std::int32_t operation_;
  std::int32_t level_;
};

// Ends the story ("finish"). Looking ahead it stops without ending anything: the story screen runs it after the
// returning screen has gone.
class CStoryFinish final : public CStoryInstruction {
 public:
  std::int32_t GetKind() const override { return kFinish; }
  void Execute(IStoryContext& context) const override;
  std::int32_t ExecuteAhead(IStoryContext&) const override { return kResultStop; }
  std::string Describe() const override { return "FIN"; }
};

// Stands for "pop", "break" or "continue" while its loop or switch is compiled; replaced before the method ends.
class CStoryPlaceholder final : public CStoryInstruction {
 public:
  enum Role : std::int32_t { kPop, kBreak, kContinue };
  explicit CStoryPlaceholder(Role role) : role_(role) {}
  std::int32_t GetKind() const override { return kPlaceholder; }
  void Execute(IStoryContext&) const override {}
  std::string Describe() const override;
  Role GetRole() const { return role_; }

 private:
  Role role_;
};

// Hands a text to the context's trace sink ("Trace").
class CStoryTrace final : public CStoryInstruction {
 public:
  explicit CStoryTrace(std::string text) : text_(std::move(text)) {}
  std::int32_t GetKind() const override { return kTrace; }
  void Execute(IStoryContext& context) const override;
  std::string Describe() const override;

 private:
  std::string text_;
};
