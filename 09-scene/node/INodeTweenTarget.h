#pragma once

class CNotifyingValue;
class CScriptContext;

// A node that keeps the three small tweens of the game layer's screens for itself (script objects, sub-stages):
// a tween value (1 at the start) whose change updates the node's transform, an optional linked value that other
// nodes follow, and the script context that a delayed resume sets running.
class INodeTweenTarget {
 public:
  virtual double GetTweenValue() const = 0;
  // Stores the value and updates the node's transform.
  virtual void SetTweenValue(double value) = 0;
  // Null when the node has none.
  virtual CNotifyingValue* GetLinkedValue() = 0;
  virtual CScriptContext* GetTweenContext() = 0;

 protected:
  INodeTweenTarget() = default;
  ~INodeTweenTarget() = default;
};
