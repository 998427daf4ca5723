#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "02-base/math/CRect.h"
#include "02-base/system/CpuInfo.h"
#include "03-image/kernels/ops/SpanOps.h"

class CPixelBuffer;
struct QuadDrawParams;
struct TexturedQuadDrawParams;

// The span-kernel framework. A kernel member is one row of a table: its geometry, how it takes the opacity, and
// for each of the three paths (plain, MMX, SSE) the pixel operation that path performs, or none. Running a member
// clips with the shared setup (03-image/core/BlitSetup.h, QuadScan.h), picks the path by the IsUseMMX / IsUseSSE rule
// unless one is forced, and computes it either with the scalar models or with the SIMD code of the active
// implementation (KernelImplementation.h); both give the same pixels.
//
// A new member: the pixel operation of each of its paths as a struct in ops/ (Pixel, the scalar model; Vector, the
// same on a register) listed in MQ_SPAN_OPS, unless an existing one does; one MQ_..._MEMBER line in its family's
// .cpp (KernelMembers.h) and its row in the family's table (a new family also joins KernelFamilies.h and
// KernelRegistry.cpp). The differential tests then cover it on every path and implementation by themselves.
namespace kernels {

// The quads walk a TexturedQuadDrawParams record (SpanKernelArgs::quad) instead of the rectangles.
enum class Geometry { kTranslation, kNearest, kBilinear, kQuad, kQuadBilinear };

// What the member passes to its operation as the opacity.
enum class OpacityUse { kFull, kTaken, kHalf };  // 255, the argument, 128

struct SpanKernelInfo {
  const char* name;
  Geometry geometry;
  OpacityUse opacity;
  SpanOp paths[3];  // indexed by KernelPath
};

struct SpanKernelArgs {
  CPixelBuffer* dst = nullptr;
  const CPixelBuffer* src = nullptr;
  const CRect* srcRect = nullptr;
  const CRect* clip = nullptr;
  int x = 0;  // translation: where srcRect's top-left lands
  int y = 0;
  const CRectF* dstRectF = nullptr;  // stretches: the destination rectangle (null: the whole destination)
  int opacity = 255;
  const TexturedQuadDrawParams* quad = nullptr;  // quads: the record (its destination and source are used)
  std::uint32_t tint = 0;                        // the tint kernels: 0xAARRGGBB, B, G and R used
};

enum class FillArea { kRect, kQuad };
// What the member's value is: a colour, the factor k of ScaleRect, the shift n of ShiftRect, or nothing.
enum class FillValue { kColour, kFactor, kShift, kNone };

struct FillKernelInfo {
  const char* name;
  FillArea area;
  FillValue value;
  SpanOp paths[3];
  // Turns the value into the constant source pixel and the operation's parameters for the path; false when the
  // call draws nothing at all (a neutral colour, alpha 0).
  bool (*prepare)(std::uint32_t value, KernelPath path, std::uint32_t& source, OpParams& params);
};

struct FillKernelArgs {
  CPixelBuffer* dst = nullptr;  // rectangle members
  const CRect* rect = nullptr;
  const CRect* clip = nullptr;
  const QuadDrawParams* quad = nullptr;  // quad members
  std::uint32_t value = 0;
};

bool HasPath(const SpanOp (&paths)[3], KernelPath path);
// The path the IsUseMMX / IsUseSSE rule gives for a member with these paths.
KernelPath ChoosePath(const SpanOp (&paths)[3]);

// On the path the rule chooses, or on a forced one (which the member must have).
void RunSpanKernel(const SpanKernelInfo& kernel, const SpanKernelArgs& args);
void RunSpanKernel(const SpanKernelInfo& kernel, KernelPath path, const SpanKernelArgs& args);
void RunFillKernel(const FillKernelInfo& kernel, const FillKernelArgs& args);
void RunFillKernel(const FillKernelInfo& kernel, KernelPath path, const FillKernelArgs& args);

// The argument orders of the public kernel functions, on the path the rule chooses.
void RunTranslation(const SpanKernelInfo& kernel, const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst,
                    int x, int y, int opacity, const CRect* clip);
void RunStretch(const SpanKernelInfo& kernel, CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                const CRect* srcRect, int opacity, const CRect* clip);
void RunQuad(const SpanKernelInfo& kernel, const TexturedQuadDrawParams& quad, int opacity, std::uint32_t tint = 0);
void RunRectFill(const FillKernelInfo& kernel, const CRect& rect, const CRect* clip, CPixelBuffer& dst,
                 std::uint32_t value);
void RunQuadFill(const FillKernelInfo& kernel, const QuadDrawParams& quad, std::uint32_t value);

// Every member, for tools and tests.
std::span<const SpanKernelInfo* const> GetSpanKernels();
std::span<const FillKernelInfo* const> GetFillKernels();
// The members of the quad geometries.
std::span<const SpanKernelInfo* const> GetQuadKernels();
const SpanKernelInfo* FindQuadKernel(std::string_view name);
const SpanKernelInfo* FindSpanKernel(std::string_view name);
const FillKernelInfo* FindFillKernel(std::string_view name);

struct SimdKernelSet;
// The SIMD functions of the active implementation, or null when the scalar models run.
const SimdKernelSet* GetActiveSimdSet();

}  // namespace kernels
