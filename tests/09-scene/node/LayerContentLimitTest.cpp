// A layer paints only inside the area its children cover, and everywhere in it exactly what its picture drawn
// without that limit paints: mirrored either way, cut to a source rectangle, zoomed, rotated, in several blend modes,
// sampled either way; alone, with its children inside a window in a zoomed group, under every kind of draw effect (a
// fade, a wipe in place, a wave that moves rows, a blur kept in or spilling, a warp), and shown as the picture of
// another node's cross-fade, that node and the layer sampled alike or not. Outside the area, and beyond where the
// effect can take the children's pixels, nothing changes, though the transparent rest of its picture would round the
// pixels below in some modes. Moved about, the partial redraw paints what a full one does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "02-base/math/CRandom.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/CrossFade.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CDecorRef.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "10-action/decor/CBlurAction.h"
#include "10-action/decor/CMapTransformAction.h"
#include "10-action/transition/CTransformAction.h"
#include "10-action/transition/CTransitAction.h"
#include "10-action/transition/TransitionTable.h"
#include "support/TempFolder.h"
#include "tests/09-scene/redraw/RedrawEquivalence.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::uint32_t kBackground = 0xFFE0B070u;

// How the layer's picture reaches the screen.
enum class LayerUse {
  kAlone,
  // The children lie in a window between pixels, in a group zoomed by factors that are not whole.
  kInWindow,
  // The layer under a draw effect, which draws its picture as the layer shows it.
  kUnderEffect,
  // A clear 1 x 1 picture has changed into the layer (cross-fade at its end): the layer's picture shows whole and
  // unmirrored at an offset in the picture's space. The case's transform is the picture's.
  kTransitPicture,
};

// The draw effects on the layer, each caught half way (the blurs at their end).
enum class LayerEffect {
  kNone,
  kFade,          // a cross-fade to nothing
  kWipe,          // LinearUp: pixels in place
  kWave,          // rows moved sideways by up to 128 pixels
  kBlur,          // radii 3 and 2, kept inside the picture
  kSpillingBlur,  // radii 3 and 2, spilling out of it
  kWarp,          // a mesh of 20 x 20 cells whose points move by up to 2 pixels
  kTransition,    // the named transition at the given time of 100 ms
};

struct LimitCase {
  LayerUse use;
  LayerEffect effect;
  bool flipH;
  bool flipV;
  bool cut;  // source rectangle (20, 10, 130, 80) of the 160 x 100 picture, else the whole picture
  double scaleX;
  double scaleY;
  double angle;
  int mode;
  std::uint8_t sampling;
  // The layer's own sampling, which may differ from that of the node whose cross-fade shows it.
  std::uint8_t layerSampling;
  const char* transition = "";
  std::uint32_t elapsed = 50;
};

// The map files of the warp: a 9 x 6 point mesh over the layer, flat and bent.
struct WarpMaps {
  WarpMaps() {
    std::string flat = "map 9, 6 {";
    std::string bent = "map 9, 6 {";
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 9; ++i) {
        flat += " (0, 0)";
        bent += " (" + std::to_string((i + j) % 5 - 2) + ", " + std::to_string((i * j) % 3 - 1) + ")";
      }
    }
    folder.Write("flat.map", flat + " }");
    folder.Write("bent.map", bent + " }");
  }
  std::string Flat() const { return folder.Engine() + "flat.map"; }
  std::string Bent() const { return folder.Engine() + "bent.map"; }

  TempFolder folder;
};

