#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "05-script/CVariableDecl.h"
#include "15-game/story/CStoryInstruction.h"

class CScriptCommand;
class IStoryContext;

// One method of a story-flow file: its instructions in execution order (index 0 first) and its parameters with
// their typed default values, in declaration order.
class CStoryMethod {
 public:
  void Append(std::unique_ptr<CStoryInstruction> instruction) { instructions_.push_back(std::move(instruction)); }
  // Moves every instruction of the list to the end, in order, and empties the list.
  void AppendAll(CStoryInstructionList& list);
  std::int32_t Count() const { return static_cast<std::int32_t>(instructions_.size()); }
  // The instruction at the index takes the place of the one there; an index outside the list is an internal error.
  void Replace(std::int32_t index, std::unique_ptr<CStoryInstruction> instruction);
  // The instruction at the index, or null outside the list.
  const CStoryInstruction* At(std::int32_t index) const;
  void AddParameter(CVariableDecl parameter) { parameters_.push_back(std::move(parameter)); }

  const CStoryInstructionList& GetInstructions() const { return instructions_; }
  const std::vector<CVariableDecl>& GetParameters() const { return parameters_; }

 private:
  CStoryInstructionList instructions_;
  std::vector<CVariableDecl> parameters_;
};

// Starts a method with a call command of its name: a frame reserved for the method's first instruction, every
// parameter declared there with its default, then each named argument stored into its parameter. An argument that
// names no parameter, or whose type differs from a parameter's that is not variant, is an internal error.
void BindMethodCall(IStoryContext& context, const CStoryMethod& method, const CScriptCommand& call);
