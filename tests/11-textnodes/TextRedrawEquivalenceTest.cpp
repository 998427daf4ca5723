// Partial redraw against a full one with text nodes: the scene test's random trees (plain, windows in groups
// zoomed unevenly, mirrored and cut pictures, layers holding windows under effects) with texts and running texts
// mixed in: Latin and Japanese strings of several sizes, colours, effects and boxes, typing while the tree changes,
// erased, typed again and typed out, with text added to the running ones. After every frame the back buffer that
// only the dirty runs repaint must equal a full redraw.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "05-script/CScriptCommand.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CText.h"
#include "tests/06-text/TextTestSupport.h"
#include "tests/09-scene/redraw/RedrawEquivalence.h"

namespace {

// The milliseconds a frame lasts for the typing.
constexpr std::uint32_t kFrameMs = 40;

// Random texts and running texts for a random scene; every frame they type on.
class TextExtras : public redrawtest::SceneExtras {
 public:
  std::unique_ptr<CNodeBase> NewNode(std::mt19937& random, int x, int y, int depth) override {
    const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static const std::int32_t kWidths[] = {0, 0, 90, 160, 300};
    const std::int32_t width = kWidths[uniform(0, 4)];
    if (uniform(0, 2) == 0) {
      auto text = std::make_unique<CDynamicText>(depth, width, 0);
      Style(random, text->GetSettings().baseStyle);
      text->GetSettings().layout.wrap = width > 0;
      text->GetSettings().messageText = false;
      text->SetPosition(x, y);
      return text;
    }
    auto text = std::make_unique<CText>(x, y, depth, width, 0, RandomString(random));
    Style(random, text->GetSettings().baseStyle);
    text->GetSettings().layout.wrap = width > 0;
    text->GetSettings().layout.horizontal = uniform(0, 4) != 0;
    text->GetSettings().messageText = false;
    return text;
  }

  bool Change(std::mt19937& random, CNodeBase& node) override {
    const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static const char* const kRequests[] = {"Erase", "Typing", "TypeOut"};
    if (node.GetTypeCode() == CText::kTypeCode) {
      node.Request(CScriptCommand(kRequests[uniform(0, 2)]));
      return true;
    }
    if (node.GetTypeCode() == CDynamicText::kTypeCode) {
      auto& text = static_cast<CDynamicText&>(node);
      if (uniform(0, 1) == 0) {
        text.AddText(RandomString(random), "");
      } else {
        text.Request(CScriptCommand(kRequests[uniform(0, 2)]));
      }
      return true;
    }
    return false;
  }

  // A frame's time for every text in the tree; a running text with nothing yet gets its first string.
  void TypeOn(CNodeBase& node, std::mt19937& random) {
    for (CNodeBase* child : node.GetDrawOrder()) {
      TypeOn(*child, random);
    }
    if (node.GetTypeCode() == CDynamicText::kTypeCode) {
      auto& text = static_cast<CDynamicText&>(node);
      if (text.GetElements().empty()) {
        text.AddText(RandomString(random), "");
      }
    }
    bool glyphs = false;
    if (node.GetTypeCode() == CText::kTypeCode) {
      const auto& text = static_cast<const CText&>(node);
      glyphs = text.GetGlyphCount() > 0 && text.GetTypingState() != CText::kErased;
    } else if (node.GetTypeCode() == CDynamicText::kTypeCode) {
      const auto& text = static_cast<const CDynamicText&>(node);
      glyphs = text.GetCharacterCount() > 0 && text.GetTypingState() != CDynamicText::kErased;
    } else {
      return;
    }
    const CRect& shown = node.GetLastRect();
    if (glyphs && node.IsStarted() && shown.right > shown.left && shown.bottom > shown.top) {
      ++shownTexts_;
    }
    node.Update(kFrameMs);
  }

  // How often a started text with glyphs had been drawn with an area when a frame began.
  int ShownTexts() const { return shownTexts_; }

 private:
  int shownTexts_ = 0;

  static std::string RandomString(std::mt19937& random) {
    static const char* const kStrings[] = {
        "Hello",
        "ab, cd. ef",
        "A quick brown fox jumps over the lazy dog",
        "漢字とかな",
        "「こんにちは」と言った。",
        "Mixed 日本語 text",
        "<B>bold</B> and <I>slant</I>",
        "<RUBY text='かんじ'>漢字</RUBY>の読み",
        "line one<BR>line two",
        "x",
    };
    return Sjis(kStrings[std::uniform_int_distribution<int>(0, 9)(random)]);
  }