std::string Describe(const LimitCase& c) {
  static const char* const kUses[] = {"alone", "in a window", "under an effect", "as a cross-fade's picture"};
  static const char* const kEffects[] = {"",          " (a fade)",          " (a wipe)", " (a wave)",
                                         " (a blur)", " (a spilling blur)", " (a warp)", " (a transition)"};
  char text[240];
  std::snprintf(text, sizeof text,
                "%s%s, flip %d %d, %s, zoom %.2f x %.2f, angle %.0f, mode %d, sampling %d, layer sampling %d",
                kUses[static_cast<int>(c.use)], kEffects[static_cast<int>(c.effect)], c.flipH, c.flipV,
                c.cut ? "cut" : "whole", c.scaleX, c.scaleY, c.angle, c.mode, int{c.sampling}, int{c.layerSampling});
  return text;
}

// How far the effect takes the layer's pixels beyond their place, on each side.
CRect EffectSpread(LayerEffect effect) {
  switch (effect) {
    case LayerEffect::kWave:
      // Its extent, and a pixel of rounding where its rows land.
      return CRect{129, 1, 129, 1};
    case LayerEffect::kBlur:
    case LayerEffect::kSpillingBlur:
      return CRect{3, 2, 3, 2};
    case LayerEffect::kWarp:
      // A cell holding a pixel of the children is drawn whole, its points moved.
      return CRect{22, 22, 22, 22};
    case LayerEffect::kTransition:
      // Anywhere: the transition's own reach is what is checked.
      return CRect{1 << 20, 1 << 20, 1 << 20, 1 << 20};
    default:
      return CRect{};
  }
}

std::uint32_t Rgb(const CPixelBuffer& picture, int x, int y) { return picture.Row(y)[x] & 0x00FFFFFFu; }

// Every channel within one unit.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
    if (d < -1 || d > 1) {
      return false;
    }
  }
  return true;
}

// The tree of a case: a layer holding a red square and a translucent green bar, and the node that draws the layer's
// picture (the layer itself, or the picture whose cross-fade shows it) placed, zoomed and turned by the case.
class LimitScene {
 public:
  static constexpr DrawPoint kOffset{12, -7};

  // Without children, the layer shows nothing: what its drawer paints then is the rest of its picture alone.
  LimitScene(const LimitCase& c, const WarpMaps& maps, bool children = true) : case_(c), maps_(maps) {
    root_.Reset();
    root_.Start();
    const bool elsewhere = c.use == LayerUse::kTransitPicture;
    layer_ = scenetest::AddStarted<CBufferNode>(root_, "layer", elsewhere ? kWidth + 50 : 0, 0, 0, 160, 100,
                                                c.layerSampling, 0xFF000000u, c.mode);
    CNodeBase* parent = layer_;
    int shift = 0;
    if (c.use == LayerUse::kInWindow) {
      auto* group = scenetest::AddStarted<CNode>(*layer_, "group", 0, 0, 0);
      group->SetPosition(-4.5, 2.25);
      group->SetScale(1.25, 0.8);
      auto* window = scenetest::AddStarted<CWindowNode>(*group, "window", 0, 0, 0, 120, 110);
      window->SetPosition(3.5, 5.25);
      parent = window;
      shift = -2;
    }
    if (children) {
      scenetest::AddStarted<CColorNode>(*parent, "red", 30 + shift, 20 + shift, 0, 20, 20, 0xFFFF0000u, 1);
      scenetest::AddStarted<CColorNode>(*parent, "glass", 90 + shift, 60 + shift, 0, 30, 10, 0x8000FF00u, 1);
    }
    layer_->SetFlipH(c.flipH);
    layer_->SetFlipV(c.flipV);
    if (c.cut) {
      layer_->SetSourceRectValues(MakeIntValue(20), MakeIntValue(10), MakeIntValue(130), MakeIntValue(80));
    }
    drawer_ = layer_;
    if (elsewhere) {
      auto owned = std::make_unique<CImageNode>(0, 0, 1, c.mode, c.sampling);
      auto clear = std::make_unique<CPixelBuffer>();
      clear->CreateFilled(1, 1, 0u);
      clear->SetHasAlpha(true);
      owned->SetImage(std::move(clear));
      fading_ = owned.get();
      root_.AddChildByPath("fading", std::move(owned));
      fading_->Reset();
      fading_->Start();
      CScriptValue picture;
      picture.SetDecor(CDecorRef(layer_));
      CTransitAction transit(100, picture, kOffset.x, kOffset.y, 0.0, 1.0, nullptr);
      fading_->AddAction(&transit);
      fading_->UpdateActions(100);
      drawer_ = fading_;
    } else if (c.use == LayerUse::kUnderEffect) {
      std::unique_ptr<CAction> effect;
      switch (c.effect) {
        case LayerEffect::kWipe:
          effect = std::make_unique<CTransformAction>("LinearUp", 100, 0.0, 1.0, nullptr);
          break;
        case LayerEffect::kWave:
          effect = std::make_unique<CTransformAction>("Wave", 100, 0.0, 1.0, nullptr);
          break;
        case LayerEffect::kBlur:
        case LayerEffect::kSpillingBlur:
          effect = std::make_unique<CBlurAction>(50, CBlurAction::kBox, c.effect == LayerEffect::kSpillingBlur, 0, 0, 3,
                                                 2, 0.0, 1.0, nullptr);
          break;
        case LayerEffect::kWarp:
          effect = std::make_unique<CMapTransformAction>(CPath(maps.Flat()), CPath(maps.Bent()), 100, nullptr);
          break;
        case LayerEffect::kTransition:
          effect = std::make_unique<CTransformAction>(c.transition, 100, 0.0, 1.0, nullptr);
          break;
        default:
          effect = std::make_unique<CTransitAction>(100, MakeStringValue(""), 0, 0, 0.0, 1.0, nullptr);
          break;
      }
      layer_->AddAction(effect.get());
      layer_->UpdateActions(c.elapsed);
    }
    drawer_->SetPosition(110.5, 60.25);
    drawer_->SetScale(c.scaleX, c.scaleY);
    drawer_->SetAngle(c.angle);
  }

