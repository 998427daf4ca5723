#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "03-image/codecs/LayeredImage.h"
#include "ImageFixtures.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

std::unique_ptr<CLayeredImageLayer> Layer(std::int32_t kind, const std::string& name, int w = 0, int h = 0,
                                          bool alpha = false) {
  auto layer = std::make_unique<CLayeredImageLayer>();
  layer->kind = kind;
  layer->name = name;
  layer->rect = {1, 2, 1 + w, 2 + h};
  layer->reserved = {1, 2, 3, 4, 5, 6, 7, 8};
  layer->visible = kind == 3 ? 0 : 1;
  layer->opacity = 200;
  layer->blendMode = 9;
  if (w > 0) {
    layer->picture = std::make_unique<CPixelBuffer>();
    layer->picture->Create(w, h);
    for (std::size_t i = 0; i < layer->picture->GetPixelCount(); ++i) {
      layer->picture->GetPixels()[i] = 0x01020304u * static_cast<std::uint32_t>(i + 1);
    }
    layer->picture->SetHasAlpha(alpha);
  }
  return layer;
}

// Folder end, a picture with alpha, an unnamed picture without, the folder, an unknown kind.
CLayeredImage Sample() {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  image.headerA = 640;
  image.headerB = 480;
  image.layers.push_back(Layer(3, ""));
  image.layers.push_back(Layer(1, Sjis("顔"), 3, 2, true));
  image.layers.push_back(Layer(1, "", 1, 1));
  image.layers.push_back(Layer(2, "group"));
  image.layers.push_back(Layer(7, "odd"));
  return image;
}

class LayeredImageTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
  }
  void TearDown() override { ResetErrorReportsForTest(); }

  CPath Put(const std::string& name, const Bytes& bytes) {
    WriteHostFile((temp_.Host() / name).string(), bytes);
    return CPath(temp_.Engine() + name);
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
  LooseFilesAsPack pack_;
  TempFolder temp_;
};

