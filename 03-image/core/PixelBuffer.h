#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "02-base/math/CRect.h"

class CPath;

// The one image type of the whole system: 32-bit pixels 0xAARRGGBB (bytes B, G, R, A in memory), rows top-down and
// back to back with no padding, so pixel (x, y) is word y * width + x and the pitch is width * 4. Heap pixels start
// on a 32-byte boundary.
//
// A buffer is either empty (no pixels) or created. Create on a created buffer first destroys it; the old pixels are
// lost and the new ones are undefined until written. HasAlpha tells whether the alpha bytes carry coverage; when it
// is false the image counts as opaque and its alpha bytes as undefined.
//
// "GDI-backed" buffers are the ones the presenter, movie frames and the clipboard copy exchange with the platform;
// their pixels live in the same contiguous memory as any other buffer, so every kernel treats both kinds alike.
class CPixelBuffer {
 public:
  // Results of Create and CreateFilled.
  enum : int {
    kCreateOk = 0,
    kCreateRefused = 1,  // width or height above kMaxDimension, or more than kMaxPixelBytes of pixels
  };
  static constexpr int kMaxDimension = 32767;
  static constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

  CPixelBuffer() = default;
  virtual ~CPixelBuffer();
  CPixelBuffer(const CPixelBuffer&) = delete;
  CPixelBuffer& operator=(const CPixelBuffer&) = delete;
  CPixelBuffer(CPixelBuffer&& other) noexcept;
  CPixelBuffer& operator=(CPixelBuffer&& other) noexcept;

  // True when a picture of this size may be created: both sides 1..kMaxDimension and at most kMaxPixelBytes.
  static bool IsAllowedSize(std::int64_t width, std::int64_t height);

  // 0 done; kCreateRefused for a size beyond the limits. A width or height of 0 or less is a programming error and
  // ends the program (internal error 10011-84).
  int Create(int width, int height);
  // Create, then every pixel (alpha byte included) = colour. Create's non-zero result is returned as it is.
  int CreateFilled(int width, int height, std::uint32_t colour);
  // For tests: Create writes the pattern into every fresh pixel from now on, so that a test drawing the same thing
  // twice with two patterns sees any pixel nobody wrote; none (the default) leaves fresh pixels as the allocator
  // gives them. Set it while no other thread creates pictures.
  static void SetFreshPattern(std::optional<std::uint32_t> pattern);
  // Creates the destination at the source's size (keeping the destination's own GDI-backed choice) and copies every
  // pixel and the alpha flag. Create's non-zero result is returned as it is.
  static int Clone(const CPixelBuffer& source, CPixelBuffer& destination);
  // Releases the pixels; the size becomes 0 x 0 and HasAlpha false. The GDI-backed choice and the pitch stay.
  void Destroy();

  // Width and height, or 0 and 0 when there are no pixels.
  void GetSize(int& width, int& height) const;
  // {0, 0, width, height}; all zero when there are no pixels, except after a header-only read.
  const CRect& GetBounds() const { return bounds_; }
  // Width and height as the bounds hold them.
  int GetWidth() const { return bounds_.right; }
  int GetHeight() const { return bounds_.bottom; }
  std::uint32_t GetPitch() const { return pitch_; }

  std::uint32_t* GetPixels() { return pixels_; }
  const std::uint32_t* GetPixels() const { return pixels_; }
  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * bounds_.right; }
  const std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * bounds_.right; }
  // Number of pixels held (0 without pixels).
  std::size_t GetPixelCount() const;

  bool IsCreated() const { return created_; }
  bool HasAlpha() const { return hasAlpha_; }
  void SetHasAlpha(bool hasAlpha) { hasAlpha_ = hasAlpha; }
  bool IsGdiBacked() const { return gdiBacked_; }
  // Chosen by the owner before Create.
  void SetGdiBacked(bool gdiBacked) { gdiBacked_ = gdiBacked; }

  // Header-only reads: destroys the pixels and records the picture's size in the bounds without allocating.
  void SetSizeWithoutPixels(int width, int height);

  // Picture files, the format chosen by the extension alone ("png", "bmp", "tga", "jpg" or "jpeg"; "tga" is read
  // only). Readers take the file from its folder's pack. LoadFile and ReadFileSize destroy the buffer first.
  // LoadFile: 0 done; 1 another extension; 2 the reader failed (the buffer may hold a partly written picture).
  static int LoadFile(const CPath& path, CPixelBuffer& buffer);
  // The picture's size from its header into the bounds, without pixels: 0 done; 1 another extension; 2 the header
  // reader failed (the buffer stays empty).
  static int ReadFileSize(const CPath& path, CPixelBuffer& buffer);
  // Writes the buffer (JPEG at quality 100): 1 another extension, otherwise the writer's own result (0 done).
  static int SaveFile(const CPath& path, const CPixelBuffer& buffer);

  // 1 when the buffer is not GDI-backed; otherwise 0, also when the clipboard does not take the picture. The picture
  // goes to the clipboard as a 24-bit bottom-up device-independent bitmap.
  int CopyToClipboard() const;

 private:
  struct AlignedFree {
    void operator()(std::uint32_t* p) const;
  };

  std::unique_ptr<std::uint32_t, AlignedFree> memory_;
  std::uint32_t* pixels_ = nullptr;
  CRect bounds_;
  std::uint32_t pitch_ = 0;
  bool gdiBacked_ = false;
  bool created_ = false;
  bool hasAlpha_ = false;
};

// Writes colour (all four bytes, no blending) into every pixel of rect, or of the whole buffer when rect is null.
// The rectangle is not clipped: it must lie inside the buffer; one with top >= bottom writes nothing. 1 when the
// buffer has no pixels, else 0.
int FillRectUnclipped(const CRect* rect, std::uint32_t colour, CPixelBuffer& buffer);

// Single-pixel helpers of the 3D renderer's lighting. Each leaves the pixel's alpha byte unchanged.
// For B, G, R: pixel = min(255, pixel + colour).
void AddColorSaturated(std::uint32_t colour, std::uint32_t& pixel);
// For B, G, R: pixel = colour * pixel / 255 (truncating).
void TintPixel(std::uint32_t& pixel, std::uint32_t colour);
// For B, G, R: pixel = trunc(pixel * factor); factor in 0..1.
void ScalePixelBrightness(double factor, std::uint32_t& pixel);
