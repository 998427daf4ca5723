/*
 * Compiles expression text or tokens into typed handles and evaluates them. A parser builds the
 * node tree, MakeScriptExpr asks the root for its type and wraps both, and Evaluate later runs the
 * tree in an environment. Handles share a tree through the count in its root node, so
 * constructors, assignments and the destructor must pair Share with Release.
 */
#include "05-script/CScriptExpr.h"

#include <utility>

#include "02-base/errors/CException.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CExprParser.h"
#include "05-script/ExprValueNodes.h"

CScriptExpr::CScriptExpr(CScriptType resultType, CExprNodePtr root)
    : resultType_(std::move(resultType)), root_(root.release()) {
  Share();
}

CScriptExpr::CScriptExpr(const CScriptExpr& other) : resultType_(other.resultType_), root_(other.root_) { Share(); }

CScriptExpr::CScriptExpr(CScriptExpr&& other) noexcept
    : resultType_(std::move(other.resultType_)), root_(std::exchange(other.root_, nullptr)) {}

CScriptExpr& CScriptExpr::operator=(const CScriptExpr& other) {
  if (this != &other) {
    // The new tree is counted before the old one is dropped: if two handles hold the same tree,
    // its count goes 2, 3, 2 and never touches zero.
    other.Share();
    Release();
    resultType_ = other.resultType_;
    root_ = other.root_;
  }
  return *this;
}

CScriptExpr& CScriptExpr::operator=(CScriptExpr&& other) noexcept {
  if (this != &other) {
    Release();
    resultType_ = std::move(other.resultType_);
    root_ = std::exchange(other.root_, nullptr);
  }
  return *this;
}

CScriptExpr::~CScriptExpr() { Release(); }

void CScriptExpr::Share() const {
  if (root_ != nullptr) {
    // Relaxed order is enough, because the caller already holds the tree and it cannot be deleted
    // meanwhile.
    root_->shares_.fetch_add(1, std::memory_order_relaxed);
  }
}

void CScriptExpr::Release() {
  // fetch_sub gives the count before the subtraction, so 1 means this was the last handle. The
  // acquire-release order makes other threads' use of the tree finish before the delete.
  if (root_ != nullptr && root_->shares_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete root_;
  }
  root_ = nullptr;
}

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
  // Leftover tokens come with a non-null tree, so they need this test of their own; returning here
  // destroys the tree.
  if (parser.GetErrorCode() == CExprParser::kErrorTokensLeft) {
    env.AppendErrorText("\n");
    env.AppendErrorText(text);
    return CScriptExpr();
  }
  return MakeScriptExpr(env, std::move(root));
}

CScriptExpr MakeScriptExpr(CExprEnvironment& env, CExprNodePtr root) {
  try {
    // A type error is thrown while root still owns the tree, so the handler can read its source
    // text.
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

CScriptExpr MakeLiteralExpr(CScriptValue&& value) {
  // The type is taken in its own statement, before the value is moved from; as two arguments of
  // one call the order would not be fixed.
  CScriptType type = value.GetType();
  return CScriptExpr(std::move(type), std::make_unique<CExprValueNode>(std::move(value)));
}
