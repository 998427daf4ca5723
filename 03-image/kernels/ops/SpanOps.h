/*
 * Gives each two-pixel operation an id and a way from that id to its scalar model and its
 * printable name. One macro list drives it all: expanded here it yields the enum, and expanded
 * again elsewhere it yields tables in the same order, so an id cast to int is a valid index into
 * each of them. The ops headers are included because a table entry takes the address of the Pixel
 * function of the struct with the listed name. A caller picks a SpanOp, looks up its model and
 * calls it with a destination pixel, a source pixel and the shared OpParams.
 */
#pragma once

#include <cstdint>

#include "03-image/kernels/ops/AddOps.h"
#include "03-image/kernels/ops/FillOps.h"
#include "03-image/kernels/ops/LayerOps.h"
#include "03-image/kernels/ops/MultiplyOps.h"
#include "03-image/kernels/ops/NormalOps.h"
#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/QuadOps.h"
#include "03-image/kernels/ops/ScreenOverlayOps.h"
#include "03-image/kernels/ops/WeightedOps.h"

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
  X(LightenAlphaKeepA)         \
  X(DarkenAll)                 \
  X(LightenAll)                \
  X(DarkenOpacityPlain)        \
  X(LightenOpacityPlain)       \
  X(DarkenOpacityLimit)        \
  X(LightenOpacityLimit)       \
  X(DarkenAlphaPlain)          \
  X(LightenAlphaPlain)         \
  X(DarkenAlphaLimit)          \
  X(LightenAlphaLimit)         \
  X(DarkenAlphaOpacityPlain)   \
  X(LightenAlphaOpacityPlain)  \
  X(DarkenAlphaOpacityQuad)    \
  X(LightenAlphaOpacityQuad)   \
  X(DarkenAlphaOpacityLimit)   \
  X(LightenAlphaOpacityLimit)  \
  X(HardLightKeepA)            \
  X(HardLightOpacity)          \
  X(HardLightAlpha)            \
  X(HardLightAlphaOpacity)     \
  X(HardLightAlphaOpacityQuad) \
  X(ScreenA0)                  \
  X(ScreenAll)                 \
  X(ScreenHalfA0)              \
  X(ScreenHalfAll)             \
  X(ScreenOpacityA0)           \
  X(ScreenOpacityMmx)          \
  X(ScreenAlphaA0)             \
  X(ScreenAlphaAll)            \
  X(ScreenAlphaOpacityA0)      \
  X(ScreenAlphaOpacityMmx)     \
  X(OverlayA0)                 \
  X(OverlayAll)                \
  X(OverlayHalfA0)             \
  X(OverlayHalfAll)            \
  X(OverlayOpacityA0)          \
  X(OverlayOpacityMmx)         \
  X(OverlayAlphaA0)            \
  X(OverlayAlphaAll)           \
  X(OverlayAlphaOpacityA0)     \
  X(OverlayAlphaOpacityMmx)    \
  X(SubAll)                    \
  X(SubOpacityKeepA)           \
  X(SubHalfKeepA)              \
  X(SubHalfRoundAll)           \
  X(SubAlphaPlain)             \
  X(SubAlphaAll)               \
  X(SubAlphaOpacityPlain)      \
  X(SubAlphaOpacityQuad)       \
  X(SubAlphaOpacityKeepA)      \
  X(AddAlphaOpacityQuad)       \
  X(AddQuadAlphaOpacityKeepA)  \
  X(AlphaOpacityQuad)          \
  X(LayerAlphaMmx)             \
  X(LayerAlphaOpacityMmx)      \
  X(ModulateA0)                \
  X(ModulateAll)               \
  X(ModulateAlphaA0)           \
  X(ModulateAlphaAll)          \
  X(CopyColourA0)              \
  X(FilteredAlphaA0)           \
  X(FilteredAlphaOpacityA0)    \
  X(FilteredAlphaOpacityKeepA)

namespace kernels {

// Ids follow the list from 1, since kNone takes 0: Copy is 1, OpacityA0 is 2. Inserting a line in
// the middle renumbers all ids after it; tables expanded from the list move along, but a stored
// number would then mean another operation. The one-byte type leaves room for 254 operations,
// because kCount must itself fit in 255; beyond that the enum no longer compiles.
enum class SpanOp : std::uint8_t {
  kNone,
// The prefix is pasted on only here, so the list keeps the bare struct name: Copy becomes kCopy
// here and ops::Copy in the model table.
#define MQ_SPAN_OP_ENUM(name) k##name,
  MQ_SPAN_OPS(MQ_SPAN_OP_ENUM)
#undef MQ_SPAN_OP_ENUM
      kCount
};
// Counts the kNone slot too, so it is one more than the number of operations. A table of this size
// needs an entry for kNone first, or each operation would land one slot too low.
inline constexpr int kSpanOpCount = static_cast<int>(SpanOp::kCount);

// The scalar model of one operation on one pixel pair.
using PixelModelFn = std::uint32_t (*)(std::uint32_t d, std::uint32_t s, const OpParams& params);
// One operation over n pixel pairs: dst[i] = op(dst[i], src[i]).
using SpanFn = void (*)(std::uint32_t* dst, const std::uint32_t* src, int n, const OpParams& params);

// Returns null for kNone, so test the result before calling it unless the op is known to be real.
// The index is not range-checked: kCount must not be passed.
PixelModelFn GetPixelModel(SpanOp op);
// The name is the list entry without the k, such as "Copy" for kCopy, and "None" for kNone. It
// points to a string literal, so it stays valid for the whole run and must not be freed. The same
// range rule holds as for the model.
const char* GetSpanOpName(SpanOp op);

}  // namespace kernels