TEST_F(LayeredImageTest, EmptyImageOf24Bytes) {
  Bytes file = {'P', 'S', 'X', 'I', 'm', 'a', 'g', 'e', 100, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
  CLayeredImage image;
  EXPECT_EQ(image.Load(Put("empty.psx", file)), CLayeredImage::kLoaded);
  EXPECT_EQ(image.version, 100);
  EXPECT_EQ(image.headerA, 5);
  EXPECT_EQ(image.headerB, 6);
  EXPECT_TRUE(image.layers.empty());
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(LayeredImageTest, RecordsRoundTrip) {
  const CLayeredImage sample = Sample();
  Bytes file = sample.Encode();
  WriteCorpusSeeds("LayeredImage", "psx", {{"sample", file}});
  CLayeredImage image;
  ASSERT_EQ(image.Load(Put("sample.psx", file)), CLayeredImage::kLoaded);
  EXPECT_EQ(image.headerA, 640);
  ASSERT_EQ(image.layers.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const CLayeredImageLayer& want = *sample.layers[i];
    const CLayeredImageLayer& got = *image.layers[i];
    EXPECT_EQ(got.kind, want.kind) << i;
    EXPECT_EQ(got.name, want.name) << i;
    EXPECT_EQ(got.rect, want.rect) << i;
    EXPECT_EQ(got.reserved, want.reserved) << i;
    EXPECT_EQ(got.visible, want.visible) << i;
    EXPECT_EQ(got.opacity, 200) << i;
    EXPECT_EQ(got.blendMode, 9) << i;
    ASSERT_EQ(got.picture != nullptr, want.picture != nullptr) << i << ": only picture layers carry a picture";
    if (got.picture) {
      EXPECT_EQ(got.picture->GetBounds(), want.picture->GetBounds());
      EXPECT_EQ(got.picture->HasAlpha(), want.picture->HasAlpha());
      for (std::size_t p = 0; p < got.picture->GetPixelCount(); ++p) {
        EXPECT_EQ(got.picture->GetPixels()[p], want.picture->GetPixels()[p]);
      }
    }
  }
  // The record of a folder has no picture block: the next record's kind follows its blend mode.
  const std::size_t firstRecordEnd = 24 + 4 + 1 + 16 + 8 + 1 + 1 + 4;
  EXPECT_EQ(file[firstRecordEnd], 1) << "the next kind";
  image.Clear();
  EXPECT_TRUE(image.layers.empty());
  EXPECT_EQ(image.version, 0);
}

TEST_F(LayeredImageTest, LoadFailuresAreReported) {
  struct Case {
    const char* name;
    Bytes file;
    int result;
    int line;
    std::uint32_t code;
  };
  Bytes wrongVersion = Sample().Encode();
  wrongVersion[8] = 101;
  Bytes wrongMagic = Sample().Encode();
  wrongMagic[0] = 'Q';
  CLayeredImage flat;
  flat.version = 100;
  flat.layers.push_back(Layer(1, "flat"));
  const Bytes noPicture = flat.Encode();  // a picture layer of 0 x 0
  // A layer's rectangle may differ from its picture's size within bounds: one spanning the whole int range, whose
  // extent overflows 32 bits, and 1 x 1 pictures each claiming 16384 x 16384 (whose nodes would take gigabytes of
  // blank pixels) are refused.
  CLayeredImage wide;
  wide.version = 100;
  wide.layers.push_back(Layer(1, "wide", 1, 1));
  wide.layers.back()->rect = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  const auto claiming = [](int count) {
    CLayeredImage image;
    image.version = 100;
    for (int i = 0; i < count; ++i) {
      image.layers.push_back(Layer(1, "dot" + std::to_string(i), 1, 1));
      image.layers.back()->rect = {0, 0, 16384, 16384};
    }
    return image.Encode();
  };
  // Folders nested past the bound, as a reader walking from the last record meets them: folder records last.
  const auto nested = [](std::size_t levels) {
    CLayeredImage image;
    image.version = 100;
    for (std::size_t i = 0; i < levels; ++i) {
      image.layers.push_back(Layer(3, ""));
    }
    image.layers.push_back(Layer(1, "core", 1, 1));
    for (std::size_t i = 0; i < levels; ++i) {
      image.layers.push_back(Layer(2, "f"));
    }
    return image.Encode();
  };
  const Bytes deepest = nested(CLayeredImage::kMaxFolderDepth);
  const Bytes tooDeep = nested(CLayeredImage::kMaxFolderDepth + 1);
  // Folder records alone never close: each opens one more level.
  CLayeredImage unclosed;
  unclosed.version = 100;
  for (std::size_t i = 0; i <= CLayeredImage::kMaxFolderDepth; ++i) {
    unclosed.layers.push_back(Layer(2, "g"));
  }
  WriteCorpusSeeds("LayeredImage", "psx",
                   {{"rect spanning the int range", wide.Encode()},
                    {"dots claiming 16384 squared", claiming(16)},
                    {"folders one too deep", tooDeep},
                    {"folders never closed", unclosed.Encode()}});
  const Case cases[] = {
      {"version 101", wrongVersion, CLayeredImage::kNotLayeredImage, 72, 2},
      {"magic", wrongMagic, CLayeredImage::kNotLayeredImage, 72, 1},
      {"empty picture", noPicture, CLayeredImage::kNotLayeredImage, 72, 3},
      {"rect spanning the int range", wide.Encode(), CLayeredImage::kNotLayeredImage, 72, 4},
      {"1 x 1 pictures claiming 16384 x 16384", claiming(4096), CLayeredImage::kNotLayeredImage, 72, 4},
      {"folders one level too deep", tooDeep, CLayeredImage::kNotLayeredImage, 72, 5},
      {"folders never closed", unclosed.Encode(), CLayeredImage::kNotLayeredImage, 72, 5},
  };
  for (const Case& c : cases) {
    ResetErrorReportsForTest();  // Yes also stops later load boxes
    boxes_.Clear();
    boxes_.QueueAnswer(platform::IDYES);
    CLayeredImage image;
    EXPECT_EQ(image.Load(Put("bad.psx", c.file)), c.result) << c.name;
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 10069);
    EXPECT_EQ(boxes_.Boxes()[0].line, c.line);
    EXPECT_NE(boxes_.Boxes()[0].text.find(FormatErrorCode(10069, c.line, c.code)), std::string::npos) << c.name;
    for (const auto& layer : image.layers) {
      EXPECT_TRUE(layer->kind != 1 || layer->picture != nullptr) << c.name << ": only whole records stay";
    }
  }
  // At the bound the folders load.
  ResetErrorReportsForTest();
  boxes_.Clear();
  CLayeredImage atBound;
  EXPECT_EQ(atBound.Load(Put("deepest.psx", deepest)), CLayeredImage::kLoaded);
  EXPECT_EQ(atBound.layers.size(), 2 * CLayeredImage::kMaxFolderDepth + 1);
  EXPECT_TRUE(boxes_.Boxes().empty());
  ResetErrorReportsForTest();
  boxes_.Clear();
  boxes_.QueueAnswer(platform::IDYES);
  CLayeredImage image;
  EXPECT_EQ(image.Load(CPath(temp_.Engine() + "missing.psx")), CLayeredImage::kReadFailed);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].line, 63);
}

TEST_F(LayeredImageTest, ShortFilesThrowTheReadError) {
  const Bytes full = Sample().Encode();
  // Cut inside the first picture's pixels, then inside the next header, then inside the very first record.
  for (const std::size_t size : {full.size() - 30, std::size_t{90}, std::size_t{30}}) {
    const CPath path = Put("short.psx", Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)));
    CLayeredImage image;
    try {
      image.Load(path);
      ADD_FAILURE() << size << " bytes loaded";
    } catch (const CException_IO& e) {
      EXPECT_NE(e.GetMessage().find(path.GetFullPath()), std::string::npos);
    }
    for (const auto& layer : image.layers) {
      EXPECT_TRUE(layer->kind != 1 || layer->picture != nullptr) << "only whole records stay";
    }
  }
  // A picture larger than the bytes left fails before anything is allocated.
  CLayeredImage huge;
  huge.version = 100;
  huge.layers.push_back(Layer(1, "big", 2, 2));
  Bytes file = huge.Encode();
  const std::size_t sizeAt = file.size() - 16 - 9;
  file[sizeAt] = 0x00;
  file[sizeAt + 1] = 0x7D;  // width 32000
  file[sizeAt + 4] = 0x00;
  file[sizeAt + 5] = 0x20;  // height 8192
  CLayeredImage image;
  EXPECT_THROW(image.Parse(file, nullptr), CException_IO);
}

