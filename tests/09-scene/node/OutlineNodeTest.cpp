// The outline node's parts for every style, their names and lifecycle, and the frame node that puts a window and
// an outline around its picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CAdaptiveColorNode.h"
#include "09-scene/node/CAdaptiveImageNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CFrameNode.h"
#include "09-scene/node/COutlineNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/node/PicturePack.h"
#include "09-scene/node/TestBitmaps.h"

namespace {

constexpr std::uint32_t kOutlineNodeBlack = 0xFF000000u;
constexpr std::uint32_t kColour = 0xFFE08040u;

using scenetest::AddStarted;

// Holds a started root node under which each test places one outline named "o". Tests look at its
// parts by path, at the pictures inside them, or at the pixels of the whole scene after Render.
class OutlineNodeTest : public scenetest::BoxTest {
 protected:
  // The base fixture comes first, and the root is started before any test adds to it, so outlines
  // always join a running parent.
  void SetUp() override {
    BoxTest::SetUp();
    root_.Reset();
    root_.Start();
  }
  // Children are removed and then destroyed while the base fixture is still set up; the base is
  // torn down last.
  void TearDown() override {
    root_.RemoveAllChildren();
    root_.DeleteRemoved();
    BoxTest::TearDown();
  }

  // Replaces the outline of an earlier call, so "o/..." paths lead to the new one. Treat pointers
  // and picture references obtained from the previous outline as dead after this call.
  COutlineNode* Outline(std::int32_t shape, std::int32_t w, std::int32_t h, std::int32_t t,
                        std::uint32_t colour = kColour, std::int32_t sides = 15, bool adaptive = false) {
    root_.DeleteByPath("o");
    root_.PurgeRemoved();
    return AddStarted<COutlineNode>(root_, "o", 30, 30, 0, w, h, shape, colour, t, sides, 1, std::uint8_t{0}, adaptive);
  }

  // The outline at (30, 30) drawn over black.
  CPixelBuffer Render() {
    // Large enough for the biggest outline compared by checksum: 100 x 50 at (30, 30) with
    // thickness 12 ends at x = 142 and y = 92.
    CPixelBuffer target;
    target.CreateFilled(180, 130, kOutlineNodeBlack);
    root_.Draw(target, CTransform2D(), target.GetBounds(), 1);
    return target;
  }

  static std::uint32_t Crc(const CPixelBuffer& picture) {
    // The checksum runs over the raw bytes, four per pixel, so alpha counts as well as colour.
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(picture.GetPixels()), static_cast<uInt>(picture.GetPixelCount() * 4)));
  }

  // The names of the outline's parts, in creation order.
  static std::vector<std::string> PartNames(const CNodeBase& outline) { return scenetest::DrawOrderNames(outline); }

  // A missing part or picture yields an empty buffer rather than a null dereference. The buffer is
  // static so that the returned reference stays valid.
  static const CPixelBuffer& Picture(CNodeBase& outline, const std::string& part) {
    auto* image = dynamic_cast<CImageNode*>(outline.FindByPath(part));
    EXPECT_NE(image, nullptr) << part;
    static const CPixelBuffer kNone;
    return image != nullptr && image->GetImage() != nullptr ? *image->GetImage() : kNone;
  }

  static std::int32_t Alpha(const CPixelBuffer& picture, int x, int y) {
    return static_cast<std::int32_t>(picture.Row(y)[x] >> 24);
  }

  CNode root_{0, 0, 0};
};

