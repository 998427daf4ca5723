#pragma once

#include "02-base/math/CRect.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/kernels/KernelDispatch.h"

// One span kernel member in one line: its table row k<Name> and its public function (declared in the family's
// header), with the argument order of its geometry. The three paths name pixel operations of ops/SpanOps.h, None
// where the member has no such path. Use at global scope in the family's .cpp and list the rows in the family's
// table (KernelFamilies.h).
//
//   MQ_BLIT_MEMBER(name, Full | Half, plain, mmx, sse)          opacity 255 or 128, taken from no argument
//   MQ_BLIT_OPACITY_MEMBER(name, plain, mmx, sse)               takes the opacity
//   MQ_STRETCH_MEMBER(name, Nearest | Bilinear, plain, mmx, sse)
//   MQ_STRETCH_OPACITY_MEMBER(name, Nearest | Bilinear, plain, mmx, sse)

// clang-format off
#define MQ_KERNEL_ROW(name, geometry, use, plain, mmx, sse)                                       \
  constexpr kernels::SpanKernelInfo k##name = {                                                   \
      #name, kernels::Geometry::k##geometry, kernels::OpacityUse::k##use,                         \
      {kernels::SpanOp::k##plain, kernels::SpanOp::k##mmx, kernels::SpanOp::k##sse}}
// clang-format on

#define MQ_BLIT_MEMBER(name, use, plain, mmx, sse)                                                               \
  MQ_KERNEL_ROW(name, Translation, use, plain, mmx, sse);                                                        \
  void name(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) { \
    kernels::RunTranslation(k##name, src, srcRect, dst, x, y, 255, clip);                                        \
  }

#define MQ_BLIT_OPACITY_MEMBER(name, plain, mmx, sse)                                                    \
  MQ_KERNEL_ROW(name, Translation, Taken, plain, mmx, sse);                                              \
  void name(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity, \
            const CRect* clip) {                                                                         \
    kernels::RunTranslation(k##name, src, srcRect, dst, x, y, opacity, clip);                            \
  }

#define MQ_STRETCH_MEMBER(name, geometry, plain, mmx, sse)                                            \
  MQ_KERNEL_ROW(name, geometry, Full, plain, mmx, sse);                                               \
  void name(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect, \
            const CRect* clip) {                                                                      \
    kernels::RunStretch(k##name, dst, dstRectF, src, srcRect, 255, clip);                             \
  }

#define MQ_STRETCH_OPACITY_MEMBER(name, geometry, plain, mmx, sse)                                                 \
  MQ_KERNEL_ROW(name, geometry, Taken, plain, mmx, sse);                                                           \
  void name(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect, int opacity, \
            const CRect* clip) {                                                                                   \
    kernels::RunStretch(k##name, dst, dstRectF, src, srcRect, opacity, clip);                                      \
  }

// One quad member: its table row and its public function taking the quad's record (Quad | QuadBilinear).
//
//   MQ_QUAD_MEMBER(name, geometry, plain, mmx, sse)            opacity 255
//   MQ_QUAD_OPACITY_MEMBER(name, geometry, plain, mmx, sse)    takes the opacity

#define MQ_QUAD_MEMBER(name, geometry, plain, mmx, sse) \
  MQ_KERNEL_ROW(name, geometry, Full, plain, mmx, sse); \
  void name(const TexturedQuadDrawParams& params) { kernels::RunQuad(k##name, params, 255); }

#define MQ_QUAD_OPACITY_MEMBER(name, geometry, plain, mmx, sse) \
  MQ_KERNEL_ROW(name, geometry, Taken, plain, mmx, sse);        \
  void name(const TexturedQuadDrawParams& params, int opacity) { kernels::RunQuad(k##name, params, opacity); }

// One colour fill member: its table row k<Name> and, for the colour members, its public function.
//
//   MQ_FILL_ROW(name, Rect | Quad, Colour | Factor | Shift | None, plain, mmx, sse, prepare)
//   MQ_RECT_FILL_MEMBER(name, plain, mmx, sse, prepare)      (rect, clip, dst, colour)
//   MQ_QUAD_FILL_MEMBER(name, plain, mmx, sse, prepare)      (quad parameters, colour)

// clang-format off
#define MQ_FILL_ROW(name, area, value, plain, mmx, sse, prepare)                                  \
  constexpr kernels::FillKernelInfo k##name = {                                                   \
      #name, kernels::FillArea::k##area, kernels::FillValue::k##value,                            \
      {kernels::SpanOp::k##plain, kernels::SpanOp::k##mmx, kernels::SpanOp::k##sse}, prepare}
// clang-format on

#define MQ_RECT_FILL_MEMBER(name, plain, mmx, sse, prepare)                                  \
  MQ_FILL_ROW(name, Rect, Colour, plain, mmx, sse, prepare);                                 \
  void name(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour) { \
    kernels::RunRectFill(k##name, rect, clip, dst, colour);                                  \
  }

#define MQ_QUAD_FILL_MEMBER(name, plain, mmx, sse, prepare)  \
  MQ_FILL_ROW(name, Quad, Colour, plain, mmx, sse, prepare); \
  void name(const QuadDrawParams& params, std::uint32_t colour) { kernels::RunQuadFill(k##name, params, colour); }
