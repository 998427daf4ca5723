// Balloon shape regions: generation size, margins, tails, bounds and the failures of the generators.
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "support/AllocationMeter.h"
#include "support/CorpusSeeds.h"
#include "tests/06-text/TextTestSupport.h"
#include "tests/06-text/balloon/BalloonTestSupport.h"

namespace {

class BalloonShapeTest : public TextTest {};

TEST_F(BalloonShapeTest, EveryShapeIsRepeatableAndInsideTheBalloon) {
  for (const std::string& name : GetBalloonShapeNames()) {
    for (const bool tail : {false, true}) {
      for (const auto& [w, h] : {std::pair{300, 180}, std::pair{50, 200}}) {
        const BalloonShapeCase c{.name = name, .width = w, .height = h, .tail = tail};
        const CBalloonRegions first = BuildShape(c);
        const CBalloonRegions again = BuildShape(c);
        EXPECT_EQ(RegionHash(first.doubled), RegionHash(again.doubled)) << name;
        if (name == "None") {
          EXPECT_TRUE(first.pixels.IsEmpty());
          EXPECT_EQ(first.bounds, (CRect{0, 0, w, h}));
          continue;
        }
        ASSERT_FALSE(first.pixels.IsEmpty()) << name << " " << w << "x" << h << (tail ? " tail" : "");
        const CRect box = first.pixels.GetBox();
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= w && box.bottom <= h) << name;
        const CRect doubledBox = first.doubled.GetBox();
        EXPECT_TRUE(doubledBox.left >= 0 && doubledBox.top >= 0 && doubledBox.right <= 2 * w &&
                    doubledBox.bottom <= 2 * h)
            << name;
        EXPECT_EQ(first.boundsMode, BalloonShapeFromName(name) >= 86 ? 2 : 1) << name;
      }
    }
  }
}

TEST_F(BalloonShapeTest, TailsChangeTheShapesThatHaveOne) {
  // Shapes that add no tail and do not look at the tail flag at all.
  const std::set<std::string> untouched = {"None",       "Star",      "FatStar",     "Punch",        "PlosiveEllipse",
                                           "SawEllipse", "PopUrchin", "HuskyUrchin", "PeakedUrchin", "Gas",
                                           "Urchin",     "Burst",     "Mist"};
  for (const std::string& name : GetBalloonShapeNames()) {
    if (name == "Strike") {
      continue;  // no tail, but its orientation comes from the tail angle only with the tail on
    }
    const std::uint64_t without = RegionHash(BuildShape({.name = name, .tail = false}).doubled);
    const std::uint64_t with = RegionHash(BuildShape({.name = name, .tail = true}).doubled);
    EXPECT_EQ(without == with, untouched.contains(name)) << name;
  }
}

TEST_F(BalloonShapeTest, OrientationWithoutTailIsOneDrawAndSomeShapesUseTheStoredAngle) {
  // Without the tail the direction is drawn: the stored angle does not matter, the seed does.
  for (const char* name : {"Pentagon", "Octagon", "Polygon", "Ice", "Potato", "Explode", "Strike", "ThinkPotato"}) {
    const auto hash = [&](std::int32_t angle, std::uint32_t seed) {
      return RegionHash(BuildShape({.name = name, .angle = angle, .seed = seed}).doubled);
    };
    EXPECT_EQ(hash(0, 7), hash(90, 7)) << name;
    std::set<std::uint64_t> seeds;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      seeds.insert(hash(0, seed));
    }
    EXPECT_GT(seeds.size(), 1u) << name;
  }
  // These follow the stored angle even without a tail.
  for (const char* name : {"Wart", "SpineEllipse", "SawEllipse", "FlowerEllipse", "Pool", "Cloud", "ThinkCloud",
                           "LackEllipse", "LackRect", "DropEllipse", "DropPotato"}) {
    EXPECT_NE(RegionHash(BuildShape({.name = name, .angle = 0}).doubled),
              RegionHash(BuildShape({.name = name, .angle = 37}).doubled))
        << name;
  }
}

