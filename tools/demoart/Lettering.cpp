/*
 * Renders the text enlarged into a scratch buffer, then turns each 4 x 4 block into one canvas
 * pixel whose coverage is the share of inked pixels in it.
 */
#include "tools/demoart/Lettering.h"

#include "01-platform/CodePage.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/gdi/GdiText.h"
#include "tools/demoart/Canvas.h"

void Letter(CCanvas& canvas, const std::string& text, const char* face, int size, std::uint32_t colour, double cx,
            double cy) {
  constexpr int kScale = 4;
  CGdiText gdi(0);
  gdi.SetFace(face);
  gdi.height = size * kScale;
  gdi.lineHeight = size * kScale;
  gdi.weight = 400;
  gdi.text = platform::Utf8ToCp932(text);
  // White ink on a zeroed buffer lets the count below test just the low byte; the caller's colour
  // comes in only with Blend.
  gdi.textColor = 0xFFFFFF;
  int width = 0;
  int height = 0;
  if (gdi.GetExtent(width, height) != 0 || width <= 0 || height <= 0) {
    return;
  }
  CPixelBuffer ink;
  // Rounded up to whole blocks: a width of 101 gives 26 cells and a buffer 104 wide, so no block
  // reads past it.
  const int cellsW = (width + kScale - 1) / kScale;
  const int cellsH = (height + kScale - 1) / kScale;
  if (ink.CreateFilled(cellsW * kScale, cellsH * kScale, 0) != CPixelBuffer::kCreateOk) {
    return;
  }
  gdi.Draw(ink, 0, 0);
  const int left = static_cast<int>(cx - cellsW / 2.0 + 0.5);
  const int top = static_cast<int>(cy - cellsH / 2.0 + 0.5);
  for (int y = 0; y < cellsH; ++y) {
    for (int x = 0; x < cellsW; ++x) {
      int count = 0;
      for (int by = 0; by < kScale; ++by) {
        for (int bx = 0; bx < kScale; ++bx) {
          count += (ink.Row(y * kScale + by)[x * kScale + bx] & 0xFF) != 0 ? 1 : 0;
        }
      }
      canvas.Blend(left + x, top + y, colour, count / static_cast<double>(kScale * kScale));
    }
  }
}
