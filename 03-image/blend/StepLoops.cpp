/*
 * Draws from two or three images at once: for each destination pixel it gathers one texel per
 * source and passes them to a step object. The public functions bundle the images, their offsets
 * and the step into a StepSources, then call a loop shared by the two- and three-source forms.
 * Blits and stretches first narrow the drawn area to the region the sources have in common, so
 * their loops need no coverage test. Quads cannot be narrowed that way: the nearest form tests
 * each texel, and the filtered form gives every source its own filter limits.
 */
#include "03-image/blend/StepLoops.h"

#include <array>
#include <optional>

#include "03-image/blend/BilinearSample.h"
#include "03-image/blend/BlendSteps.h"
#include "03-image/blend/LoopSupport.h"

namespace {

using loop_support::Step;

// Sizes the texel, sampler and limit arrays alike. Raising it alone is not enough, since Call
// knows only steps for two and three texels.
constexpr int kMaxSources = 3;

// The sources of one draw; item 0 is the first source (offset 0). Calls the two- or three-source step.
class StepSources {
 public:
  // Keeps pointers to the first image and the step, so both must outlive this object; the second
  // source's record is copied. Item 0 keeps the default offsets of zero.
  StepSources(const CPixelBuffer& first, const StepSource& second, const CBlendStep2& step) : count_(2), step2_(&step) {
    items_[0].image = &first;
    items_[1] = second;
  }
  // Setting step3_ is what makes Call choose the three-source step; the other constructor leaves
  // it null.
  StepSources(const CPixelBuffer& first, const StepSource& second, const StepSource& third, const CBlendStep3& step)
      : count_(3), step3_(&step) {
    items_[0].image = &first;
    items_[1] = second;
    items_[2] = third;
  }

  int Count() const { return count_; }
  const StepSource& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
  // Valid in either form, because both constructors take the first image by reference and store
  // its address.
  const CPixelBuffer& First() const { return *items_[0].image; }

  // The second and third images may be null, as that is the default in StepSource. This has to
  // succeed before NarrowToCommon or any read, since those dereference the images without a test.
  bool AllHavePixels() const {
    for (int i = 0; i < count_; ++i) {
      if (items_[static_cast<std::size_t>(i)].image == nullptr ||
          !loop_support::HasPixels(*items_[static_cast<std::size_t>(i)].image)) {
        return false;
      }
    }
    return true;
  }

  // region (first-source coordinates) narrowed to where every other source has pixels.
  bool NarrowToCommon(CRect& region) const {
    // Starts at 1 because the region is already in the first source's coordinates. For example, a
    // second image 100 wide with offsetX 30 covers columns 30 to 130 there, so a region of 0 to
    // 100 becomes 30 to 100.
    for (int i = 1; i < count_; ++i) {
      const StepSource& s = (*this)[i];
      if (!CRect::Intersect(region, loop_support::Shifted(s.image->GetBounds(), s.offsetX, s.offsetY), region)) {
        return false;
      }
    }
    return true;
  }

  // With two sources the third array entry is simply not read.
  void Call(std::uint32_t* dst, const std::array<std::uint32_t, kMaxSources>& texels) const {
    if (step3_ != nullptr) {
      step3_->Step(dst, texels[0], texels[1], texels[2]);
    } else {
      step2_->Step(dst, texels[0], texels[1]);
    }
  }