TEST_F(BalloonShapeTest, SmallBalloonsAreGeneratedLargerAndScaledBack) {
  // 50 x 200 is generated at 64 x 256: the box keeps the places it has on a 64 x 256 balloon.
  EXPECT_EQ(BuildShape({.name = "Rectangle", .width = 64, .height = 256}).pixels.GetBox(), (CRect{18, 18, 46, 238}));
  EXPECT_EQ(BuildShape({.name = "Rectangle", .width = 50, .height = 200}).pixels.GetBox(), (CRect{14, 14, 36, 186}));
  // Shapes with a larger minimum.
  EXPECT_EQ(BuildShape({.name = "RoundRect", .width = 50, .height = 200}).pixels.GetBox(), (CRect{9, 9, 41, 191}));
  // Legacy scripts keep a 16-pixel margin whatever the tail margin.
  EXPECT_EQ(BuildShape({.name = "Rectangle", .version = 100}).pixels.GetBox(), (CRect{16, 16, 284, 164}));
  EXPECT_EQ(BuildShape({.name = "Rectangle", .version = 700}).pixels.GetBox(), (CRect{18, 18, 282, 162}));
  // Nothing to build at a size of 0.
  const CBalloonRegions none = BuildShape({.name = "Ellipse", .width = 0, .height = 40});
  EXPECT_TRUE(none.doubled.IsEmpty());
  EXPECT_TRUE(none.pixels.IsEmpty());
}

TEST_F(BalloonShapeTest, SizesNoPictureCanHoldGiveNoOutline) {
  const struct {
    std::int32_t width, height;
  } sizes[] = {{2000000000, 100}, {100, 40000}, {20000, 20000}, {0, 100}, {100, -5}};
  for (const auto& size : sizes) {
    for (const char* name : {"Ellipse", "Explode", "Cloud", "HNoiseRect"}) {
      const CBalloonRegions r = BuildShape({.name = name, .width = size.width, .height = size.height, .tail = true});
      EXPECT_TRUE(r.doubled.IsEmpty() && r.pixels.IsEmpty()) << name << " " << size.width << " x " << size.height;
      EXPECT_TRUE(r.bounds.IsEmpty()) << name;
    }
  }
}

TEST_F(BalloonShapeTest, TailsStayInsideTheBalloonAndBoundsFollowTheRim) {
  for (const std::int32_t angle : {45, 135, 225, 315, -30, 1000}) {
    const CBalloonRegions r =
        BuildShape({.name = "Rectangle", .width = 120, .height = 80, .tail = true, .angle = angle});
    const CRect box = r.pixels.GetBox();
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 120 && box.bottom <= 80) << angle;
    EXPECT_GT(PixelCount(r.pixels), PixelCount(BuildShape({.name = "Rectangle", .width = 120, .height = 80}).pixels));
  }
  // Fade grows the bounds by 8 on every side, Shadow to the right and below, never past the balloon.
  const CRect region = BuildShape({.name = "Ellipse", .rim = 1}).pixels.GetBox();
  EXPECT_EQ(region, (CRect{18, 18, 282, 162}));
  EXPECT_EQ(BuildShape({.name = "Ellipse", .rim = 1}).bounds, region);
  EXPECT_EQ(BuildShape({.name = "Ellipse", .rim = 3}).bounds, (CRect{10, 10, 290, 170}));
  EXPECT_EQ(BuildShape({.name = "Ellipse", .rim = 4}).bounds, (CRect{18, 18, 290, 170}));
  const CBalloonRegions tailed = BuildShape({.name = "Ellipse", .tail = true, .angle = 0, .rim = 3});
  EXPECT_EQ(tailed.bounds.right, 300);
}

TEST_F(BalloonShapeTest, ThoughtBalloonsGetBubblesAndTinyClaysNoRegion) {
  const CBalloonRegions plain = BuildShape({.name = "ThinkEllipse"});
  const CBalloonRegions bubbles = BuildShape({.name = "ThinkEllipse", .tail = true, .angle = 300});
  EXPECT_GT(bubbles.pixels.GetBox().bottom, plain.pixels.GetBox().bottom);
  // The bubbles are apart from the body: the region has more than one piece along the tail's way.
  EXPECT_GT(PixelCount(bubbles.pixels), PixelCount(plain.pixels));
  // The Clay shapes have no points below a diagonal of 128 units.
  for (const char* name : {"Clay", "DropClay", "ThinkClay"}) {
    const CBalloonRegions r = BuildShape({.name = name, .width = 64, .height = 64, .tail = true});
    EXPECT_TRUE(r.pixels.IsEmpty()) << name;
    EXPECT_EQ(r.bounds, (CRect{0, 0, 64, 64})) << name;
  }
}

