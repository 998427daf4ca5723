// Every draw effect on a mirrored picture draws it mirrored, as the node shows it: a flipped node under an effect
// paints what an unflipped node showing the mirrored picture paints under the same effect, with source rectangles,
// zoomed, turned and between pixels; an effect at its start (nothing changed yet) paints exactly what the node
// paints without it, so that the picture never jumps when an effect begins or ends; and what an effect keeps of the
// picture between draws follows the picture as it changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "02-base/math/CRandom.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CDecorRef.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "10-action/ImageNodeActionTest.h"
#include "10-action/decor/CBlurAction.h"
#include "10-action/decor/CMapTransformAction.h"
#include "10-action/transition/CTransformAction.h"
#include "10-action/transition/CTransitAction.h"
#include "10-action/transition/CUniversalTransitAction.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

constexpr int kFlipsFrameWidth = 160;
constexpr int kFlipsFrameHeight = 120;
constexpr std::uint32_t kEffectFlipsBackground = 0xFF204060u;
constexpr int kFlipsPictureWidth = 40;
constexpr int kFlipsPictureHeight = 24;
// The part of the picture a cut node shows.
constexpr CRect kFlipsCut{5, 3, 33, 21};
// A part reaching 6 columns and 4 rows past each edge of the picture.
constexpr CRect kPast{-6, -4, kFlipsPictureWidth + 6, kFlipsPictureHeight + 4};

// A picture whose every pixel differs from its mirror images, partly translucent.
std::unique_ptr<CPixelBuffer> FlipsPattern() {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->Create(kFlipsPictureWidth, kFlipsPictureHeight);
  picture->SetHasAlpha(true);
  for (int y = 0; y < kFlipsPictureHeight; ++y) {
    for (int x = 0; x < kFlipsPictureWidth; ++x) {
      const std::uint32_t alpha = x < 4 ? 0x80u : 0xFFu;
      picture->Row(y)[x] = alpha << 24 | static_cast<std::uint32_t>(x * 6) << 16 |
                           static_cast<std::uint32_t>(y * 10) << 8 | static_cast<std::uint32_t>((x * y) & 0xFF);
    }
  }
  return picture;
}

// The part of the picture mirrored as a flipped node shows it.
std::unique_ptr<CPixelBuffer> Mirrored(const CPixelBuffer& picture, const CRect& part, bool flipH, bool flipV) {
  const int width = part.right - part.left;
  const int height = part.bottom - part.top;
  auto mirrored = std::make_unique<CPixelBuffer>();
  mirrored->Create(width, height);
  mirrored->SetHasAlpha(picture.HasAlpha());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      mirrored->Row(y)[x] =
          picture.Row(part.top + (flipV ? height - 1 - y : y))[part.left + (flipH ? width - 1 - x : x)];
    }
  }
  return mirrored;
}

struct FlipsPlacement {
  const char* name;
  double x;
  double y;
  double scaleX;
  double scaleY;
  double angle;
};

constexpr FlipsPlacement kFlipsPlacements[] = {
    {"at whole pixels", 30, 20, 1.0, 1.0, 0.0}, {"between pixels", 30.5, 20.25, 1.0, 1.0, 0.0},
    {"zoomed", 20.25, 10.5, 2.0, 2.0, 0.0},     {"zoomed unevenly", 30, 20, 0.6, 1.4, 0.0},
    {"turned", 60.5, 10.25, 1.0, 1.0, 30.0},    {"turned and zoomed", 70, 5, 1.5, 1.25, 30.0},
};

// An effect to put on a node: made afresh for each node, from the same seed.
struct EffectCase {
  const char* name;
  std::function<std::unique_ptr<CAction>()> make;
  // Time the effect runs before the nodes are drawn.
  std::uint32_t elapsed;
  // Stretches or squeezes the picture: a mirrored drawing samples the stretched rows or columns from the other end,
  // where a sample may fall a pixel apart from the mirrored picture's own.
  bool resamples = false;
};