TEST_F(OutlineNodeTest, EveryStyleRendersTheSamePixels) {
  // 100 x 50 with thickness 4 and 12. Noise and Flicker draw from generators seeded by the size.
  struct Case {
    std::int32_t shape;
    std::uint32_t crc4;
    std::uint32_t crc12;
  };
  // The checksums pin every pixel of the canvas, so any change to a style's drawing shows up here.
  // The first row has equal values because without an outline only the black background remains,
  // whatever the thickness.
  const Case cases[] = {
      {COutlineNode::kShapeNone, 0x4a05e8cdu, 0x4a05e8cdu},
      {COutlineNode::kShapeVivide, 0x402c42efu, 0xdfd5a88du},
      {COutlineNode::kShapeFade, 0x973321bau, 0x0280bd72u},
      {COutlineNode::kShapeNoise, 0x14204807u, 0x2bbc4d6cu},
      {COutlineNode::kShapeRound, 0x42b4f99cu, 0x6c277f74u},
      {COutlineNode::kShapeEmboss, 0x506d1db4u, 0x7210f92eu},
      {COutlineNode::kShapeFadeShadow, 0xd2b90fdcu, 0xa7a9a95cu},
      {COutlineNode::kShapeVivideShadow, 0x8aa50ee0u, 0xe4fa300du},
      {COutlineNode::kShapeFadeInner, 0x3f1c240cu, 0xc49029e3u},
      {COutlineNode::kShapeVivideInner, 0xf99d0f53u, 0x8e19dd78u},
      {COutlineNode::kShapeFlicker, 0x142b6cc7u, 0x9fa521a9u},
  };
  for (const Case& c : cases) {
    Outline(c.shape, 100, 50, 4);
    const std::uint32_t crc4 = Crc(Render());
    Outline(c.shape, 100, 50, 12);
    const std::uint32_t crc12 = Crc(Render());
    // The message prints both computed checksums in hexadecimal, the form the table uses.
    EXPECT_EQ(crc4, c.crc4) << std::hex << c.shape << " " << crc4 << " " << crc12;
    EXPECT_EQ(crc12, c.crc12) << std::hex << c.shape << " " << crc4 << " " << crc12;
    // The same settings give the same pixels again.
    EXPECT_EQ(Crc(Render()), crc12) << c.shape;
  }
}

TEST_F(OutlineNodeTest, VivideCoversTheBandAroundTheRectangle) {
  Outline(COutlineNode::kShapeVivide, 100, 50, 4);
  const CPixelBuffer target = Render();
  for (int y = 0; y < target.GetHeight(); ++y) {
    for (int x = 0; x < target.GetWidth(); ++x) {
      const int u = x - 30;
      const int v = y - 30;
      // With thickness 4 the outer box covers u from -4 to 103 and v from -4 to 53; the band is
      // that box minus the 100 x 50 rectangle, which itself must stay unpainted.
      const bool outer = u >= -4 && u < 104 && v >= -4 && v < 54;
      const bool inner = u >= 0 && u < 100 && v >= 0 && v < 50;
      // An assertion rather than an expectation, so a misplaced band reports its first wrong pixel
      // and not thousands of them.
      ASSERT_EQ(target.Row(y)[x], outer && !inner ? kColour : kOutlineNodeBlack) << u << "," << v;
    }
  }
  // Top and bottom span the whole outer width.
  std::int32_t w = 0;
  std::int32_t h = 0;
  // 100 plus 4 on either side gives 108.
  root_.FindByPath("o/Top")->GetSize(&w, &h);
  EXPECT_EQ(w, 108);
  EXPECT_EQ(h, 4);
}