  static void Style(std::mt19937& random, CTextStyle& style) {
    const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static const std::int32_t kSizes[] = {10, 16, 16, 24, 33};
    static const std::uint32_t kColours[] = {0xFF000000u, 0xFFFF2020u, 0xFF2040C0u, 0x80FFFFFFu, 0xFF10A010u};
    style.size = kSizes[uniform(0, 4)];
    style.color = kColours[uniform(0, 4)];
    style.shadow = uniform(0, 3) == 0 ? 0xFF404040u : 0u;
    style.rim = uniform(0, 3) == 0 ? 0xFFFFFF00u : 0u;
    style.effect = uniform(0, 1) == 0 ? 1 : uniform(1, 13);
    style.interval = uniform(0, 2) * 40;
    style.speed = uniform(0, 2) * 100;
  }
};

// Seeds in blocks, each block a test case of its own so that the shards share them out.
#if defined(MQ_SANITIZE)
constexpr int kTextSeedBlocks = 1;
constexpr int kTextSeedsPerBlock = 4;
#else
constexpr int kTextSeedBlocks = 4;
constexpr int kTextSeedsPerBlock = 16;
#endif
constexpr int kTextSeedFrames = 120;

// A seed's random scene with texts, typing on every frame. Two texts of the scene's own stand on the screen out of
// the random changes' reach and type anew from time to time, so that texts show in every frame whatever the seed
// does to the others. The texts' identities (which seed their shakes) count from 1 in every scene, whatever was
// made before or beside it.
class TextScene {
 public:
  TextScene(std::uint32_t seed, redrawtest::SceneKind kind) : typing_(seed) {
    Enter();
    scene_ = std::make_unique<redrawtest::RandomScene>(seed, kind, &extras_);
    auto text = std::make_unique<CText>(24, 520, 4, 360, 0, Sjis(kSteadyText));
    text->GetSettings().messageText = false;
    text->GetSettings().baseStyle.interval = 40;
    steadyText_ = text.get();
    scene_->AddSteady("steadyText", std::move(text));
    auto running = std::make_unique<CDynamicText>(4, 340, 0);
    running->GetSettings().messageText = false;
    running->GetSettings().baseStyle.size = 16;
    running->GetSettings().baseStyle.effect = 5;
    running->GetSettings().baseStyle.interval = 40;
    running->SetPosition(420, 24);
    steadyRunning_ = running.get();
    scene_->AddSteady("steadyRunning", std::move(running));
    steadyRunning_->AddText(Sjis(kSteadyText), "");
    Leave();
  }

  CNodeBase& Root() { return scene_->Root(); }
  void Change() {
    Enter();
    scene_->Change();
    if (++frame_ % 30 == 0) {
      steadyText_->Request(CScriptCommand("Typing"));
      steadyRunning_->SetText();
      steadyRunning_->AddText(Sjis(kSteadyText), "");
    }
    extras_.TypeOn(scene_->Root(), typing_);
    Leave();
  }
  std::int64_t ShowingArea() { return scene_->ShowingArea(); }
  const TextExtras& Extras() const { return extras_; }

 private:
  static constexpr const char* kSteadyText = "Steady 日本語と<RUBY text='かんじ'>漢字</RUBY>の読み";

  void Enter() { CText::SetNextIdentity(nextIdentity_); }
  void Leave() { nextIdentity_ = CText::GetNextIdentity(); }

  std::uint32_t nextIdentity_ = 1;
  TextExtras extras_;
  std::mt19937 typing_;
  std::unique_ptr<redrawtest::RandomScene> scene_;
  CText* steadyText_ = nullptr;
  CDynamicText* steadyRunning_ = nullptr;
  int frame_ = 0;
};

class TextRedrawEquivalenceTest : public BoxFontTextTest,
                                  public testing::WithParamInterface<std::tuple<redrawtest::SceneKind, int>> {
 protected:
  // Frames of random changes to the scene of the seed, the texts typing on.
  static void ExpectSeedRepaintsLikeAFullRedraw(std::uint32_t seed, redrawtest::SceneKind kind, int frames) {
    redrawtest::ExpectSeedRepaintsLikeAFullRedraw([=] { return std::make_unique<TextScene>(seed, kind); }, frames,
                                                  [frames](const TextScene& scene) {
                                                    // The texts did show: the comparison covered them.
                                                    EXPECT_GT(scene.Extras().ShownTexts(), frames);
                                                  });
  }
};

}  // namespace

