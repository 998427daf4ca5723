// The effect node: its kind table and what each factory passes in, its life with the module, waits, hits,
// requests and drawing, and seeded renders of every kind.
#include <gtest/gtest.h>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/effect/CBubbleEffect.h"
#include "09-scene/node/effect/CFallEffect.h"
#include "09-scene/node/effect/CWaterEffect.h"
#include "09-scene/node/effect/EffectKinds.h"
#include "09-scene/node/effect/EffectTestSupport.h"

using effecttest::EffectTest;

namespace {

class EffectNodeTest : public EffectTest {
 protected:
  // Reset builds the effect's module and comes before Start. Tests that expect a factory to stop
  // call Node and Reset themselves, since the error arises in Reset.
  std::unique_ptr<CEffectNode> Started(const CScriptCommand& effect, std::int32_t w = 160, std::int32_t h = 120) {
    auto node = Node(effect, w, h);
    node->Reset();
    node->Start();
    return node;
  }
  // Continues after load errors.
  void ContinueAfterLoadErrors() {
    // The answers have to be queued before the Reset that fails to load, because the question
    // comes up inside it.
    for (int i = 0; i < 4; ++i) {
      boxes_.QueueAnswer(platform::IDYES);
    }
  }
};

// Takes whole numbers and strings only; percent, bool and float arguments are added to the
// returned command by the caller.
CScriptCommand Command(const std::string& kind, std::initializer_list<std::pair<const char*, std::int32_t>> ints,
                       std::initializer_list<std::pair<const char*, const char*>> strings = {}) {
  CScriptCommand command(kind);
  for (const auto& [name, value] : ints) {
    command.AddInt(name, value);
  }
  for (const auto& [name, value] : strings) {
    command.AddString(name, value);
  }
  return command;
}

}  // namespace

// Names match by case and to the last character: "snow" and "Rain " with its trailing space are
// both unknown. A node can still be made with such a name; it is Reset that stops with the
// internal error.
TEST_F(EffectNodeTest, TableHoldsTheNineteenKindsByExactName) {
  for (const char* kind : {"Snow", "Bubble", "FloatBubble", "SwarmBubble", "Rain", "LookUpRain", "LightNoise",
                           "DarkNoise", "Fall", "Water", "Strain", "TVRaster", "Posterization", "Negative",
                           "Monochrome", "ColorMap", "Tunnel", "Sphere", "Landscape"}) {
    EXPECT_NE(FindEffectKind(kind), nullptr) << kind;
  }
  for (const char* name : {"snow", "Snowfall", "", "Rain "}) {
    EXPECT_EQ(FindEffectKind(name), nullptr) << name;
    auto node = Node(CScriptCommand(name));
    ExpectInternalError([&] { node->Reset(); }, CEffectNode::kFileId, CEffectNode::kUnknownKindLine);
  }
}

