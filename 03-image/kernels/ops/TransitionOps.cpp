/*
 * Expands MQ_TRANSITION_OPS into a table of scalar three-pixel models, indexed by operation id.
 */
#include "03-image/kernels/ops/TransitionOps.h"

namespace kernels {

namespace {

#define MQ_TRANSITION_OP_MODEL(name) &ops::name::Pixel,
constexpr TransitionModelFn kTransitionOpsModels[kTransitionOpCount] = {nullptr,
                                                                        MQ_TRANSITION_OPS(MQ_TRANSITION_OP_MODEL)};
#undef MQ_TRANSITION_OP_MODEL

}  // namespace

// Null for kNone, so test before calling; kCount is out of range.
TransitionModelFn GetTransitionModel(TransitionOp op) { return kTransitionOpsModels[static_cast<int>(op)]; }

}  // namespace kernels
