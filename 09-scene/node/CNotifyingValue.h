#pragma once

#include <vector>

class CNodeBase;

// A double that nodes depend on (a sub-stage's tween value, for instance): a change asks every registered node, in
// registration order, to recompute its transform. The nodes are not owned.
class CNotifyingValue {
 public:
  explicit CNotifyingValue(double value = 0.0) : value_(value) {}

  double Get() const { return value_; }
  // A change below 2^-52 is no change: nothing is stored and no node is asked.
  void Set(double value);

  void AddNode(CNodeBase* node) { nodes_.push_back(node); }
  void RemoveNode(CNodeBase* node);

 private:
  double value_;
  std::vector<CNodeBase*> nodes_;
};