// Each row lacks an argument or has one its factory refuses, and the number is the line the
// internal error must report, so a row proves that its own check stopped it. For "Fall", a missing
// w gives 566, an h of 0 gives 568 and a missing image 575.
TEST_F(EffectNodeTest, FactoryChecksStopWithTheirLines) {
  const struct {
    CScriptCommand effect;
    int line;
  } cases[] = {
      {CScriptCommand("Snow"), 361},
      {CScriptCommand("Bubble"), 427},
      {CScriptCommand("FloatBubble"), 444},
      {CScriptCommand("SwarmBubble"), 461},
      {CScriptCommand("LightNoise"), 494},
      {CScriptCommand("DarkNoise"), 511},
      {CScriptCommand("Water"), 606},
      {CScriptCommand("Strain"), 621},
      {CScriptCommand("Tunnel"), 696},
      {CScriptCommand("Sphere"), 713},
      {CScriptCommand("Landscape"), 730},
      {Command("Fall", {{"w", 8}, {"h", 8}}, {{"image", "fx\\dot.bmp"}, {"sampling", "Bilinear"}}), 562},
      {Command("Fall", {{"h", 8}}, {{"image", "fx\\dot.bmp"}}), 566},
      {Command("Fall", {{"w", 8}, {"h", 0}}, {{"image", "fx\\dot.bmp"}}), 568},
      {Command("Fall", {{"w", 8}, {"h", 8}}, {{"image", "fx\\dot.bmp"}, {"blend", "add"}}), 572},
      {Command("Fall", {{"w", 8}, {"h", 8}}), 575},
      {Command("ColorMap", {}), 676},
      {Command("ColorMap", {{"r", 100}, {"g", 100}, {"b", 100}}, {{"map", "fx\\map.bmp"}}), 678},
  };
  for (const auto& c : cases) {
    auto node = Node(c.effect);
    ExpectInternalError([&] { node->Reset(); }, CEffectNode::kFileId, c.line);
  }
  // The default weights pass.
  auto map = Started(Command("ColorMap", {{"r", 77}, {"g", 28}, {"b", 151}}, {{"map", "fx\\map.bmp"}}));
  // These weights add up to 77 + 28 + 151 = 256, while the refused row above has 300.
  EXPECT_NE(map->GetModule(), nullptr);
}

// The 500 passed to Node makes this an old script. "Snow" without an image then falls back to a
// standard picture, where the test above expects error 361 for the same command.
TEST_F(EffectNodeTest, OldScriptsGetTheStandardPictureUnderTheBaseFolder) {
  ContinueAfterLoadErrors();
  auto node = Node(CScriptCommand("Snow"), 160, 120, 500);
  node->Reset();
  // "Snow" runs on the same module class as "Fall", so its settings show what the factory filled
  // in. The module exists even though its picture could not be loaded.
  auto* fall = dynamic_cast<CFallEffect*>(node->GetModule());
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->Settings().image.GetText(), folder_ + "General\\Effect\\Snow.bmp");
  EXPECT_EQ(fall->Settings().w, 64);
  EXPECT_EQ(fall->Settings().speed, 48);
  EXPECT_EQ(fall->Settings().spread, 31);
  EXPECT_EQ(fall->Settings().blend, 2);
  EXPECT_DOUBLE_EQ(fall->Settings().sx, 0.5);
  EXPECT_TRUE(fall->GetParticles().empty());  // the picture is missing: nothing to draw
}

// Gives each argument a value of its own, so that two mixed up in the factory would show. The
// sampling name has to be spelled "BieLinear"; "Bilinear" is refused with 562 above.
TEST_F(EffectNodeTest, FallTakesItsNamedArguments) {
  CScriptCommand effect = Command(
      "Fall",
      {{"w", 16}, {"h", 8}, {"interval", 40}, {"spread", 5}, {"speed", 70}, {"accel", 9}, {"nums", 12}, {"slide", -3}},
      {{"image", "fx\\dot.bmp"}, {"sampling", "BieLinear"}, {"blend", "Sub"}});
  // 50 percent arrives as a factor of 0.5. No "sy" is given, so that one stays at 1.0.
  effect.AddPercent("sx", 50.0f);
  effect.AddBool("rotate_directive", true);
  effect.AddFloat("angle", 12.5f);
  auto node = Started(effect);
  auto* fall = dynamic_cast<CFallEffect*>(node->GetModule());
  ASSERT_NE(fall, nullptr);
  const CFallSettings& s = fall->Settings();
  EXPECT_EQ(s.image.GetText(), folder_ + "fx\\dot.bmp");
  EXPECT_EQ(s.w, 16);
  EXPECT_EQ(s.h, 8);
  EXPECT_EQ(s.interval, 40);
  EXPECT_EQ(s.spread, 5);
  EXPECT_EQ(s.speed, 70);
  EXPECT_EQ(s.accel, 9);
  EXPECT_EQ(s.nums, 12);
  EXPECT_EQ(s.slide, -3);
  EXPECT_DOUBLE_EQ(s.sx, 0.5);
  EXPECT_DOUBLE_EQ(s.sy, 1.0);
  EXPECT_TRUE(s.smooth);
  EXPECT_EQ(s.blend, 3);
  EXPECT_TRUE(s.rotateDirective);
  EXPECT_DOUBLE_EQ(s.angle, 12.5);
  // The particles are there right after the start, one for each of the 12 in "nums", without any
  // update.
  EXPECT_EQ(fall->GetParticles().size(), 12u);
  EXPECT_EQ(fall->GetFramesDown(), 2);
}

