#pragma once

#include <cstdint>
#include <memory>

#include "02-base/math/CMatrix4.h"
#include "04-render3d/renderer/C3DRenderer.h"
#include "09-scene/node/CNode.h"

// The scene node that shows a 3D scene (type 2004, Create3DStage). It owns a software renderer whose frames belong
// to the 3D nodes below it, and paints what the renderer makes of them as its own picture, of a fixed size. The
// children named "Camera", "Target" and "ParallelLight" place the eye, the point looked at and the light. The 3D
// nodes mark the stage changed whenever a frame changes; only then does the next Prepare project the scene again.
class C3DStage : public CNode {
 public:
  static constexpr std::int32_t kTypeCode = 2004;

  // (centreX, centreY) is the centre of the viewport in the stage's own 2D coordinates.
  C3DStage(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height, double centreX,
           double centreY);
  // Size, centre and projection settings; a renderer of its own and no camera, target or light yet.
  C3DStage(const C3DStage& other);
  // The children go (and take their frames out of the tree) while the renderer still stands.
  ~C3DStage() override;

  void Reset() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // The node update, then the frames' matrices.
  void Update(std::uint32_t ms) override;
  // The children (mesh opacities), then a new projection when the stage changed.
  void Prepare(const CTransform2D& parentMatrix) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  // The path of the node whose mesh is under the point.
  bool PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;
  // The identity with the stage's opacity: the 3D nodes place themselves.
  CTransform2D& ComputeLocalMatrix(CTransform2D& out) override;

  C3DRenderer& GetRenderer() { return *renderer_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Draw mode of the meshes drawn in the Default mode.
  void SetRenderMode(std::int32_t mode) { renderMode_ = mode; }
  // Radians.
  void SetFieldOfView(double radians) { fieldOfView_ = radians; }
  // 0 follows the stage's width / height.
  void SetAspect(double aspect) { aspect_ = aspect; }
  bool IsOrthographic() const { return orthographic_; }
  std::int32_t GetRenderMode() const { return renderMode_; }
  double GetFieldOfView() const { return fieldOfView_; }
  double GetAspect() const { return aspect_; }
  double GetCentreX() const { return centreX_; }
  double GetCentreY() const { return centreY_; }
  const CVector3& GetCameraPosition() const { return camera_; }

 private:
  // Steps 1-4 of the hit test and pick: the stage can be hit at all, and R holds the renderer's rectangle.
  bool CanHit(const CTransform2D& parentMatrix, bool force);
  // The light, eye or target from the child of that name, when it is a 3D node.
  void TakeChildPosition(const char* name, CVector3& value, CVector3& stored);

  std::unique_ptr<C3DRenderer> renderer_;
  std::int32_t width_;
  std::int32_t height_;
  double centreX_;
  double centreY_;
  CVector3 light_;
  CVector3 camera_;
  CVector3 target_;
  bool orthographic_ = false;
  std::int32_t renderMode_ = 6;
  double near_ = 0.0;
  double far_ = 1000.0;
  double fieldOfView_ = 1.5707963267948966;
  double aspect_ = 0.0;
};