  CColorNode& Root() { return root_; }
  CImageNodeBase& Drawer() { return *drawer_; }

  // The first pixel where the case fails: inside the declared area the drawer must paint what the layer's picture
  // drawn without a limit paints, outside it nothing; and every pixel the children's pixels change lies inside. (A
  // cross-fade declares the rectangle around both pictures: between them it may leave a pixel as it is.)
  std::string FirstFault() {
    const CTransform2D identity;
    const CRect screen{0, 0, kWidth, kHeight};
    root_.Prepare(identity);
    CPixelBuffer drawn;
    if (drawn.Create(kWidth, kHeight) != 0) {
      return "no picture";
    }
    root_.Draw(drawn, identity, screen, 1);

    // A cross-fade draws its piece of a turned and filtered picture through a quad of the piece's own, whose steps
    // round a unit apart from those of the whole picture's.
    const bool rounding = case_.use == LayerUse::kTransitPicture && case_.angle != 0.0 &&
                          case_.sampling == CDrawableNode::kSamplingBilinear;
    // The same picture drawn without a limit, and a clear picture of its size drawn alike.
    const CPixelBuffer* picture = layer_->GetImage();
    if (picture == nullptr) {
      return "no layer picture";
    }
    CPixelBuffer clear;
    CPixelBuffer unlimited;
    CPixelBuffer rest;
    if (clear.CreateFilled(picture->GetWidth(), picture->GetHeight(), 0u) != 0 ||
        unlimited.CreateFilled(kWidth, kHeight, kBackground) != 0 ||
        rest.CreateFilled(kWidth, kHeight, kBackground) != 0) {
      return "no picture";
    }
    clear.SetHasAlpha(true);
    DrawUnlimited(unlimited, *picture);
    if (case_.effect == LayerEffect::kBlur || case_.effect == LayerEffect::kSpillingBlur) {
      // A blur draws the picture it blurred: the same layer without children.
      LimitScene empty(case_, maps_, false);
      empty.Root().Prepare(identity);
      empty.DrawUnlimited(rest, *empty.layer_->GetImage());
    } else {
      DrawUnlimited(rest, clear);
    }

    CRect declared;
    drawer_->GetDrawRect(&declared);
    TransformRect(declared, drawer_->PaintMatrix(identity));
    const CRect reach = ContentReach();
    int contentPixels = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= declared.left && x < declared.right && y >= declared.top && y < declared.bottom;
        const std::uint32_t want = inside ? Rgb(unlimited, x, y) : kBackground & 0x00FFFFFFu;
        const bool content = Rgb(unlimited, x, y) != Rgb(rest, x, y);
        contentPixels += content ? 1 : 0;
        const bool between = case_.use == LayerUse::kTransitPicture && inside && !content &&
                             Rgb(drawn, x, y) == (kBackground & 0x00FFFFFFu);
        const bool same = Rgb(drawn, x, y) == want || (rounding && inside && Near(Rgb(drawn, x, y), want));
        const bool reached = x >= reach.left && x < reach.right && y >= reach.top && y < reach.bottom;
        if (!reached && Rgb(drawn, x, y) != (kBackground & 0x00FFFFFFu)) {
          char text[160];
          std::snprintf(text, sizeof text, "(%d, %d): %06X beyond where the children's pixels can go", x, y,
                        Rgb(drawn, x, y));
          return text;
        }
        if ((!same && !between) || (content && !inside)) {
          char text[160];
          std::snprintf(text, sizeof text, "(%d, %d): %06X instead of %06X%s", x, y, Rgb(drawn, x, y), want,
                        content && !inside ? ", the children's pixel outside the declared area" : "");
          return text;
        }
      }
    }
    return contentPixels > 0 ? "none" : "the children show nowhere";
  }

 private:
  // The bounds on the screen of where the drawer can take the layer's content: its area in the layer's pixels (a
  // pixel wider for a filtered drawing), where the drawer shows it, spread as far as the effect moves pixels.
  CRect ContentReach() {
    const CRect* content = layer_->GetPictureLimit(false);
    if (content == nullptr) {
      return CRect{};
    }
    const int widen = case_.sampling == CDrawableNode::kSamplingBilinear ? 1 : 0;
    CRect local{content->left - widen, content->top - widen, content->right + widen, content->bottom + widen};
    if (case_.use == LayerUse::kTransitPicture) {
      local = CRect{local.left + kOffset.x, local.top + kOffset.y, local.right + kOffset.x, local.bottom + kOffset.y};
    } else {
      const CRect source = layer_->GetSourceRect();
      const int width = source.right - source.left;
      const int height = source.bottom - source.top;
      local =
          CRect{local.left - source.left, local.top - source.top, local.right - source.left, local.bottom - source.top};
      if (case_.flipH) {
        local = CRect{width - local.right, local.top, width - local.left, local.bottom};
      }
      if (case_.flipV) {
        local = CRect{local.left, height - local.bottom, local.right, height - local.top};
      }
      const CRect spread = EffectSpread(case_.effect);
      local = CRect{local.left - spread.left, local.top - spread.top, local.right + spread.right,
                    local.bottom + spread.bottom};
    }
    CRect screen = local;
    TransformRect(screen, drawer_->PaintMatrix(CTransform2D()));
    // A pixel of rounding at each side.
    return CRect{screen.left - 1, screen.top - 1, screen.right + 1, screen.bottom + 1};
  }

  // What the drawer paints of a picture in the layer's place, without the layer's limit.
  void DrawUnlimited(CPixelBuffer& target, const CPixelBuffer& picture) {
    const CTransform2D paint = drawer_->PaintMatrix(CTransform2D());
    const CRect screen{0, 0, kWidth, kHeight};
    const CRect source = layer_->GetSourceRect();
    const bool smooth = case_.sampling == CDrawableNode::kSamplingBilinear;
    switch (case_.use) {
      case LayerUse::kUnderEffect:
        layer_->GetEffectAction()->DrawEffect(target, CShownPicture{picture, source, case_.flipH, case_.flipV}, paint,
                                              screen, case_.mode, smooth, 0u, 1, 1);
        break;
      case LayerUse::kTransitPicture: {
        // The fading picture at no opacity where the cross-fade draws it, then the other picture.
        CTransform2D gone = paint;
        gone.opacity = 0.0;
        const CRect own = fading_->GetSourceRect();
        DrawImage(target, *fading_->GetImage(), gone, &own, case_.mode, smooth, false, false, 0u, 1, 1, &screen,
                  nullptr);
        DrawSecondPicture(target, picture, paint, kOffset, case_.mode, smooth, 1, &screen, nullptr);
        break;
      }
      default:
        DrawImage(target, picture, paint, &source, case_.mode, smooth, case_.flipH, case_.flipV, 0u, 1, 1, &screen,
                  nullptr);
        break;
    }
  }

  LimitCase case_;
  const WarpMaps& maps_;
  CColorNode root_{0, 0, 0, kWidth, kHeight, kBackground, 1};
  CBufferNode* layer_ = nullptr;
  CImageNode* fading_ = nullptr;
  CImageNodeBase* drawer_ = nullptr;
};

