/*
 * Groups the image kernels into constant tables of function pointers with their names, and calls
 * the chosen one. A caller fetches a family by mode, filter or effect, lets ChooseKernelMember
 * pick a member from the source's alpha and the opacity, and passes both to the matching
 * Run...Member function. That function records the choice first, then calls the kernel through
 * RunMember, which supplies the opacity only to members that take one. The tables live as long as
 * the program, so the pointers and references handed out need no release.
 */
#include "03-image/draw/ImageKernelFamilies.h"

#include "03-image/blend/BlendMode.h"
#include "03-image/core/QuadScan.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "03-image/kernels/AddKernels.h"
#include "03-image/kernels/BilinearKernels.h"
#include "03-image/kernels/DarkenLightenKernels.h"
#include "03-image/kernels/HardLightKernels.h"
#include "03-image/kernels/LayerKernels.h"
#include "03-image/kernels/MultiplyKernels.h"
#include "03-image/kernels/NormalKernels.h"
#include "03-image/kernels/OverlayKernels.h"
#include "03-image/kernels/QuadKernels.h"
#include "03-image/kernels/ScreenKernels.h"
#include "03-image/kernels/SubKernels.h"
#include "03-image/kernels/TransitionKernels.h"

namespace {

// Families named by the kernels' naming scheme: prefix, mode, then Opacity, Half, Alpha, AlphaOpacity.
// clang-format off
#define MQ_FAMILY_NAMES(prefix, opaque, mode) \
  {#prefix #opaque, #prefix #mode "Opacity", #prefix #mode "Half", #prefix #mode "Alpha", #prefix #mode "AlphaOpacity"}
// Names are pasted together: (Blit, Add, Add, BlitAddHalf) gives BlitAdd, BlitAddOpacity,
// BlitAddHalf, BlitAddAlpha and BlitAddAlphaOpacity. The half kernel is passed whole because many
// families have none. Its name string is made even then, so a name is no proof that the kernel
// exists. The values are positional and must follow the order of the family's fields.
#define MQ_FAMILY(prefix, opaque, mode, half)                                                               \
  {MQ_FAMILY_NAMES(prefix, opaque, mode), prefix##opaque, prefix##mode##Opacity, half, prefix##mode##Alpha, \
   prefix##mode##AlphaOpacity}

// The unscaled, nearest stretch and quad families of a mode that has a Half member (or not).
#define MQ_MODE_FAMILIES(mode, half)                                                        \
  {MQ_FAMILY(Blit, mode, mode, half), MQ_FAMILY(StretchBlitNearest, mode, mode, nullptr), \
   MQ_FAMILY(QuadBlit, mode, mode, nullptr)}
// clang-format on

const ModeKernelFamilies kNormal{
    MQ_FAMILY(Blit, Copy, , BlitHalf),
    MQ_FAMILY(StretchBlitNearest, , , nullptr),
    MQ_FAMILY(QuadBlit, Copy, , nullptr),
};
// Only the unscaled family receives the Half kernel; the macro gives the stretch and quad families
// nullptr, so those must be run with halfAllowed false.
const ModeKernelFamilies kAdd MQ_MODE_FAMILIES(Add, BlitAddHalf);
const ModeKernelFamilies kSub MQ_MODE_FAMILIES(Sub, BlitSubHalf);
const ModeKernelFamilies kMultiply MQ_MODE_FAMILIES(Multiply, BlitMultiplyHalf);
const ModeKernelFamilies kScreen MQ_MODE_FAMILIES(Screen, BlitScreenHalf);
const ModeKernelFamilies kOverlay MQ_MODE_FAMILIES(Overlay, BlitOverlayHalf);
// From here to kLayer even the unscaled family has no Half kernel, so an opacity of 128 has to go
// through the Opacity member.
const ModeKernelFamilies kHardLight MQ_MODE_FAMILIES(HardLight, nullptr);
const ModeKernelFamilies kDarken MQ_MODE_FAMILIES(Darken, nullptr);
const ModeKernelFamilies kLighten MQ_MODE_FAMILIES(Lighten, nullptr);
const ModeKernelFamilies kLayer MQ_MODE_FAMILIES(Layer, nullptr);

// A translation lands on whole pixels and needs no filter, so the unscaled kernels are those of
// kNormal. Half is left out, though: at 128 an opaque source must take BlitOpacity here.
const ModeKernelFamilies kSmoothNormal{
    MQ_FAMILY(Blit, Copy, , nullptr),
    MQ_FAMILY(StretchBlitBilinear, , , nullptr),
    MQ_FAMILY(QuadBlitBilinear, , , nullptr),
};
const ModeKernelFamilies kSmoothAdd{
    MQ_FAMILY(Blit, Add, Add, nullptr),
    MQ_FAMILY(StretchBlitBilinear, Add, Add, nullptr),
    MQ_FAMILY(QuadBlitBilinear, Add, Add, nullptr),
};

// A single family instead of three, as there are no stretch or quad forms. With both name parts
// empty, the plain member is CrossFadeBlit itself.
const CrossFadeFamily kCrossFade MQ_FAMILY(CrossFadeBlit, , , nullptr);
const MaskedFamily kMasked MQ_FAMILY(MaskedBlit, , , nullptr);

#undef MQ_MODE_FAMILIES
#undef MQ_FAMILY
#undef MQ_FAMILY_NAMES

// Members come in two call shapes, with and without an opacity, so the caller passes one callable
// for each, and this switch is the one place that matches members to shapes.
template <class Family, class CallPlain, class CallOpacity>
void RunMember(const Family& family, KernelMember member, int opacity, CallPlain callPlain, CallOpacity callOpacity) {
  switch (member) {
    case KernelMember::kPlain:
      callPlain(family.plain);
      break;
    case KernelMember::kOpacity:
      callOpacity(family.opacity, opacity);
      break;
    case KernelMember::kHalf:
      // The pointer is called untested, so kHalf must not be asked of a family whose half is
      // nullptr. No opacity is passed: choosing this member already implies 128.
      callPlain(family.half);
      break;
    case KernelMember::kAlpha:
      callPlain(family.alpha);
      break;
    case KernelMember::kAlphaOpacity:
      callOpacity(family.alphaOpacity, opacity);
      break;
  }
}

// Must agree with the cases of RunMember that pass the opacity on; for the others the trace is
// given -1.
bool TakesOpacity(KernelMember member) {
  return member == KernelMember::kOpacity || member == KernelMember::kAlphaOpacity;
}

}  // namespace

// The source's alpha is decided first, so Half is possible only for a source without alpha. At 128
// such a source gives kHalf if halfAllowed, else kOpacity, while one with alpha gives
// kAlphaOpacity. Values above 255 count as full. Zero or less is not filtered out and takes an
// opacity member. halfAllowed must be true only if the family to be run has a Half kernel.
KernelMember ChooseKernelMember(bool sourceHasAlpha, int opacity, bool halfAllowed) {
  if (sourceHasAlpha) {
    return opacity >= 255 ? KernelMember::kAlpha : KernelMember::kAlphaOpacity;
  }
  if (opacity >= 255) {
    return KernelMember::kPlain;
  }
  return opacity == 128 && halfAllowed ? KernelMember::kHalf : KernelMember::kOpacity;
}

// Returns nullptr for a mode without kernels of its own, so the result must be tested before use.
const ModeKernelFamilies* GetModeKernelFamilies(int mode) {
  switch (mode) {
    case kBlendNormal:
      return &kNormal;
    case kBlendAdd:
      return &kAdd;
    case kBlendSub:
      return &kSub;
    case kBlendMultiply:
      return &kMultiply;
    case kBlendScreen:
      return &kScreen;
    case kBlendOverlay:
      return &kOverlay;
    case kBlendHardLight:
      return &kHardLight;
    case kBlendDarken:
      return &kDarken;
    case kBlendLighten:
      return &kLighten;
    default:
      return nullptr;
  }
}

const ModeKernelFamilies& GetLayerKernelFamilies() { return kLayer; }

// Only Normal and Add have bilinear kernels. For other modes nullptr is returned, even where
// GetModeKernelFamilies has a nearest family.
const ModeKernelFamilies* GetSmoothKernelFamilies(int mode) {
  switch (mode) {
    case kBlendNormal:
      return &kSmoothNormal;
    case kBlendAdd:
      return &kSmoothAdd;
    default:
      return nullptr;
  }
}

const CrossFadeFamily& GetCrossFadeFamily() { return kCrossFade; }

const MaskedFamily& GetMaskedFamily() { return kMasked; }

// x and y are whole destination pixels. The geometry is always a translation, so unlike the
// stretch and quad runners this one does not ask for its name.
void RunBlitMember(const BlitFamily& family, KernelMember member, std::string_view handler, const CPixelBuffer& src,
                   const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity, const CRect* clip) {
  RecordDrawChoice(handler, "translation", family.Name(member), TakesOpacity(member) ? opacity : -1);
  RunMember(
      family, member, opacity, [&](BlitKernel kernel) { kernel(src, srcRect, dst, x, y, clip); },
      [&](BlitOpacityKernel kernel, int o) { kernel(src, srcRect, dst, x, y, o, clip); });
}

// The destination is a floating-point rectangle, so a scaled picture can start and end between
// pixels. The caller supplies the geometry name for the trace.
void RunStretchMember(const StretchFamily& family, KernelMember member, std::string_view handler,
                      std::string_view geometry, CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                      const CRect* srcRect, int opacity, const CRect* clip) {
  RecordDrawChoice(handler, geometry, family.Name(member), TakesOpacity(member) ? opacity : -1);
  RunMember(
      family, member, opacity, [&](StretchKernel kernel) { kernel(dst, dstRectF, src, srcRect, clip); },
      [&](StretchOpacityKernel kernel, int o) { kernel(dst, dstRectF, src, srcRect, o, clip); });
}

// params carries everything the kernel needs except the opacity, which stays separate because only
// two of the members take it.
void RunQuadMember(const QuadFamily& family, KernelMember member, std::string_view handler, std::string_view geometry,
                   const TexturedQuadDrawParams& params, int opacity) {
  RecordDrawChoice(handler, geometry, family.Name(member), TakesOpacity(member) ? opacity : -1);
  RunMember(
      family, member, opacity, [&](QuadKernel kernel) { kernel(params); },
      [&](QuadOpacityKernel kernel, int o) { kernel(params, o); });
}

void RunCrossFadeMember(const CrossFadeFamily& family, KernelMember member, std::string_view handler, CPixelBuffer& dst,
                        int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                        const CPixelBuffer& second, int offsetX, int offsetY, int opacity, double progress) {
  RecordDrawChoice(handler, "translation", family.Name(member), TakesOpacity(member) ? opacity : -1);
  RunMember(
      family, member, opacity,
      [&](CrossFadeKernel kernel) { kernel(dst, x, y, src, srcRect, clip, second, offsetX, offsetY, progress); },
      [&](CrossFadeOpacityKernel kernel, int o) {
        // The opacity goes between the offsets and progress. These are plain numbers that convert
        // to each other silently, so a swapped pair would compile and draw wrongly.
        kernel(dst, x, y, src, srcRect, clip, second, offsetX, offsetY, o, progress);
      });
}

void RunMaskedMember(const MaskedFamily& family, KernelMember member, std::string_view handler, CPixelBuffer& dst,
                     int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                     const CPixelBuffer& mask, int offsetX, int offsetY, int softness, int opacity, bool invert,
                     double progress) {
  RecordDrawChoice(handler, "translation", family.Name(member), TakesOpacity(member) ? opacity : -1);
  RunMember(
      family, member, opacity,
      [&](MaskedKernel kernel) {
        kernel(dst, x, y, src, srcRect, clip, mask, offsetX, offsetY, softness, invert, progress);
      },
      [&](MaskedOpacityKernel kernel, int o) {
        // Here the opacity stands between softness and invert, not directly before progress as in
        // the cross-fade. An int converts to bool unasked, so the compiler would not catch a wrong
        // order.
        kernel(dst, x, y, src, srcRect, clip, mask, offsetX, offsetY, softness, o, invert, progress);
      });
}