// The node of a picture layer takes its rectangle's size and has the picture copied in, so a rectangle of another
// size loads as long as it is one a picture can have, no side past kMaxLayerSide, and the blank pixels the
// rectangles add beyond their pictures stay within kBlankLayerPixels and a pixel a byte of the file together.
TEST_F(LayeredImageTest, LayerRectanglesOfAnotherSizeLoadWithinTheirBounds) {
  const std::int32_t side = static_cast<std::int32_t>(CLayeredImage::kMaxLayerSide);
  // Layers of a 2 x 1 picture in 1024 x 1024 rectangles: the files are a few hundred bytes, so as many fit the blank
  // bound as its fixed part allows, and one more does not.
  const std::size_t fitting = CLayeredImage::kBlankLayerPixels / (std::size_t{1024} * 1024 - 2);
  const auto blankLayers = [](std::size_t count, CRect rect = {0, 0, 1024, 1024}) {
    std::vector<CRect> rects(count, rect);
    return rects;
  };
  const struct {
    const char* name;
    std::vector<CRect> rects;  // one 2 x 1 picture layer per rectangle
    bool loads;
    // A first layer with a picture of this side in a rectangle of its size: its bytes pay for as many blank pixels.
    int payingSide = 0;
  } cases[] = {
      {"the picture's size", {{5, 6, 7, 7}}, true},
      {"the picture's size at the ends of the int range", {{INT32_MAX - 2, INT32_MIN, INT32_MAX, INT32_MIN + 1}}, true},
      {"one column wider", {{0, 0, 3, 1}}, true},
      {"smaller: the picture is cut", {{0, 0, 1, 1}}, true},
      {"taller and wider", {{-10, -10, 30, 20}}, true},
      {"sides at the bound", {{0, 0, side, 1}, {0, 0, 1, side}}, true},
      {"a side past the bound", {{0, 0, side + 1, 1}}, false},
      {"no width", {{4, 0, 4, 1}}, false},
      {"a negative height", {{0, 5, 2, 4}}, false},
      {"spanning the int range", {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}, false},
      {"blank pixels at their bound", blankLayers(fitting), true},
      {"blank pixels past their bound", blankLayers(fitting + 1), false},
      // A megabyte of picture pays for the blank of one layer more: the same layers load only beside it.
      {"blank pixels past their fixed bound, paid for by the file's bytes", blankLayers(fitting + 1), true, 512},
      // 220 bytes asking for 256 MB of blank.
      {"four pictures in 4096 x 4096 rectangles", blankLayers(4, {0, 0, 4096, 4096}), false},
  };
  ASSERT_GT(fitting, 1u);
  for (const auto& c : cases) {
    CLayeredImage written;
    written.version = 100;
    if (c.payingSide > 0) {
      written.layers.push_back(Layer(1, "paying", c.payingSide, c.payingSide));
      written.layers.back()->rect = {0, 0, c.payingSide, c.payingSide};
    }
    for (const CRect& rect : c.rects) {
      written.layers.push_back(Layer(1, "layer", 2, 1, true));
      written.layers.back()->rect = rect;
    }
    Bytes file = written.Encode();
    CLayeredImage image;
    EXPECT_EQ(image.Parse(file, nullptr), c.loads ? 0 : 4) << c.name;
    if (!c.loads) {
      continue;
    }
    const std::size_t first = c.payingSide > 0 ? 1 : 0;
    ASSERT_EQ(image.layers.size(), first + c.rects.size()) << c.name;
    for (std::size_t i = 0; i < c.rects.size(); ++i) {
      const CLayeredImageLayer& layer = *image.layers[first + i];
      EXPECT_EQ(layer.rect, c.rects[i]) << c.name;
      ASSERT_NE(layer.picture, nullptr) << c.name;
      EXPECT_EQ(layer.picture->GetWidth(), 2) << c.name << ": the picture keeps its own size";
      EXPECT_EQ(layer.picture->GetPixels()[1], written.layers[first + i]->picture->GetPixels()[1]) << c.name;
    }
  }
  // A seed for the tools: imgtool lists it.
  CLayeredImage other;
  other.version = 100;
  other.layers.push_back(Layer(1, "wide", 2, 1, true));
  other.layers.back()->rect = {3, 4, 13, 9};
  WriteCorpusSeeds("LayeredImage", "psx", {{"rect other than its picture", other.Encode()}});
}

}  // namespace