// The first difference between the partial redraw and a full one (or in the layer's picture, repainted where its
// children changed, from its children drawn afresh) while the drawer moves between pixels and a child of the layer
// moves; "none".
std::string FirstRedrawFault(LimitScene& scene) {
  CSceneRedraw redraw;
  redraw.Init(kWidth, kHeight);
  redraw.MarkAllDirty();
  CPixelBuffer back;
  CPixelBuffer full;
  if (back.CreateFilled(kWidth, kHeight, 0xDEADBEEFu) != 0 || full.Create(kWidth, kHeight) != 0) {
    return "no picture";
  }
  const CRect screen{0, 0, kWidth, kHeight};
  const CTransform2D identity;
  CImageNodeBase& drawer = scene.Drawer();
  CNodeBase* red = scene.Root().FindByPath("layer/red");
  if (red == nullptr) {
    red = scene.Root().FindByPath("layer/group/window/red");
  }
  for (int frame = 0; frame < 4; ++frame) {
    if (frame == 1 || frame == 3) {
      drawer.SetPosition(drawer.GetPosX() + 13.25, drawer.GetPosY() - 7.5);
    } else if (frame == 2) {
      red->SetPosition(red->GetPosX() + 5, red->GetPosY() + 3);
    }
    scene.Root().Prepare(identity);
    scene.Root().Draw(full, identity, screen, 1);
    redraw.Draw(scene.Root(), back, screen);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (Rgb(back, x, y) != Rgb(full, x, y)) {
          char text[128];
          std::snprintf(text, sizeof text, "frame %d (%d, %d): %06X instead of %06X", frame, x, y, Rgb(back, x, y),
                        Rgb(full, x, y));
          return text;
        }
      }
    }
    const std::string stale = redrawtest::FirstStaleLayerPixel(scene.Root());
    if (stale != "none") {
      return "frame " + std::to_string(frame) + " " + stale;
    }
  }
  return "none";
}

}  // namespace