 private:
  std::array<StepSource, kMaxSources> items_{};
  int count_;
  const CBlendStep2* step2_ = nullptr;
  const CBlendStep3* step3_ = nullptr;
};

// Reads every source at first-source pixel (sx, sy), which lies where all of them have pixels.
void ReadCovered(const StepSources& sources, int sx, int sy, std::array<std::uint32_t, kMaxSources>& texels) {
  for (int i = 0; i < sources.Count(); ++i) {
    const StepSource& s = sources[i];
    // Subtracting the offset leads from first-source coordinates to this source's own: with
    // offsetX 30, column 50 of the first goes with column 20 here. Nothing is range-checked, so
    // the caller must have narrowed the region.
    texels[static_cast<std::size_t>(i)] = s.image->Row(sy - s.offsetY)[sx - s.offsetX];
  }
}

void BlitSteps(CPixelBuffer& dst, const CRect* clip, int x, int y, const CRect* firstRect, const StepSources& sources) {
  // Must precede the region work below, which reads the bounds of every source.
  if (!loop_support::HasPixels(dst) || !sources.AllHavePixels()) {
    return;
  }
  CRect region = sources.First().GetBounds();
  // The region shrinks in turn by the first image's bounds, the requested rectangle and the other
  // sources. An empty result at either step draws nothing.
  if ((firstRect != nullptr && !CRect::Intersect(region, *firstRect, region)) || !sources.NarrowToCommon(region)) {
    return;
  }
  // (x, y) is where the first rectangle's top-left lands; the narrowed region lands where its own corner falls.
  const int originX = firstRect != nullptr ? firstRect->left : 0;
  const int originY = firstRect != nullptr ? firstRect->top : 0;
  // One array serves the whole blit; ReadCovered overwrites the entries in use for each pixel
  // before Call reads them.
  std::array<std::uint32_t, kMaxSources> texels{};
  // Keeps the image in place when its left or top edge was cut away. With x = 100, a first
  // rectangle starting at 10 and a region starting at 15, drawing begins at 100 - 10 + 15 = 105.
  loop_support::ForEachBlitPixel(dst, clip, x - originX + region.left, y - originY + region.top, sources.First(),
                                 &region, [&](std::uint32_t* d, int sx, int sy) {
                                   ReadCovered(sources, sx, sy, texels);
                                   sources.Call(d, texels);
                                 });
}

// The first source's rectangle narrowed to the common region, and the destination rectangle shrunk with it.
bool StretchRegion(const CPixelBuffer& dst, const CRectF* dstRect, const CRect* firstRect, const StepSources& sources,
                   CRectF& shrunk, CRect& common) {
  const CRect s = firstRect != nullptr ? *firstRect : sources.First().GetBounds();
  const int sw = s.right - s.left;
  const int sh = s.bottom - s.top;
  common = s;
  // The size test also protects the divisions by sw and sh further down.
  if (sw <= 0 || sh <= 0 || !sources.NarrowToCommon(common)) {
    return false;
  }
  const CRect& bounds = dst.GetBounds();
  const CRectF r = dstRect != nullptr ? *dstRect
                                      : CRectF{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                               static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)};
  // With nothing cut away the destination rectangle is passed on exactly, without the rounding
  // that scaling it could bring.
  if (common == s) {
    shrunk = r;
    return true;
  }
  const double dw = r.right - r.left;
  const double dh = r.bottom - r.top;
  // Each edge moves by the same fraction on both sides, so the scale stays the same. With a source
  // of 0 to 100 stretched onto 0 to 200 and a common part of 25 to 100, left becomes 0 + 25 * 200
  // / 100 = 50 and right stays 200.
  shrunk.left = r.left + (common.left - s.left) * dw / sw;
  shrunk.right = r.left + (common.right - s.left) * dw / sw;
  shrunk.top = r.top + (common.top - s.top) * dh / sh;
  shrunk.bottom = r.top + (common.bottom - s.top) * dh / sh;
  return true;
}

using StretchSetupFn = bool (*)(const CRectF*, const CRect*, const CPixelBuffer&, const CPixelBuffer&, const CRect*,
                                StretchSetup&);

// The stretch of the common region; false when nothing is drawn.
bool PrepareStretchSteps(StretchSetupFn setupFn, CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect,
                         const CRect* firstRect, const StepSources& sources, CRect& common, StretchSetup& setup) {
  // The order of the && chain matters: the pixel tests guard StretchRegion, and StretchRegion
  // fills shrunk and common, which setupFn then reads. The function pointer is the one difference
  // between the nearest and the bilinear form.
  CRectF shrunk;
  return loop_support::HasPixels(dst) && sources.AllHavePixels() &&
         StretchRegion(dst, dstRect, firstRect, sources, shrunk, common) &&
         setupFn(&shrunk, &common, dst, sources.First(), clip, setup);
}

