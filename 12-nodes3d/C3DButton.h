#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/control/CButton.h"
#include "12-nodes3d/T3DNode.h"

// The button of a 3D scene (type 2012, Create3DButton): the button's states, requests and events on a 3D node. It
// is hovered and pressed where the 3D stage's pick names one of its descendants; for the arrow keys it stands at its
// frame's projected origin. Focusable, first in the focus order; the first auto-repeated press comes after the
// repeat delay plus one interval.
class C3DButton : public T3DNode<CButton> {
 public:
  static constexpr std::int32_t kTypeCode = 2012;

  C3DButton(CPath scriptPath, CScriptCommand creation, std::int32_t repeatDelay, std::int32_t repeatInterval)
      : T3DNode<CButton>(0, 0, 0, std::move(scriptPath), std::move(creation), true, 0, repeatDelay, repeatInterval) {}
  C3DButton(const C3DButton& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DButton>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetGlobalPosition(double* x, double* y) override;
  // A 3D button has no rectangle of its own.
  CRectF GetGlobalBounds() override { return {}; }

 protected:
  void AddOwnAction(CAction& action) override {
    if (!AddAction3D(&action)) {
      CButton::AddOwnAction(action);
    }
  }
};
