#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "12-nodes3d/C3DDrawnNode.h"

// A LightWave object file shown as a 3D node (type 2007, Create3DModel). A file that cannot be read leaves the mesh
// empty: the node shows nothing and is never picked.
class C3DModel : public C3DDrawnNode {
 public:
  static constexpr std::int32_t kTypeCode = 2007;

  C3DModel(CPath modelPath, std::int32_t drawMode)
      : C3DDrawnNode(drawMode, 1, false), modelPath_(std::move(modelPath)) {}
  C3DModel(const C3DModel& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DModel>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  // A model's blend mode and sampling are set once, by its creation.
  IBlendMode* GetBlendInterface() override { return nullptr; }
  ISampling* GetSamplingInterface() override { return nullptr; }
  std::unique_ptr<C3DFrame> CreateFrame() override;

 private:
  CPath modelPath_;
};
