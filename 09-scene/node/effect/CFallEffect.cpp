/*
 * Lets sprites fall from above the area on accelerated paths and sends each back to the top when
 * its life ends. Start fixes size, life and sheet row, PrepareDraw turns the time held in pending_
 * into ages, and Draw computes positions straight from the age, so no rounding error builds up
 * between frames.
 */
#include "09-scene/node/effect/CFallEffect.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/system/Clock.h"
#include "03-image/core/Transform2D.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Particles per module: a larger count from a script would only exhaust memory.
constexpr std::int32_t kMaxParticles = 65536;

}  // namespace

// Solves d = u * t + a * t * t / 2 for t and returns milliseconds. With the root in the
// denominator it also works for a = 0: d 600 and u 200 give 1200 / 400 = 3 s, so 3000.
std::int32_t CFallEffect::FallLife(std::int32_t d, double u, double a) {
  // Without a positive denominator (a speed that never brings the sprite down) no fall time exists.
  const double denominator = u + std::sqrt(2.0 * d * a + u * u);
  // The negated test also catches NaN, which the root of a negative number gives.
  if (!(denominator > 0.0)) {
    return 0;
  }
  const double t = 2.0 * d / denominator;
  return t > 0.0 ? SaturateToInt32(t * 1000.0) : 0;
}

void CFallEffect::PlaceAtTop(Particle& particle) const {
  const std::int32_t slide = settings_.slide;
  // The range is widened on the side the drift comes from: for width 800, slide 100 gives -100 to
  // 799 and slide -100 gives 0 to 899.
  if (slide > 0) {
    particle.x0 = ClampToInt32(std::int64_t{RandMod(ClampToInt32(std::int64_t{areaWidth_} + slide))} - slide);
  } else {
    particle.x0 = RandMod(ClampToInt32(std::int64_t{areaWidth_} - slide));
  }
  // Puts the lower edge of the bounds 50 pixels above the area, so the bounds must be set before
  // this call.
  particle.y0 = ClampToInt32(std::int64_t{-50} - particle.bounds.bottom);
}

void CFallEffect::Start() {
  pending_ = 0;
  particles_.clear();
  if (!image_.Load(settings_.image, kFileId, kLoadLine)) {
    return;
  }
  const CFallSettings& s = settings_;
  int iw = 0;
  int ih = 0;
  image_.GetSize(iw, ih);
  if (iw < s.w) {
    RaiseInternalError(kFileId, kFrameWidthLine);
  }
  if (ih < s.h) {
    RaiseInternalError(kFileId, kFrameHeightLine);
  }
  // Partial frames count; a frame size of 0 gives no frames (the node refuses it, other callers must not fail).
  framesAcross_ = s.w > 0 ? (iw + s.w - 1) / s.w : 0;
  // A sheet 100 high with frames of 32 gives 131 / 32 = 4 rows, the last one cut short.
  framesDown_ = s.h > 0 ? (ih + s.h - 1) / s.h : 0;
  random_.Seed(GetTimeMs());
  const std::int32_t cycle = ClampToInt32(std::int64_t{s.interval} * framesAcross_);
  const std::int32_t vxRange = ClampToInt32(2 * std::int64_t{s.spread} + 1);
  particles_.resize(static_cast<std::size_t>(std::clamp(s.nums, 0, kMaxParticles)));
  for (Particle& p : particles_) {
    p.size = 12.0 - std::log(RandMod(100000) + 1.0) * s.sizeFactor;
    if (!(p.size > 1.0)) {
      p.size = 1.0;
    }
    // Spread 3 gives slide - 3 to slide + 3.
    p.vx = ClampToInt32(std::int64_t{RandMod(vxRange)} + s.slide - s.spread);
    // Scales speed, acceleration and drift alike: a sprite of size 8 moves twice as fast as one of
    // size 4.
    p.k = p.size * 0.25;
    const double u = s.speed * p.k;
    const double a = s.accel * p.k;
    double heading = s.angle;
    if (s.rotateDirective) {
      // The direction after one second, by the same path formula as in Draw. The bounds are
      // measured once with it, while Draw turns the sprite as it falls.
      heading += std::atan2(-(0.5 * a + u), p.k * p.vx) * kDegreesPerRadian;
    }
    CPlacement2D placement(0.0, 0.0, 1.0, p.size * s.sx * 0.125, p.size * s.sy * 0.125, heading);
    p.bounds = CRect{0, 0, s.w, s.h};
    placement.GetTransform().TransformRect(p.bounds);
    // For height 600 and bounds 40 high this is 780: the top edge goes from -90 to 690, well below
    // the area.
    const std::int32_t distance =
        ClampToInt32(std::int64_t{areaHeight_} + 2 * (std::int64_t{p.bounds.bottom} - p.bounds.top) + 100);
    PlaceAtTop(p);
    p.life = FallLife(distance, u, a);
    const std::int32_t phase = random_.Next();
    // A random starting age scatters the sprites over the whole fall from the first frame.
    p.elapsed = p.life > 0 ? phase % p.life : 0;
    p.animation = static_cast<std::uint32_t>(RandMod(cycle));
    p.row = RandMod(framesDown_);
  }
}

