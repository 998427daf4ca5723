#pragma once

#include <span>
#include <string_view>

#include "05-script/CScriptType.h"
#include "05-script/INodeListener.h"
#include "05-script/IScriptMethodTarget.h"
#include "05-script/IScriptNode.h"

class CNodeBase;

// The payload of a decor value: a weak reference to a scene node. While it refers to a node it is one of the node's
// listeners, and the node's finalisation empties it, so a decor value never points at a destroyed node.
class CDecorRef final : public IScriptMethodTarget, public INodeListener {
 public:
  explicit CDecorRef(IScriptNode* node = nullptr);
  CDecorRef(const CDecorRef& other);
  CDecorRef& operator=(const CDecorRef& other);
  ~CDecorRef();

  CNodeBase* GetNode() const { return node_ != nullptr ? node_->GetSceneNode() : nullptr; }
  IScriptNode* GetScriptNode() const { return node_; }
  bool IsValid() const { return node_ != nullptr; }
  // Leaves the old node and refers to the given one.
  void SetNode(IScriptNode* node);

  // Identity of the node: equal when both refer to the same node (or both to none); ordered with none first.
  static bool IsEqual(const CDecorRef& a, const CDecorRef& b) { return a.node_ == b.node_; }
  static bool Less(const CDecorRef& a, const CDecorRef& b);
  static bool LessOrEqual(const CDecorRef& a, const CDecorRef& b) { return !Less(b, a); }

  void OnNodeChanged(CNodeBase* node) override;
  void OnNodeDestroyed(CNodeBase* node) override;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  // The result type of a decor method; the empty type for a name the table lacks.
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes);

 private:
  IScriptNode* node_ = nullptr;
};
