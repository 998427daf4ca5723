// Image nodes: pictures from the image cache out of a pack, the source rectangle, hit tests, the occlusion hint,
// deferred loading, suspension and layered files.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/codecs/LayeredImage.h"
#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/DeferImageLoading.h"
#include "09-scene/node/TestBitmaps.h"
#include "09-scene/tasks/CSetChipAction.h"
#include "support/AllocationMeter.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

using testbitmaps::Bitmap;
using testbitmaps::Bytes;
using testbitmaps::Put16;
using testbitmaps::Put32;

// An uncompressed top-left 24-bit TGA of one colour.
Bytes Targa(int width, int height, std::uint32_t colour) {
  Bytes out{0, 0, 2, 0, 0, 0, 0, 0};
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(width));
  Put16(out, static_cast<std::uint32_t>(height));
  out.push_back(24);
  out.push_back(0x20);
  for (int i = 0; i < width * height; ++i) {
    out.push_back(static_cast<std::uint8_t>(colour));
    out.push_back(static_cast<std::uint8_t>(colour >> 8));
    out.push_back(static_cast<std::uint8_t>(colour >> 16));
  }
  return out;
}

// Builds one record of a layered file. With an empty rectangle, as the folder and folder-end
// records have, no picture is made. Otherwise the picture gets exactly the rectangle's size, so a
// caller that wants the two to differ must replace the rectangle afterwards.
std::unique_ptr<CLayeredImageLayer> Layer(std::int32_t kind, const std::string& name, CRect rect = {},
                                          std::uint32_t colour = 0, bool visible = true) {
  auto layer = std::make_unique<CLayeredImageLayer>();
  layer->kind = kind;
  layer->name = name;
  layer->rect = rect;
  layer->visible = visible ? 1 : 0;
  // 204 of 255 is 0.8, the opacity the child tree test expects on the node made from the layer.
  layer->opacity = 204;
  // Pictures get a mode other than that of the folders, so a test can tell that the mode came from
  // the picture's own record.
  layer->blendMode = kind == CLayeredImageLayer::kPicture ? 2 : 1;
  if (!rect.IsEmpty()) {
    layer->picture = std::make_unique<CPixelBuffer>();
    layer->picture->CreateFilled(rect.right - rect.left, rect.bottom - rect.top, colour);
    layer->picture->SetHasAlpha(true);
  }
  return layer;
}

// A hidden background, a folder "body" holding the picture "arm", in file order (the folder's end record first).
Bytes Layered() {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  image.layers.push_back(Layer(CLayeredImageLayer::kFolderEnd, ""));
  // A 3 x 2 picture at (4, 6): the node made from it gets that position, and a source rectangle
  // that starts at 0, 0.
  image.layers.push_back(Layer(CLayeredImageLayer::kPicture, "arm", CRect{4, 6, 7, 8}, 0x80112233u));
  image.layers.push_back(Layer(CLayeredImageLayer::kFolder, "body"));
  image.layers.push_back(Layer(CLayeredImageLayer::kPicture, "bg", CRect{0, 0, 2, 2}, 0xFF000000u, false));
  return image.Encode();
}

// A picture layer inside the given number of folders named "f", in file order (the end records first).
Bytes NestedLayers(std::size_t levels) {
  // As many end records as folder records are written, so the file is balanced at any level count
  // and only its depth can be the cause of a refusal.
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  for (std::size_t i = 0; i < levels; ++i) {
    image.layers.push_back(Layer(CLayeredImageLayer::kFolderEnd, ""));
  }
  image.layers.push_back(Layer(CLayeredImageLayer::kPicture, "core", CRect{1, 1, 3, 2}, 0xFF00FF00u));
  for (std::size_t i = 0; i < levels; ++i) {
    image.layers.push_back(Layer(CLayeredImageLayer::kFolder, "f"));
  }
  return image.Encode();
}

