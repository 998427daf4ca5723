#pragma once

#include <span>
#include <string>
#include <string_view>

#include "05-script/CCallRecord.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

class CFunctionScope;
class CScriptStruct;
class CScriptTypedValue;
class CVariableScope;
class IScriptClass;

// The one way from an expression tree to the names it does not own, both while it is typed and while it runs:
// calls go to the function scope and then, for plain names, to the built-in functions; variables and script
// classes come from the variable scope only. Either scope may be absent. The environment also keeps the error text
// of the last compile. It borrows both scopes; they must outlive it.
class CExprEnvironment {
 public:
  explicit CExprEnvironment(CFunctionScope* functions = nullptr, CVariableScope* variables = nullptr)
      : functions_(functions), variables_(variables) {}
  CExprEnvironment(const CExprEnvironment&) = delete;
  CExprEnvironment& operator=(const CExprEnvironment&) = delete;
  virtual ~CExprEnvironment() = default;

  // A method of a script class run on a struct value's members; CException_Operate without a function scope.
  virtual void CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& structName,
                          const CCallRecord& call);
  // The function scope when it has the name, else a built-in function for a plain name, else CException_Operate.
  virtual void CallFunction(CScriptValue& result, const CCallRecord& call);
  // The result type of a call in the same order; a name that neither knows throws CException_Operate.
  virtual CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes);
  // Whether the name is known; when it is, sideEffects tells whether a call may change anything.
  virtual bool HasSideEffects(const CQualifiedName& name, bool& sideEffects);
  virtual CScriptTypedValue* FindVariable(const CQualifiedName& name);
  virtual const IScriptClass* FindClass(std::string_view name);

  const std::string& GetErrorText() const { return errorText_; }
  // Assigned in place: a compile sets it once per expression.
  void SetErrorText(std::string_view text) { errorText_.assign(text); }
  void AppendErrorText(std::string_view text) { errorText_ += text; }

 private:
  CFunctionScope* functions_;
  CVariableScope* variables_;
  std::string errorText_;
};
