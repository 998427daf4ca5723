/*
 * Keeps a pointer to a scene node in step with that node's listener list, and answers script
 * method calls by reading the node. Construction, assignment and destruction go through SetNode,
 * so the registration follows the pointer. Typing and calling share one static method table, whose
 * entries pair an argument check with a reader.
 */
#include "05-script/CDecorRef.h"

#include <functional>

#include "05-script/ArgumentCheck.h"
#include "05-script/CScriptValue.h"
#include "05-script/ScriptMethod.h"

CDecorRef::CDecorRef(IScriptNode* node) { SetNode(node); }

// The copy registers itself as a listener of its own; copying the bare pointer would leave it
// unaware when the node goes away.
CDecorRef::CDecorRef(const CDecorRef& other) : IScriptMethodTarget(), INodeListener() { SetNode(other.node_); }

CDecorRef& CDecorRef::operator=(const CDecorRef& other) {
  if (this != &other) {
    SetNode(other.node_);
  }
  return *this;
}

// Leaves the node's listener list, which would otherwise keep a pointer to a dead object.
CDecorRef::~CDecorRef() { SetNode(nullptr); }

// Leaves before joining, so setting the node already held does not register twice. Null is allowed
// on either side.
void CDecorRef::SetNode(IScriptNode* node) {
  if (node_ != nullptr) {
    node_->RemoveListener(this);
  }
  node_ = node;
  if (node_ != nullptr) {
    node_->AddListener(this);
  }
}

bool CDecorRef::Less(const CDecorRef& a, const CDecorRef& b) {
  // None sorts before a node, and two nones are equal: Less(none, none) is false, Less(none, n)
  // true, Less(n, none) false.
  if (a.node_ == nullptr || b.node_ == nullptr) {
    return a.node_ == nullptr && b.node_ != nullptr;
  }
  // std::less orders unrelated pointers totally, which a plain < does not promise.
  return std::less<const IScriptNode*>()(a.node_, b.node_);
}

void CDecorRef::OnNodeChanged(CNodeBase*) {}

void CDecorRef::OnNodeDestroyed(CNodeBase* node) {
  // The notice carries the scene node, so it is compared with the scene node behind node_; a
  // notice about another node changes nothing.
  if (node != nullptr && node_ != nullptr && node == node_->GetSceneNode()) {
    node_->RemoveListener(this);
    node_ = nullptr;
  }
}

namespace {

using DecorMethod = CScriptMethod<CDecorRef>;
using NodeReader = CScriptValue (*)(IScriptNode& node);

template <std::int32_t Kind>
CScriptType NoArguments(std::span<const CScriptType> argTypes, const CScriptType&) {
  CheckArgumentTypesByType(argTypes, {});
  return CScriptType(Kind);
}

// Every decor method reads one property of the node; an empty reference answers 0, false or "".
template <std::int32_t Kind, NodeReader Read>
void ReadNode(CScriptValue& result, CDecorRef& decor, std::span<const CScriptValue>) {
  // The fallback is built from the same Kind that NoArguments announces, so a call gives its
  // announced type even without a node.
  IScriptNode* node = decor.GetScriptNode();
  result = node != nullptr ? Read(*node) : CScriptValue(CScriptType(Kind));
}

template <std::int32_t Kind, NodeReader Read>
DecorMethod Reader() {
  return {&NoArguments<Kind>, false, &ReadNode<Kind, Read>};
}

// Runs only when there is a node; the false of an empty reference comes from ReadNode.
CScriptValue Valid(IScriptNode&) { return MakeBoolValue(true); }
CScriptValue PosX(IScriptNode& n) { return MakeFloatValue(n.GetPosX()); }
CScriptValue PosY(IScriptNode& n) { return MakeFloatValue(n.GetPosY()); }
CScriptValue Depth(IScriptNode& n) { return MakeIntValue(n.GetDepth()); }
// The node keeps a factor and scripts see percent: 1.5 reads as 150.
CScriptValue ScaleX(IScriptNode& n) { return MakePercentValue(n.GetScaleX() * 100.0); }
CScriptValue ScaleY(IScriptNode& n) { return MakePercentValue(n.GetScaleY() * 100.0); }
CScriptValue Angle(IScriptNode& n) { return MakeFloatValue(n.GetAngle()); }
CScriptValue Alpha(IScriptNode& n) { return MakePercentValue(n.GetOpacity() * 100.0); }
// The sign is turned round: a translation of -32 reads as an origin of 32.
CScriptValue OriginX(IScriptNode& n) { return MakeFloatValue(-n.GetOriginTranslationX()); }
CScriptValue OriginY(IScriptNode& n) { return MakeFloatValue(-n.GetOriginTranslationY()); }
CScriptValue Tempo(IScriptNode& n) { return MakePercentValue(n.GetTempo() * 100.0); }
CScriptValue Name(IScriptNode& n) { return MakeStringValue(n.GetName()); }

CScriptValue Width(IScriptNode& n) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  n.GetSize(&w, &h);
  return MakeFloatValue(w);
}

CScriptValue Height(IScriptNode& n) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  n.GetSize(&w, &h);
  return MakeFloatValue(h);
}

const CMethodTable<CDecorRef>& DecorMethods() {
  // The Kind given to Reader must match the value its function makes, since it is both the
  // announced type and the type of the empty answer.
  static const CMethodTable<CDecorRef> table = {
      {"IsValid", Reader<kKindBool, &Valid>()},       {"GetPosX", Reader<kKindFloat, &PosX>()},
      {"GetPosY", Reader<kKindFloat, &PosY>()},       {"GetDepth", Reader<kKindInt, &Depth>()},
      {"GetScaleX", Reader<kKindPercent, &ScaleX>()}, {"GetScaleY", Reader<kKindPercent, &ScaleY>()},
      {"GetAngle", Reader<kKindFloat, &Angle>()},     {"GetAlpha", Reader<kKindPercent, &Alpha>()},
      {"GetOriginX", Reader<kKindFloat, &OriginX>()}, {"GetOriginY", Reader<kKindFloat, &OriginY>()},
      {"GetTempo", Reader<kKindPercent, &Tempo>()},   {"GetWidth", Reader<kKindFloat, &Width>()},
      {"GetHeight", Reader<kKindFloat, &Height>()},   {"GetName", Reader<kKindString, &Name>()},
  };
  return table;
}

}  // namespace

void CDecorRef::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, DecorMethods(), result);
}

CScriptType CDecorRef::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes) {
  return InvokeMethodByName(name, DecorMethods(), argTypes, CScriptType(kKindDecor));
}
