/*
 * Maps each transition operation id to its pixel model and name, using two tables generated from
 * one list so their indices agree.
 */
#include "image/kernels/ops/TransitionOps.h"

namespace kernels {

namespace {

#define MQ_TRANSITION_OP_MODEL(name) &ops::name::Pixel,
// The leading nullptr occupies index 0, so list entries start at 1.
constexpr TransitionModelFn kTransitionOpsModels[kTransitionOpCount] = {nullptr, MQ_TRANSITION_OPS(MQ_TRANSITION_OP_MODEL)};
#undef MQ_TRANSITION_OP_MODEL

#define MQ_TRANSITION_OP_NAME(name) #name,
constexpr const char* kTransitionOpsNames[kTransitionOpCount] = {"None", MQ_TRANSITION_OPS(MQ_TRANSITION_OP_NAME)};
#undef MQ_TRANSITION_OP_NAME

}  // namespace

// The id must be below kTransitionOpCount.
TransitionModelFn GetTransitionModel(TransitionOp op) { return kTransitionOpsModels[static_cast<int>(op)]; }

const char* GetTransitionOpName(TransitionOp op) { return kTransitionOpsNames[static_cast<int>(op)]; }

}  // namespace kernels
