#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "09-scene/node/effect/CEffectModule.h"
#include "09-scene/node/effect/EffectSupport.h"

// The animated texture warps of the image library over the area: a plane receding to a horizon ("Landscape"), a
// sphere ("Sphere") and a tunnel ("Tunnel"), driven by the time since start in tens of milliseconds.
enum class WarpKind { kLandscape, kSphere, kTunnel };

class CWarpEffect : public CEffectModule {
 public:
  static constexpr int kFileId = 20518;
  static constexpr int kLoadLine = 52;

  CWarpEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image, WarpKind kind);

  void Start() override;
  void Stop() override { image_.Release(); }
  void Update(std::int32_t ms) override { elapsed_ += static_cast<std::uint32_t>(ms); }
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return true; }

 private:
  CPath imagePath_;
  CEffectImage image_;
  WarpKind kind_;
  std::uint32_t elapsed_ = 0;
};

class CLandscapeEffect final : public CWarpEffect {
 public:
  CLandscapeEffect(std::int32_t w, std::int32_t h, const CPath& image)
      : CWarpEffect(w, h, image, WarpKind::kLandscape) {}
};
class CSphereEffect final : public CWarpEffect {
 public:
  CSphereEffect(std::int32_t w, std::int32_t h, const CPath& image) : CWarpEffect(w, h, image, WarpKind::kSphere) {}
};
class CTunnelEffect final : public CWarpEffect {
 public:
  CTunnelEffect(std::int32_t w, std::int32_t h, const CPath& image) : CWarpEffect(w, h, image, WarpKind::kTunnel) {}
};
