#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "01-platform/Clipboard.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/core/ByteOrder.h"
#include "03-image/core/PixelBuffer.h"

namespace {

TEST(PixelBufferTest, CreateLaysOutAlignedContiguousRows) {
  CPixelBuffer buffer;
  ASSERT_EQ(buffer.Create(1, 1), 0);
  EXPECT_EQ(buffer.GetPitch(), 4u);
  EXPECT_EQ(buffer.GetBounds(), (CRect{0, 0, 1, 1}));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.GetPixels()) % 32, 0u);
  EXPECT_TRUE(buffer.IsCreated());

  ASSERT_EQ(buffer.Create(7, 3), 0);
  // The pitch counts bytes, 7 * 4 = 28, while Row steps in pixels, 2 * 7 = 14. Rows follow each
  // other without padding, so only the first is sure to start on a 32-byte boundary.
  EXPECT_EQ(buffer.GetPitch(), 28u);
  EXPECT_EQ(buffer.Row(2), buffer.GetPixels() + 14);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.GetPixels()) % 32, 0u);
}

TEST(PixelBufferTest, NonPositiveSizeIsAFatalInternalError) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  ResetErrorReportsForTest();
  CPixelBuffer buffer;
  EXPECT_THROW(buffer.Create(0, 5), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10011);
  EXPECT_EQ(boxes.Boxes()[0].line, 84);
  ResetErrorReportsForTest();
}

TEST(PixelBufferTest, OversizedPicturesAreRefused) {
  struct Case {
    int width;
    int height;
    bool allowed;
  };
  // Two limits apply: a side may be at most 32767, and the area at most 16384 * 16384 = 268435456
  // pixels. 32767 x 8192 stays just below that area, and one more row goes over it. Unlike a size
  // of zero, which throws, an oversized picture comes back as a return code.
  const Case cases[] = {{32767, 1, true},      {32768, 1, false},   {1, 32768, false},   {16384, 16384, true},
                        {16384, 16385, false}, {32767, 8192, true}, {32767, 8193, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CPixelBuffer::IsAllowedSize(c.width, c.height), c.allowed) << c.width << "x" << c.height;
  }
  CPixelBuffer buffer;
  EXPECT_EQ(buffer.Create(40000, 2), CPixelBuffer::kCreateRefused);
  EXPECT_EQ(buffer.GetPixels(), nullptr);
  EXPECT_FALSE(buffer.IsCreated());
}

TEST(PixelBufferTest, LifecycleClearsAlphaAndSize) {
  CPixelBuffer buffer;
  ASSERT_EQ(buffer.CreateFilled(4, 2, 0x80FF0000u), 0);
  buffer.SetHasAlpha(true);
  ASSERT_EQ(buffer.Create(3, 3), 0);
  EXPECT_FALSE(buffer.HasAlpha()) << "Create starts without alpha";

  buffer.SetGdiBacked(true);
  buffer.Destroy();
  int w = -1;
  int h = -1;
  buffer.GetSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(buffer.GetBounds(), CRect{});
  EXPECT_FALSE(buffer.IsCreated());
  EXPECT_TRUE(buffer.IsGdiBacked()) << "the kind of buffer survives Destroy";
  EXPECT_EQ(buffer.GetPitch(), 12u) << "the pitch survives Destroy";

  // Bounds can be set with no pixels behind them, so a non-empty GetBounds does not prove that
  // there is memory to draw into.
  buffer.SetSizeWithoutPixels(640, 480);
  EXPECT_EQ(buffer.GetBounds(), (CRect{0, 0, 640, 480}));
  buffer.GetSize(w, h);
  EXPECT_EQ(w, 0) << "no pixels: GetSize reports 0 x 0";
}

TEST(PixelBufferTest, CloneCopiesPixelsAndAlphaFlag) {
  CPixelBuffer source;
  ASSERT_EQ(source.Create(3, 2), 0);
  for (int i = 0; i < 6; ++i) {
    source.GetPixels()[i] = 0x01020304u * static_cast<std::uint32_t>(i + 1);
  }
  source.SetHasAlpha(true);
  CPixelBuffer copy;
  // The GDI flag belongs to the target and is not copied: the source never sets it, yet the copy
  // must still have it after Clone.
  copy.SetGdiBacked(true);
  ASSERT_EQ(CPixelBuffer::Clone(source, copy), 0);
  EXPECT_EQ(copy.GetBounds(), source.GetBounds());
  EXPECT_TRUE(copy.HasAlpha());
  EXPECT_TRUE(copy.IsGdiBacked());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(copy.GetPixels()[i], source.GetPixels()[i]);
  }

  // Moving hands the pixels over, so the moved-from buffer must end with a null pointer instead of
  // sharing them.
  CPixelBuffer moved = std::move(copy);
  EXPECT_EQ(moved.GetPixels()[5], source.GetPixels()[5]);
  EXPECT_EQ(copy.GetPixels(), nullptr);
}