void StretchNearestSteps(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CRect* firstRect,
                         const StepSources& sources) {
  CRect common;
  StretchSetup setup;
  if (!PrepareStretchSteps(SetupStretchNearest, dst, clip, dstRect, firstRect, sources, common, setup)) {
    return;
  }
  std::array<std::uint32_t, kMaxSources> texels{};
  // The setup was built from the common region, which is what lets ReadCovered index every source
  // without a test.
  loop_support::ForEachStretchNearestPixel(setup, dst, [&](std::uint32_t* d, int sx, int sy) {
    ReadCovered(sources, sx, sy, texels);
    sources.Call(d, texels);
  });
}

void StretchBilinearSteps(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CRect* firstRect,
                          const StepSources& sources) {
  CRect common;
  StretchSetup setup;
  if (!PrepareStretchSteps(SetupStretchBilinear, dst, clip, dstRect, firstRect, sources, common, setup)) {
    return;
  }
  // Every source against its own part of the common region.
  std::array<std::optional<StretchBilinearSampler>, kMaxSources> samplers;
  // The samplers are optionals because each needs its image and rectangle at construction. Only
  // the first Count() are filled, and the loops below touch no others.
  for (int i = 0; i < sources.Count(); ++i) {
    const StepSource& s = sources[i];
    // NarrowToCommon shifts by plus the offset, so this shifts by minus to get back: a common
    // region of 30 to 100 with offsetX 30 is 0 to 70 in the source's own columns.
    const CRect own = loop_support::Shifted(common, -s.offsetX, -s.offsetY);
    samplers[static_cast<std::size_t>(i)].emplace(*s.image, &own);
  }
  std::array<std::uint32_t, kMaxSources> texels{};
  loop_support::ForEachStretchBilinearPixel(
      setup, dst,
      [&](std::int32_t v) {
        // Every sampler gets its row here, displaced by its own offsetY, before the pixel callback
        // samples along it.
        for (int i = 0; i < sources.Count(); ++i) {
          samplers[static_cast<std::size_t>(i)]->SetRow(loop_support::Displace(v, sources[i].offsetY));
        }
      },
      [&](std::uint32_t* d, std::int32_t u) {
        for (int i = 0; i < sources.Count(); ++i) {
          texels[static_cast<std::size_t>(i)] =
              samplers[static_cast<std::size_t>(i)]->Sample(loop_support::Displace(u, sources[i].offsetX));
        }
        sources.Call(d, texels);
      });
}

void QuadNearestSteps(const TexturedQuadDrawParams& params, const StepSources& sources) {
  if (!sources.AllHavePixels()) {
    return;
  }
  std::array<std::uint32_t, kMaxSources> texels{};
  loop_support::ForEachTexturedQuadPixel(params, loop_support::TexelOrigin::kNearest,
                                         [&](std::uint32_t* d, std::int32_t u, std::int32_t v) {
                                           for (int i = 0; i < sources.Count(); ++i) {
                                             const StepSource& s = sources[i];
                                             // The offset is taken off in 16.16, then the shift
                                             // rounds down: u = 50.5 with offsetX 30 gives 20.5
                                             // and so texel 20. Rounding down also matters below
                                             // zero, where -0.5 becomes -1 and fails the bounds
                                             // test; a division would give 0 and pass.
                                             const int sx = loop_support::Displace(u, s.offsetX) >> 16;
                                             const int sy = loop_support::Displace(v, s.offsetY) >> 16;
                                             // A texel outside any of the sources leaves the pixel alone.
                                             if (!s.image->GetBounds().ContainsPoint(sx, sy)) {
                                               // Leaves the callback, not just the loop. The array
                                               // may then hold a mix of new and old texels, but the
                                               // step is not called, and the next drawn pixel
                                               // overwrites them all.
                                               return;
                                             }
                                             texels[static_cast<std::size_t>(i)] = s.image->Row(sy)[sx];
                                           }
                                           sources.Call(d, texels);
                                         });
}

