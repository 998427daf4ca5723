/*
 * Owns the pixel memory of an image and offers fills, copies and per-pixel colour arithmetic on
 * it. Create is where pixels are allocated; CreateFilled and Clone go through it, and it starts
 * with Destroy, so a failed call leaves no old picture behind. memory_ owns the block while
 * pixels_ is the plain pointer the methods test and use, so the two must change together. The
 * bounds can hold a size without pixels, which is why the methods test pixels_ and not the size.
 */
#include "03-image/core/PixelBuffer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "01-platform/Clipboard.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/core/ByteOrder.h"

namespace {

constexpr std::align_val_t kPixelAlignment{32};

// The pattern of fresh pixels, when a test chose one: bit 32 set, the pattern in the low bits.
std::atomic<std::uint64_t> freshPattern{0};
// The flag lets a chosen pattern of 0 differ from no choice at all; the cast to 32 bits in Create
// drops it again.
constexpr std::uint64_t kPatternChosen = std::uint64_t{1} << 32;

}  // namespace

// Memory from the aligned operator new must go back through the delete with the same alignment.
void CPixelBuffer::AlignedFree::operator()(std::uint32_t* p) const { ::operator delete(p, kPixelAlignment); }

CPixelBuffer::~CPixelBuffer() { Destroy(); }

CPixelBuffer::CPixelBuffer(CPixelBuffer&& other) noexcept { *this = std::move(other); }

CPixelBuffer& CPixelBuffer::operator=(CPixelBuffer&& other) noexcept {
  if (this != &other) {
    // This assignment frees the pixels held so far. Moving the pointer empties only other.memory_,
    // so the remaining fields are reset one by one to leave other as Destroy would, with its pitch
    // and GDI-backed choice intact.
    memory_ = std::move(other.memory_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    bounds_ = std::exchange(other.bounds_, CRect{});
    pitch_ = other.pitch_;
    gdiBacked_ = other.gdiBacked_;
    created_ = std::exchange(other.created_, false);
    hasAlpha_ = std::exchange(other.hasAlpha_, false);
  }
  return *this;
}

bool CPixelBuffer::IsAllowedSize(std::int64_t width, std::int64_t height) {
  // The sides are tested first, so the unsigned product sees only small positive values. Both
  // limits matter: 16384 x 16384 is exactly 2^30 bytes and passes, while 32767 x 32767 passes the
  // side test but not the byte test.
  return width >= 1 && height >= 1 && width <= kMaxDimension && height <= kMaxDimension &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 <= kMaxPixelBytes;
}

int CPixelBuffer::Create(int width, int height) {
  Destroy();
  if (width <= 0 || height <= 0) {
    RaiseInternalError(10011, 84);
  }
  if (!IsAllowedSize(width, height)) {
    return kCreateRefused;
  }
  bounds_ = {0, 0, width, height};
  pitch_ = static_cast<std::uint32_t>(width) * 4;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  memory_.reset(static_cast<std::uint32_t*>(::operator new(bytes, kPixelAlignment)));
  pixels_ = memory_.get();
  created_ = true;
  if (const std::uint64_t pattern = freshPattern.load(std::memory_order_relaxed); pattern != 0) {
    std::fill_n(pixels_, GetPixelCount(), static_cast<std::uint32_t>(pattern));
  }
  return kCreateOk;
}

void CPixelBuffer::SetFreshPattern(std::optional<std::uint32_t> pattern) {
  freshPattern.store(pattern ? kPatternChosen | *pattern : 0, std::memory_order_relaxed);
}

int CPixelBuffer::CreateFilled(int width, int height, std::uint32_t colour) {
  const int result = Create(width, height);
  if (result != kCreateOk) {
    return result;
  }
  if (pixels_ == nullptr) {
    return 1;
  }
  std::fill_n(pixels_, GetPixelCount(), colour);
  return 0;
}

int CPixelBuffer::Clone(const CPixelBuffer& source, CPixelBuffer& destination) {
  // Create would destroy the source's pixels before they were copied.
  if (&source == &destination) {
    return 0;
  }
  // The source must not be empty: a size of 0 x 0 ends in Create's internal error.
  const int result = destination.Create(source.GetWidth(), source.GetHeight());
  if (result != kCreateOk) {
    return result;
  }
  std::copy_n(source.pixels_, source.GetPixelCount(), destination.pixels_);
  // Set after Create, which clears the flag.
  destination.hasAlpha_ = source.hasAlpha_;
  return 0;
}

void CPixelBuffer::Destroy() {
  memory_.reset();
  pixels_ = nullptr;
  bounds_ = {};
  created_ = false;
  hasAlpha_ = false;
}

void CPixelBuffer::GetSize(int& width, int& height) const {
  // After SetSizeWithoutPixels this reports 0 x 0, while GetWidth and GetHeight return the
  // recorded size.
  if (pixels_ == nullptr) {
    width = 0;
    height = 0;
    return;
  }
  width = GetWidth();
  height = GetHeight();
}

std::size_t CPixelBuffer::GetPixelCount() const {
  return pixels_ == nullptr ? 0 : static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight());
}

