// Declarations and compile-time expressions: path literals, expressions and conditions, constants evaluated while
// compiling, and the static and local variable declarations.

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "10-action/flow/CDeclareAction.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CompilerTokens.h"

// Reads path literals, expressions, conditions and variable declarations from the token stream,
// raising a numbered error at the first thing that does not fit. CompileExpression builds the
// expressions, and an empty result means that none was found. Static and local declarations share
// ParseDeclarationTail, then part ways: a static variable gets its value at once and goes into a
// table, while a local one is recorded in variables_ and becomes a statement in the block.
CPath CScriptCompiler::ReadPathToken(CTokenizer& tokens) {
  std::string text;
  const int result = tokens.ReadString(text);
  // A malformed literal is told apart from a token that is no string at all, so this test has to
  // precede the general one.
  if (result == kLexBadLiteral) {
    RaiseSintaxError(kDeclarationFileId, 398);
  }
  if (result != kLexOk) {
    RaiseSintaxError(kDeclarationFileId, 400);
  }
  return CPath(CombinePath(basePathFolder_, text));
}

CScriptExpr CScriptCompiler::ParseExpression(CTokenizer& tokens) {
  CScriptExpr expression = CompileExpression(tokens, env_);
  if (expression.IsEmpty()) {
    RaiseSintaxError(kDeclarationFileId, 470);
  }
  return expression;
}

CScriptExpr CScriptCompiler::ParseCondition(CTokenizer& tokens) {
  if (tokens.ExpectOperator("(") != kLexOk) {
    RaiseSintaxError(kDeclarationFileId, 478);
  }
  CScriptExpr condition = ParseExpression(tokens);
  // The result type must be bool itself: an expression of type int is refused, not converted. This
  // is tested before the closing bracket is looked for.
  if (condition.GetResultType().GetKind() != kKindBool) {
    RaiseSintaxError(kDeclarationFileId, 483);
  }
  if (tokens.ExpectOperator(")") != kLexOk) {
    RaiseSintaxError(kDeclarationFileId, 493);
  }
  return condition;
}

CScriptValue CScriptCompiler::EvaluateConstant(const CScriptExpr& expression) { return expression.EvaluateValue(env_); }

void CScriptCompiler::ParseInitializer(CTokenizer& tokens, CScriptTypedValue& value) {
  // Calls CompileExpression directly instead of ParseExpression, so that a missing value is
  // reported under this method's own number.
  const CScriptExpr expression = CompileExpression(tokens, env_);
  if (expression.IsEmpty()) {
    RaiseSintaxError(kDeclarationFileId, 436);
  }
  // Has to precede the evaluation, which would otherwise run an expression whose value is not
  // fixed while compiling.
  if (!expression.GetRoot()->IsConstant()) {
    RaiseSintaxError(kDeclarationFileId, kNotConstantLine);
  }
  CScriptValue result = EvaluateConstant(expression);
  if (result.IsEmpty()) {
    RaiseSintaxError(kDeclarationFileId, 445);
  }
  // Only the value part is replaced, and only after all checks have passed, so an error leaves the
  // caller's value as it was.
  value.GetValue() = std::move(result);
}

// Reads what follows the type: "$", the name, array dimensions, an optional "= expression" and
// ";". The caller has already read the type. Without "=", initial stays empty, and callers test
// for that.
CScriptCompiler::CDeclaration CScriptCompiler::ParseDeclarationTail(CTokenizer& tokens, const CScriptType& type,
                                                                    int voidLine) {
  CDeclaration declaration;
  declaration.type = type;
  if (tokens.ExpectOperator("$") != kLexOk) {
    RaiseSintaxError(kDeclarationFileId, 501);
  }
  if (tokens.ReadIdentifier(declaration.name) != kLexOk) {
    RaiseSintaxError(kDeclarationFileId, 503);
  }
  // Works on the copy in declaration.type, so an array suffix can change the declared type while
  // the parameter type keeps the base type.
  ParseArrayDims(tokens, declaration.type, declaration.dims);
  if (SkipOperator(tokens, "=")) {
    declaration.initial = ParseExpression(tokens);
  }
  if (tokens.ExpectOperator(";") != kLexOk) {
    RaiseSintaxError(kDeclarationFileId, 528);
  }
  // Tests the base type, not declaration.type, so that void is refused with an array suffix too.
  // It comes last, so a mistake in the syntax is reported before it.
  if (type.GetKind() == kKindVoid) {
    RaiseSintaxError(kDeclarationFileId, voidLine);
  }
  return declaration;
}

void CScriptCompiler::DeclareStaticVariable(CTokenizer& tokens, const CScriptType& type, CScriptStruct& table,
                                            const CCompiledModule* structs) {
  auto [declared, name, dims, initial] = ParseDeclarationTail(tokens, type, 544);
  // One search finds both the clash and the place of the new member; members are never removed while compiling,
  // so the place stays valid while the initial value is worked out.
  CMemberMap& members = table.GetMembers();
  const auto place = FreePlaceFor(members, name, kDeclarationFileId, 546);
  CScriptValue value;
  if (!initial.IsEmpty()) {
    value = EvaluateConstant(initial);
    // Compares the type of the computed value, which is known here because the initial expression
    // has just been evaluated.
    if (!CScriptType::Accepts(declared, value.GetType())) {
      RaiseSintaxError(kDeclarationFileId, 554);
    }
  } else if (declared.GetKind() != kKindStruct) {
    value = CScriptValue(declared);
  } else {
    if (structs == nullptr) {
      RaiseSintaxError(kDeclarationFileId, 561);
    }
    // A struct without an initial value needs its definition to build an instance, which is why
    // structs may be null only when no such declaration occurs.
    const CCompiledClass* definition = structs->FindStruct(declared.GetStructName());
    if (definition == nullptr) {
      RaiseSintaxError(kDeclarationFileId, 565);
    }
    value.SetStruct(declared.GetStructName(), definition->MakeInstance());
  }
  members.emplace_hint(place, std::move(name), CScriptTypedValue(std::move(declared), std::move(value)));
}

void CScriptCompiler::DeclareLocalVariable(CTokenizer& tokens, const CScriptType& type, CCompiledBlock& block) {
  auto [declared, name, dims, initial] = ParseDeclarationTail(tokens, type, 591);
  if (variables_.Contains(name)) {
    RaiseSintaxError(kDeclarationFileId, 593);
  }
  // The expression is not evaluated here, so its result type is compared instead of a value's
  // type.
  if (!initial.IsEmpty() && !CScriptType::Accepts(declared, initial.GetResultType())) {
    RaiseSintaxError(kDeclarationFileId, 597);
  }
  // Must stay ahead of the statement below, which moves name and declared away. The expression was
  // parsed earlier, before this name was declared.
  variables_.Declare(name, CScriptTypedValue(declared));
  block.AppendStatement(
      std::make_unique<CDeclareAction>(std::move(name), std::move(declared), std::move(initial), std::move(dims)));
}
