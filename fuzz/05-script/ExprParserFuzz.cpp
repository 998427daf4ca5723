// Expression text as scripts, definitions and Operate hand it over: parsing must end in a tree, a syntax error
// report or a type error, and a compiled tree must evaluate to a value or a script error, never crash or hang.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CVariableScope.h"

namespace {

// A few plain variables of the value kinds; no containers, whose methods could ask for any amount of memory.
class CFuzzVariables final : public CVariableScope {
 public:
  CFuzzVariables() {
    Set("i", MakeIntValue(3));
    Set("f", MakeFloatValue(0.5));
    Set("p", MakePercentValue(50.0));
    Set("b", MakeBoolValue(true));
    Set("s", MakeStringValue("$i + 1"));
    Set("c", MakeColorValue(0xFF808080u));
  }
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override {
    const auto it = variables_.find(name.name);
    return it != variables_.end() ? &it->second : nullptr;
  }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }

 private:
  void Set(const std::string& name, const CScriptValue& value) {
    variables_.emplace(name, CScriptTypedValue(value.GetType(), value));
  }
  std::map<std::string, CScriptTypedValue> variables_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  CFuzzVariables variables;
  CExprEnvironment env(nullptr, &variables);
  try {
    const CScriptExpr expression = CompileExpressionText(env, text);
    if (expression.IsEmpty()) {
      return 0;
    }
    (void)expression.ToString();
    const CScriptValue value = expression.EvaluateValue(env);
    (void)value.ToDebugString();
  } catch (const CException&) {
    return 0;
  }
  return 0;
}