class EffectFlipsTest : public actiontest::ImageNodeActionTest {
 protected:
  EffectFlipsTest() {
    picture_ = FlipsPattern();
    other_ = AddPicture("other", FlipsPattern());
    other_->SetFlipH(true);
    mask_ = AddPicture("mask", Mask());
    folder_.Write("flat.map", "map 3, 3 { (0,0) (0,0) (0,0) (0,0) (0,0) (0,0) (0,0) (0,0) (0,0) }");
    folder_.Write("bent.map", "map 3, 3 { (0,0) (3,-2) (0,0) (-4,0) (5,3) (4,0) (0,0) (-3,2) (0,0) }");
  }

  // A grey ramp along x.
  static std::unique_ptr<CPixelBuffer> Mask() {
    auto mask = actiontest::Picture(kFlipsPictureWidth, kFlipsPictureHeight, 0);
    for (int y = 0; y < kFlipsPictureHeight; ++y) {
      for (int x = 0; x < kFlipsPictureWidth; ++x) {
        mask->Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(255 * x / (kFlipsPictureWidth - 1)) * 0x010101u;
      }
    }
    return mask;
  }

  std::vector<EffectCase> Effects() {
    CScriptValue other;
    other.SetDecor(CDecorRef(other_));
    CScriptValue mask;
    mask.SetDecor(CDecorRef(mask_));
    std::vector<EffectCase> effects;
    // Transitions that keep pixels in place, move rows and columns, scatter blocks, stretch and squeeze.
    for (const char* name : {"LinearLeft", "CircleCenter", "BlindSlant", "DitherRandom", "ShaveAll", "Wave",
                             "ShakeRect", "ScratchDown", "Mosaic"}) {
      effects.push_back(
          {name, [name] { return std::make_unique<CTransformAction>(name, 100, 0.0, 1.0, nullptr); }, 40});
    }
    for (const char* name : {"TurnH", "FatV", "SlimH", "TensileRight", "TensileUp"}) {
      effects.push_back(
          {name, [name] { return std::make_unique<CTransformAction>(name, 100, 0.0, 1.0, nullptr); }, 40, true});
    }
    effects.push_back(
        {"Transit", [other] { return std::make_unique<CTransitAction>(100, other, 9, -5, 0.0, 1.0, nullptr); }, 40});
    effects.push_back({"UniversalTransit",
                       [other, mask] {
                         return std::make_unique<CUniversalTransitAction>(100, other, 9, -5, mask, -6, 2, 0.0, 1.0,
                                                                          nullptr, 40);
                       },
                       40});
    effects.push_back(
        {"Blur",
         [] { return std::make_unique<CBlurAction>(100, CBlurAction::kStack, false, 0, 0, 3, 2, 0.0, 1.0, nullptr); },
         100});
    effects.push_back(
        {"Blur spilling",
         [] { return std::make_unique<CBlurAction>(100, CBlurAction::kBox, true, 0, 0, 4, 3, 0.0, 1.0, nullptr); },
         100});
    const std::string flat = folder_.Engine() + "flat.map";
    const std::string bent = folder_.Engine() + "bent.map";
    effects.push_back(
        {"MapTransform",
         [flat, bent] { return std::make_unique<CMapTransformAction>(CPath(flat), CPath(bent), 100, nullptr); }, 60,
         true});
    return effects;
  }

  // A node showing the picture (or a part of it), placed, with the effect run for its time from the seed.
  CImageNode* Shown(const std::string& name, std::unique_ptr<CPixelBuffer> picture, const CRect* part, bool flipH,
                    bool flipV, const FlipsPlacement& at, std::uint8_t sampling, const EffectCase* effect) {
    CImageNode* node = AddPicture(name, std::move(picture));
    node->SetSampling(sampling);
    if (part != nullptr) {
      node->SetSourceRectValues(MakeIntValue(part->left), MakeIntValue(part->top),
                                MakeIntValue(part->right - part->left), MakeIntValue(part->bottom - part->top));
    }
    node->SetFlipH(flipH);
    node->SetFlipV(flipV);
    node->SetPosition(at.x, at.y);
    node->SetScale(at.scaleX, at.scaleY);
    node->SetAngle(at.angle);
    if (effect != nullptr) {
      RuntimeSrand(1234);
      const std::unique_ptr<CAction> action = effect->make();
      node->AddAction(action.get());
      node->UpdateActions(effect->elapsed);
    }
    return node;
  }

