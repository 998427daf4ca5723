#pragma once

#include <cstdint>
#include <utility>

#include "03-image/core/Transform2D.h"
#include "09-scene/node/CNodeBase.h"
#include "12-nodes3d/C3DNodeSide.h"

// A scene node class made a 3D node: Base's behaviour (plain node, script object, button) with the 3D side. The
// node lives below a 3D stage and draws nothing in the 2D pass; its 2D matrix for its children is the identity with
// its opacity, so 2D decor actions change only what reaches the children's opacity. The reset attaches the frame
// (before a script class's constructor runs, so that 3D children made there find it), Finalize detaches it, the 3D
// motions run in the side's three channels beside Base's slots.
template <class Base>
class T3DNode : public Base, public C3DNodeSide {
 public:
  template <class... Args>
  explicit T3DNode(Args&&... args) : Base(std::forward<Args>(args)...), C3DNodeSide(static_cast<CNodeBase&>(*this)) {}
  T3DNode(const T3DNode& other) : Base(other), C3DNodeSide(other, static_cast<CNodeBase&>(*this)) {}

  // The 2D setters and the 3D ones side by side, told apart by their arguments.
  using Base::SetOrigin;
  using Base::SetPosition;
  using Base::SetScale;
  using C3DNodeSide::SetOrigin;
  using C3DNodeSide::SetPosition;
  using C3DNodeSide::SetScale;

  void Finalize() override {
    Base::Finalize();
    Finalize3D();
  }
  void Prepare(const CTransform2D& parentMatrix) override {
    Base::Prepare(parentMatrix);
    SyncOpacity(parentMatrix);
  }
  void AddAction(CAction* action) override {
    if (action != nullptr && !AddAction3D(action)) {
      Base::AddAction(action);
    }
  }
  void UpdateActions(std::uint32_t ms) override {
    Base::UpdateActions(ms);
    StepChannels(ms);
  }
  bool IsActing(std::int32_t kind) override { return Base::IsActing(kind) || IsActing3D(kind); }
  bool TestActionFlag(std::int32_t kind) override { return Base::TestActionFlag(kind) || TestActionFlag3D(kind); }
  std::uint32_t GetRestActionTime(std::int32_t kind) override {
    const std::uint32_t base = Base::GetRestActionTime(kind);
    const std::uint32_t own = GetRestActionTime3D(kind);
    return base > own ? base : own;
  }
  void GetSize(std::int32_t* width, std::int32_t* height) override {
    *width = 0;
    *height = 0;
  }
  void GetDrawRect(CRect* rect) override { *rect = CRect(); }
  bool HitTestSelf(double /*x*/, double /*y*/, const CTransform2D& /*parentMatrix*/, bool /*force*/) override {
    return false;
  }
  bool Is3D() const override { return true; }
  CTransform2D& ComputeLocalMatrix(CTransform2D& out) override {
    out = CTransform2D();
    out.opacity = this->GetOpacity();
    return out;
  }
  void UpdateActive(bool parentActive) override {
    Base::UpdateActive(parentActive);
    SyncVisible(this->IsActive());
  }

 protected:
  void OnStateReset() override {
    Base::OnStateReset();
    Attach();
  }
};
