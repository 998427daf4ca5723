// The sprite modules: bubbles, falling sprites and rain. Their start values, steps, restarts, time rules and the
// areas too small for their formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/effect/CBubbleEffect.h"
#include "09-scene/node/effect/CFallEffect.h"
#include "09-scene/node/effect/CFloatBubbleEffect.h"
#include "09-scene/node/effect/CLookUpRainEffect.h"
#include "09-scene/node/effect/CRainEffect.h"
#include "09-scene/node/effect/CSwarmBubbleEffect.h"
#include "09-scene/node/effect/EffectTestSupport.h"

using effecttest::DrawModule;
using effecttest::EffectTest;

namespace {

// Checks the particle modules through their start values, single steps and restarts. Tests often
// overwrite a particle through the returned reference to place it right at a limit, then advance
// the time by an exact amount. The bubbles and the look-up rain step inside Update in units of 16
// ms with positions in 1/256 pixel. Rain and falling sprites only collect time in Update and apply
// it in PrepareDraw, so that call has to come before their state is read.
class SpriteEffectsTest : public EffectTest {
 protected:
  std::unique_ptr<CFallEffect> Fall(std::int32_t w, std::int32_t h, const std::string& image = "snow.bmp") {
    auto fall = std::make_unique<CFallEffect>(w, h);
    CFallSettings& s = fall->Settings();
    s.image = Picture(image);
    s.w = 64;
    s.h = 64;
    return fall;
  }
};

}  // namespace

TEST_F(SpriteEffectsTest, BubbleRestartsOnlyBelowMinus25600) {
  CBubbleEffect bubble(200, 100, Picture("strip.bmp"));
  bubble.Start();
  ASSERT_EQ(bubble.GetParticles().size(), 64u);
  for (const auto& p : bubble.GetParticles()) {
    EXPECT_GE(p.x, 0);
    // Positions are in 1/256 pixel, hence the factor 256 on the width and height.
    EXPECT_LT(p.x, 200 * 256);
    EXPECT_GE(p.y, 100 * 256);  // one to two area heights below the top
    EXPECT_LE(p.y, 200 * 256);
    EXPECT_GE(p.rise, 4);
    EXPECT_LE(p.rise, 16);
  }
  auto& particles = bubble.GetParticles();
  // Each lands on its mark after one step: y + vy with vy = 0.
  particles[0] = {1000, -25600, 3, 0, 0, 8, 0};
  particles[1] = {1000, -25601, 3, 0, 0, 8, 0};
  bubble.Update(16);
  EXPECT_EQ(particles[0].y, -25600);
  EXPECT_EQ(particles[0].vy, -2);
  // The restart puts the bubble back below the area and clears its speed, so the rise begins anew.
  EXPECT_EQ(particles[1].y, (100 + 100) * 256);
  EXPECT_EQ(particles[1].vy, 0);
  EXPECT_EQ(particles[1].phase, 16u);  // the phase moves on after a restart too
}

TEST_F(SpriteEffectsTest, BubbleFramesAndFixedSteps) {
  CBubbleEffect::Particle p;
  // Each frame lasts 100 phase units and there are 8 frames: 799 / 100 = 7, and 800 wraps to frame
  // 0.
  p.phase = 799;
  EXPECT_EQ(CBubbleEffect::FrameOf(p), 7);
  p.phase = 800;
  EXPECT_EQ(CBubbleEffect::FrameOf(p), 0);

  CBubbleEffect bubble(200, 100, Picture("strip.bmp"));
  bubble.Start();
  const auto before = bubble.GetParticles()[3];
  bubble.Update(0);
  // 15 ms are kept but give no step. One more makes 16, which is enough here, unlike the water
  // mesh that needs more than 16.
  bubble.Update(15);
  EXPECT_EQ(bubble.GetParticles()[3].x, before.x);
  EXPECT_EQ(bubble.GetParticles()[3].phase, before.phase);
  bubble.Update(1);
  EXPECT_EQ(bubble.GetParticles()[3].phase, before.phase + 16);
  bubble.Update(40);  // two steps, 8 ms pending
  // Three steps since the start at 16 each make 48.
  EXPECT_EQ(bubble.GetParticles()[3].phase, before.phase + 48);
  EXPECT_EQ(bubble.GetPending(), 8);
}