// A picture layer whose rectangle spans the whole int range around a 1 x 1 picture.
Bytes WideLayer() {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  image.layers.push_back(Layer(CLayeredImageLayer::kPicture, "wide", CRect{0, 0, 1, 1}, 0xFF00FF00u));
  // Set after the layer is built, because Layer would otherwise create a picture of this size. The
  // width, INT32_MAX - INT32_MIN, doesn't fit an int, so a reader has to check the range before it
  // subtracts in 32 bits.
  image.layers.back()->rect = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  return image.Encode();
}

// Two layers whose rectangles are not their pictures' size: a 3 x 2 picture in a 6 x 4 rectangle and one cut to 2 x 1.
Bytes SizedLayers() {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  image.layers.push_back(Layer(CLayeredImageLayer::kPicture, "larger", CRect{0, 0, 3, 2}, 0xFF00FF00u));
  image.layers.back()->rect = {10, 20, 16, 24};
  image.layers.push_back(Layer(CLayeredImageLayer::kPicture, "smaller", CRect{0, 0, 3, 2}, 0xFF0000FFu));
  image.layers.back()->rect = {1, 2, 3, 3};
  return image.Encode();
}

// Four 1 x 1 pictures, each in a 4096 x 4096 rectangle: a couple of hundred bytes asking for 256 MB of blank layers.
Bytes DotsInWideRectangles() {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  for (const char* name : {"a", "b", "c", "d"}) {
    image.layers.push_back(Layer(CLayeredImageLayer::kPicture, name, CRect{0, 0, 1, 1}, 0xFF00FF00u));
    // Each rectangle takes 4096 x 4096 x 4 bytes = 64 MB once filled out, so the four together
    // come to 256 MB while the file stores only four pixels.
    image.layers.back()->rect = {0, 0, 4096, 4096};
  }
  return image.Encode();
}

// A picture of the given size whose first row holds the given alphas (white), the rest transparent.
std::unique_ptr<CPixelBuffer> AlphaPicture(int width, int height, const std::vector<std::uint32_t>& alphas) {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->CreateFilled(width, height, 0);
  picture->SetHasAlpha(true);
  for (std::size_t x = 0; x < alphas.size(); ++x) {
    picture->Row(0)[x] = (alphas[x] << 24) | 0xFFFFFFu;
  }
  return picture;
}

std::unique_ptr<CPixelBuffer> OpaquePicture(int width, int height) {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->CreateFilled(width, height, 0xFF336699u);
  // The flag is what tells this picture from one with alpha; the occlusion cases depend on it.
  picture->SetHasAlpha(false);
  return picture;
}

// Adds up the references of every cache entry whose name ends with the given file name, so callers
// needn't know the folder part. A picture that isn't in the cache counts as 0.
int References(const std::string& fileName) {
  int total = 0;
  for (const CImageCacheEntry& entry : GetImageCache().GetOrder()) {
    if (entry.name.ends_with(fileName)) {
      total += entry.references;
    }
  }
  return total;
}

class ImageNodeTest : public scenetest::BoxTest {
 protected:
  // The pack table and the image cache are shared by the whole process, so both are emptied before
  // the pack is written; pictures left by an earlier test would otherwise upset the reference
  // counts.
  void SetUp() override {
    BoxTest::SetUp();
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    GetImageCache().Clear();
    temp_.Write("img.dat",
                AsText(BuildTestPack("img.dat", {{"solid.bmp", Bitmap(40, 20, 0x102030)},
                                                 {"odd.bmp", Bitmap(33, 20, 0x405060)},
                                                 {"late.tga", Targa(6, 5, 0x708090)},
                                                 {"layers.psx", Layered()},
                                                 {"deepest.psx", NestedLayers(CLayeredImage::kMaxFolderDepth)},
                                                 {"deeper.psx", NestedLayers(CLayeredImage::kMaxFolderDepth + 1)},
                                                 {"wide.psx", WideLayer()},
                                                 {"sized.psx", SizedLayers()},
                                                 {"dots.psx", DotsInWideRectangles()}})));
  }
  void TearDown() override {
    // Deferral is a global switch that one test turns on; left on, it would change when pictures
    // load in the tests that follow.
    SetDeferImageLoading(false);
    GetImageCache().Clear();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
    BoxTest::TearDown();
  }

