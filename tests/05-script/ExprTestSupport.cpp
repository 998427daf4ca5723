/*
 * Stands in for the script runtime with plain maps, so that a test decides which variables,
 * classes and functions exist. Compiling asks the scope for types, and evaluation then uses the
 * same maps to find variables and make calls, which are logged in order. Run joins both phases and
 * turns the outcome into a text that a test table can compare.
 */
#include "ExprTestSupport.h"

#include "02-base/errors/CException.h"

const CScriptTypedValue* CTestClass::FindMemberDeclaration(std::string_view name) const {
  const auto it = members.find(name);
  return it != members.end() ? &it->second : nullptr;
}

// Parameter types must match exactly, without conversion: add(int) refuses a float. The count is
// compared first, because the loop indexes params by argument.
CScriptType CTestClass::GetMethodResultType(std::string_view name, std::span<const CScriptType> argTypes) const {
  const auto it = methods.find(name);
  if (it == methods.end() || it->second.params.size() != argTypes.size()) {
    throw CException_Operate();
  }
  for (std::size_t i = 0; i < argTypes.size(); ++i) {
    if (!CScriptType::IsSame(it->second.params[i], argTypes[i])) {
      throw CException_Operate();
    }
  }
  return it->second.result;
}

CScriptTypedValue& CTestScope::Declare(const std::string& name, const CScriptValue& value) {
  return Declare(name, value.GetType(), value);
}

// Declaring a name again replaces its type and value, which is how tests restore a changed
// variable.
CScriptTypedValue& CTestScope::Declare(const std::string& name, const CScriptType& type, const CScriptValue& value) {
  return variables.insert_or_assign(name, CScriptTypedValue(type, value)).first->second;
}

std::string CTestScope::Key(const CQualifiedName& name) {
  return name.qualifier.empty() ? name.name : name.qualifier + "::" + name.name;
}

bool CTestScope::HasFunction(const CQualifiedName& name) { return functions.count(Key(name)) != 0; }

// Argument types are ignored, so they cannot make a call fail here; an unknown name gives a
// default type.
CScriptType CTestScope::GetFunctionType(const CQualifiedName& name, std::span<const CScriptType>) {
  const auto it = functions.find(Key(name));
  return it != functions.end() ? it->second.result : CScriptType();
}

// The return value says whether the name is known; sideEffects is left untouched if it is not.
bool CTestScope::HasSideEffects(const CQualifiedName& name, bool& sideEffects) {
  const auto it = functions.find(Key(name));
  if (it == functions.end()) {
    return false;
  }
  sideEffects = it->second.sideEffects;
  return true;
}

// Logs before the body runs, so a call whose body throws is still recorded.
void CTestScope::CallFunction(CScriptValue& result, const CCallRecord& call) {
  std::string log = Key(call) + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    log += (i > 0 ? "," : "") + call.args[i].ToDebugString();
  }
  calls.push_back(log + ")");
  result = functions.at(Key(call)).body(call.args);
}

void CTestScope::CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& className,
                            const CCallRecord& call) {
  calls.push_back(className + "." + call.name);
  // A stand-in method: the instance's member "n" plus the first argument.
  const CScriptTypedValue* n = instance.FindMember("n");
  // Either part counts as 0 when missing: with n = 3, add(4) gives 7.
  result = MakeIntValue((n != nullptr ? n->GetValue().GetInt() : 0) + (call.args.empty() ? 0 : call.args[0].GetInt()));
}

CScriptTypedValue* CTestScope::ResolveVariable(const CQualifiedName& name) {
  const auto it = variables.find(Key(name));
  return it != variables.end() ? &it->second : nullptr;
}

const IScriptClass* CTestScope::FindClass(std::string_view name) {
  const auto it = classes.find(name);
  return it != classes.end() ? &it->second : nullptr;
}

// An empty handle also comes from left-over tokens, as in "1 2", so "type error" means that
// nothing was compiled. Exceptions of other types pass through to the test.
std::string ExprTest::Run(const std::string& text) {
  const CScriptExpr expression = Compile(text);
  if (expression.IsEmpty()) {
    return "type error";
  }
  try {
    return expression.EvaluateValue(env_).ToDebugString();
  } catch (const CException_Operate&) {
    return "run error";
  } catch (const CException_Variant&) {
    return "run error";
  }
}

std::vector<std::pair<int, int>> ExprTest::BoxLines() const {
  std::vector<std::pair<int, int>> lines;
  for (const platform::BoxRequest& box : boxes_.Boxes()) {
    lines.emplace_back(box.sourceFileId, box.line);
  }
  return lines;
}
