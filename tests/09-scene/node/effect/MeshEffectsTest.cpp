// The water and strain meshes: waves, steps, springs, forces, requests and what they do to the picture.
#include <gtest/gtest.h>

#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/effect/CStrainEffect.h"
#include "09-scene/node/effect/CWaterEffect.h"
#include "09-scene/node/effect/EffectTestSupport.h"

using effecttest::DrawModule;
using effecttest::EffectTest;

namespace {

// Exercises the two grid modules, whose points lie 8 pixels apart for water and 16 for strain.
// Waves, springs, speeds and forces arrive as script commands through Request or as direct calls.
// Update then turns elapsed time into steps that change the grid, and a draw shows the picture
// displaced by it. The tests read heights, weights and displacements straight from the grid,
// mostly without looking at pixels, and each module must be started before its grid is used.
class MeshEffectsTest : public EffectTest {
 protected:
  // water.bmp is 64 x 48: 8 x 6 water cells, 4 x 3 strain cells.
  static std::int32_t At(const CWaterEffect& water, int row, int column) {
    return water.GetHeights()[static_cast<std::size_t>(row * water.GetColumns() + column)];
  }
};

CPixelBuffer Black(int w, int h) {
  CPixelBuffer buffer;
  buffer.CreateFilled(w, h, 0xFF000000u);
  return buffer;
}

}  // namespace

TEST_F(MeshEffectsTest, WaveHalvesPerCellOfDistance) {
  CWaterEffect water(160, 160, Picture("tex.bmp"));  // 256 x 256: 32 x 32 cells
  water.Start();
  ASSERT_EQ(water.GetColumns(), 32);
  CScriptCommand wave("MakeWave");
  // 131 / 8 = 16 with the rest dropped, so the extra 3 pixels still hit column 16.
  wave.AddInt("x", 16 * 8 + 3);
  wave.AddInt("y", 16 * 8);
  water.Request(wave);  // power 64 by default
  EXPECT_EQ(At(water, 16, 16), 64 << 16);
  // Heights are 16.16 fixed point, and the wave is shifted right by the whole-number distance in
  // cells: (64 << 16) >> 8 = 64 << 8.
  EXPECT_EQ(At(water, 16, 8), 64 << 8);  // distance 8
  EXPECT_EQ(At(water, 8, 16), 64 << 8);
  EXPECT_EQ(At(water, 16, 24), 0);                // offsets stop at +7
  // The distance is cut to a whole number before the shift, so 8.49 counts as 8 and 7.07 as 7.
  EXPECT_EQ(At(water, 10, 10), (64 << 16) >> 8);  // hypot(6, 6) = 8.49
  EXPECT_EQ(At(water, 11, 11), (64 << 16) >> 7);  // hypot(5, 5) = 7.07
  EXPECT_EQ(At(water, 0, 0), 0);
  // Other names and a wave wholly outside change nothing.
  CScriptCommand other("makewave");
  water.Request(other);
  CScriptCommand away("MakeWave");
  away.AddInt("x", -1000);
  water.Request(away);
  EXPECT_EQ(At(water, 16, 16), 64 << 16);
}

TEST_F(MeshEffectsTest, WaterStepsOnlyPast16MsAndDamps) {
  CWaterEffect water(64, 48, Picture("water.bmp"));
  water.Start();
  ASSERT_EQ(water.GetColumns(), 8);
  ASSERT_EQ(water.GetRows(), 6);
  // A step needs more than 16 ms pending and uses up 16. Exactly 16 ms waits, and the next
  // millisecond makes 17, which gives one step and leaves 1.
  water.Update(16);
  EXPECT_EQ(water.GetStepCount(), 0);
  water.Update(1);
  EXPECT_EQ(water.GetStepCount(), 1);
  EXPECT_EQ(water.GetPending(), 1);
  water.Update(39);  // 40 pending: two steps, 8 left
  EXPECT_EQ(water.GetStepCount(), 3);
  EXPECT_EQ(water.GetPending(), 8);

  // Pixel (24, 24) is cell (3, 3). The four direct neighbours lie at distance 1 and so get half
  // the peak.
  water.MakeWave(24, 24, 64);
  // The peak is read before the step, because Step overwrites the height it is compared with.
  const std::int32_t peak = At(water, 3, 3);
  water.Step();
  // f = 4 s + the neighbours' heights; g = trunc((v + f / 8) x 0.98).
  EXPECT_EQ(At(water, 3, 3), static_cast<std::int32_t>((4.0 * peak + 4 * (peak >> 1)) / 8 * 0.98));
  for (int i = 0; i < 2000; ++i) {
    water.Step();
  }
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 8; ++c) {
      // 65536 is one whole pixel in 16.16, so after 2000 steps no height can shift the picture by
      // a full pixel.
      EXPECT_LT(std::abs(At(water, r, c)), 65536) << r << "," << c;
    }
  }
}