TEST_F(OutlineNodeTest, FadeRampsFromTheRectangleOutwards) {
  COutlineNode* outline = Outline(COutlineNode::kShapeFade, 100, 50, 4, 0xFF204060u);
  EXPECT_EQ(PartNames(*outline), (std::vector<std::string>{"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft",
                                                           "BottomRight", "Left", "Right"}));
  // F(3) = trunc(255 (1 - cos(3 pi / 8))) = 157.
  const CPixelBuffer& top = Picture(*outline, "Top");
  // Row 0 of the top part is the outermost and row 3 touches the rectangle. The bottom part is
  // mirrored, so there row 0 touches it.
  EXPECT_EQ(Alpha(top, 50, 0), 0);
  EXPECT_EQ(Alpha(top, 50, 3), 157);
  // The colour bits stay at full strength where alpha is 157, so the picture is not premultiplied.
  EXPECT_EQ(top.Row(3)[50] & 0xFFFFFFu, 0x204060u);
  const CPixelBuffer& bottom = Picture(*outline, "Bottom");
  EXPECT_EQ(Alpha(bottom, 50, 0), 157);
  EXPECT_EQ(Alpha(bottom, 50, 3), 0);
  // The side touching the rectangle is the last column of the left part and the first column of
  // the right one.
  EXPECT_EQ(Alpha(Picture(*outline, "Left"), 3, 10), 157);
  EXPECT_EQ(Alpha(Picture(*outline, "Right"), 0, 10), 157);
  // In a corner, pixels t or more away from the rectangle's corner are clear; the one next to it is not.
  const CPixelBuffer& corner = Picture(*outline, "TopLeft");
  EXPECT_EQ(Alpha(corner, 0, 0), 0);
  EXPECT_EQ(Alpha(corner, 3, 0), 0);
  EXPECT_GT(Alpha(corner, 3, 3), 0);
  // The parts sit around the rectangle: the top-left corner's last pixel touches (0, 0).
  const CPixelBuffer target = Render();
  // The rectangle starts at (30, 30), so (29, 29) is the corner picture's pixel (3, 3), and (26,
  // 26) is its clear pixel (0, 0).
  EXPECT_NE(target.Row(29)[29], kOutlineNodeBlack);
  EXPECT_EQ(target.Row(26)[26], kOutlineNodeBlack);
}

TEST_F(OutlineNodeTest, PartsOfEachStyle) {
  struct Case {
    std::int32_t shape;
    std::int32_t w;
    std::int32_t h;
    std::int32_t t;
    std::int32_t sides;
    std::vector<std::string> parts;
  };
  const std::vector<std::string> none;
  // The lists are in creation order. An empty 0 x 0 rectangle still gets its fading corners, but
  // sides of no length are left out. An inner style drops what no longer fits: at thickness 4 a
  // width of 3 leaves no right part, and a height of 4 is used up by the top. In the sides mask 1
  // is left and 2 is top, and a corner appears only when both sides next to it are on, as 3 shows
  // against 2.
  const Case cases[] = {
      {COutlineNode::kShapeNone, 100, 50, 4, 15, none},
      {COutlineNode::kShapeVivide, 100, 50, 0, 15, none},
      {COutlineNode::kShapeFade, 0, 0, 4, 15, {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}},
      {COutlineNode::kShapeEmboss, 100, 0, 4, 15, none},
      {COutlineNode::kShapeFadeShadow, 10, 4, 8, 15, {"TopRight", "Right", "BottomLeft", "Bottom", "BottomRight"}},
      {COutlineNode::kShapeVivideShadow, 10, 4, 8, 15, {"Bottom", "Right"}},
      {COutlineNode::kShapeFadeInner, 3, 50, 4, 15, {"TopLeft", "Left"}},
      {COutlineNode::kShapeVivideInner, 100, 4, 4, 15, {"Top"}},
      {COutlineNode::kShapeFlicker, 100, 50, 4, 2, {"Top"}},
      {COutlineNode::kShapeFlicker, 100, 50, 4, 3, {"Left", "Top", "TopLeft"}},
      {COutlineNode::kShapeFlicker,
       100,
       50,
       4,
       15,
       {"Left", "Right", "Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight"}},
      // Sides of one pixel leave a shadow no room.
      {COutlineNode::kShapeFadeShadow, 1, 50, 4, 15, none},
      {COutlineNode::kShapeVivideShadow, 100, 1, 4, 15, none},
      // A negative thickness or size counts as 0.
      {COutlineNode::kShapeRound, 100, 50, -4, 15, none},
      {COutlineNode::kShapeFlicker, 100, 50, -1, 15, none},
      {COutlineNode::kShapeEmboss, -100, 50, 4, 15, none},
  };
  for (const Case& c : cases) {
    COutlineNode* outline = Outline(c.shape, c.w, c.h, c.t, kColour, c.sides);
    // Being built does not depend on having parts; an outline with nothing to draw counts as built
    // too.
    EXPECT_TRUE(outline->IsBuilt());
    EXPECT_EQ(PartNames(*outline), c.parts) << c.shape << " " << c.w << "x" << c.h << " t " << c.t;
  }
  // A colour without alpha has no parts either.
  EXPECT_FALSE(Outline(COutlineNode::kShapeVivide, 100, 50, 4, 0x00FFFFFFu)->HasChildren());
  std::int32_t w = 0;
  std::int32_t h = 0;
  // The negative width reads back as 0 while the valid height is kept.
  Outline(COutlineNode::kShapeFade, -100, 50, -4)->GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 50);
  // Shadow parts are s = min(t, h / 2, w / 2) wide.
  COutlineNode* shadow = Outline(COutlineNode::kShapeFadeShadow, 10, 4, 8);
  // Here s = min(8, 4 / 2, 10 / 2) = 2, so the bottom strip is 10 - 2 = 8 wide and 2 high.
  root_.FindByPath("o/Bottom")->GetSize(&w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(Picture(*shadow, "BottomRight").GetWidth(), 2);
}