void CFallEffect::Stop() {
  particles_.clear();
  image_.Release();
}

void CFallEffect::PrepareDraw() {
  for (Particle& p : particles_) {
    const std::int64_t elapsed = std::int64_t{p.elapsed} + pending_;
    p.animation += static_cast<std::uint32_t>(pending_);
    if (elapsed >= p.life) {
      // The excess carries over: life 3000 and elapsed 3020 start the next fall at 20 ms. The life
      // stays valid because it does not depend on the sideways speed drawn anew below.
      p.elapsed = p.life > 0 ? static_cast<std::int32_t>(elapsed % p.life) : 0;
      PlaceAtTop(p);
      p.vx = ClampToInt32(std::int64_t{RandMod(ClampToInt32(2 * std::int64_t{settings_.spread} + 1))} +
                          settings_.slide - settings_.spread);
    } else {
      p.elapsed = static_cast<std::int32_t>(elapsed);
    }
  }
  // The time is now in the ages; left here, it would be counted again next frame.
  pending_ = 0;
}

void CFallEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) {
  const CPixelBuffer* image = image_.Get();
  CRect area;
  if (image == nullptr || !ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    return;
  }
  const CFallSettings& s = settings_;
  for (const Particle& p : particles_) {
    const double t = p.elapsed * 0.001;
    const double dx = t * p.vx * p.k;
    const double dy = t * (p.k * s.speed + p.k * s.accel * t * 0.5);
    double angle = s.angle;
    // Without movement yet the path has no direction (atan2 of signed zeros could turn the sprite over).
    if (s.rotateDirective && (dx != 0.0 || dy != 0.0)) {
      // A straight fall adds -90 degrees to the set angle.
      angle += std::atan2(-dy, dx) * kDegreesPerRadian;
    }
    CPlacement2D placement(p.x0 + dx, p.y0 + dy, 1.0, s.sx * p.size * 0.125, p.size * s.sy * 0.125, angle);
    // An interval of 0 shows the first column.
    const std::int64_t column = s.interval > 0 && framesAcross_ > 0
                                    ? (p.animation / static_cast<std::uint32_t>(s.interval)) % framesAcross_
                                    : 0;
    // Animation time 250 with interval 100 and 4 columns selects column 2; at frame width 32 its
    // left side is 64.
    const std::int64_t left = column * s.w;
    const std::int64_t top = std::int64_t{p.row} * s.h;
    const CRect source{ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + s.w), ClampToInt32(top + s.h)};
    DrawSprite(target, *image, transform, placement, &source, s.blend, s.smooth, flags, area);
  }
}