// Follows the module from one Reset through StopAllActions to the next Reset. Code that keeps a
// pointer from GetModule must fetch it again after a stop.
TEST_F(EffectNodeTest, ModuleLivesFromResetToStop) {
  auto node = Started(WithImage("Bubble", "fx\\strip.bmp"));
  EXPECT_EQ(node->GetTypeCode(), 2003);
  ASSERT_NE(node->GetModule(), nullptr);
  EXPECT_TRUE(node->IsRunning());
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  // A wait for all actions or for effects lasts while the module animates; other kinds do not count it.
  EXPECT_TRUE(node->IsActingTree(kChannelAll, false));
  EXPECT_TRUE(node->IsActing(kChannelEffect));
  EXPECT_FALSE(node->IsActing(kChannelMove));
  // The module has no end of its own, so a wait on the effect channel sees an endless rest until
  // the node is stopped.
  EXPECT_EQ(node->GetRestActionTime(kChannelEffect), kEndlessRestTime);
  EXPECT_EQ(node->GetRestActionTime(kChannelMove), 0u);

  // The clone carries the effect command but no module; it needs a Reset of its own to build one.
  const std::unique_ptr<CNodeBase> clone = node->Clone();
  EXPECT_EQ(static_cast<CEffectNode&>(*clone).GetModule(), nullptr);
  EXPECT_EQ(static_cast<CEffectNode&>(*clone).GetEffect().GetName(), "Bubble");

  node->StopAllActions();
  EXPECT_EQ(node->GetModule(), nullptr);
  EXPECT_FALSE(node->IsActing(kChannelAll));
  // A new reset builds a new module.
  node->Reset();
  EXPECT_NE(node->GetModule(), nullptr);
}

// A still filter gives the same result at any time, so it must neither hold up a script's wait nor
// ask for a redraw. ClearDirty comes first so that IsChanged tells only what the update did.
TEST_F(EffectNodeTest, StillFiltersNeitherWaitNorRedrawThemselves) {
  auto still = Started(CScriptCommand("Monochrome"));
  EXPECT_FALSE(still->IsActing(kChannelAll));
  EXPECT_EQ(still->GetRestActionTime(kChannelAll), 0u);
  still->ClearDirty();
  still->UpdateActions(16);
  EXPECT_FALSE(still->IsChanged());

  auto moving = Started(CScriptCommand("Rain"));
  moving->ClearDirty();
  moving->UpdateActions(16);
  EXPECT_TRUE(moving->IsChanged());
}

TEST_F(EffectNodeTest, HiddenNodesDoNotAdvanceTheirModule) {
  auto node = Started(WithImage("Bubble", "fx\\strip.bmp"));
  auto* bubble = dynamic_cast<CBubbleEffect*>(node->GetModule());
  ASSERT_NE(bubble, nullptr);
  // Kept by value, as the particle itself changes with the updates below.
  const std::uint32_t phase = bubble->GetParticles()[0].phase;
  node->SetOpacity(0.0);
  node->UpdateActions(160);
  EXPECT_EQ(bubble->GetParticles()[0].phase, phase);
  node->SetOpacity(1.0);
  // Time spent hidden is lost and not caught up: after two updates of 160 ms the phase has moved
  // by 160, not 320.
  node->UpdateActions(160);
  EXPECT_EQ(bubble->GetParticles()[0].phase, phase + 160);
}

