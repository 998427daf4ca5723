// exprcalc [--var '$name=literal' ...] [--] 'expression'
//   Compiles the expression with the script parser against the given variables (each typed by its literal),
//   evaluates it and prints two lines: the result's debug text and the expression's source text. Every argument
//   that is not a --var option is part of the expression, even one that starts with "-". Text is UTF-8 on the
//   command line and on the output, code page 932 inside. A compile or run error prints the report box (title and
//   text with its support code), or the type error text, on stderr and exits with 1; a usage error exits with 2.
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "01-platform/CodePage.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CVariableScope.h"
#include "05-script/ScriptLiteral.h"

namespace {

// Plain variable names only; there are no modules or classes here.
class CVariables final : public CVariableScope {
 public:
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override {
    if (!name.IsPlain()) {
      return nullptr;
    }
    const auto it = variables_.find(name.name);
    return it != variables_.end() ? &it->second : nullptr;
  }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }

  void Set(const std::string& name, const CScriptValue& value) {
    variables_.insert_or_assign(name, CScriptTypedValue(value.GetType(), value));
  }

 private:
  std::map<std::string, CScriptTypedValue> variables_;
};

int Usage() {
  std::fprintf(stderr, "usage: exprcalc [--var '$name=literal' ...] [--] 'expression'\n");
  return 2;
}

std::string Utf8(std::string_view sjis) { return platform::Cp932ToUtf8(sjis); }

// The boxes shown so far, one "title: text" each.
int ReportBoxes(const platform::HeadlessMessageBoxSink& boxes) {
  for (const platform::BoxRequest& box : boxes.Boxes()) {
    std::fprintf(stderr, "%s: %s\n", Utf8(box.title).c_str(), Utf8(box.text).c_str());
  }
  return 1;
}

// "$name=literal": the literal read as the script reads literals.
bool DefineVariable(const std::string& definition, CVariables& variables, std::string& error) {
  const std::size_t equals = definition.find('=');
  if (definition.size() < 2 || definition[0] != '$' || equals == std::string::npos || equals == 1) {
    error = "a variable is written $name=literal";
    return false;
  }
  const std::string name = definition.substr(1, equals - 1);
  const std::string literal = definition.substr(equals + 1);
  InitOperatorTable();
  CScriptLexer lexer(literal, true);
  const CScriptValue value = ParseScriptLiteral(lexer, false, false);
  if (!lexer.IsEnd()) {
    error = "more than one literal for $" + name;
    return false;
  }
  variables.Set(name, value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);

  CVariables variables;
  std::optional<std::string> expression;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument == "--var") {
      if (++i >= argc) {
        return Usage();
      }
      const std::optional<std::string> definition = platform::Utf8ToCp932Checked(argv[i]);
      std::string error;
      try {
        if (!definition || !DefineVariable(*definition, variables, error)) {
          std::fprintf(stderr, "exprcalc: %s\n", definition ? error.c_str() : "the variable is not valid UTF-8");
          return 2;
        }
      } catch (const CException&) {
        return ReportBoxes(boxes);
      }
      continue;
    }
    expression = expression ? *expression + " " + argument : argument;
  }
  if (!expression) {
    return Usage();
  }
  const std::optional<std::string> text = platform::Utf8ToCp932Checked(*expression);
  if (!text) {
    std::fprintf(stderr, "exprcalc: the expression is not valid UTF-8\n");
    return 2;
  }

  CExprEnvironment env(nullptr, &variables);
  CScriptExpr compiled;
  try {
    compiled = CompileExpressionText(env, *text);
  } catch (const CException&) {
    return ReportBoxes(boxes);
  }
  if (compiled.IsEmpty()) {
    if (!boxes.Boxes().empty()) {
      return ReportBoxes(boxes);
    }
    std::fprintf(stderr, "%s\n", Utf8(env.GetErrorText()).c_str());
    return 1;
  }
  CScriptValue result;
  try {
    result = compiled.EvaluateValue(env);
  } catch (const CException& e) {
    if (!boxes.Boxes().empty()) {
      return ReportBoxes(boxes);
    }
    std::fprintf(stderr, "%s %s\n", e.GetName().c_str(), Utf8(e.GetMessage()).c_str());
    return 1;
  }
  std::printf("%s\n%s\n", Utf8(result.ToDebugString()).c_str(), Utf8(compiled.ToString()).c_str());
  return 0;
}
