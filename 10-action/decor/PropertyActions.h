#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "10-action/CProgressAction.h"

// The actions that move one property of a node from its current value to a target over time: opacity, angle,
// scale, tempo and colour, and the turn of a node toward the direction it moves in. Each node slot runs one at a
// time, the newest replacing the running one. Values of the wrong kind are internal errors when the action starts.

// Opaque (40017): to a percent ("alpha"), relative to the current opacity or not, or "Intact"; held in 0..1.
class COpaqueAction final : public CProgressAction {
 public:
  COpaqueAction(std::uint32_t time, EasingCurve curve, CScriptValue alpha, bool relative);
  // From an opacity of 0..1, kept as its percent.
  COpaqueAction(std::uint32_t time, EasingCurve curve, double opacity, bool relative);

  int GetCategory() const override { return kActionCategoryOpacity; }
  int GetChannel() const override { return kChannelOpacity; }
  int GetTypeCode() const override { return kActionOpaque; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<COpaqueAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 private:
  CScriptValue alpha_;
  bool relative_;
  double start_ = 0.0;
  double end_ = 0.0;
};

// Rotate (40014): to an angle in degrees, a percent of a full turn, or "Intact".
class CRotateAction final : public CProgressAction {
 public:
  CRotateAction(std::uint32_t time, CScriptValue angle, bool relative, EasingCurve curve);

  int GetCategory() const override { return kActionCategoryRotate; }
  int GetChannel() const override { return kChannelRotate; }
  int GetTypeCode() const override { return kActionRotate; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CRotateAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 private:
  CScriptValue angle_;
  bool relative_;
  double start_ = 0.0;
  double end_ = 0.0;
};

// RotateDirective (40016): turns the node toward its move direction plus an offset, at once or by a fixed step
// every 10 ms (snapping once within a step), until replaced or stopped.
class CRotateDirectiveAction final : public CTimedAction {
 public:
  // turn: degrees per 10 ms tick, ignored when instant.
  CRotateDirectiveAction(double offset, bool instant, double turn) : offset_(offset), instant_(instant), turn_(turn) {}

  int GetCategory() const override { return kActionCategoryRotate; }
  int GetChannel() const override { return kChannelRotate; }
  int GetTypeCode() const override { return kActionRotateDirective; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CRotateDirectiveAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  bool IsRunning() const override { return true; }
  bool IsInProgress() const override { return true; }
  std::uint32_t GetRestTime() const override { return 0; }

 private:
  double offset_;
  bool instant_;
  double turn_;
  std::uint32_t carried_ = 0;
};

// Zoom (40013): per axis to a size in pixels (a node without size keeps its scale), a percent scale factor, or
// "Intact"; relative per axis.
class CZoomAction final : public CProgressAction {
 public:
  CZoomAction(std::uint32_t time, CScriptValue sx, CScriptValue sy, bool relativeX, bool relativeY, EasingCurve curve);

  int GetCategory() const override { return kActionCategoryZoom; }
  int GetChannel() const override { return kChannelZoom; }
  int GetTypeCode() const override { return kActionZoom; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CZoomAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 private:
  CScriptValue sx_;
  CScriptValue sy_;
  bool relativeX_;
  bool relativeY_;
  double startX_ = 1.0;
  double startY_ = 1.0;
  double endX_ = 1.0;
  double endY_ = 1.0;
};

// Tempo (40025): the node's tempo (1 = normal), never below 0. Stepped with unscaled time, so it does not slow
// itself down.
class CTempoAction final : public CProgressAction {
 public:
  CTempoAction(std::uint32_t time, EasingCurve curve, bool relative, double tempo);

  int GetCategory() const override { return kActionCategoryTempo; }
  int GetChannel() const override { return kChannelTempo; }
  int GetTypeCode() const override { return kActionTempo; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CTempoAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 private:
  bool relative_;
  double tempo_;
  double start_ = 1.0;
  double end_ = 1.0;
};

// Color (40026): the colour of a drawing node (0xAARRGGBB), each channel tweened on its own; other nodes ignore it.
class CColorAction final : public CProgressAction {
 public:
  CColorAction(std::uint32_t time, EasingCurve curve, std::uint32_t colour);

  int GetCategory() const override { return kActionCategoryColor; }
  int GetChannel() const override { return kChannelEffect; }
  int GetTypeCode() const override { return kActionColor; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CColorAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 private:
  std::uint32_t target_;
  std::uint32_t start_ = 0;
};

// Compile-time checks of the property values; anything else is a syntax error.
// A percent or "Intact".
void ParseOpacityValue(const CScriptValue& value);
// An int, real or percent, or "Intact".
void CheckRotateValue(const CScriptValue& value);
void CheckZoomValueX(const CScriptValue& value);
void CheckZoomValueY(const CScriptValue& value);
