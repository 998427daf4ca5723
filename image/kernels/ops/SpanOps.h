#pragma once

#include <cstdint>

#include "image/kernels/ops/AddOps.h"
#include "image/kernels/ops/FillOps.h"
#include "image/kernels/ops/LayerOps.h"
#include "image/kernels/ops/MultiplyOps.h"
#include "image/kernels/ops/NormalOps.h"
#include "image/kernels/ops/OpParams.h"

// Every pixel operation, once. The list gives the operation ids and, in each implementation, the table of span
// functions; a new operation is one struct in an ops header plus one line here.
#define MQ_SPAN_OPS(X)         \
  X(Copy)                      \
  X(OpacityA0)                 \
  X(OpacityKeepA)              \
  X(OpacityAll)                \
  X(HalfA0)                    \
  X(HalfKeepA)                 \
  X(HalfTruncA0)               \
  X(HalfRoundAll)              \
  X(AlphaPlain)                \
  X(AlphaMmx)                  \
  X(AlphaKeepA)                \
  X(AlphaAll)                  \
  X(AlphaOpacityPlain)         \
  X(AlphaOpacityKeepA)         \
  X(AlphaOpacityAll)           \
  X(ShiftKeepA)                \
  X(ShiftA0)                   \
  X(AddKeepA)                  \
  X(AddAll)                    \
  X(AddOpacityKeepA)           \
  X(AddOpacityAll)             \
  X(AddHalfKeepA)              \
  X(AddHalfRoundAll)           \
  X(AddAlphaPlain)             \
  X(AddAlphaKeepA)             \
  X(AddAlphaAll)               \
  X(AddAlphaOpacityPlain)      \
  X(AddAlphaOpacityKeepA)      \
  X(AddAlphaOpacityAll)        \
  X(LayerCopy)                 \
  X(LayerOpacity)              \
  X(LayerOpacityMmx)           \
  X(LayerAlpha)                \
  X(LayerAlphaOpacity)         \
  X(LayerFillAlpha)            \
  X(LayerFillAlphaMmx)         \
  X(MultiplyKeepA)             \
  X(MultiplyAll)               \
  X(MultiplyOpacityKeepA)      \
  X(MultiplyOpacityMmx)        \
  X(MultiplyHalfKeepA)         \
  X(MultiplyHalfMmx)           \
  X(MultiplyAlphaKeepA)        \
  X(MultiplyAlphaMmx)          \
  X(MultiplyAlphaOpacityKeepA) \
  X(MultiplyAlphaOpacityMmx)   \
  X(SubKeepA)                  \
  X(ScreenKeepA)               \
  X(OverlayPlain)              \
  X(OverlayMmx)                \
  X(DarkenKeepA)               \
  X(LightenKeepA)              \
  X(DarkenAlphaKeepA)          \
  X(LightenAlphaKeepA)

namespace kernels {

enum class SpanOp : std::uint8_t {
  kNone,
#define MQ_SPAN_OP_ENUM(name) k##name,
  MQ_SPAN_OPS(MQ_SPAN_OP_ENUM)
#undef MQ_SPAN_OP_ENUM
      kCount
};
inline constexpr int kSpanOpCount = static_cast<int>(SpanOp::kCount);

// The scalar model of one operation on one pixel pair.
using PixelModelFn = std::uint32_t (*)(std::uint32_t d, std::uint32_t s, const OpParams& params);
// One operation over n pixel pairs: dst[i] = op(dst[i], src[i]).
using SpanFn = void (*)(std::uint32_t* dst, const std::uint32_t* src, int n, const OpParams& params);

PixelModelFn GetPixelModel(SpanOp op);
const char* GetSpanOpName(SpanOp op);

}  // namespace kernels
