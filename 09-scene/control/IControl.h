#pragma once

#include <cstdint>
#include <string>

#include "02-base/math/CRect.h"

class CFocusManager;

// The focus side of a control, held by its stage's focus manager: tab stop and neighbour lists, the place in the
// focus order, the geometry the arrow keys search by, and the focus and key notifications. The manager never owns
// a control; a control unregisters itself before it goes.
class IControl {
 public:
  virtual void SetTabStop(bool tabStop, std::int32_t tabOrder) = 0;
  // Comma lists of focus candidates for the four arrow keys.
  virtual void SetKeyNeighbours(const std::string& left, const std::string& right, const std::string& up,
                                const std::string& down) = 0;
  // The focus list is sorted by it, lower first.
  virtual std::int32_t GetTabOrder() = 0;
  // The control node's full path.
  virtual std::string GetPath() = 0;
  virtual bool IsFocusable() = 0;
  // The node's origin in stage coordinates.
  virtual void GetGlobalPosition(double* x, double* y) = 0;
  // The node's bounds in stage coordinates; empty when it has none.
  virtual CRectF GetGlobalBounds() = 0;
  // The control gains or loses the focus and raises its own event; neither calls the manager back.
  virtual void SetFocus() = 0;
  virtual void KillFocus() = 0;
  // The control shows its focus look now (lit by the keys, the script or the pointer).
  virtual bool IsLit() = 0;
  // A key pressed or repeated while the control has the focus: true when consumed, so the manager makes no move.
  virtual bool OnKeyDown(CFocusManager& manager, std::int32_t key) = 0;
  virtual bool OnKeyUp(std::int32_t key) = 0;

 protected:
  IControl() = default;
  ~IControl() = default;
};
