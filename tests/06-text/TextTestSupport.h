#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/headless/BoxFontSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/fonts/FontList.h"
#include "06-text/gdi/GdiText.h"
#include "06-text/glyph/GlyphCache.h"
#include "06-text/markup/TextElement.h"
#include "06-text/raster/RasterFont.h"
#include "06-text/style/TextStyleTable.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/support/SjisLiteral.h"
#include "tests/support/TempFolder.h"

// Text tests run in a temporary base folder with packs written there, every text table empty before and after, and
// the boxes recorded (not echoed).
class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp_.Engine());
    Reset();
    boxes_.SetEcho(false);
  }
  void TearDown() override {
    Reset();
    ResetProgramFolderForTest();
  }

  static void Reset() {
    GetPackTable().Clear();
    ClearFontList();
    GetGlobalTextStyles().GetRegistry().Clear();
    ClearRasterFonts();
    GetGlyphCache().Clear();
    ClearBalloonPaddings();
    ForgetEnumeratedFonts();
    ResetErrorReportsForTest();
  }

  // Writes the pack of a folder (its entries stored plain, as streams read them).
  void WritePack(const std::string& folder, std::vector<TestPackEntry> entries) {
    for (TestPackEntry& entry : entries) {
      entry.storePlain = true;
    }
    temp_.Write(folder + ".dat", AsText(BuildTestPack(folder + ".dat", entries)));
  }

  static std::vector<std::uint8_t> FileBytes(const std::string& text) { return {text.begin(), text.end()}; }

  // The bytes of a picture file (by the name's extension) of width x height pixels of one colour, written by the
  // image library.
  std::vector<std::uint8_t> PictureFile(const std::string& name, int width, int height, std::uint32_t colour) {
    CPixelBuffer picture;
    picture.CreateFilled(width, height, colour);
    picture.SetHasAlpha(true);
    EXPECT_EQ(CPixelBuffer::SaveFile(CPath(temp_.Engine() + name), picture), 0);
    const std::string bytes = temp_.Read(name);
    return {bytes.begin(), bytes.end()};
  }

  // The titles of the boxes shown so far.
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> titles;
    for (const platform::BoxRequest& box : boxes_.Boxes()) {
      titles.push_back(box.title);
    }
    return titles;
  }

  // Runs the action, which must end the run with the boxes of the titles, in order.
  template <typename Action>
  void ExpectFatal(Action action, const std::vector<std::string>& titles) {
    boxes_.Clear();
    EXPECT_THROW(action(), CException_Abort);
    EXPECT_EQ(BoxTitles(), titles);
    ResetErrorReportsForTest();
  }

  TempFolder temp_;
  platform::ScopedHeadlessMessageBoxes boxes_;
};

// A text test whose glyphs come from the box font, whatever the run.
class BoxFontTextTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    previous_ = platform::SetFontSystem(&fonts_);
  }
  void TearDown() override {
    platform::SetFontSystem(previous_);
    TextTest::TearDown();
  }

  platform::CBoxFontSystem fonts_;
  platform::IFontSystem* previous_ = nullptr;
};

// The rectangles of the glyphs (characters and pictures), "(l,t,r,b)" each.
inline std::string GlyphRects(const std::vector<CTextElement>& elements) {
  std::string out;
  for (const CTextElement& e : elements) {
    if (e.IsGlyph()) {
      out += "(" + std::to_string(e.rect.left) + "," + std::to_string(e.rect.top) + "," + std::to_string(e.rect.right) +
             "," + std::to_string(e.rect.bottom) + ")";
    }
  }
  return out;
}