  // Only the path is stored here; the picture is looked up in Reset. That lets a test set a source
  // rectangle or a tint first, or measure the load by itself.
  static std::unique_ptr<CImageNode> Node(const std::string& path) {
    auto node = std::make_unique<CImageNode>(0, 0, 0, 1, 0);
    node->SetFilePath(CPath(path));
    return node;
  }

  TempFolder temp_;
};

}  // namespace

TEST_F(ImageNodeTest, PictureComesFromTheCacheAndGoesBackWhileSuspended) {
  auto node = Node("img\\solid.bmp");
  node->Reset();
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 20);
  EXPECT_TRUE(node->IsFromCache());
  EXPECT_EQ(References("solid.bmp"), 1);

  // A clone holds nothing until its own reset.
  const std::unique_ptr<CNodeBase> clone = node->Clone();
  EXPECT_EQ(References("solid.bmp"), 1);
  clone->Reset();
  EXPECT_EQ(References("solid.bmp"), 2);

  // Suspending gives back this node's reference only, so the count drops from 2 to 1 and the clone
  // keeps the picture; resuming takes a reference again.
  node->Suspend();
  EXPECT_EQ(References("solid.bmp"), 1);
  EXPECT_TRUE(node->IsSuspended());
  node->Resume();
  EXPECT_EQ(References("solid.bmp"), 2);
  EXPECT_FALSE(node->IsSuspended());
  EXPECT_NE(node->GetImage(), nullptr);

  // Destroying the node releases its reference too; the one left belongs to the clone.
  node.reset();
  EXPECT_EQ(References("solid.bmp"), 1);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ImageNodeTest, SourceRectangleFromPixelsPercentagesAndChips) {
  auto node = Node("img\\odd.bmp");
  // Percentages refer to the picture's size and are given before it is loaded, so they are
  // resolved at the reset: 50% of 33 is 16.5, cut to 16.
  node->SetSourceRectValues(MakePercentValue(0), MakePercentValue(0), MakePercentValue(50), MakePercentValue(100));
  node->Reset();
  EXPECT_EQ(node->GetSourceRect(), (CRect{0, 0, 16, 20}));

  // The rectangle now serves as the size of one chip. Chip (2, 1) starts at 2 x 32 = 64 and 1 x 48
  // = 48 and ends at 96, 96. It isn't cut to the 33 x 20 picture, and the node's size follows the
  // rectangle.
  node->SetSourceRectValues(MakeIntValue(0), MakeIntValue(0), MakeIntValue(32), MakeIntValue(48));
  CSetChipAction chip(2, 1);
  node->AddAction(&chip);
  EXPECT_EQ(node->GetSourceRect(), (CRect{64, 48, 96, 96}));
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 48);

  // A string isn't accepted as a coordinate: it ends in an internal error, not in a value of 0.
  ExpectInternalError(
      [&] { node->SetSourceRectValues(MakeIntValue(0), MakeStringValue("x"), MakeIntValue(1), MakeIntValue(1)); },
      20087, 597);
}

