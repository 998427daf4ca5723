#pragma once

#include <memory>
#include <string>

#include "05-script/CExprNode.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"
#include "05-script/CScriptVariable.h"

class CExprEnvironment;
class CTokenizer;

// A typed expression tree behind a shared handle: copies share the tree, which is never changed once wrapped, and
// the last copy deletes it. An empty handle (no tree, result type of kind 0) stands for a failed compile.
class CScriptExpr {
 public:
  CScriptExpr() = default;
  CScriptExpr(CScriptType resultType, CExprNodePtr root);
  CScriptExpr(const CScriptExpr& other);
  CScriptExpr(CScriptExpr&& other) noexcept;
  CScriptExpr& operator=(const CScriptExpr& other);
  CScriptExpr& operator=(CScriptExpr&& other) noexcept;
  ~CScriptExpr();

  bool IsEmpty() const { return root_ == nullptr; }
  const CScriptType& GetResultType() const { return resultType_; }
  const CExprNode* GetRoot() const { return root_; }

  // The source text of the tree; empty for an empty handle.
  std::string ToString() const;

  // The result of the tree: the stored value it names, or a value of its own. Evaluating an empty handle throws
  // CException_Operate.
  CScriptVariable Evaluate(CExprEnvironment& env) const;
  // The same, as a value of the caller's own.
  CScriptValue EvaluateValue(CExprEnvironment& env) const;

 private:
  CScriptType resultType_;
  void Share() const;
  void Release();

  // Shared with the other copies through the node's own count; the last copy deletes the tree.
  const CExprNode* root_ = nullptr;
};

// A constant expression that gives the value.
CScriptExpr MakeLiteralExpr(const CScriptValue& value);
CScriptExpr MakeLiteralExpr(CScriptValue&& value);
// Parses one expression from the tokens and types it. The parser's error text goes to the environment; a parse
// that stops before the tokens end still gives its tree, and the caller reads on from the token that follows.
// A failed parse or a type error gives an empty handle.
CScriptExpr CompileExpression(CTokenizer& tokens, CExprEnvironment& env, bool allowCharacter = false);
// Parses and types a whole text: tokens left after the expression are an error too ("\n" and the text are added
// to the environment's error text). An empty text is a fatal "Sintax Error".
CScriptExpr CompileExpressionText(CExprEnvironment& env, const std::string& text, bool allowCharacter = false);
// Types the tree and wraps it. A type error gives an empty handle, and the environment's error text becomes the
// tree's source text, "\n" and the exception's message.
CScriptExpr MakeScriptExpr(CExprEnvironment& env, CExprNodePtr root);