TEST_F(MeshEffectsTest, WaterPowerSaturatesAndHeightsAreClamped) {
  CWaterEffect water(64, 48, Picture("water.bmp"));
  water.Start();
  // This power shifted left by 16 does not fit in 32 bits, so the height has to stop at INT32_MAX.
  // A second wave on top must not wrap to a negative value.
  water.MakeWave(8, 8, INT32_MAX);
  EXPECT_EQ(At(water, 1, 1), INT32_MAX);
  water.MakeWave(8, 8, INT32_MAX);
  EXPECT_EQ(At(water, 1, 1), INT32_MAX);
  water.MakeWave(8, 8, INT32_MIN);
  EXPECT_LE(At(water, 1, 1), 0);
  water.Step();
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 8; ++c) {
      // The limit is checked only after a step; directly after MakeWave a height may still be
      // INT32_MAX.
      EXPECT_LE(std::abs(At(water, r, c)), CWaterEffect::kHeightLimit);
    }
  }
  CPixelBuffer target = Black(80, 60);
  // No pixels are compared. The draw only has to get through a field with extreme slopes.
  DrawModule(water, target);
}

TEST_F(MeshEffectsTest, SmallSlopesLeaveTheSourcePoints) {
  CWaterEffect water(64, 48, Picture("water.bmp"));
  water.Start();
  water.GetHeights()[0] = 65535;  // less than a pixel above its neighbours
  // Index 9 is row 1, column 1, as the grid has 8 columns.
  water.GetHeights()[9] = 3 * 65536;
  CPixelBuffer target = Black(64, 48);
  DrawModule(water, target);
  const auto& sources = water.GetSourcePoints();
  // The values fit the difference to the right and lower neighbour, cut towards zero. Here -65535
  // / 65536 gives 0, where an arithmetic right shift would give -1.
  EXPECT_EQ(sources[0].x, 0);
  EXPECT_EQ(sources[0].y, 0);
  EXPECT_EQ(sources[1].x, 8);
  EXPECT_EQ(sources[1].y, 3);  // towards the taller point below
  EXPECT_EQ(sources[8].x, 0 + 3);
  // Both neighbours after point 9 are 3 pixels lower, so its source moves back by 3 from (8, 8) to
  // (5, 5).
  EXPECT_EQ(sources[9].x, 8 - 3);
  EXPECT_EQ(sources[9].y, 8 - 3);
  // A flat field draws the picture itself over (0, 0)..(56, 40).
  CWaterEffect flat(64, 48, Picture("water.bmp"));
  flat.Start();
  CPixelBuffer copy = Black(64, 48);
  DrawModule(flat, copy);
  // (The quad kernel samples each destination pixel's texel within one texel.)
  const CPixelBuffer* picture = GetImageCache().Load(Picture("water.bmp"), nullptr, true, 1000);
  ASSERT_NE(picture, nullptr);
  const std::uint32_t shown = copy.Row(20)[30] & 0xFFFFFFu;
  EXPECT_TRUE(shown == (picture->Row(20)[30] & 0xFFFFFFu) || shown == (picture->Row(21)[31] & 0xFFFFFFu)) << shown;
  GetImageCache().Release(picture);
  // The last grid row lies at y = 40, so the rows below it keep the background.
  EXPECT_EQ(copy.Row(45)[30], 0xFF000000u);
}

TEST_F(MeshEffectsTest, SpringAttachesByRange) {
  CStrainEffect strain(256, 256, Picture("tex.bmp"));  // 16 x 16 grid points
  strain.Start();
  ASSERT_EQ(strain.GetColumns(), 16);
  CScriptCommand spring("AddSpring");
  spring.AddInt("x", 8 * 16);
  spring.AddInt("y", 8 * 16);
  // A range of 32 is two cells of 16 pixels. Contraction and friction are not given, so the
  // defaults checked below apply.
  spring.AddInt("range", 32);
  strain.Request(spring);
  ASSERT_EQ(strain.GetSprings().size(), 1u);
  EXPECT_DOUBLE_EQ(strain.GetSprings()[0].contraction, 0.1);
  EXPECT_DOUBLE_EQ(strain.GetSprings()[0].friction, 0.1);
  int attached = 0;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      attached += static_cast<int>(strain.GetWeights(r, c).size());
    }
  }
  EXPECT_EQ(attached, 16);  // offsets -2..1 in both directions
  EXPECT_DOUBLE_EQ(strain.GetWeights(8, 8)[0].weight, 1.0);
  // The weight is 1 - distance / range, not below 0. Point (6, 6) is about 45 pixels away, so it
  // is attached but has no effect; (8, 9) gets 1 - 16 / 32 = 0.5.
  EXPECT_DOUBLE_EQ(strain.GetWeights(6, 6)[0].weight, 0.0);
  EXPECT_DOUBLE_EQ(strain.GetWeights(8, 9)[0].weight, 0.5);
  EXPECT_TRUE(strain.GetWeights(10, 8).empty());
  // Below 16 nothing is attached; a huge range stops at the grid.
  strain.AddSpring(0, 0, 15, 0.1, 0.1);
  strain.AddSpring(0, 0, INT32_MAX, 0.1, 0.1);
  EXPECT_EQ(strain.GetSprings().size(), 3u);
  EXPECT_EQ(strain.GetWeights(15, 15).size(), 1u);
  EXPECT_EQ(strain.GetWeights(8, 8).size(), 2u);
}

