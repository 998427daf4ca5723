#pragma once

#include "03-image/kernels/KernelDispatch.h"

// The quad geometries of the span-kernel framework: the destination rows of a convex quad, each pixel taking the
// source texel at its affine texture coordinate (nearest), or the bilinear blend of the 2×2 texels around it.
// Texel coordinates are held inside the source image, so a walk that runs past the last corner never reads
// outside it; inside the image nothing changes.
namespace kernels {

struct SimdKernelSet;

void ModelQuadKernel(Geometry geometry, SpanOp op, KernelPath path, const OpParams& params, const SpanKernelArgs& args);
void SimdQuadKernel(const SimdKernelSet& set, Geometry geometry, SpanOp op, KernelPath path, const OpParams& params,
                    const SpanKernelArgs& args);

}  // namespace kernels
