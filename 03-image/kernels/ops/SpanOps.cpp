/*
 * Expands MQ_SPAN_OPS into two tables in the enum's order, so an operation's id is the index of
 * its scalar model and of its name.
 */
#include "03-image/kernels/ops/SpanOps.h"

namespace kernels {

namespace {

#define MQ_SPAN_OP_MODEL(name) &ops::name::Pixel,
constexpr PixelModelFn kModels[kSpanOpCount] = {nullptr, MQ_SPAN_OPS(MQ_SPAN_OP_MODEL)};
#undef MQ_SPAN_OP_MODEL

#define MQ_SPAN_OP_NAME(name) #name,
constexpr const char* kNames[kSpanOpCount] = {"None", MQ_SPAN_OPS(MQ_SPAN_OP_NAME)};
#undef MQ_SPAN_OP_NAME

}  // namespace

// Null for kNone; kCount would read past the table.
PixelModelFn GetPixelModel(SpanOp op) { return kModels[static_cast<int>(op)]; }

const char* GetSpanOpName(SpanOp op) { return kNames[static_cast<int>(op)]; }

}  // namespace kernels