TEST_P(TextRedrawEquivalenceTest, RepaintsLikeAFullRedraw) {
  const auto kind = std::get<0>(GetParam());
  const int block = std::get<1>(GetParam());
  redrawtest::ExpectEverySeedOfBlock(
      redrawtest::SceneKindName(kind), block, kTextSeedsPerBlock,
      [kind](std::uint32_t seed) { ExpectSeedRepaintsLikeAFullRedraw(seed, kind, kTextSeedFrames); });
}

// Seeds that once left or missed pixels, each for the cause it found.
struct TextSeedCase {
  const char* what;
  redrawtest::SceneKind kind;
  std::uint32_t seed;
  // The frame it differed at.
  int frame;
};

const TextSeedCase kTextSeedCases[] = {
    {"a ruby child holding more than its ruby, aligned anew by its parent's new text, keeps its old glyphs' pixels",
     redrawtest::SceneKind::kMirrored, 281u, 105},
    {"a text typing again, turned and filtered, shows the edges of glyphs not come yet as far as they had been drawn",
     redrawtest::SceneKind::kPlain, 420u, 71},
};

TEST_F(TextRedrawEquivalenceTest, SeedsThatOnceDifferedRepaintLikeAFullRedraw) {
  for (const TextSeedCase& c : kTextSeedCases) {
    SCOPED_TRACE(std::string(c.what) + " (" + redrawtest::SceneKindName(c.kind) + " seed " + std::to_string(c.seed) +
                 ")");
    redrawtest::ExpectSeedRepaintsLikeAFullRedraw([&] { return std::make_unique<TextScene>(c.seed, c.kind); },
                                                  c.frame + 10);
  }
}

TEST_F(TextRedrawEquivalenceTest, ARubySpreadAnewInItsBoxRepaintsItsOldGlyphs) {
  // A line spread to its box: a new block spreads the glyphs already there less far, so the ruby over the first two
  // keeps its place and gets a narrower box, over which its own glyphs are spread anew. Everything has typed out
  // before each frame.
  redrawtest::HostedScreen screen;
  auto owned = std::make_unique<CDynamicText>(0, 200, 0);
  CDynamicText& text = *owned;
  text.GetSettings().messageText = false;
  text.GetSettings().layout.lineAlignH = 5;
  text.GetSettings().rubySize = 12;
  text.SetPosition(100, 100);
  screen.root.AddChildByPath("text", std::move(owned));
  text.Reset();
  text.Start();
  text.AddText(Sjis("<RUBY text='かんじ'>漢字</RUBY>あ"), "");
  text.Update(5000);
  const auto* ruby = dynamic_cast<const CDynamicText*>(text.FindByPath("RUBY000"));
  ASSERT_NE(ruby, nullptr);
  const double rubyX = ruby->GetPosX();
  const std::string rubyGlyphs = GlyphRects(ruby->GetElements());
  redrawtest::ExpectPartialEqualsFull(screen.root, 3, [&](int frame) {
    if (frame == 1) {
      text.AddText(Sjis("いうえ"), "");
      text.Update(5000);
    }
  });
  ASSERT_EQ(text.GetTypingState(), CDynamicText::kTypedOut);
  ASSERT_EQ(ruby->GetTypingState(), CDynamicText::kTypedOut);
  EXPECT_EQ(ruby->GetPosX(), rubyX);
  EXPECT_NE(GlyphRects(ruby->GetElements()), rubyGlyphs);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, TextRedrawEquivalenceTest,
    testing::Combine(testing::Values(redrawtest::SceneKind::kPlain, redrawtest::SceneKind::kWindows,
                                     redrawtest::SceneKind::kMirrored, redrawtest::SceneKind::kLayered),
                     redrawtest::SeedBlocks(kTextSeedBlocks)),
    [](const testing::TestParamInfo<std::tuple<redrawtest::SceneKind, int>>& info) {
      return std::string(redrawtest::SceneKindName(std::get<0>(info.param))) + "_" +
             std::to_string(std::get<1>(info.param));
    });