TEST_F(SpriteEffectsTest, FloatBubblesRestartAtRow900WhateverTheHeight) {
  CFloatBubbleEffect bubble(300, 1200, Picture("dot.bmp"));
  bubble.Start();
  ASSERT_EQ(bubble.GetParticles().size(), 32u);
  auto& p = bubble.GetParticles()[0];
  p.y = -25600;
  // The speed of -1 carries the bubble from -25600 to -25601, just past the limit.
  p.vy = -1;
  bubble.Update(16);
  // The area is 1200 high, yet the bubble returns to a fixed constant rather than to a row derived
  // from the height.
  EXPECT_EQ(p.y, CFloatBubbleEffect::kRestartY);
  EXPECT_EQ(p.vy, 0);
  CFloatBubbleEffect::Particle top{0, 0, 4, 0, 0};
  CFloatBubbleEffect::Particle low{0, 400 * 256, 4, 0, 0};
  // The size on screen grows with depth: for the same particle size the scale is 0.5 at the top
  // and 1 at row 400.
  EXPECT_DOUBLE_EQ(CFloatBubbleEffect::ScaleOf(top), 0.5);
  EXPECT_NEAR(CFloatBubbleEffect::ScaleOf(low), 1.0, 1e-6);
}

TEST_F(SpriteEffectsTest, SwarmStartsInTheSecondQuarterAndCircles) {
  CSwarmBubbleEffect swarm(800, 600, Picture("dot.bmp"));
  swarm.Start();
  ASSERT_EQ(swarm.GetParticles().size(), 16u);
  for (const auto& p : swarm.GetParticles()) {
    // The shift by 8 turns the position into pixels. The second quarter of 800 is 200..399, and
    // that of 600 is 150..299.
    EXPECT_GE(p.x >> 8, 200);
    EXPECT_LE(p.x >> 8, 399);
    EXPECT_GE(p.y >> 8, 150);
    EXPECT_LE(p.y >> 8, 299);
    // The turn may go either way, but it is never close to 0, so each particle circles.
    EXPECT_GE(std::abs(p.turn), 4);
    EXPECT_LE(std::abs(p.turn), 11);
    EXPECT_GE(p.size, 2);
    EXPECT_LE(p.size, 7);
  }
  auto& p = swarm.GetParticles()[0];
  // A full turn is 1024 units. The heading is turned before the move: with the old heading 0 the
  // step would have gone along x instead of y.
  p = {1000 * 256, 1000 * 256, 4, 256, 0, 256};  // a quarter turn per step
  swarm.Update(16);
  EXPECT_EQ(p.heading, 256);
  EXPECT_EQ(p.x, 1000 * 256);  // cos of a quarter turn truncates to 0 more
  EXPECT_EQ(p.y, 1000 * 256 + 256);
}

// Areas of 0 and of a few pixels: every module starts, steps and draws without a remainder by zero.
TEST_F(SpriteEffectsTest, TinyAndEmptyAreasWork) {
  // Zero in one direction only and negative sizes are included, since width and height enter
  // separate calculations.
  const std::pair<int, int> areas[] = {{0, 0}, {3, 3}, {1, 0}, {0, 2}, {-5, -5}};
  for (const auto& [w, h] : areas) {
    std::vector<std::unique_ptr<CEffectModule>> modules;
    modules.push_back(std::make_unique<CBubbleEffect>(w, h, Picture("strip.bmp")));
    modules.push_back(std::make_unique<CFloatBubbleEffect>(w, h, Picture("dot.bmp")));
    modules.push_back(std::make_unique<CSwarmBubbleEffect>(w, h, Picture("dot.bmp")));
    modules.push_back(std::make_unique<CRainEffect>(w, h));
    modules.push_back(std::make_unique<CLookUpRainEffect>(w, h));
    modules.push_back(Fall(w, h));
    for (auto& module : modules) {
      module->Start();
      // A full second makes the modules run many steps, so restarts in these areas are likely to
      // be reached as well.
      module->Update(1000);
      CPixelBuffer target;
      target.CreateFilled(8, 8, 0xFF000000u);
      DrawModule(*module, target);
      module->Stop();
    }
  }
  // The swarm in a 3 x 3 area starts at its corner.
  CSwarmBubbleEffect swarm(3, 3, Picture("dot.bmp"));
  swarm.Start();
  // 3 / 4 is 0, so the second quarter has no columns to choose from and the start falls back to 0.
  EXPECT_EQ(swarm.GetParticles()[5].x, 0);
}