TEST_F(OutlineNodeTest, RandomStylesDependOnTheSize) {
  // Equal sizes must repeat the same pixels, and one pixel more in either direction must change
  // them, which shows that both width and height enter the seed.
  for (std::int32_t shape : {COutlineNode::kShapeNoise, COutlineNode::kShapeFlicker}) {
    const std::uint32_t first = Crc(Picture(*Outline(shape, 100, 50, 12), "TopLeft"));
    EXPECT_EQ(Crc(Picture(*Outline(shape, 100, 50, 12), "TopLeft")), first) << shape;
    EXPECT_NE(Crc(Picture(*Outline(shape, 101, 50, 12), "TopLeft")), first) << shape;
    EXPECT_NE(Crc(Picture(*Outline(shape, 100, 51, 12), "TopLeft")), first) << shape;
  }
}

TEST_F(OutlineNodeTest, FlickerCornersClearTheSidesBeneathThemUnlessAdaptive) {
  COutlineNode* outline = Outline(COutlineNode::kShapeFlicker, 100, 50, 4);
  // These pixels are where a side meets the rectangle's corners: the left part's inner column at
  // the top, the top part's inner row at the left, and the right part's inner column in its last
  // row, 50 - 1 = 49.
  EXPECT_EQ(Alpha(Picture(*outline, "Left"), 3, 0), 0);
  EXPECT_EQ(Alpha(Picture(*outline, "Top"), 0, 3), 0);
  EXPECT_EQ(Alpha(Picture(*outline, "Right"), 0, 49), 0);
  // The corner's own inner lines are clear, and its middle column of the side is solid.
  const CPixelBuffer& corner = Picture(*outline, "BottomRight");
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(Alpha(corner, i, 0), 0) << i;
    EXPECT_EQ(Alpha(corner, 0, i), 0) << i;
  }
  EXPECT_EQ(Picture(*outline, "Left").Row(20)[1], kColour);
  // This replaces the first outline, so the earlier pointer and corner reference must not be used
  // below. The same pixel of the left part now keeps its colour.
  COutlineNode* adaptive = Outline(COutlineNode::kShapeFlicker, 100, 50, 4, kColour, 15, true);
  EXPECT_GT(Alpha(Picture(*adaptive, "Left"), 3, 0), 0);
}

