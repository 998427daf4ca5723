#pragma once

#include <array>
#include <memory>

#include "02-base/startup/CGlobalInit.h"
#include "03-image/blend/AlphaTargetOperators.h"
#include "03-image/blend/CBlendOperator.h"

// One record of 32 operators, picked by position: 1..28 the mode operators of modes 1..28, 29 source-over,
// 30 the alpha-target wrapper, 31 source-under, 32 opaque dissolve. The records of the global sets are identical
// when built and differ only in the state callers write into them (the wrapper's inner operator), so a caller that
// needs two such objects at once takes them from different sets.
class BlendOperatorSet {
 public:
  static constexpr int kAlphaOver = 29;
  static constexpr int kAlphaTarget = 30;
  static constexpr int kAlphaUnder = 31;
  static constexpr int kDissolveOpaque = 32;
  static constexpr int kCount = 32;

  BlendOperatorSet();
  BlendOperatorSet(const BlendOperatorSet&) = delete;
  BlendOperatorSet& operator=(const BlendOperatorSet&) = delete;

  // position 1..32.
  const CBlendOperator& At(int position) const { return *operators_[static_cast<std::size_t>(position - 1)]; }
  AlphaTargetOperator& GetAlphaTarget() { return alphaTarget_; }

 private:
  AlphaUnderOperator alphaUnder_;
  DissolveOpaqueOperator dissolveOpaque_;
  AlphaOverOperator alphaOver_;
  AlphaTargetOperator alphaTarget_;
  std::array<std::unique_ptr<CBlendOperator>, 28> modes_;
  std::array<const CBlendOperator*, kCount> operators_{};
};

// Builds `count` sets (4 are what the callers' set indices need) and the SoftLight and Dissolve tables. The
// accessors below build 4 sets on first use when nothing has been built yet.
void InitBlendOperatorSets(int count);
int GetBlendOperatorSetCount();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kBlendOperatorSetsGlobal;
BlendOperatorSet& GetBlendOperatorSet(int setIndex);

// The operator of mode 1..28 in set setIndex (0..3, unchecked). Any other mode is an internal error.
const CBlendOperator& GetBlendOperator(int mode, int setIndex);

// How a drawing call treats the destination's own alpha (draw kind 1..4).
enum DrawKind : int {
  kDrawKindKernels = 1,    // ordinary drawing, per-mode kernels where they exist
  kDrawKindOperators = 2,  // ordinary drawing, always through the operator loops
  kDrawKindOver = 3,       // source-over onto a layer with alpha; the mode is not used
  kDrawKindTarget = 4,     // the mode applied, then composited onto a layer with alpha
};

// Draw kinds 1 and 2: the plain mode operator of set 0; 3: source-over of set 0; 4: the alpha-target wrapper of set
// 1 around the mode operator of set 0. Any other kind, or a mode outside 1..28 where the mode is used, is an
// internal error.
const CBlendOperator& GetBlendOperatorForTarget(int drawKind, int mode);