TEST_F(SpriteEffectsTest, RainLifeAlphaAndRestart) {
  // The life is (height + 10 x len + 100) x 16 / len: (600 + 100 + 100) x 16 / 10 = 1280 ms.
  // Longer drops fall faster.
  EXPECT_EQ(CRainEffect::LifeOf(600, 10), 1280);
  EXPECT_EQ(CRainEffect::LifeOf(600, 120), (600 + 1200 + 100) * 16 / 120);
  // -2000 + 100 + 100 is negative, and the life is held at 0 instead of going below it.
  EXPECT_EQ(CRainEffect::LifeOf(-2000, 10), 0);
  EXPECT_EQ(CRainEffect::AlphaOf(120, 1.0), 255);  // 272 clamped
  // The values fit 2 x len + 32 before opacity: 20 + 32 = 52, and 240 + 32 = 272 for the longest
  // drop.
  EXPECT_EQ(CRainEffect::AlphaOf(10, 1.0), 52);
  EXPECT_EQ(CRainEffect::AlphaOf(10, 0.5), 26);

  CRainEffect rain(800, 600);
  rain.Start();
  ASSERT_EQ(rain.GetDrops().size(), 150u);
  for (const auto& drop : rain.GetDrops()) {
    EXPECT_EQ(drop.len % 10, 0);
    EXPECT_GE(drop.len, 10);
    EXPECT_LE(drop.len, 120);
    // Longer drops start higher up: len 10 at -150, len 120 at -1250. Moving len pixels per 16 ms,
    // each ends 50 pixels below the area when its life is over.
    EXPECT_EQ(drop.y, -10 * drop.len - 50);
    EXPECT_GE(drop.x, -100);
    EXPECT_LT(drop.x, 900);
    EXPECT_EQ(drop.life, CRainEffect::LifeOf(600, drop.len));
    EXPECT_LT(drop.elapsed, drop.life);
  }
  auto& drop = rain.GetDrops()[0];
  drop.elapsed = drop.life - 10;
  rain.Update(9);
  EXPECT_EQ(drop.elapsed, drop.life - 10);  // time waits for the draw
  rain.PrepareDraw();
  EXPECT_EQ(drop.elapsed, drop.life - 1);
  rain.Update(5);
  rain.PrepareDraw();
  // The time beyond the life is carried over: life - 1 + 5 is 4 past the end, so the new fall
  // starts at 4 and not at 0.
  EXPECT_EQ(drop.elapsed, 4);
}

TEST_F(SpriteEffectsTest, LookUpRainStartsAheadAndGrowsWithDistance) {
  CLookUpRainEffect rain(800, 600);
  rain.Start();
  ASSERT_EQ(rain.GetDrops().size(), 400u);
  // Start already runs half a second of steps, so the drops are spread out before the first draw.
  EXPECT_EQ(rain.GetPending(), 4);  // 500 ms = 31 steps + 4
  int moved = 0;
  for (const auto& drop : rain.GetDrops()) {
    moved += (drop.x != 400 * 256 || drop.y != 300 * 256) ? 1 : 0;
  }
  // Not all 400 are required to have moved, because a drop may be at the centre again or hardly
  // have left it.
  EXPECT_GT(moved, 390);
  EXPECT_EQ(CLookUpRainEffect::DistanceFactor(0, 0), 0);
  EXPECT_EQ(CLookUpRainEffect::DistanceFactor(300, 400), 255);  // 350 capped
  // The factor is 0.7 x distance, capped at 255: hypot(30, 40) = 50 gives 35.
  EXPECT_EQ(CLookUpRainEffect::DistanceFactor(30, 40), 35);
  // A drop that leaves by 100 pixels starts again at the centre.
  auto& drop = rain.GetDrops()[0];
  drop.x = 899 * 256;
  drop.vx = 256;
  // The 4 ms left from Start and these 12 make exactly one step, which takes x from 899 to 900,
  // the width of 800 plus 100.
  rain.Update(12);
  EXPECT_LT(drop.x, 500 * 256);
}