TEST_F(OutlineNodeTest, AdaptivePartsKeepTheOutlinesSizeAsReference) {
  Outline(COutlineNode::kShapeVivide, 100, 50, 4, kColour, 15, true);
  // The top part adapts along its length only, so its thickness stays fixed. Its reference is the
  // outline's 100 x 50, not the part's own 108 x 4.
  const auto* top = dynamic_cast<CAdaptiveColorNode*>(root_.FindByPath("o/Top"));
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->GetAdaptiveSize().adaptH);
  EXPECT_FALSE(top->GetAdaptiveSize().adaptV);
  EXPECT_EQ(top->GetAdaptiveSize().referenceW, 100);
  EXPECT_EQ(top->GetAdaptiveSize().referenceH, 50);
  Outline(COutlineNode::kShapeFade, 100, 50, 4, kColour, 15, true);
  // Fade parts are pictures, hence the image variant of the adaptive node; a vertical side adapts
  // in height only.
  const auto* left = dynamic_cast<CAdaptiveImageNode*>(root_.FindByPath("o/Left"));
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->GetAdaptiveSize().adaptH);
  EXPECT_TRUE(left->GetAdaptiveSize().adaptV);
  EXPECT_EQ(left->GetAdaptiveSize().referenceW, 100);
  EXPECT_EQ(left->GetAdaptiveSize().referenceH, 50);
}

TEST_F(OutlineNodeTest, PartsStartWithTheOutlineAndRebuildAfterStop) {
  COutlineNode* outline = Outline(COutlineNode::kShapeFade, 100, 50, 4);
  for (const CNodeBase* part : outline->GetDrawOrder()) {
    EXPECT_TRUE(part->IsStarted()) << part->GetName();
  }
  EXPECT_EQ(outline->GetPartName(COutlineNode::kTopLeft), "TopLeft");
  // A new blend mode reaches the parts only when they are built again.
  outline->SetBlendMode(2);
  EXPECT_TRUE(outline->IsChanged());
  auto* top = dynamic_cast<CImageNode*>(outline->FindByPath("Top"));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetBlendMode(), 1);
  // Stopping discards the parts, which leaves the top pointer stale; it has to be looked up again
  // after the reset.
  outline->StopAllActions();
  EXPECT_FALSE(outline->IsBuilt());
  EXPECT_FALSE(outline->HasChildren());
  // Reset alone rebuilds the parts, without a Start, and they take the blend mode set in the
  // meantime.
  outline->Reset();
  top = dynamic_cast<CImageNode*>(outline->FindByPath("Top"));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetBlendMode(), 2);
  // A clone has no parts until its reset.
  const std::unique_ptr<CNodeBase> clone = outline->Clone();
  EXPECT_FALSE(clone->HasChildren());
  EXPECT_FALSE(static_cast<COutlineNode&>(*clone).IsBuilt());
  EXPECT_EQ(static_cast<COutlineNode&>(*clone).GetBlendMode(), 2);
}

TEST_F(OutlineNodeTest, OldScriptsNameTheTopPartsUp) {
  // The level is set on the root before the outline is added, so it already applies when the parts
  // are built and named.
  root_.SetLanguageLevel(100);
  COutlineNode* outline = Outline(COutlineNode::kShapeRound, 100, 50, 4);
  EXPECT_EQ(PartNames(*outline), (std::vector<std::string>{"Up", "Bottom", "UpLeft", "UpRight", "BottomLeft",
                                                           "BottomRight", "Left", "Right"}));
}

TEST_F(OutlineNodeTest, Errors) {
  // 12 is not a known style, which is an internal error as soon as there is something to draw.
  ExpectInternalError([&] { Outline(12, 100, 50, 4); }, 20084, 114);
  // Nothing to draw: the style is never looked at.
  EXPECT_TRUE(Outline(12, 100, 50, 0)->IsBuilt());
  // Thicknesses beyond any picture are held, and a part picture too large to make is a graphic error.
  Outline(COutlineNode::kShapeVivide, 100, 50, INT_MAX);
  std::int32_t w = 0;
  std::int32_t h = 0;
  root_.FindByPath("o/Top")->GetSize(&w, &h);
  // Each side is held at the largest picture dimension; with the raw INT_MAX, 100 + 2 t would not
  // fit into an int. The vivid style passes because its parts are plain colour nodes that need no
  // picture.
  EXPECT_EQ(w, 100 + 2 * CPixelBuffer::kMaxDimension);
  // Drops the box of the earlier error, so the count below covers only the next one.
  boxes_.Clear();
  EXPECT_THROW(Outline(COutlineNode::kShapeRound, 100, 50, INT_MAX), CException_Abort);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Graphic Error");
  EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 20084);
}