TEST_F(ImageNodeTest, DeferredPicturesKnowTheirSizeAndLoadOnFirstDraw) {
  SetDeferImageLoading(true);
  auto late = Node("img\\late.tga");
  late->Reset();
  std::int32_t w = 0;
  std::int32_t h = 0;
  // The size is known while the cache still counts no reference: asking for it doesn't load the
  // picture, asking for the image does.
  late->GetSize(&w, &h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(References("late.tga"), 0);
  EXPECT_NE(late->GetImage(), nullptr);
  EXPECT_EQ(References("late.tga"), 1);

  // Bitmaps, and pictures the cache holds already, load at once.
  auto bitmap = Node("img\\solid.bmp");
  bitmap->Reset();
  EXPECT_EQ(References("solid.bmp"), 1);
  auto again = Node("img\\late.tga");
  // The first node still holds the picture, so this reset takes a second reference at once,
  // although deferral is on.
  again->Reset();
  EXPECT_EQ(References("late.tga"), 2);
}

TEST_F(ImageNodeTest, AMissingPictureShowsOneBoxAndDrawsNothing) {
  auto node = Node("img\\missing.bmp");
  node->Reset();
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].line, 274);
  EXPECT_EQ(node->GetImage(), nullptr);
  // Starting from -1 shows that GetSize really writes zeros when there is no picture, instead of
  // leaving the arguments alone.
  std::int32_t w = -1;
  std::int32_t h = -1;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  // Asking for the image and the size after the failed load brings up no further box; the failure
  // is reported once.
  EXPECT_EQ(boxes_.Boxes().size(), 1u);

  ExpectInternalError([&] { Node("")->Reset(); }, 20059, 228);
}

TEST_F(ImageNodeTest, HitTestReadsTheAlphaWeighedByOpacity) {
  CImageNode node(0, 0, 0, 1, 0);
  // The values lie around the limit: an alpha of 65 is hit, 64 isn't. The second row stays
  // transparent and serves the rectangle mode check at the end.
  node.SetImage(AlphaPicture(4, 2, {65, 64, 200, 255}));
  node.Start();
  const CTransform2D identity;
  EXPECT_TRUE(node.HitTestSelf(0.5, 0.5, identity, false));
  EXPECT_FALSE(node.HitTestSelf(1.5, 0.5, identity, false));
  EXPECT_TRUE(node.HitTestSelf(2.5, 0.5, identity, false));
  EXPECT_FALSE(node.HitTestSelf(4.5, 0.5, identity, false)) << "outside";

  CTransform2D faded;
  faded.opacity = 0.3;
  EXPECT_FALSE(node.HitTestSelf(2.5, 0.5, faded, false)) << "200 x 0.3 = 60";
  EXPECT_TRUE(node.HitTestSelf(3.5, 0.5, faded, false)) << "255 x 0.3 = 76.5";

  // Mirrored, local column x shows picture column 3 - x.
  node.SetFlipH(true);
  // Local column 0 now shows picture column 3, whose 255 passes even when faded; unmirrored it
  // would be 65 x 0.3 = 19.5, a miss.
  EXPECT_TRUE(node.HitTestSelf(0.5, 0.5, faded, false));
  EXPECT_FALSE(node.HitTestSelf(2.5, 0.5, identity, false)) << "column 1: 64";
  EXPECT_TRUE(node.HitTestSelf(3.5, 0.5, identity, false)) << "column 0: 65";

  // In this mode even a pixel of alpha 255 isn't hit; the same point was hit just above with the
  // opacity faded.
  node.SetHitMode(CNodeBase::kHitNone);
  EXPECT_FALSE(node.HitTestSelf(0.5, 0.5, identity, false));
  node.SetHitMode(CNodeBase::kHitRect);
  EXPECT_TRUE(node.HitTestSelf(1.5, 1.5, identity, false)) << "the rectangle ignores alpha";
}