TEST_F(EffectNodeTest, RequestsReachTheModule) {
  auto node = Started(WithImage("Water", "fx\\water.bmp"));
  CScriptCommand wave("MakeWave");
  wave.AddInt("x", 8);
  wave.AddInt("y", 8);
  wave.AddInt("power", 2);
  node->Request(wave);
  auto* water = dynamic_cast<CWaterEffect*>(node->GetModule());
  ASSERT_NE(water, nullptr);
  // The power is stored shifted up by 16 bits, so 2 becomes 131072. The request takes effect at
  // once, with no update in between.
  EXPECT_EQ(water->GetHeights()[9], 2 << 16);
  node->StopAllActions();
  node->Request(wave);  // no module: nothing
}

// The node covers x from 10 up to 50 and y from 10 up to 30, with the right and bottom edges
// outside: 49.9 hits, 50.0 does not. The ellipse has its centre at (30, 20) and half axes of 20
// and 10, so (11, 11) misses it: 0.95² + 0.9² is about 1.71, more than 1. Forcing a hit overrides
// kHitNone.
TEST_F(EffectNodeTest, HitsFollowTheHitMode) {
  auto node = Started(CScriptCommand("Negative"), 40, 20);
  node->SetPosition(10.0, 10.0);
  const CTransform2D identity;
  const struct {
    std::int32_t mode;
    bool force;
    double x;
    double y;
    bool hit;
  } cases[] = {
      {CNodeBase::kHitRect, false, 10.0, 10.0, true},     {CNodeBase::kHitRect, false, 49.9, 29.9, true},
      {CNodeBase::kHitRect, false, 50.0, 20.0, false},    {CNodeBase::kHitDetail, false, 11.0, 11.0, true},
      {CNodeBase::kHitEllipse, false, 11.0, 11.0, false}, {CNodeBase::kHitEllipse, false, 30.0, 20.0, true},
      {CNodeBase::kHitNone, false, 30.0, 20.0, false},    {CNodeBase::kHitNone, true, 11.0, 11.0, true},
  };
  for (const auto& c : cases) {
    node->SetHitMode(c.mode);
    EXPECT_EQ(node->HitTestSelf(c.x, c.y, identity, c.force), c.hit) << c.mode << " " << c.x << "," << c.y;
  }
}

// At (10, 5) with 30 x 20 the node covers columns 10 to 39 and rows 5 to 24; the clip ends at
// column 25, which leaves 10 to 24. The checks sit on both sides of these borders. Painted pixels
// have a top byte of 0, untouched ones keep 0xFF.
TEST_F(EffectNodeTest, DrawsThroughItsPlacementInsideTheClip) {
  auto node = Started(CScriptCommand("Negative"), 30, 20);
  node->SetPosition(10.0, 5.0);
  CPixelBuffer target;
  target.CreateFilled(64, 64, 0xFF000000u);
  const CTransform2D identity;
  node->DrawSelf(target, identity, CRect{0, 0, 25, 64}, 1);
  EXPECT_EQ(target.Row(5)[10], 0x00FFFFFFu);
  EXPECT_EQ(target.Row(24)[24], 0x00FFFFFFu);
  EXPECT_EQ(target.Row(5)[25], 0xFF000000u);  // cut by the clip
  EXPECT_EQ(target.Row(25)[10], 0xFF000000u);
  EXPECT_EQ(target.Row(4)[10], 0xFF000000u);
  CRect rect;
  // The draw rectangle is in the node's own space: neither the position nor the clip enters it.
  node->GetDrawRect(&rect);
  EXPECT_EQ(rect, (CRect{0, 0, 30, 20}));
}