TEST_F(BalloonShapeTest, ParametersAreReadByKindAndOddValuesDoNotBreakTheBuild) {
  CScriptCommand square("Polygon");
  square.AddInt("vertex", 4);
  EXPECT_NE(RegionHash(BuildShape({.name = "Polygon", .parameters = &square}).doubled),
            RegionHash(BuildShape({.name = "Polygon"}).doubled));

  CScriptCommand wrongKind("Polygon");
  wrongKind.AddString("vertex", "many");
  // The argument reader reports the error, and its guard once more.
  ExpectFatal([&] { BuildShape({.name = "Polygon", .parameters = &wrongKind}); }, {"Sintax Error", "Sintax Error"});

  // Values the compiler refuses still build something or nothing, never a fault.
  CScriptCommand odd("Any");
  odd.AddInt("vertex", 0);
  odd.AddInt("slip", 0);
  odd.AddPercent("rate", 0.0);
  odd.AddInt("depth", -5);
  odd.AddInt("amplitude", -3);
  odd.AddInt("Amplitude", -3);
  odd.AddInt("tension", -100);
  odd.AddInt("corner", 100000);
  CScriptCommand oddPercent(odd);
  oddPercent.FindArg("depth")->SetValue(MakePercentValue(-5.0));
  CScriptCommand oddReal(odd);
  oddReal.FindArg("depth")->SetValue(MakeFloatValue(-5.0));
  for (const std::string& name : GetBalloonShapeNames()) {
    const bool percentDepth = name == "Pool" || name == "Rock";
    const bool realDepth = name == "Star" || name == "FatStar";
    BuildShape({.name = name, .tail = true, .parameters = percentDepth ? &oddPercent : realDepth ? &oddReal : &odd});
  }
  // Far-out values build quickly, kept to the balloon's area and a margin of 32 pixels round it.
  for (const std::int32_t extreme : {2000000000, -2000000000}) {
    CScriptCommand far("Any");
    far.AddInt("slip", extreme);
    far.AddInt("amplitude", extreme);
    far.AddInt("Amplitude", extreme);
    far.AddInt("tension", extreme);
    far.AddInt("corner", extreme);
    for (const std::string& name : GetBalloonShapeNames()) {
      const bool otherDepth = name == "Pool" || name == "Rock" || name == "Star" || name == "FatStar";
      CScriptCommand withDepth(far);
      if (!otherDepth) {
        withDepth.AddInt("depth", extreme);
      }
      const CBalloonRegions r =
          BuildShape({.name = name, .width = 120, .height = 90, .tail = true, .parameters = &withDepth});
      const CRect box = r.pixels.GetBox();
      EXPECT_TRUE(box.left >= -32 && box.top >= -32 && box.right <= 152 && box.bottom <= 122) << name;
      EXPECT_TRUE(r.bounds.left >= 0 && r.bounds.top >= 0 && r.bounds.right <= 120 && r.bounds.bottom <= 90) << name;
    }
  }
  // Rates and depths that are not numbers at all: every shape still keeps to the balloon.
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    CScriptCommand odd("Any");
    odd.AddPercent("rate", bad);
    for (const std::string& name : GetBalloonShapeNames()) {
      CScriptCommand withDepth(odd);
      if (name == "Pool" || name == "Rock") {
        withDepth.AddPercent("depth", bad);
      } else if (name == "Star" || name == "FatStar") {
        withDepth.AddFloat("depth", bad);
      }
      const CBalloonRegions r =
          BuildShape({.name = name, .width = 120, .height = 90, .tail = true, .parameters = &withDepth});
      EXPECT_TRUE(r.bounds.left >= 0 && r.bounds.top >= 0 && r.bounds.right <= 120 && r.bounds.bottom <= 90)
          << name << " " << bad;
    }
  }
  CScriptCommand many("Any");
  many.AddInt("vertex", 2000000000);
  for (const char* name : {"Polygon", "Ice", "Star", "FatStar", "Punch", "Cloud", "ThinkCloud", "Pool"}) {
    BuildShape({.name = name, .tail = true, .parameters = &many});
  }

  CBalloonShapeInput unknown;
  unknown.shape = 93;
  unknown.width = 100;
  unknown.height = 100;
  CRandom random;
  ExpectFatal([&] { BuildBalloonRegions(unknown, 3, random); }, {"Internal Error"});
}

