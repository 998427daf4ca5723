#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "02-base/system/CpuInfo.h"
#include "02-base/system/ShellServices.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/KernelDispatch.h"
#include "03-image/kernels/KernelImplementation.h"

namespace kernel_test {

// Alpha and opacity values where the rules change behaviour.
inline constexpr int kEdgeAlphas[] = {0, 1, 128, 254, 255};
inline constexpr int kOpacities[] = {1, 127, 128, 129, 254, 255};

inline const char* PathName(KernelPath path) {
  switch (path) {
    case KernelPath::kPlain:
      return "plain";
    case KernelPath::kMmx:
      return "mmx";
    case KernelPath::kSse:
      return "sse";
  }
  return "?";
}

inline constexpr KernelPath kPaths[] = {KernelPath::kPlain, KernelPath::kMmx, KernelPath::kSse};

// The SIMD implementations this build and processor can run.
inline std::vector<KernelImplementation> SimdImplementations() {
  std::vector<KernelImplementation> out;
  for (const KernelImplementation k : {KernelImplementation::kSse2, KernelImplementation::kAvx2}) {
    if (IsKernelImplementationAvailable(k)) {
      out.push_back(k);
    }
  }
  return out;
}

inline std::vector<KernelImplementation> AllImplementations() {
  std::vector<KernelImplementation> out{KernelImplementation::kScalar};
  for (const KernelImplementation k : SimdImplementations()) {
    out.push_back(k);
  }
  return out;
}

// Switches the implementation for a scope.
class ImplementationScope {
 public:
  explicit ImplementationScope(KernelImplementation k) : previous_(GetKernelImplementation()) {
    SetKernelImplementation(k);
  }
  ~ImplementationScope() { SetKernelImplementation(previous_); }
  ImplementationScope(const ImplementationScope&) = delete;
  ImplementationScope& operator=(const ImplementationScope&) = delete;

 private:
  KernelImplementation previous_;
};

// Runs each test of a suite once per implementation: derive the suite from this and instantiate it with
// INSTANTIATE_TEST_SUITE_P(Implementations, Suite, kernel_test::Implementations(), kernel_test::ImplementationName).
class PerImplementation : public testing::TestWithParam<KernelImplementation> {
 protected:
  ImplementationScope scope_{GetParam()};
};

inline auto Implementations() { return testing::ValuesIn(AllImplementations()); }

inline std::string ImplementationName(const testing::TestParamInfo<KernelImplementation>& info) {
  return GetKernelImplementationName(info.param);
}

// A random pixel whose alpha is one of the edge values half of the time.
inline std::uint32_t RandomPixel(std::mt19937& random) {
  std::uint32_t p = static_cast<std::uint32_t>(random());
  if (random() % 2 == 0) {
    const int a = kEdgeAlphas[random() % 5];
    p = (p & 0x00FFFFFFu) | (static_cast<std::uint32_t>(a) << 24);
  }
  return p;
}

inline CPixelBuffer RandomBuffer(int w, int h, std::mt19937& random) {
  CPixelBuffer b;
  b.Create(w, h);
  for (std::size_t i = 0; i < b.GetPixelCount(); ++i) {
    b.GetPixels()[i] = RandomPixel(random);
  }
  return b;
}

inline CPixelBuffer Filled(int w, int h, std::uint32_t colour) {
  CPixelBuffer b;
  b.CreateFilled(w, h, colour);
  return b;
}

inline CPixelBuffer CopyOf(const CPixelBuffer& b) {
  CPixelBuffer c;
  CPixelBuffer::Clone(b, c);
  return c;
}

// Index of the first differing pixel, or -1.
inline long FirstDifference(const CPixelBuffer& a, const CPixelBuffer& b) {
  for (std::size_t i = 0; i < a.GetPixelCount(); ++i) {
    if (a.GetPixels()[i] != b.GetPixels()[i]) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

inline std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

// Runs a member by name on a forced path.
inline void RunSpan(const char* name, KernelPath path, const kernels::SpanKernelArgs& args) {
  const kernels::SpanKernelInfo* kernel = kernels::FindSpanKernel(name);
  ASSERT_NE(kernel, nullptr) << name;
  ASSERT_TRUE(kernels::HasPath(kernel->paths, path)) << name << " " << PathName(path);
  kernels::RunSpanKernel(*kernel, path, args);
}

inline void RunFill(const char* name, KernelPath path, const kernels::FillKernelArgs& args) {
  const kernels::FillKernelInfo* kernel = kernels::FindFillKernel(name);
  ASSERT_NE(kernel, nullptr) << name;
  ASSERT_TRUE(kernels::HasPath(kernel->paths, path)) << name << " " << PathName(path);
  kernels::RunFillKernel(*kernel, path, args);
}

// One pixel through a translation member: d drawn over by s on the path.
inline std::uint32_t BlitPixel(const char* name, KernelPath path, std::uint32_t d, std::uint32_t s, int opacity = 255) {
  CPixelBuffer dst = Filled(1, 1, d);
  const CPixelBuffer src = Filled(1, 1, s);
  kernels::SpanKernelArgs args;
  args.dst = &dst;
  args.src = &src;
  args.opacity = opacity;
  RunSpan(name, path, args);
  return dst.GetPixels()[0];
}

// One pixel through a rectangle fill member.
inline std::uint32_t FillPixel(const char* name, KernelPath path, std::uint32_t d, std::uint32_t value) {
  CPixelBuffer dst = Filled(1, 1, d);
  const CRect rect{0, 0, 1, 1};
  RunFill(name, path, kernels::FillKernelArgs{&dst, &rect, nullptr, nullptr, value});
  return dst.GetPixels()[0];
}

inline std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// A grey pixel: all three colour channels v, alpha a.
inline std::uint32_t Grey(int a, int v) { return Argb(a, v, v, v); }

}  // namespace kernel_test