TEST_F(ImageNodeTest, OcclusionHint) {
  // The first case is opaque, and most of the others change one thing to lose that: a slight fade,
  // a turn, the cover switch, the alpha flag or the mode. Size matters too, but not by area: 31 x
  // 31 has 961 pixels and is refused, while 32 x 16 and 16 x 32 have 512 and pass.
  const struct {
    int width;
    int height;
    bool alpha;
    int mode;
    double opacity;
    double angle;
    bool cover;
    bool opaque;
  } cases[] = {
      {32, 16, false, 1, 1.0, 0.0, true, true},   {32, 16, false, 1, 0.99, 0.0, true, false},
      {32, 16, false, 1, 1.0, 30.0, true, false}, {32, 16, false, 1, 1.0, 0.0, false, false},
      {31, 31, false, 1, 1.0, 0.0, true, false},  {16, 32, false, 1, 1.0, 0.0, true, true},
      {32, 16, true, 1, 1.0, 0.0, true, false},   {32, 16, false, 2, 1.0, 0.0, true, false},
  };
  const CTransform2D identity;
  for (const auto& c : cases) {
    CImageNode node(5, 5, 0, c.mode, 0);
    // An empty list makes every pixel transparent and sets the alpha flag, so this case differs
    // from the first in both.
    node.SetImage(c.alpha ? AlphaPicture(c.width, c.height, {}) : OpaquePicture(c.width, c.height));
    node.Start();
    node.SetOpacity(c.opacity);
    node.SetAngle(c.angle);
    node.SetCover(c.cover);
    EXPECT_EQ(node.IsOpaqueUnder(identity), c.opaque)
        << c.width << "x" << c.height << " alpha " << c.alpha << " mode " << c.mode << " opacity " << c.opacity
        << " angle " << c.angle << " cover " << c.cover;
    // The redraw walk asks with the rectangle and matrix it already holds: the same answer.
    CRect draw;
    node.GetDrawRect(&draw);
    EXPECT_EQ(node.IsOpaqueUnderPaint(identity, draw, node.PaintMatrix(identity)), c.opaque)
        << c.width << "x" << c.height << " mode " << c.mode << " opacity " << c.opacity << " angle " << c.angle;
  }
}