// A cloud of the most puffs costs about what an ellipse balloon of its size does: the puffs are united in one pass,
// where uniting each with the whole cloud in turn made millions of blocks (and took most of a second) a shape.
TEST_F(BalloonShapeTest, ACloudOfTheMostPuffsCostsAboutOneRegion) {
  CScriptCommand most("Cloud");
  most.AddInt("vertex", kMaxBalloonVertices);
  for (const auto& [w, h] : {std::pair{600, 300}, std::pair{300, 600}}) {
    const auto cost = [&](const BalloonShapeCase& c) {
      const AllocationMeter meter;
      const CBalloonRegions regions = BuildShape(c);
      EXPECT_FALSE(regions.pixels.IsEmpty()) << c.name;
      return std::pair{meter.Allocations(), meter.AllocatedBytes()};
    };
    const auto [ellipseBlocks, ellipseBytes] = cost({.name = "Ellipse", .width = w, .height = h, .tail = true});
    const auto [cloudBlocks, cloudBytes] =
        cost({.name = "Cloud", .width = w, .height = h, .tail = true, .parameters = &most});
    EXPECT_LT(cloudBlocks, 4 * ellipseBlocks) << w << "x" << h;
    EXPECT_LT(cloudBytes, 4 * ellipseBytes) << w << "x" << h;
  }
}

TEST_F(BalloonShapeTest, WritesFuzzSeedsWhenAsked) {
  if (std::getenv("MQ_WRITE_FUZZ_CORPUS") == nullptr) {
    GTEST_SKIP() << "MQ_WRITE_FUZZ_CORPUS not set";
  }
  // A few balloons of each family as seeds of the BalloonShape fuzz target.
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"ellipse-tail", BalloonFuzzInput(2, 300, 180, true, false, 3, 30, 7)},
      {"polyrect-small", BalloonFuzzInput(16, 50, 200, true, false, 4, -45, 1, {{1, 0, 4}, {4, 0, 20}})},
      {"cloud-legacy", BalloonFuzzInput(26, 600, 300, true, true, 2, 300, 9, {{0, 0, 5}})},
      {"noise-rate", BalloonFuzzInput(35, 200, 120, false, false, 1, 0, 3, {{2, 1, 800}, {6, 0, 4}})},
      {"splash-words", BalloonFuzzInput(54, 240, 160, true, false, 3, 100, 5, {{8, 3, 0}, {9, 0, 12}})},
      {"burst-lineart", BalloonFuzzInput(91, 180, 120, false, false, 3, 0, 11)},
      {"star-real", BalloonFuzzInput(51, 160, 160, true, false, 3, 10, 2, {{3, 2, 640}})},
      {"tear-far", BalloonFuzzInput(22, 35, 620, true, false, 1, 0, 1, {{7, 0, -240724250}})},
      {"punch-far", BalloonFuzzInput(53, 219, 411, false, true, 2, 0, 1, {{5, 0, 1949655288}})},
      // Bodies painted into pictures half the balloon's size.
      {"vivide-half", BalloonFuzzInput(2, 120, 80, true, false, 2, 30, 7, {}, true)},
      {"shadow-half", BalloonFuzzInput(26, 200, 90, true, false, 4, 250, 3, {}, true)},
      // Rates and depths that are NaN or infinite, as float bits.
      {"rock-nan", BalloonFuzzInput(27, 200, 150, true, false, 3, 20, 4, {{3, 5, 0x7FC00000}})},
      {"noise-inf", BalloonFuzzInput(35, 200, 120, false, false, 1, 0, 3, {{2, 5, 0x7F800000}})},
      {"star-inf",
       BalloonFuzzInput(51, 160, 160, false, false, 4, 0, 6, {{3, 4, static_cast<std::int32_t>(0xFF800000)}})},
  };
  for (const auto& seed : seeds) {
    WriteCorpusSeed("BalloonShape", seed.name, seed.bytes);
  }
}

}  // namespace