// Every kind rendered over a ramp for ten frames under a fixed seed and clock: the same picture every run.
TEST_F(EffectNodeTest, SeededRendersOfEveryKind) {
  // The checksums hold only for the exact recipe below: seed, clock, sizes, requests, step length
  // and frame count. Changing one of these can change every row.
  const struct {
    CScriptCommand effect;
    std::uint32_t crc;
    int frames = 10;
  } cases[] = {
      {WithImage("Snow", "fx\\snow.bmp"), 0x8d1450ae},
      {WithImage("Bubble", "fx\\strip.bmp"), 0xc7e1113a},
      {WithImage("FloatBubble", "fx\\dot.bmp"), 0x65087de9, 100},  // they sink first, then rise into view
      {WithImage("SwarmBubble", "fx\\dot.bmp"), 0x11b741aa},
      {CScriptCommand("Rain"), 0xe3bb7bcf},
      {CScriptCommand("LookUpRain"), 0x88172620},
      {WithImage("LightNoise", "fx\\noise.bmp"), 0x2b83f622},
      {WithImage("DarkNoise", "fx\\noise.bmp"), 0x6a0f8d63},
      {Command("Fall", {{"w", 16}, {"h", 16}, {"nums", 40}, {"accel", 30}},
               {{"image", "fx\\strip.bmp"}, {"blend", "Screen"}}),
       0x933702af},
      {WithImage("Water", "fx\\tex.bmp"), 0x55650f09},
      {WithImage("Strain", "fx\\tex.bmp"), 0x84979275},
      {CScriptCommand("TVRaster"), 0xcbc4772b},
      {CScriptCommand("Posterization"), 0x77b10b27},
      {CScriptCommand("Negative"), 0x706c5002},
      {CScriptCommand("Monochrome"), 0x5b4e3f21},
      {Command("ColorMap", {}, {{"map", "fx\\map.bmp"}}), 0xef2724dc},
      {WithImage("Tunnel", "fx\\tex.bmp"), 0x900e026c},
      {WithImage("Sphere", "fx\\tex.bmp"), 0xcf9d7663},
      {WithImage("Landscape", "fx\\tex.bmp"), 0x2f64ee38},
  };
  // Checksum of the bare ramp, to tell a kind that painted nothing from one that painted something
  // else.
  const std::uint32_t background = effecttest::Crc(*effecttest::Background(200, 150));
  for (const auto& c : cases) {
    // Seed and clock are set again for each row, before the node is built, so that a picture does
    // not depend on the rows before it.
    RuntimeSrand(77);
    clock_.Set(123456);
    auto node = Node(c.effect, 160, 120);
    node->SetPosition(12.0, 7.0);
    node->Reset();
    node->Start();
    // Each kind gets the same three requests, whether or not it has a use for them. The wave
    // carries no power here, unlike in RequestsReachTheModule.
    CScriptCommand wave("MakeWave");
    wave.AddInt("x", 80);
    wave.AddInt("y", 60);
    node->Request(wave);
    CScriptCommand spring("AddSpring");
    spring.AddInt("x", 64);
    spring.AddInt("y", 64);
    node->Request(spring);
    CScriptCommand speed("AddSpeed");
    speed.AddInt("x", 6);
    speed.AddInt("y", -4);
    node->Request(speed);
    std::unique_ptr<CPixelBuffer> target;
    const CTransform2D identity;
    // The ramp is laid fresh for each frame, so the checksum covers the last frame only, while the
    // module's state builds up over all of them: 10 * 33 = 330 ms, or 3300 ms for "FloatBubble".
    for (int frame = 0; frame < c.frames; ++frame) {
      target = effecttest::Background(200, 150);
      node->Update(33);
      node->Prepare(identity);
      node->Draw(*target, identity, target->GetBounds(), 1);
    }
    EXPECT_NE(effecttest::Crc(*target), background) << c.effect.GetName();
    const std::uint32_t crc = effecttest::Crc(*target);
    // On a mismatch the message gives the kind and the new checksum in hex, in the form the table
    // uses.
    EXPECT_EQ(crc, c.crc) << c.effect.GetName() << std::hex << " 0x" << crc;
  }
}
