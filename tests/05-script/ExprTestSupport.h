#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "05-script/CExprEnvironment.h"
#include "05-script/CFunctionScope.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CVariableScope.h"
#include "05-script/IScriptClass.h"
#include "ScriptTestSupport.h"

// A stand-in script class: declared members and methods with fixed parameter and result types.
class CTestClass final : public IScriptClass {
 public:
  struct Method {
    std::vector<CScriptType> params;
    CScriptType result;
  };

  const CScriptTypedValue* FindMemberDeclaration(std::string_view name) const override;
  CScriptType GetMethodResultType(std::string_view name, std::span<const CScriptType> argTypes) const override;
  CScriptStruct MakeInstance() const override {
    CScriptStruct instance;
    instance.GetMembers() = CMemberMap(members.begin(), members.end());
    return instance;
  }

  std::map<std::string, CScriptTypedValue, std::less<>> members;
  std::map<std::string, Method, std::less<>> methods;
};

// A stand-in script context: variables by "name" or "qualifier::name", classes, and script functions with a
// result type, a side-effect flag and a body. Every call made is logged as "name(arg,arg)".
class CTestScope final : public CFunctionScope, public CVariableScope {
 public:
  struct Function {
    CScriptType result;
    bool sideEffects = false;
    std::function<CScriptValue(const std::vector<CScriptValue>&)> body;
  };

  // Declares a variable holding the value, with the value's type (or the given declared type).
  CScriptTypedValue& Declare(const std::string& name, const CScriptValue& value);
  CScriptTypedValue& Declare(const std::string& name, const CScriptType& type, const CScriptValue& value);
  const CScriptValue& ValueOf(const std::string& name) const { return variables.at(name).GetValue(); }

  bool HasFunction(const CQualifiedName& name) override;
  CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffects(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunction(CScriptValue& result, const CCallRecord& call) override;
  void CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& className,
                  const CCallRecord& call) override;
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override;
  const IScriptClass* FindClass(std::string_view name) override;

  std::map<std::string, CScriptTypedValue> variables;
  std::map<std::string, CTestClass, std::less<>> classes;
  std::map<std::string, Function> functions;
  std::vector<std::string> calls;

 private:
  static std::string Key(const CQualifiedName& name);
};

// A fixture with a scope, an environment over it and the recorded boxes.
class ExprTest : public ScriptBoxTest {
 protected:
  // The compiled handle; an empty one when the compile failed.
  CScriptExpr Compile(const std::string& text) { return CompileExpressionText(env_, text); }
  // The debug text of the value, "type error" when the compile gave nothing, "run error" when evaluating threw
  // CException_Operate or CException_Variant.
  std::string Run(const std::string& text);
  // The box lines (file id and line) that the last calls reported.
  std::vector<std::pair<int, int>> BoxLines() const;

  CTestScope scope_;
  CExprEnvironment env_{&scope_, &scope_};
};