TEST_F(MeshEffectsTest, SpringsOscillateDecayAndSnapToRest) {
  CStrainEffect strain(64, 48, Picture("water.bmp"));
  strain.Start();
  strain.AddSpring(16, 16, 32, 0.1, 0.1);
  CScriptCommand speed("AddSpeed");
  speed.AddInt("x", 10);
  strain.Request(speed);
  // Starts far above any swing, so the first half swing passes the comparison.
  double previousPeak = 1e9;
  double peak = 0.0;
  bool crossed = false;
  int steps = 0;
  for (; steps < 1000; ++steps) {
    // A copy, not a reference: it must hold the state before Update for the sign comparison.
    const CStrainEffect::Spring s = strain.GetSprings()[0];
    if (s.dx == 0.0 && s.vx == 0.0 && steps > 0) {
      break;
    }
    strain.Update(17);
    const double dx = strain.GetSprings()[0].dx;
    // A change of sign ends a half swing, whose peak must be smaller than the one before. A start
    // from exactly 0 does not count as a crossing.
    if ((dx < 0) != (s.dx < 0) && s.dx != 0.0) {
      crossed = true;
      EXPECT_LT(peak, previousPeak);
      previousPeak = peak;
      peak = 0.0;
    }
    peak = std::max(peak, std::fabs(dx));
  }
  EXPECT_TRUE(crossed);
  EXPECT_LT(steps, 1000);
  // Exact zeros are meant. Damping alone would only come ever closer to 0, so the module has to
  // set the rest state itself.
  EXPECT_EQ(strain.GetSprings()[0].dx, 0.0);
  EXPECT_EQ(strain.GetSprings()[0].vx, 0.0);
}

TEST_F(MeshEffectsTest, ForcesDisplaceByTheirOwnRecords) {
  CStrainEffect strain(64, 48, Picture("water.bmp"));  // 4 x 3 grid points
  strain.Start();
  // A force with no spring at all: its index must not reach the (empty) spring array.
  CScriptCommand force("AddForce");
  force.AddInt("x", 16);
  force.AddInt("y", 16);
  force.AddInt("dx", 6);
  force.AddInt("dy", -4);
  force.AddInt("range", 32);
  strain.Request(force);
  double x = 0.0;
  double y = 0.0;
  strain.GetDisplacement(1, 1, x, y);
  // The force sits on grid point (1, 1), where its weight is 1, so dx and dy arrive in full.
  EXPECT_DOUBLE_EQ(x, 6.0);
  EXPECT_DOUBLE_EQ(y, -4.0);
  strain.AddSpring(16, 16, 32, 0.1, 0.1);
  strain.AddSpeed(2, 0);
  strain.Update(17);  // the spring moves by 2
  strain.GetDisplacement(1, 1, x, y);
  // Force and spring add up: 6 + 2 = 8. The spring's first step moves by the full speed of 2, with
  // no friction taken off yet.
  EXPECT_DOUBLE_EQ(x, 8.0);
  CPixelBuffer target = Black(80, 60);
  DrawModule(strain, target);
  EXPECT_NE(effecttest::Crc(target), effecttest::Crc(Black(80, 60)));
}

TEST_F(MeshEffectsTest, RequestsAfterAFailedLoadAreIgnored) {
  // Each name goes to both modules, so each one also gets commands meant for the other.
  for (const char* name : {"AddForce", "AddSpring", "AddSpeed", "MakeWave"}) {
    ResetErrorReportsForTest();
    boxes_.Clear();
    boxes_.QueueAnswer(platform::IDYES);
    CStrainEffect strain(64, 48, Picture("none.bmp"));
    CWaterEffect water(64, 48, Picture("none.bmp"));
    strain.Start();
    water.Start();
    CScriptCommand request(name);
    request.AddInt("x", 10);
    strain.Request(request);
    water.Request(request);
    strain.Update(100);
    water.Update(100);
    EXPECT_TRUE(strain.GetSprings().empty());
    EXPECT_TRUE(strain.GetForces().empty());
    CPixelBuffer target = Black(64, 48);
    DrawModule(strain, target);
    DrawModule(water, target);
    EXPECT_EQ(effecttest::Crc(target), effecttest::Crc(Black(64, 48)));
  }
}
