#include "09-scene/node/CNotifyingValue.h"

#include <algorithm>
#include <cmath>

#include "09-scene/node/CNodeBase.h"

void CNotifyingValue::Set(double value) {
  if (std::fabs(value_ - value) < 0x1p-52) {
    return;
  }
  value_ = value;
  // A node may unregister while it updates: walk a copy.
  const std::vector<CNodeBase*> nodes = nodes_;
  for (CNodeBase* node : nodes) {
    node->UpdateTransform();
  }
}

void CNotifyingValue::RemoveNode(CNodeBase* node) { std::erase(nodes_, node); }