  void Remove(const std::string& paths) {
    root_.DeleteByPath(paths);
    root_.PurgeRemoved();
  }

  // The node prepared and drawn alone; the first pixel where two drawings differ, or "none".
  static CPixelBuffer Draw(CImageNode& node) {
    CPixelBuffer frame;
    frame.CreateFilled(kFlipsFrameWidth, kFlipsFrameHeight, kEffectFlipsBackground);
    node.Prepare(CTransform2D());
    node.DrawSelf(frame, CTransform2D(), CRect{0, 0, kFlipsFrameWidth, kFlipsFrameHeight}, 1);
    return frame;
  }
  // The first pixel where two drawings differ, or "none"; with `apart`, a pixel may show a picture pixel next to the
  // one wanted (the picture's red grows by 6 a column, its green by 10 a row).
  static std::string FirstDifference(const CPixelBuffer& drawn, const CPixelBuffer& wanted, bool apart = false) {
    const auto same = [&](int x, int y) {
      const std::uint32_t a = drawn.Row(y)[x];
      const std::uint32_t b = wanted.Row(y)[x];
      if (((a ^ b) & 0x00FFFFFFu) == 0) {
        return true;
      }
      const int red = static_cast<int>((a >> 16) & 0xFFu) - static_cast<int>((b >> 16) & 0xFFu);
      const int green = static_cast<int>((a >> 8) & 0xFFu) - static_cast<int>((b >> 8) & 0xFFu);
      return apart && red >= -6 && red <= 6 && green >= -10 && green <= 10;
    };
    for (int y = 0; y < kFlipsFrameHeight; ++y) {
      for (int x = 0; x < kFlipsFrameWidth; ++x) {
        if (!same(x, y)) {
          char text[96];
          std::snprintf(text, sizeof text, "(%d, %d): %06X instead of %06X", x, y, drawn.Row(y)[x] & 0xFFFFFFu,
                        wanted.Row(y)[x] & 0xFFFFFFu);
          return text;
        }
      }
    }
    return "none";
  }
  static bool Paints(const CPixelBuffer& drawn) {
    for (int y = 0; y < kFlipsFrameHeight; ++y) {
      for (int x = 0; x < kFlipsFrameWidth; ++x) {
        if (((drawn.Row(y)[x] ^ kEffectFlipsBackground) & 0x00FFFFFFu) != 0) {
          return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<CPixelBuffer> picture_;
  CImageNode* other_ = nullptr;
  CImageNode* mask_ = nullptr;
  TempFolder folder_;
};

struct Flips {
  bool h;
  bool v;
};
constexpr Flips kFlips[] = {{true, false}, {false, true}, {true, true}};

// Drawn by the nearest pixel, the mirrored picture under the effect is the mirrored picture's own, pixel for pixel
// (where the effect stretches the picture, up to a pixel apart).
TEST_F(EffectFlipsTest, AnEffectOnAMirroredPictureDrawsItMirrored) {
  for (const EffectCase& effect : Effects()) {
    for (const Flips& flips : kFlips) {
      for (const bool cut : {false, true}) {
        for (const FlipsPlacement& at : kFlipsPlacements) {
          SCOPED_TRACE(std::string(effect.name) + ", flip " + std::to_string(flips.h) + " " + std::to_string(flips.v) +
                       (cut ? ", cut, " : ", whole, ") + at.name);
          const CRect part = cut ? kFlipsCut : picture_->GetBounds();
          CImageNode* flipped =
              Shown("flipped", FlipsPattern(), cut ? &kFlipsCut : nullptr, flips.h, flips.v, at, 0, &effect);
          CImageNode* mirrored =
              Shown("mirrored", Mirrored(*picture_, part, flips.h, flips.v), nullptr, false, false, at, 0, &effect);
          const CPixelBuffer wanted = Draw(*mirrored);
          ASSERT_TRUE(Paints(wanted));
          EXPECT_EQ(FirstDifference(Draw(*flipped), wanted, effect.resamples), "none");
          Remove("flipped,mirrored");
        }
      }
    }
  }
}

// At its start an effect paints what the node paints alone, either sampling: nothing jumps when it begins, nor when
// it ends there (a wipe that shows the picture up again, a cross-fade back, a blur back to nothing).
TEST_F(EffectFlipsTest, AnEffectAtItsStartPaintsWhatTheMirroredNodePaintsAlone) {
  for (EffectCase effect : Effects()) {
    effect.elapsed = 0;
    for (const Flips& flips : kFlips) {
      for (const bool cut : {false, true}) {
        for (const FlipsPlacement& at : kFlipsPlacements) {
          for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
            const std::string name = effect.name;
            // A warp draws cell by cell; a cross-fade into a picture that overlaps draws the overlap through
            // another drawer: neither is the node's own drawing at its start.
            if (name == "MapTransform" || name == "UniversalTransit") {
              continue;
            }
            SCOPED_TRACE(name + ", flip " + std::to_string(flips.h) + " " + std::to_string(flips.v) +
                         (cut ? ", cut, " : ", whole, ") + at.name + ", sampling " + std::to_string(sampling));
            CImageNode* alone =
                Shown("alone", FlipsPattern(), cut ? &kFlipsCut : nullptr, flips.h, flips.v, at, sampling, nullptr);
            CImageNode* started =
                Shown("started", FlipsPattern(), cut ? &kFlipsCut : nullptr, flips.h, flips.v, at, sampling, &effect);
            const CPixelBuffer wanted = Draw(*alone);
            ASSERT_TRUE(Paints(wanted));
            EXPECT_EQ(FirstDifference(Draw(*started), wanted), "none");
            Remove("alone,started");
          }
        }
      }
    }
  }
}

// A source rectangle reaching past the picture shows nothing there, and a blur spreads the picture into it as into
// its margins: a blurred node cut 6 columns and 4 rows past each edge of the picture (mirrored or not, the picture
// with alpha or opaque, its alpha bytes then meaning nothing) paints what a blurred node showing the picture inside a
// clear border of that size paints, the same at every build of the blur.
TEST_F(EffectFlipsTest, ABlurOnAPictureCutPastItsEdgesBlursNothingThere) {
  const auto picture = [](bool alpha) {
    std::unique_ptr<CPixelBuffer> pattern = FlipsPattern();
    if (!alpha) {
      for (int y = 0; y < kFlipsPictureHeight; ++y) {
        for (int x = 0; x < kFlipsPictureWidth; ++x) {
          pattern->Row(y)[x] &= 0x00FFFFFFu;
        }
      }
    }
    pattern->SetHasAlpha(alpha);
    return pattern;
  };
  const auto bordered = [&picture](bool alpha) {
    std::unique_ptr<CPixelBuffer> inner = picture(alpha);
    auto framed = actiontest::Picture(kPast.right - kPast.left, kPast.bottom - kPast.top, 0);
    framed->SetHasAlpha(true);
    for (int y = 0; y < kFlipsPictureHeight; ++y) {
      for (int x = 0; x < kFlipsPictureWidth; ++x) {
        framed->Row(y - kPast.top)[x - kPast.left] = inner->Row(y)[x] | (alpha ? 0u : 0xFF000000u);
      }
    }
    return framed;
  };
  const FlipsPlacement& at = kFlipsPlacements[0];
  for (const EffectCase& effect : Effects()) {
    if (std::string(effect.name).find("Blur") != 0) {
      continue;
    }
    for (const Flips& flips : {Flips{false, false}, Flips{true, true}}) {
      for (const bool alpha : {true, false}) {
        SCOPED_TRACE(std::string(effect.name) + ", flip " + std::to_string(flips.h) + (alpha ? ", alpha" : ", opaque"));
        const std::unique_ptr<CPixelBuffer> framed = bordered(alpha);
        CImageNode* cut = Shown("cut", picture(alpha), &kPast, flips.h, flips.v, at, 0, &effect);
        CImageNode* whole = Shown("whole", Mirrored(*framed, framed->GetBounds(), flips.h, flips.v), nullptr, false,
                                  false, at, 0, &effect);
        const CPixelBuffer wanted = Draw(*whole);
        ASSERT_TRUE(Paints(wanted));
        EXPECT_EQ(FirstDifference(Draw(*cut), wanted), "none");
        // A second build writes its buffers again, where the first may have left other pixels.
        cut->GetEffectAction()->Invalidate();
        EXPECT_EQ(FirstDifference(Draw(*cut), wanted), "none") << "built again";
        Remove("cut,whole");
      }
    }
  }
}

// A cross-fade keeps the mirrored copy of the node's picture from draw to draw (a node draws once for every dirty area
// over it), and a blur the picture it blurred: both make it again whenever the picture changes (another picture, also
// one at the address of the last; its pixels in place; the flips; the source rectangle). After each change the node
// paints what a node showing the changed picture from the start paints under the same effect.
TEST_F(EffectFlipsTest, AnEffectShowsAMirroredPictureAsItChanges) {
  // The pattern, and the pattern in other colours, as files of a folder's pack that the image cache loads.
  std::unique_ptr<CPixelBuffer> recoloured = FlipsPattern();
  for (std::size_t i = 0; i < recoloured->GetPixelCount(); ++i) {
    recoloured->GetPixels()[i] ^= 0x00A05030u;
  }
  std::vector<std::uint8_t> first;
  std::vector<std::uint8_t> second;
  ASSERT_EQ(EncodePng(*picture_, first), kPngWriteOk);
  ASSERT_EQ(EncodePng(*recoloured, second), kPngWriteOk);
  SetBaseDirectory(folder_.Engine());
  GetPackTable().Clear();
  GetImageCache().Clear();
  folder_.Write("cg.dat", AsText(BuildTestPack("cg.dat", {{"first.png", first}, {"second.png", second}})));
  const std::string firstFile = folder_.Engine() + "cg\\first.png";
  const std::string secondFile = folder_.Engine() + "cg\\second.png";
  // A layer showing a square in its left half, which turns another colour.
  const auto layer = [this](const std::string& name, bool changed) {
    auto* node = scenetest::AddStarted<CBufferNode>(root_, name, 0, 0, 0, kFlipsPictureWidth, kFlipsPictureHeight,
                                                    std::uint8_t{0}, 0u, 1);
    scenetest::AddStarted<CColorNode>(*node, "square", 3, 4, 0, 12, 9, changed ? 0xFF20C040u : 0xFFE03010u, 1);
    node->SetFlipH(true);
    return node;
  };
  const auto file = [this](const std::string& name, const std::string& path) {
    auto node = std::make_unique<CImageNode>(0, 0, 0, 1, std::uint8_t{0});
    node->SetFilePath(CPath(path));
    CImageNode* added = node.get();
    root_.AddChildByPath(name, std::move(node));
    added->Reset();
    added->Start();
    added->SetFlipH(true);
    return added;
  };
  const struct {
    const char* what;
    // A node showing the picture mirrored, as it is before the change or after it.
    std::function<CImageNodeBase*(const std::string& name, bool changed)> make;
    std::function<void(CImageNodeBase&)> change;
  } changes[] = {
      {"another picture file",
       [&](const std::string& name, bool changed) { return file(name, changed ? secondFile : firstFile); },
       [&](CImageNodeBase& node) {
         auto& image = dynamic_cast<CImageNode&>(node);
         image.SetFilePath(CPath(secondFile));
         image.Refresh();
       }},
      {"another picture file, where the last one was",
       [&](const std::string& name, bool changed) { return file(name, changed ? secondFile : firstFile); },
       [&](CImageNodeBase& node) {
         // The first picture is freed, so that the second may come at its address.
         auto& image = dynamic_cast<CImageNode&>(node);
         image.ReleaseImage();
         GetImageCache().Clear();
         image.SetFilePath(CPath(secondFile));
         image.Refresh();
       }},
      {"the pixels of the picture, in place",
       [&](const std::string& name, bool changed) { return layer(name, changed); },
       [](CImageNodeBase& node) { dynamic_cast<CColorNode*>(node.GetDrawOrder().front())->SetColor(0xFF20C040u); }},
      {"a flip more",
       [this](const std::string& name, bool changed) {
         CImageNode* node = AddPicture(name, FlipsPattern());
         node->SetFlipH(true);
         node->SetFlipV(changed);
         return node;
       },
       [](CImageNodeBase& node) { node.SetFlipV(true); }},
      {"the other flip",
       [this](const std::string& name, bool changed) {
         CImageNode* node = AddPicture(name, FlipsPattern());
         node->SetFlipV(changed);
         node->SetFlipH(!changed);
         return node;
       },
       [](CImageNodeBase& node) {
         node.SetFlipH(false);
         node.SetFlipV(true);
       }},
      {"the source rectangle",
       [this](const std::string& name, bool changed) {
         CImageNode* node = AddPicture(name, FlipsPattern());
         node->SetFlipH(true);
         const CRect part = changed ? CRect{9, 2, 37, 20} : kFlipsCut;
         node->SetSourceRectValues(MakeIntValue(part.left), MakeIntValue(part.top),
                                   MakeIntValue(part.right - part.left), MakeIntValue(part.bottom - part.top));
         return node;
       },
       [](CImageNodeBase& node) {
         node.SetSourceRectValues(MakeIntValue(9), MakeIntValue(2), MakeIntValue(28), MakeIntValue(18));
       }},
  };
  // Prepared, drawn and done with as a frame does it.
  const auto frame = [](CNodeBase& node) {
    CPixelBuffer drawn;
    drawn.CreateFilled(kFlipsFrameWidth, kFlipsFrameHeight, kEffectFlipsBackground);
    node.Prepare(CTransform2D());
    node.DrawSelf(drawn, CTransform2D(), CRect{0, 0, kFlipsFrameWidth, kFlipsFrameHeight}, 1);
    node.ClearDirty();
    return drawn;
  };
  const FlipsPlacement& at = kFlipsPlacements[1];
  for (const EffectCase& effect : Effects()) {
    const std::string name = effect.name;
    if (name != "Transit" && name != "UniversalTransit" && name.find("Blur") != 0) {
      continue;
    }
    for (const auto& change : changes) {
      for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(name + ", " + change.what + ", sampling " + std::to_string(sampling));
        const auto underEffect = [&](const std::string& node, bool changed) {
          CImageNodeBase* shown = change.make(node, changed);
          shown->SetSampling(sampling);
          shown->SetPosition(at.x, at.y);
          const std::unique_ptr<CAction> action = effect.make();
          shown->AddAction(action.get());
          shown->UpdateActions(effect.elapsed);
          return shown;
        };
        CImageNodeBase* node = underEffect("changing", false);
        const CPixelBuffer before = frame(*node);
        change.change(*node);
        const CPixelBuffer after = frame(*node);
        const CPixelBuffer wanted = frame(*underEffect("fresh", true));
        ASSERT_TRUE(Paints(wanted));
        ASSERT_NE(FirstDifference(before, wanted), "none");
        EXPECT_EQ(FirstDifference(after, wanted), "none");
        Remove("changing,fresh");
      }
    }
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
  GetImageCache().Clear();
  GetPackTable().Clear();
  ResetProgramFolderForTest();
}

}  // namespace