// One case per use and effect, so that the shards share them out.
struct UseCase {
  const char* name;
  LayerUse use;
  LayerEffect effect;
};

class LayerContentLimitTest : public testing::TestWithParam<UseCase> {};

TEST_P(LayerContentLimitTest, ALayerPaintsWhatItsPictureShowsInsideItsContentAndNothingElse) {
  const UseCase& use = GetParam();
  const WarpMaps maps;
  const double kZooms[][2] = {{1.0, 1.0}, {2.0, 2.0}, {0.6, 1.4}};
  for (const bool flipH : {false, true}) {
    for (const bool flipV : {false, true}) {
      for (const bool cut : {false, true}) {
        for (const auto& zoom : kZooms) {
          for (const double angle : {0.0, 30.0}) {
            // Normal, Multiply (the rest of the picture rounds the colours below), Screen, Darken.
            for (const int mode : {1, 4, 5, 18}) {
              for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
                // A layer shown by another node's cross-fade samples as it likes; one that draws itself, as it draws.
                for (const std::uint8_t layerSampling : {std::uint8_t{0}, std::uint8_t{1}}) {
                  if (use.use != LayerUse::kTransitPicture && layerSampling != sampling) {
                    continue;
                  }
                  const LimitCase c{use.use, use.effect, flipH, flipV,    cut,          zoom[0],
                                    zoom[1], angle,      mode,  sampling, layerSampling};
                  LimitScene scene(c, maps);
                  EXPECT_EQ(scene.FirstFault(), "none") << Describe(c);
                  // The redraw, in the mode that rounds what the rest of the picture covers, zoomed unevenly.
                  if (mode == 4 && zoom[0] != zoom[1]) {
                    EXPECT_EQ(FirstRedrawFault(scene), "none") << Describe(c);
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Uses, LayerContentLimitTest,
                         testing::Values(UseCase{"Alone", LayerUse::kAlone, LayerEffect::kNone},
                                         UseCase{"InWindow", LayerUse::kInWindow, LayerEffect::kNone},
                                         UseCase{"UnderFade", LayerUse::kUnderEffect, LayerEffect::kFade},
                                         UseCase{"UnderWipe", LayerUse::kUnderEffect, LayerEffect::kWipe},
                                         UseCase{"UnderWave", LayerUse::kUnderEffect, LayerEffect::kWave},
                                         UseCase{"UnderBlur", LayerUse::kUnderEffect, LayerEffect::kBlur},
                                         UseCase{"UnderSpillingBlur", LayerUse::kUnderEffect,
                                                 LayerEffect::kSpillingBlur},
                                         UseCase{"UnderWarp", LayerUse::kUnderEffect, LayerEffect::kWarp},
                                         UseCase{"TransitPicture", LayerUse::kTransitPicture, LayerEffect::kNone}),
                         [](const testing::TestParamInfo<UseCase>& info) { return std::string(info.param.name); });

// Every transition on the layer, at two moments: the area the layer declares for it holds every pixel the children
// bring, wherever the transition takes them, and inside it the layer paints what its picture drawn without the limit
// paints.
TEST(LayerContentLimitTransitionsTest, EveryTransitionTakesTheChildrensPixelsOnlyWhereTheLayerDeclares) {
  const WarpMaps maps;
  for (const CTransitionEntry& entry : GetTransitions()) {
    // The random patterns from two seeds.
    const std::uint32_t seeds = entry.redraw == TransitionRedraw::kOnChange ? 1 : 2;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
      for (const std::uint32_t elapsed : {25u, 60u}) {
        for (const bool flip : {false, true}) {
          for (const double angle : {0.0, 30.0}) {
            for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
              RuntimeSrand(seed);
              const std::string name(entry.name);
              LimitCase c{LayerUse::kUnderEffect,
                          LayerEffect::kTransition,
                          flip,
                          flip,
                          true,
                          0.6,
                          1.4,
                          angle,
                          4,
                          sampling,
                          sampling};
              c.transition = name.c_str();
              c.elapsed = elapsed;
              LimitScene scene(c, maps);
              // Some transitions show nothing at some moments (a turn edge on): there is then nothing to keep.
              const std::string fault = scene.FirstFault();
              EXPECT_TRUE(fault == "none" || fault == "the children show nowhere")
                  << name << " at " << elapsed << " ms, seed " << seed << ", " << Describe(c) << ": " << fault;
            }
          }
        }
      }
    }
  }
}