TEST(PixelBufferTest, FillRectUnclippedWritesExactlyTheRectangle) {
  CPixelBuffer buffer;
  EXPECT_EQ(FillRectUnclipped(nullptr, 1, buffer), 1) << "no pixels";
  ASSERT_EQ(buffer.CreateFilled(4, 4, 0), 0);
  EXPECT_EQ(FillRectUnclipped(nullptr, 0xAABBCCDDu, buffer), 0);
  for (std::size_t i = 0; i < buffer.GetPixelCount(); ++i) {
    EXPECT_EQ(buffer.GetPixels()[i], 0xAABBCCDDu);
  }
  const CRect empty{2, 1, 2, 3};
  // The width is 3 - 1 = 2 but the height is 1 - 3 = -2, so the height needs its own check; the
  // rectangle above has zero width and a positive height. Both count as success, not as an error.
  const CRect inverted{1, 3, 3, 1};
  EXPECT_EQ(FillRectUnclipped(&empty, 7, buffer), 0);
  EXPECT_EQ(FillRectUnclipped(&inverted, 7, buffer), 0);
  for (std::size_t i = 0; i < buffer.GetPixelCount(); ++i) {
    EXPECT_EQ(buffer.GetPixels()[i], 0xAABBCCDDu) << "nothing written";
  }
  // Right and bottom are exclusive: only columns 1 and 2 of row 1 change.
  const CRect inner{1, 1, 3, 2};
  FillRectUnclipped(&inner, 5, buffer);
  const std::uint32_t expectRow1[4] = {0xAABBCCDDu, 5, 5, 0xAABBCCDDu};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(buffer.Row(1)[x], expectRow1[x]);
    EXPECT_EQ(buffer.Row(2)[x], 0xAABBCCDDu);
  }
}

TEST(PixelBufferTest, SinglePixelHelpersKeepAlpha) {
  std::uint32_t pixel = 0x40C0C0C0u;
  // Each channel is 0xC0 + 0x80 = 0x140, which must stop at 0xFF. Without the clamp the carry
  // would spill into the next channel and, from red, into alpha.
  AddColorSaturated(0x00808080u, pixel);
  EXPECT_EQ(pixel, 0x40FFFFFFu);

  pixel = 0x12FF8040u;
  TintPixel(pixel, 0x00FF80FFu);
  // 255*255/255, 128*128/255 = 64, 255*64/255
  EXPECT_EQ(pixel, 0x12FF4040u);

  pixel = 0x99FF7F01u;
  // Halves are cut, not rounded: 255 gives 127, 127 gives 63 and 1 gives 0.
  ScalePixelBrightness(0.5, pixel);
  EXPECT_EQ(pixel, 0x997F3F00u);
}

TEST(PixelBufferTest, ClipboardCopyIsA24BitBottomUpDib) {
  platform::ClearHeadlessClipboard();
  CPixelBuffer heap;
  ASSERT_EQ(heap.Create(3, 2), 0);
  EXPECT_EQ(heap.CopyToClipboard(), 1) << "only GDI-backed buffers";
  EXPECT_TRUE(platform::GetHeadlessClipboardDib().empty());

  CPixelBuffer screen;
  screen.SetGdiBacked(true);
  ASSERT_EQ(screen.CreateFilled(3, 2, 0xFF010203u), 0);
  screen.Row(0)[0] = 0xFFAABBCCu;
  EXPECT_EQ(screen.CopyToClipboard(), 0);
  const std::vector<std::uint8_t>& dib = platform::GetHeadlessClipboardDib();
  // The size is asserted first because the checks below index straight into the bytes. Pixels
  // start after the 40-byte header, stored as blue, green, red with alpha dropped.
  ASSERT_EQ(dib.size(), 40u + 12 * 2) << "rows of 9 bytes padded to 12";
  EXPECT_EQ(GetU32LE(&dib[0]), 40u);
  EXPECT_EQ(GetI32LE(&dib[4]), 3);
  EXPECT_EQ(GetI32LE(&dib[8]), 2) << "positive height: bottom-up";
  EXPECT_EQ(GetU16LE(&dib[12]), 1);
  EXPECT_EQ(GetU16LE(&dib[14]), 24);
  EXPECT_EQ(GetU32LE(&dib[20]), 0u) << "the image size field stays 0";
  // The top row comes last.
  EXPECT_EQ(dib[40 + 12], 0xCC);
  EXPECT_EQ(dib[40 + 13], 0xBB);
  EXPECT_EQ(dib[40 + 14], 0xAA);
  EXPECT_EQ(dib[40], 0x03);
  EXPECT_EQ(dib[40 + 9], 0) << "padding";
  platform::ClearHeadlessClipboard();
}

}  // namespace
