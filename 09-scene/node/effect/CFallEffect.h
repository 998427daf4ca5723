#pragma once

#include <cstdint>
#include <vector>

#include "02-base/math/CRandom.h"
#include "02-base/path/CPath.h"
#include "09-scene/node/effect/CEffectModule.h"
#include "09-scene/node/effect/EffectSupport.h"

// The settings of the falling sprites ("Snow" and "Fall"), with the module's own defaults.
struct CFallSettings {
  CPath image;
  std::int32_t w = 0;  // one frame of the sprite sheet
  std::int32_t h = 0;
  std::int32_t interval = 17;  // ms per animation frame
  std::int32_t speed = 100;    // initial fall speed, pixels per second per unit of k
  std::int32_t accel = 0;      // pixels per second squared per unit of k
  std::int32_t nums = 128;
  double sx = 1.0;
  double sy = 1.0;
  std::int32_t spread = 0;  // half width of the range of horizontal speeds
  std::int32_t slide = 0;   // mean horizontal speed; widens the start range
  bool smooth = false;
  std::int32_t blend = 1;
  bool rotateDirective = false;
  double angle = 0.0;       // degrees
  double sizeFactor = 1.0;  // multiplies the logarithm of the size formula
};

// "Snow" and "Fall": a fixed number of animated sprites fall through the area along closed-form paths (constant
// horizontal speed, vertical speed growing linearly with time), optionally turned along their path, and start
// again above the top when their fall is over. A particle's position depends on its elapsed time alone; time is
// applied once per drawn frame.
class CFallEffect final : public CEffectModule {
 public:
  static constexpr int kFileId = 20509;
  static constexpr int kLoadLine = 88;
  static constexpr int kFrameWidthLine = 95;
  static constexpr int kFrameHeightLine = 97;

  struct Particle {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    double size = 1.0;
    std::uint32_t animation = 0;  // ms; selects the frame column
    std::int32_t elapsed = 0;     // ms since the start of this fall
    std::int32_t life = 0;        // ms of one fall; 0 when no fall time exists
    double k = 0.25;              // size x 0.25, the speed scale
    std::int32_t vx = 0;
    std::int32_t row = 0;
    CRect bounds;  // the scaled and turned frame placed at the origin
  };

  CFallEffect(std::int32_t areaWidth, std::int32_t areaHeight) : CEffectModule(areaWidth, areaHeight) {}

  CFallSettings& Settings() { return settings_; }
  const CFallSettings& Settings() const { return settings_; }

  // Loads the picture (a picture smaller than one frame ends the program with an internal error) and draws the
  // particles with their random phases.
  void Start() override;
  void Stop() override;
  void Update(std::int32_t ms) override { AddPending(pending_, ms); }
  void PrepareDraw() override;
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return true; }

  std::vector<Particle>& GetParticles() { return particles_; }
  std::int32_t GetFramesAcross() const { return framesAcross_; }
  std::int32_t GetFramesDown() const { return framesDown_; }
  // The fall time in ms over distance d from speed u with acceleration a: trunc(2d / (u + sqrt(2da + u^2)) x 1000);
  // 0 when no positive time exists.
  static std::int32_t FallLife(std::int32_t d, double u, double a);

 private:
  void PlaceAtTop(Particle& particle) const;

  CFallSettings settings_;
  std::int32_t pending_ = 0;
  CEffectImage image_;
  std::int32_t framesAcross_ = 0;
  std::int32_t framesDown_ = 0;
  CRandom random_;
  std::vector<Particle> particles_;
};
