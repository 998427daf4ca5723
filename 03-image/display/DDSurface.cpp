#include "03-image/display/DDSurface.h"

#include <algorithm>

#include "01-platform/CodePage.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/DisplayModes.h"

namespace {

// Source id of the surface code in support codes.
constexpr int kSourceId = 10009;

constexpr std::uint32_t kClrInvalid = 0xFFFFFFFFu;
// The surface holds 8-8-8 colour: its red, green and blue masks together.
constexpr std::uint32_t kColourMask = 0x00FFFFFFu;

}  // namespace

CDDSurface::CDDSurface() = default;

CDDSurface::~CDDSurface() {
  // A surface dies with its owner; a DC still out then is forgotten rather than fatal.
  heldDC_ = nullptr;
}

int CDDSurface::Create(int width, int height, bool) {
  Release();
  if (!IsDirectDrawAvailable()) {
    RaiseFatalError(platform::Utf8ToCp932("DirectDrawが無効です"), kSourceId, 194, 0, "DirectDraw Error");
  }
  auto surface = std::make_unique<CPixelBuffer>();
  if (width <= 0 || height <= 0 || surface->Create(width, height) != CPixelBuffer::kCreateOk) {
    RaiseFatalError(platform::Utf8ToCp932("サーフェイスの作成に失敗しました"), kSourceId, 201, 0, "DirectDraw Error");
  }
  surface_ = std::move(surface);
  width_ = width;
  height_ = height;
  Fill(nullptr, 0);
  return 0;
}

void CDDSurface::Release() {
  if (heldDC_ != nullptr) {
    RaiseInternalError(kSourceId, 38);
  }
  surface_.reset();
  width_ = 0;
  height_ = 0;
}

int CDDSurface::Fill(const CRect* rect, std::uint32_t colorRef) {
  if (surface_ == nullptr) {
    return 100;
  }
  CRect area = surface_->GetBounds();
  if (rect != nullptr && !CRect::Intersect(*rect, area, area)) {
    return 1;
  }
  FillRectUnclipped(&area, ColorToSurfaceValue(colorRef), *surface_);
  return 0;
}

CPixelBuffer* CDDSurface::GetDC() {
  if (heldDC_ != nullptr) {
    RaiseInternalError(kSourceId, 241);
  }
  heldDC_ = surface_.get();
  return heldDC_;
}

void CDDSurface::ReleaseDC() {
  if (heldDC_ == nullptr) {
    RaiseInternalError(kSourceId, 249);
  }
  heldDC_ = nullptr;
}

int CDDSurface::CopyToBuffer(CPixelBuffer& buffer) {
  CPixelBuffer* source = GetDC();
  if (source == nullptr) {
    return 2;
  }
  int result = 1;
  if (buffer.IsGdiBacked() && buffer.IsCreated()) {
    const int w = std::min(width_, buffer.GetWidth());
    const int h = std::min(height_, buffer.GetHeight());
    for (int y = 0; y < h; ++y) {
      std::copy_n(source->Row(y), w, buffer.Row(y));
    }
    result = 0;
  }
  ReleaseDC();
  return result;
}

std::uint32_t CDDSurface::ColorToSurfaceValue(std::uint32_t colorRef) {
  if (surface_ == nullptr) {
    RaiseFatalError(platform::Utf8ToCp932("サーフェイスのロックに失敗しました"), kSourceId, 275, 0, "DirectDraw Error");
  }
  // Draw the colour into the first pixel as GDI would (0x00RRGGBB), read it back, and restore the pixel.
  std::uint32_t& first = surface_->GetPixels()[0];
  const std::uint32_t kept = first;
  if (colorRef != kClrInvalid) {
    first = ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
  }
  const std::uint32_t value = first;
  first = kept;
  return value & kColourMask;
}