void QuadBilinearSteps(const TexturedQuadDrawParams& params, const CRect* srcRect, const StepSources& sources) {
  if (!sources.AllHavePixels()) {
    return;
  }
  // Each entry is in its own source's coordinates, to match the displaced u and v passed to the
  // sampler.
  std::array<CRect, kMaxSources> limits;
  for (int i = 0; i < sources.Count(); ++i) {
    limits[static_cast<std::size_t>(i)] = sources[i].image->GetBounds();
  }
  // Only the first source's limits are replaced; srcRect says nothing about the others, which may
  // be of another size.
  if (srcRect != nullptr) {
    limits[0] = *srcRect;
  }
  std::array<std::uint32_t, kMaxSources> texels{};
  loop_support::ForEachTexturedQuadPixel(
      params, loop_support::TexelOrigin::kFilter, [&](std::uint32_t* d, std::int32_t u, std::int32_t v) {
        // Unlike the nearest form, no pixel is skipped here: the step runs even if a source has
        // nothing at this point, and it then receives that source's transparent black.
        for (int i = 0; i < sources.Count(); ++i) {
          const StepSource& s = sources[i];
          texels[static_cast<std::size_t>(i)] =
              SampleQuadStepBilinear(*s.image, limits[static_cast<std::size_t>(i)],
                                     loop_support::Displace(u, s.offsetX), loop_support::Displace(v, s.offsetY));
        }
        sources.Call(d, texels);
      });
}

}  // namespace

void BlitStep2(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& first, const CRect* firstRect,
               const StepSource& second, const CBlendStep2& step) {
  // The StepSources temporary lives until the end of this full expression, so the pointers it
  // holds stay good for the whole draw. The other wrappers rely on the same.
  BlitSteps(dst, clip, x, y, firstRect, StepSources(first, second, step));
}

void BlitStep3(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& first, const CRect* firstRect,
               const StepSource& second, const StepSource& third, const CBlendStep3& step) {
  BlitSteps(dst, clip, x, y, firstRect, StepSources(first, second, third, step));
}

void StretchBlitNearestStep2(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                             const CRect* firstRect, const StepSource& second, const CBlendStep2& step) {
  StretchNearestSteps(dst, clip, dstRect, firstRect, StepSources(first, second, step));
}

void StretchBlitNearestStep3(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                             const CRect* firstRect, const StepSource& second, const StepSource& third,
                             const CBlendStep3& step) {
  // The choice of constructor, by the number of sources and the type of step, is all that
  // separates this from the two-source form.
  StretchNearestSteps(dst, clip, dstRect, firstRect, StepSources(first, second, third, step));
}

void StretchBlitBilinearStep2(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                              const CRect* firstRect, const StepSource& second, const CBlendStep2& step) {
  StretchBilinearSteps(dst, clip, dstRect, firstRect, StepSources(first, second, step));
}

void StretchBlitBilinearStep3(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                              const CRect* firstRect, const StepSource& second, const StepSource& third,
                              const CBlendStep3& step) {
  StretchBilinearSteps(dst, clip, dstRect, firstRect, StepSources(first, second, third, step));
}

void QuadBlitStep2(const TexturedQuadDrawParams& params, const StepSource& second, const CBlendStep2& step) {
  // The source must be tested here because StepSources takes the first image by reference, and a
  // null pointer cannot be dereferenced to make one. AllHavePixels would come too late.
  if (params.source != nullptr) {
    QuadNearestSteps(params, StepSources(*params.source, second, step));
  }
}

void QuadBlitStep3(const TexturedQuadDrawParams& params, const StepSource& second, const StepSource& third,
                   const CBlendStep3& step) {
  if (params.source != nullptr) {
    QuadNearestSteps(params, StepSources(*params.source, second, third, step));
  }
}

void QuadBlitBilinearStep2(const TexturedQuadDrawParams& params, const CRect* srcRect, const StepSource& second,
                           const CBlendStep2& step) {
  // The same null test as in the nearest wrappers, needed before the source is dereferenced.
  if (params.source != nullptr) {
    QuadBilinearSteps(params, srcRect, StepSources(*params.source, second, step));
  }
}

void QuadBlitBilinearStep3(const TexturedQuadDrawParams& params, const CRect* srcRect, const StepSource& second,
                           const StepSource& third, const CBlendStep3& step) {
  if (params.source != nullptr) {
    QuadBilinearSteps(params, srcRect, StepSources(*params.source, second, third, step));
  }
}
