#pragma once

class CNodeBase;

// An object told about a node: its changes, and its finalisation, after which the node must not be touched again.
// A listener may take itself out of the node's list from inside either call.
class INodeListener {
 public:
  virtual void OnNodeChanged(CNodeBase* node) = 0;
  virtual void OnNodeDestroyed(CNodeBase* node) = 0;

 protected:
  ~INodeListener() = default;
};
