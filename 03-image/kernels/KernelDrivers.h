#pragma once

#include <cstdint>

#include "03-image/kernels/KernelDispatch.h"

// The two ways to run a kernel member once its path and operation are known. The models follow the loops as
// stated, one pixel at a time: they are the reference. The SIMD drivers reach the same pixels through row
// functions of an instruction set: columns in chunks, bilinear rows filtered once and reused.
namespace kernels {

struct SimdKernelSet;

// The bilinear members sample with the plain path's filter on the plain path, else with the MMX path's.
void ModelSpanKernel(Geometry geometry, SpanOp op, KernelPath path, const OpParams& params, const SpanKernelArgs& args);
void ModelFillKernel(const FillKernelInfo& kernel, SpanOp op, const OpParams& params, std::uint32_t source,
                     const FillKernelArgs& args);

void SimdSpanKernel(const SimdKernelSet& set, Geometry geometry, SpanOp op, KernelPath path, const OpParams& params,
                    const SpanKernelArgs& args);
void SimdFillKernel(const SimdKernelSet& set, const FillKernelInfo& kernel, SpanOp op, const OpParams& params,
                    std::uint32_t source, const FillKernelArgs& args);

}  // namespace kernels