TEST_F(SpriteEffectsTest, FallFramesLifeAndRestart) {
  auto fall = Fall(800, 600);
  fall->Start();
  EXPECT_EQ(fall->GetFramesAcross(), 3);  // 130 pixels: the last column partial
  EXPECT_EQ(fall->GetFramesDown(), 1);
  EXPECT_EQ(fall->GetParticles().size(), 128u);
  // Without acceleration the fall time is the distance over the speed.
  EXPECT_EQ(CFallEffect::FallLife(700, 100.0, 0.0), 7000);
  EXPECT_EQ(CFallEffect::FallLife(700, -100.0, 0.0), 0);
  EXPECT_EQ(CFallEffect::FallLife(700, 0.0, 0.0), 0);
  // From rest the time is sqrt(2 x 200 / 100) = 2 s. A sprite that would never arrive gets life 0,
  // as in the two cases above.
  EXPECT_EQ(CFallEffect::FallLife(200, 0.0, 100.0), 2000);

  auto& p = fall->GetParticles()[0];
  p.elapsed = p.life - 30;
  const std::uint32_t animation = p.animation;
  fall->Update(30);
  fall->PrepareDraw();
  EXPECT_EQ(p.elapsed, 0);  // reaching the life exactly restarts at 0
  // The animation clock runs on through the restart, so the frames do not jump back.
  EXPECT_EQ(p.animation, animation + 30);
  // The lower edge of the sprite's bounds starts 50 pixels above the area, so it enters from
  // outside.
  EXPECT_EQ(p.y0, -50 - p.bounds.bottom);
}

TEST_F(SpriteEffectsTest, FallStartColumnsFollowTheSlide) {
  const struct {
    std::int32_t slide;
    std::int32_t low;
    std::int32_t high;
  } cases[] = {{40, -40, 799}, {-40, 0, 839}, {0, 0, 799}};
  for (const auto& c : cases) {
    auto fall = Fall(800, 600);
    fall->Settings().slide = c.slide;
    // With 2000 sprites over at most 840 columns, both ends of the range are sure enough to be hit
    // within 40 columns.
    fall->Settings().nums = 2000;
    fall->Start();
    std::int32_t low = INT32_MAX;
    std::int32_t high = INT32_MIN;
    for (const auto& p : fall->GetParticles()) {
      low = std::min(low, p.x0);
      high = std::max(high, p.x0);
    }
    EXPECT_GE(low, c.low) << c.slide;
    EXPECT_LE(high, c.high) << c.slide;
    EXPECT_LT(low, c.low + 40) << c.slide;
    EXPECT_GT(high, c.high - 40) << c.slide;
  }
}

TEST_F(SpriteEffectsTest, FallChecksItsPictureAndSurvivesOddSettings) {
  ExpectInternalError(
      [&] {
        // The 4 x 4 picture is smaller than the 64 x 64 frame both ways, and the width is what
        // gets reported. The next case sets the width to 4 to reach the height check.
        auto fall = Fall(100, 100, "tiny.bmp");
        fall->Start();
      },
      CFallEffect::kFileId, CFallEffect::kFrameWidthLine);
  ExpectInternalError(
      [&] {
        auto fall = Fall(100, 100, "tiny.bmp");
        fall->Settings().w = 4;
        fall->Start();
      },
      CFallEffect::kFileId, CFallEffect::kFrameHeightLine);
  // Interval 0, a negative speed, a huge spread: the module runs and draws.
  auto fall = Fall(100, 100);
  fall->Settings().interval = 0;
  fall->Settings().speed = -100;
  fall->Settings().spread = INT32_MAX;
  fall->Start();
  fall->Update(50);
  CPixelBuffer target;
  target.CreateFilled(100, 100, 0xFF000000u);
  DrawModule(*fall, target);
}

TEST_F(SpriteEffectsTest, TurnedFallShowsItsAngleBeforeMoving) {
  const auto render = [&](bool rotate) {
    auto fall = Fall(200, 200, "dot.bmp");
    CFallSettings& s = fall->Settings();
    s.w = 16;
    s.h = 16;
    s.nums = 1;
    s.rotateDirective = rotate;
    // dot.bmp is a colour ramp and looks different after a quarter turn, so a wrong angle changes
    // the checksum.
    s.angle = 90.0;
    fall->Start();
    auto& p = fall->GetParticles()[0];
    // Fixed values replace the random start, so both renders differ only in the rotate setting.
    p.x0 = 50;
    p.y0 = 50;
    p.elapsed = 0;
    p.size = 8.0;  // scale 1
    // The sign of this zero matters: std::atan2(0.0, -0.0) is pi, so a direction taken from it
    // would turn the sprite half round.
    p.vx = -5;     // dx = -0.0: no direction yet
    CPixelBuffer target;
    target.CreateFilled(200, 200, 0xFF000000u);
    DrawModule(*fall, target);
    return effecttest::Crc(target);
  };
  CPixelBuffer empty;
  empty.CreateFilled(200, 200, 0xFF000000u);
  // Without this check two blank pictures would also pass the comparison below.
  EXPECT_NE(render(false), effecttest::Crc(empty));
  EXPECT_EQ(render(true), render(false));
}