TEST_F(ImageNodeTest, LayeredFileBecomesAChildTree) {
  auto node = Node("img\\layers.psx");
  // The tint has to be set before the reset, which builds the children and lays it over their
  // pictures.
  node->SetStaticTint(0x80FF0000u, 1);
  node->Reset();
  node->Start();
  // The node holds no picture itself; what it shows comes from its children.
  EXPECT_EQ(node->GetImage(), nullptr);
  EXPECT_EQ(scenetest::DrawOrderNames(*node), (std::vector<std::string>{"body", "bg"}));

  auto* arm = dynamic_cast<CImageNode*>(node->FindByPath("body/arm"));
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->GetDepth(), 1);
  EXPECT_EQ(node->FindByPath("body")->GetDepth(), 2);
  EXPECT_EQ(arm->GetPosX(), 4.0);
  EXPECT_EQ(arm->GetPosY(), 6.0);
  EXPECT_DOUBLE_EQ(arm->GetOpacity(), 0.8);
  EXPECT_EQ(arm->GetBlendMode(), 2);
  EXPECT_TRUE(arm->IsActive());
  ASSERT_NE(arm->GetImage(), nullptr);
  // The rectangle (4, 6, 7, 8) is split: its corner becomes the node's position, and its size, 3 x
  // 2, the source rectangle from 0, 0.
  EXPECT_EQ(arm->GetSourceRect(), (CRect{0, 0, 3, 2}));
  EXPECT_TRUE(arm->GetImage()->HasAlpha());
  // The static tint is laid over the layer: half red over 0x80112233.
  const std::uint32_t pixel = arm->GetImage()->Row(1)[2];
  EXPECT_GT((pixel >> 16) & 0xFFu, 0x11u);
  EXPECT_LT(pixel & 0xFFu, 0x33u);

  EXPECT_FALSE(node->FindByPath("bg")->IsStarted()) << "an invisible layer stays hidden";
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// A layer's node takes its rectangle's size and the picture is copied in at its top-left: blank where the rectangle
// is larger, cut where it is smaller.
TEST_F(ImageNodeTest, ALayerTakesItsRectanglesSizeWithThePictureCopiedIn) {
  auto node = Node("img\\sized.psx");
  node->Reset();
  EXPECT_TRUE(boxes_.Boxes().empty());
  const struct {
    const char* name;
    double x, y;
    CRect size;
    std::uint32_t colour;
  } layers[] = {{"larger", 10, 20, {0, 0, 6, 4}, 0xFF00FF00u}, {"smaller", 1, 2, {0, 0, 2, 1}, 0xFF0000FFu}};
  // Both layers hold a 3 x 2 picture. The 6 x 4 one must show it in its top-left corner with 0
  // everywhere else; the 2 x 1 one lies wholly within the picture, so each of its pixels has the
  // colour.
  for (const auto& layer : layers) {
    auto* child = dynamic_cast<CImageNode*>(node->FindByPath(layer.name));
    ASSERT_NE(child, nullptr) << layer.name;
    EXPECT_EQ(child->GetPosX(), layer.x) << layer.name;
    EXPECT_EQ(child->GetPosY(), layer.y) << layer.name;
    EXPECT_EQ(child->GetSourceRect(), layer.size) << layer.name;
    const CPixelBuffer* picture = child->GetImage();
    ASSERT_NE(picture, nullptr) << layer.name;
    // Has to stop the test on a mismatch: the loops below read rows and columns by the expected
    // size and would otherwise run past a smaller picture.
    ASSERT_EQ(picture->GetBounds(), layer.size) << layer.name;
    EXPECT_TRUE(picture->HasAlpha()) << layer.name;
    for (int y = 0; y < layer.size.bottom; ++y) {
      for (int x = 0; x < layer.size.right; ++x) {
        EXPECT_EQ(picture->Row(y)[x], x < 3 && y < 2 ? layer.colour : 0u) << layer.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(ImageNodeTest, LayeredFoldersNestUpToTheBoundAndRefusedFilesLeaveNoChildren) {
  auto deepest = Node("img\\deepest.psx");
  deepest->Reset();
  std::string path;
  // Every folder is named "f", so the path repeats "f/" once per level and reaches the picture
  // only if no level was lost or merged.
  for (std::size_t i = 0; i < CLayeredImage::kMaxFolderDepth; ++i) {
    path += "f/";
  }
  auto* core = dynamic_cast<CImageNode*>(deepest->FindByPath(path + "core"));
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->GetSourceRect(), (CRect{0, 0, 2, 1}));
  EXPECT_TRUE(boxes_.Boxes().empty());

  // Past the bound, with a rectangle past its own bounds, and with more blank than the file pays for, the reader
  // refuses the file: its box, and the node stays without children, having allocated next to nothing.
  for (const auto& [file, code] : {std::pair{"deeper.psx", 5}, std::pair{"wide.psx", 4}, std::pair{"dots.psx", 4}}) {
    boxes_.Clear();
    // Boxes and report state are reset for each file, so that the single box counted below belongs
    // to this file alone.
    ResetErrorReportsForTest();
    auto node = Node(std::string("img\\") + file);
    // Started after the node exists and just before the reset, so the peak covers the load and not
    // the setup.
    const AllocationMeter meter;
    node->Reset();
    // The limit is 4 MB, while filling out the rectangles of dots.psx would take 256 MB: the
    // refusal has to come before the layers are allocated.
    EXPECT_LT(meter.PeakBytes(), std::size_t{4} << 20) << file;
    EXPECT_TRUE(node->GetChildren().empty()) << file;
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << file;
    EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
    EXPECT_NE(boxes_.Boxes()[0].text.find(FormatErrorCode(10069, 72, code)), std::string::npos) << file;
  }
}

TEST_F(ImageNodeTest, ABlankPictureOfNoSizeIsAGraphicError) {
  CImageNode node(0, 0, 0, 1, 0);
  node.SetBlankImage(3, 2);
  // The pointer is compared after a second call with the same size: the node must keep its buffer
  // instead of making a new one.
  const CPixelBuffer* first = node.GetImage();
  node.SetBlankImage(3, 2);
  EXPECT_EQ(node.GetImage(), first) << "a picture of the size is kept";
  boxes_.Clear();
  // One side of 0 is enough for the error. The call shows its box and then leaves by an exception,
  // so code after it doesn't run.
  EXPECT_THROW(node.SetBlankImage(0, 5), CException_Abort);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Graphic Error");
  EXPECT_EQ(boxes_.Boxes()[0].line, 538);
}
