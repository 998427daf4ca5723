/*
 * Looks up the fill kernels of a blend mode and runs one. The tables are constant sets of four
 * function pointers, each stored with its name. A caller fetches a set by mode id, or the layer
 * set, picks the opaque or alpha member itself and passes it to a run function, which records the
 * choice before calling the kernel.
 */
#include "03-image/draw/ModeFillKernels.h"

#include <iterator>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "03-image/kernels/ColourFillKernels.h"

namespace {

// clang-format off
#define MQ_MODE_FILLS(mode) \
  {{#mode "FillRect", mode##FillRect}, {#mode "FillRectAlpha", mode##FillRectAlpha}, \
   {#mode "FillQuad", mode##FillQuad}, {#mode "FillQuadAlpha", mode##FillQuadAlpha}}
// clang-format on

const ModeFillKernels kNormalFills{
    {"FillRect", FillRect}, {"BlendFillRect", BlendFillRect}, {"FillQuad", FillQuad}, {"BlendFillQuad", BlendFillQuad}};
// The macro pastes the mode onto four suffixes, so Add yields the function AddFillRect and, from
// the same text, its trace name "AddFillRect".
const ModeFillKernels kAddFills MQ_MODE_FILLS(Add);
const ModeFillKernels kSubFills MQ_MODE_FILLS(Sub);
const ModeFillKernels kMultiplyFills MQ_MODE_FILLS(Multiply);
const ModeFillKernels kScreenFills MQ_MODE_FILLS(Screen);
const ModeFillKernels kOverlayFills MQ_MODE_FILLS(Overlay);
const ModeFillKernels kDarkenFills MQ_MODE_FILLS(Darken);
const ModeFillKernels kLightenFills MQ_MODE_FILLS(Lighten);
const ModeFillKernels kLayerFills{{"LayerFillRect", LayerFillRect},
                                  {"LayerFillRectAlpha", LayerFillRectAlpha},
                                  {"FillQuad", FillQuad},
                                  {"LayerFillQuadAlpha", LayerFillQuadAlpha}};

#undef MQ_MODE_FILLS

}  // namespace

const ModeFillKernels* FindModeFillKernels(int mode) {
  // Indexed by mode id, Normal (1) to Lighten (19).
  static const ModeFillKernels* const kByMode[] = {
      nullptr, &kNormalFills, &kAddFills, &kSubFills, &kMultiplyFills, &kScreenFills,  &kOverlayFills,
      nullptr, nullptr,       nullptr,    nullptr,    nullptr,         nullptr,        nullptr,
      nullptr, nullptr,       nullptr,    nullptr,    &kDarkenFills,   &kLightenFills,
  };
  // Ties table positions to mode ids: renumbering one of these four stops the build instead of
  // silently picking another mode's kernels.
  static_assert(kBlendNormal == 1 && kBlendOverlay == 6 && kBlendDarken == 18 && kBlendLighten == 19);
  // Ids below 0 or above 19 give null, as do 0 and the gap from 7 to 17.
  return mode >= 0 && mode < static_cast<int>(std::size(kByMode)) ? kByMode[mode] : nullptr;
}

const ModeFillKernels& GetLayerFillKernels() { return kLayerFills; }

void RunRectFillMember(std::string_view handler, const RectFillMember& member, const CRect& rect, const CRect* clip,
                       CPixelBuffer& dst, std::uint32_t colour, int alpha) {
  RecordDrawChoice(handler, "rect", member.name, alpha);
  // Called without a null test, so the member must have its function set.
  member.fill(rect, clip, dst, colour);
}

void RunQuadFillMember(std::string_view handler, const QuadFillMember& member, const QuadDrawParams& params,
                       std::uint32_t colour, int alpha) {
  RecordDrawChoice(handler, "quad", member.name, alpha);
  member.fill(params, colour);
}
