/*
 * Turns tokens or text into an expression tree with a known result type, and evaluates it. Both
 * compile functions parse first, then hand the root to MakeScriptExpr, which has the tree check
 * itself against the environment. A failure gives an empty CScriptExpr with the message in the
 * environment's error text, and evaluating an empty one throws.
 */
#include "script/runtime/CScriptExpr.h"

#include "base/errors/CException.h"
#include "script/runtime/CExprEnvironment.h"
#include "script/runtime/CExprParser.h"
#include "script/runtime/ExprValueNodes.h"

CScriptExpr::CScriptExpr(CScriptType resultType, CExprNodePtr root)
    : resultType_(std::move(resultType)), root_(std::move(root)) {}

std::string CScriptExpr::ToString() const { return root_ != nullptr ? root_->GetSourceText() : std::string(); }

CScriptVariable CScriptExpr::Evaluate(CExprEnvironment& env) const {
  if (root_ == nullptr) {
    throw CException_Operate();
  }
  return root_->Evaluate(env);
}

CScriptValue CScriptExpr::EvaluateValue(CExprEnvironment& env) const { return TakeValue(Evaluate(env)); }

CScriptExpr CompileExpression(CTokenizer& tokens, CExprEnvironment& env, bool allowCharacter) {
  CExprParser parser(allowCharacter);
  CExprNodePtr root = parser.Parse(tokens);
  env.SetErrorText(parser.GetErrorText());
  if (root == nullptr) {
    return CScriptExpr();
  }
  return MakeScriptExpr(env, std::move(root));
}

CScriptExpr CompileExpressionText(CExprEnvironment& env, const std::string& text, bool allowCharacter) {
  CExprParser parser(allowCharacter);
  CExprNodePtr root = ParseExpressionText(parser, text);
  env.SetErrorText(parser.GetErrorText());
  if (root == nullptr) {
    return CScriptExpr();
  }
  // A text must be used up whole, so leftover tokens discard even a good root; the token version
  // above leaves the rest to its caller.
  if (parser.GetErrorCode() == CExprParser::kErrorTokensLeft) {
    env.AppendErrorText("\n");
    env.AppendErrorText(text);
    return CScriptExpr();
  }
  return MakeScriptExpr(env, std::move(root));
}

CScriptExpr MakeScriptExpr(CExprEnvironment& env, CExprNodePtr root) {
  try {
    // The type is worked out before the root is moved, so the handler still owns a tree to print.
    // The root must not be null.
    CScriptType type = root->GetResultType(env);
    return CScriptExpr(std::move(type), std::move(root));
  } catch (const CException& e) {
    env.SetErrorText(root->GetSourceText() + "\n" + e.GetMessage());
    return CScriptExpr();
  }
}

CScriptExpr MakeLiteralExpr(const CScriptValue& value) {
  return CScriptExpr(value.GetType(), std::make_unique<CExprValueNode>(value));
}
