#pragma once

#include <span>
#include <string_view>

#include "05-script/CScriptClass.h"
#include "05-script/CScriptStruct.h"
#include "13-stage/CCompiledBlock.h"

// A script class, a struct definition or the global scope of a module: motions (a class's methods and
// constructor, a module's motions), functions and the declared member variables with their initial values. A
// struct definition fills only functions and members.
class CCompiledClass final : public CScriptClass {
 public:
  CCompiledClass() = default;
  // Deep copies of the other's motions, functions and members (a struct derived from a base).
  CCompiledClass(const CCompiledClass& other);
  CCompiledClass& operator=(const CCompiledClass&) = delete;

  // CScriptClass.
  const CStatementBlockMap& GetMotions() const override { return motions_; }
  const CStatementBlockMap& GetFunctions() const override { return functions_; }
  const CScriptTypedValue* FindMemberDeclaration(std::string_view name) const override;
  CScriptType GetMethodResultType(std::string_view name, std::span<const CScriptType> argTypes) const override;
  CScriptStruct MakeInstance() const override { return members_; }

  CStatementBlockMap& GetMotions() { return motions_; }
  CStatementBlockMap& GetFunctions() { return functions_; }
  CScriptStruct& GetMembers() { return members_; }
  const CScriptStruct& GetMembers() const { return members_; }
  // The compiled body of a function or motion of that name, or null.
  const CCompiledBlock* FindFunction(std::string_view name) const;
  const CCompiledBlock* FindMotion(std::string_view name) const;

 private:
  CStatementBlockMap motions_;
  CStatementBlockMap functions_;
  CScriptStruct members_;
};
