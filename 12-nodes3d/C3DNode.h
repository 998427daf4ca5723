#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/CNode.h"
#include "12-nodes3d/T3DNode.h"

// The plain 3D node (type 2005, Create3DNode): a transform group without geometry that other 3D nodes hang below,
// and the base of the 3D classes that draw.
class C3DNode : public T3DNode<CNode> {
 public:
  static constexpr std::int32_t kTypeCode = 2005;

  C3DNode() : T3DNode<CNode>(0, 0, 0) {}
  C3DNode(const C3DNode& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DNode>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
};