void CPixelBuffer::SetSizeWithoutPixels(int width, int height) {
  Destroy();
  // Destroy clears the bounds, so the size is stored after it. The pitch is not updated.
  bounds_ = {0, 0, width, height};
}

int CPixelBuffer::CopyToClipboard() const {
  if (!gdiBacked_) {
    return 1;
  }
  if (pixels_ == nullptr) {
    return 0;
  }
  // A 24-bit bottom-up DIB, each row padded to a multiple of 4 bytes.
  const int width = GetWidth();
  const int height = GetHeight();
  // A width of 5 needs 15 bytes, and (15 + 3) & ~3 = 16, so one padding byte follows each row.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> dib;
  dib.reserve(40 + stride * static_cast<std::size_t>(height));
  AppendBitmapInfoHeader24(dib, width, height, 0);
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t rowStart = dib.size();
    for (const std::uint32_t pixel : std::span(Row(y), static_cast<std::size_t>(width))) {
      dib.push_back(static_cast<std::uint8_t>(pixel));
      dib.push_back(static_cast<std::uint8_t>(pixel >> 8));
      dib.push_back(static_cast<std::uint8_t>(pixel >> 16));
    }
    dib.resize(rowStart + stride, 0);
  }
  platform::PutClipboardDib(dib);
  return 0;
}

int FillRectUnclipped(const CRect* rect, std::uint32_t colour, CPixelBuffer& buffer) {
  if (buffer.GetPixels() == nullptr) {
    return 1;
  }
  if (rect == nullptr) {
    std::fill_n(buffer.GetPixels(), buffer.GetPixelCount(), colour);
    return 0;
  }
  // The subtraction is done in the wider type so that it cannot overflow an int. A negative width
  // must not reach std::fill, whose end would then lie before its start.
  const std::ptrdiff_t width = std::ptrdiff_t{rect->right} - rect->left;
  if (width <= 0) {
    return 0;
  }
  for (int y = rect->top; y < rect->bottom; ++y) {
    std::uint32_t* row = buffer.Row(y) + rect->left;
    std::fill(row, row + width, colour);
  }
  return 0;
}

namespace {

// Applies f to the B, G and R bytes of a pixel, keeping its alpha byte.
template <typename F>
void ForEachColourChannel(std::uint32_t& pixel, F f) {
  std::uint32_t result = pixel & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    // The callback gets the shift so that it can pick the matching channel of a second colour. Its
    // result is cut to 8 bits, so 300 would become 44 but never spill into the next channel.
    const std::uint32_t channel = static_cast<std::uint32_t>(f(static_cast<int>((pixel >> shift) & 0xFF), shift));
    result |= (channel & 0xFF) << shift;
  }
  pixel = result;
}

}  // namespace

void AddColorSaturated(std::uint32_t colour, std::uint32_t& pixel) {
  ForEachColourChannel(pixel, [colour](int value, int shift) {
    // The limit comes before the mask in ForEachColourChannel: 200 + 100 gives 255, not 44.
    return std::min(255, value + static_cast<int>((colour >> shift) & 0xFF));
  });
}

void TintPixel(std::uint32_t& pixel, std::uint32_t colour) {
  // A colour channel of 255 keeps the pixel's value and 0 clears it; 128 on 200 gives 25600 / 255
  // = 100.
  ForEachColourChannel(
      pixel, [colour](int value, int shift) { return static_cast<int>((colour >> shift) & 0xFF) * value / 255; });
}

void ScalePixelBrightness(double factor, std::uint32_t& pixel) {
  // A factor of 0.5 turns 255 into 127. Above 1 the product can pass 255 and wraps, since nothing
  // limits it here.
  ForEachColourChannel(pixel, [factor](int value, int) { return static_cast<int>(std::trunc(value * factor)); });
}
