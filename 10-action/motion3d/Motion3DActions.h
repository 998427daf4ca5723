#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/math/CMatrix4.h"
#include "05-script/CScriptValue.h"
#include "10-action/CProgressAction.h"

// The timed motions of 3D nodes: a straight move and a uniform cubic B-spline through points (channel Move), a turn
// of the rotation vector and a change of the scale vector. Each eases from the node's current vector, taken when it
// starts, to its end over its time; a node that is not a 3D node is left alone.

// Source file of the 3D motions' internal errors and the lines of their checks.
inline constexpr int kMotion3DFileId = 20226;
inline constexpr int kMove3DValueLine = 96;     // a Move3D coordinate that is no number and not "Intact"
inline constexpr int kOrigin3DValueLine = 212;  // a SetOrigin3D value of another kind or keyword

// Move3D (50000): x, y, z each an int, a real or "Intact"; relative adds the start position.
class CMove3DAction final : public CProgressAction {
 public:
  CMove3DAction(std::uint32_t time, CScriptValue x, CScriptValue y, CScriptValue z, bool relative, EasingCurve curve);

  int GetCategory() const override { return kActionCategoryMotion3D; }
  int GetChannel() const override { return kChannelMove; }
  int GetTypeCode() const override { return kActionMove3D; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMove3DAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 private:
  CScriptValue target_[3];
  bool relative_;
  CVector3 start_;
  CVector3 end_;
};

// MoveBSpline3D (50004): through at least two points, starting exactly on the first and ending exactly on the last;
// relative adds the start position to every point.
class CMoveBSpline3DAction final : public CProgressAction {
 public:
  CMoveBSpline3DAction(std::uint32_t time, EasingCurve curve, const std::vector<CVector3>& points, bool relative);

  int GetCategory() const override { return kActionCategoryMotion3D; }
  int GetChannel() const override { return kChannelMove; }
  int GetTypeCode() const override { return kActionMoveBSpline3D; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveBSpline3DAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

  // The curve's point at progress p (0..1), before the offset.
  CVector3 PointAt(double p) const;

 private:
  // P0 twice, the points, the last three more times.
  std::vector<CVector3> controls_;
  bool relative_;
  std::int32_t segments_;
  CVector3 offset_;
};

// The shared part of Rotate3D and Zoom3D: a vector eased from the node's current one to the target (plus the
// current one when relative).
class C3DVectorAction : public CProgressAction {
 public:
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  std::string DescribeFields() const override;

 protected:
  C3DVectorAction(std::uint32_t time, EasingCurve curve, const CVector3& target, bool relative);
  virtual CVector3 Read(CNodeBase& node) const = 0;
  virtual void Write(CNodeBase& node, const CVector3& value) const = 0;

 private:
  CVector3 target_;
  bool relative_;
  CVector3 start_;
  CVector3 end_;
};

// Rotate3D (50007): degrees about x, y and z, kept in radians.
class CRotate3DAction final : public C3DVectorAction {
 public:
  CRotate3DAction(bool relative, std::uint32_t time, double rx, double ry, double rz, EasingCurve curve);

  int GetCategory() const override { return kActionCategoryRotate3D; }
  int GetChannel() const override { return kChannelRotate; }
  int GetTypeCode() const override { return kActionRotate3D; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CRotate3DAction>(*this); }

 private:
  CVector3 Read(CNodeBase& node) const override;
  void Write(CNodeBase& node, const CVector3& value) const override;
};

// Zoom3D (50006): scale factors along x, y and z.
class CZoom3DAction final : public C3DVectorAction {
 public:
  CZoom3DAction(std::uint32_t time, EasingCurve curve, double sx, double sy, double sz, bool relative);

  int GetCategory() const override { return kActionCategoryZoom3D; }
  int GetChannel() const override { return kChannelZoom; }
  int GetTypeCode() const override { return kActionZoom3D; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CZoom3DAction>(*this); }

 private:
  CVector3 Read(CNodeBase& node) const override;
  void Write(CNodeBase& node, const CVector3& value) const override;
};