// Reuses the root and Render of the outline fixture, with a frame node in place of a lone outline.
class FrameNodeTest : public OutlineNodeTest {
 protected:
  // The root takes ownership, so the raw pointer is fetched before the move. The path is set
  // before Reset, which needs it to load the picture and size the children.
  CFrameNode* Frame(const std::string& path) {
    auto frame = std::make_unique<CFrameNode>(
        10, 10, 0, 1, 0,
        CFrameNode::Outline{COutlineNode::kShapeVivide, 0xFFFFFFFFu, 3, 15, 1, std::uint8_t{0}, false});
    frame->SetFilePath(CPath(path));
    CFrameNode* added = frame.get();
    root_.AddChildByPath("frame", std::move(frame));
    added->Reset();
    added->Start();
    return added;
  }

  // As a member, the pack exists before SetUp runs and outlives TearDown, so the picture is
  // available for as long as the nodes are.
  scenetest::PicturePack pack_{"cg", {{"card.bmp", testbitmaps::Bitmap(60, 40, 0x3050A0)}}};
};

TEST_F(FrameNodeTest, FramesItsPictureWithAWindowAndAnOutline) {
  CFrameNode* frame = Frame("cg\\card.bmp");
  // The window comes first in draw order and the outline after it.
  EXPECT_EQ(scenetest::DrawOrderNames(*frame), (std::vector<std::string>{"Window", "Outline"}));
  auto* window = dynamic_cast<CWindowNode*>(root_.FindByPath("frame/Window"));
  auto* outline = dynamic_cast<COutlineNode*>(root_.FindByPath("frame/Outline"));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(outline, nullptr);
  std::int32_t w = 0;
  std::int32_t h = 0;
  window->GetSize(&w, &h);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 40);
  outline->GetSize(&w, &h);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 40);
  EXPECT_TRUE(window->IsStarted());
  EXPECT_TRUE(outline->IsStarted());
  EXPECT_EQ(outline->GetThick(), 3);
  // What goes into the window is cut at the picture's edge; the outline lies around it.
  AddStarted<CColorNode>(*window, "note", 50, 30, 0, 40, 40, 0xFF00FF00u, 1);
  const CPixelBuffer target = Render();
  EXPECT_EQ(target.Row(45)[65], 0xFF00FF00u);
  EXPECT_EQ(target.Row(45)[71], 0xFFFFFFFFu);
  EXPECT_EQ(target.Row(45)[80], kOutlineNodeBlack);
  // Forcing the alpha bits compares the colour alone.
  EXPECT_EQ(target.Row(20)[20] | 0xFF000000u, 0xFF3050A0u);

  // Stopping drops both; the next reset builds them again, as does a clone's.
  frame->StopAllActions();
  EXPECT_FALSE(frame->HasChildren());
  frame->Refresh();
  frame->Reset();
  EXPECT_EQ(scenetest::DrawOrderNames(*frame), (std::vector<std::string>{"Window", "Outline"}));
  // A refresh with the children in place must not add a second pair.
  frame->Refresh();
  EXPECT_EQ(scenetest::DrawOrderNames(*frame), (std::vector<std::string>{"Window", "Outline"}));
  const std::unique_ptr<CNodeBase> clone = frame->Clone();
  EXPECT_FALSE(clone->HasChildren());
  EXPECT_EQ(clone->GetTypeCode(), 3001);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(FrameNodeTest, AFrameWithoutPictureStillGetsItsChildren) {
  // The load error is reported in a box but does not end the build: the window and the outline are
  // created all the same.
  CFrameNode* frame = Frame("cg\\none.bmp");
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
  // Starting at -1 shows that GetSize really writes the zeros.
  std::int32_t w = -1;
  std::int32_t h = -1;
  ASSERT_NE(frame->FindByPath("Window"), nullptr);
  frame->FindByPath("Window")->GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  ASSERT_NE(frame->FindByPath("Outline"), nullptr);
}

}  // namespace
