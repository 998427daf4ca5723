#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "05-script/CStatement.h"
#include "05-script/CStatementBlock.h"
#include "05-script/CVariableDecl.h"

class CAction;

// The compiled body of a motion, method or function: its parameters, its statements in execution order (jumps
// address them by index), a table of named places and the declared return type ("void" unless a function
// declaration sets it). Statements and parameters belong to the block.
class CCompiledBlock final : public CStatementBlock {
 public:
  CCompiledBlock() : returnType_(kKindVoid) {}
  // A deep copy: parameters, statements (targets copied, actions cloned), places and the return type.
  CCompiledBlock(const CCompiledBlock& other);
  CCompiledBlock& operator=(const CCompiledBlock&) = delete;

  // CStatementBlock.
  const CScriptType& GetReturnType() const override { return returnType_; }
  // A negative index is an internal error.
  const CStatement* GetEntryAt(int index) const override;
  int FindLocal(std::string_view name) const override;
  CScriptValue RunFunction(CScriptContext& context, std::span<const CScriptValue> args) const override;
  void BindCallArguments(CScriptContext& context, const CScriptCommand& call) const override;

  // A statement with an empty target.
  void AppendStatement(std::unique_ptr<CAction> action);
  // A statement whose target is the decor name or path.
  void AppendNamedStatement(const std::string& name, std::unique_ptr<CAction> action);
  void AppendTargetStatement(const CScriptValue& target, std::unique_ptr<CAction> action);
  // Puts a statement with an empty target and the action in place of statement index.
  void ReplaceAction(int index, std::unique_ptr<CAction> action);
  // Moves every statement of the other block to the end of this one.
  void AppendStatements(CCompiledBlock& other);
  int GetStatementCount() const { return static_cast<int>(statements_.size()); }
  // The action of the last statement, or null for an empty block.
  const CAction* GetLastAction() const;
  void RemoveLastStatement();
  // Parameters, statements and places removed (a block filled anew at run time).
  void Clear();
  void AppendParameter(const std::string& name, const CScriptTypedValue& value);
  void SetReturnType(const CScriptType& type) { returnType_ = type; }
  void SetLocal(const std::string& name, int index) { localNames_[name] = index; }
  // The named places in name order.
  const std::map<std::string, int, std::less<>>& GetLocals() const { return localNames_; }

  const std::vector<CVariableDecl>& GetParameters() const { return parameters_; }
  const std::vector<std::unique_ptr<CStatement>>& GetStatements() const { return statements_; }

  // The compile-time check of a call: same count, each parameter "variant" or of the argument's type. The return
  // type, or CException_Operate with an empty message.
  const CScriptType& CheckCallArguments(std::span<const CScriptType> argTypes) const;

 private:
  void ReserveFirst();

  std::vector<CVariableDecl> parameters_;
  std::vector<std::unique_ptr<CStatement>> statements_;
  std::map<std::string, int, std::less<>> localNames_;
  CScriptType returnType_;
};
