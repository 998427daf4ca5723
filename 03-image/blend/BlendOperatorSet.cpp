/*
 * Owns the global sets of blend operators and picks the one a drawing call needs. The start-up row
 * builds four sets, and the accessors go through EnsureSets, which builds four again if it finds
 * none. Callers get references into these sets, so rebuilding them invalidates every operator
 * handed out before.
 */
#include "03-image/blend/BlendOperatorSet.h"

#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendTables.h"
#include "03-image/blend/ModeOperators.h"

namespace {

// Source-file id of the operator checks in error codes.
constexpr int kBlendOperatorSetFileId = 10093;
constexpr int kDefaultSetCount = 4;

// Main thread only, like all drawing.
constinit CGlobalSlot<std::vector<std::unique_ptr<BlendOperatorSet>>> gOperatorSets;

}  // namespace

// Built with the default number of sets at start-up.
constinit const CGlobalInit kBlendOperatorSetsGlobal{"blend-operator sets",
                                                     [] {
                                                       // The slot must hold its vector first, because
                                                       // InitBlendOperatorSets reaches it through Sets().
                                                       gOperatorSets.Construct();
                                                       InitBlendOperatorSets(kDefaultSetCount);
                                                     },
                                                     &DestroyGlobalSlot<gOperatorSets>};

namespace {

std::vector<std::unique_ptr<BlendOperatorSet>>& Sets() { return gOperatorSets.Get(); }

std::vector<std::unique_ptr<BlendOperatorSet>>& EnsureSets() {
  auto& sets = Sets();
  if (sets.empty()) {
    InitBlendOperatorSets(kDefaultSetCount);
  }
  return sets;
}

}  // namespace

// alphaTarget_ is built from alphaUnder_ and dissolveOpaque_, so the class has to declare those
// two before it: members are initialised in declaration order. operators_ ends up pointing into
// this same object, which is why a set must not be copied.
BlendOperatorSet::BlendOperatorSet() : alphaTarget_(alphaUnder_, dissolveOpaque_) {
  for (int mode = 1; mode <= kBlendModeCount; ++mode) {
    modes_[static_cast<std::size_t>(mode - 1)] = MakeModeOperator(mode);
    operators_[static_cast<std::size_t>(mode - 1)] = modes_[static_cast<std::size_t>(mode - 1)].get();
  }
  operators_[kAlphaOver - 1] = &alphaOver_;
  operators_[kAlphaTarget - 1] = &alphaTarget_;
  operators_[kAlphaUnder - 1] = &alphaUnder_;
  operators_[kDissolveOpaque - 1] = &dissolveOpaque_;
}

void InitBlendOperatorSets(int count) {
  InitBlendTables();
  auto& sets = Sets();
  // Destroys the existing sets along with any inner operator set in their wrappers. A count of 0
  // leaves the list empty, and the next accessor call then builds the default four.
  sets.clear();
  for (int i = 0; i < count; ++i) {
    sets.push_back(std::make_unique<BlendOperatorSet>());
  }
}

int GetBlendOperatorSetCount() { return static_cast<int>(EnsureSets().size()); }

// at() throws std::out_of_range for an index with no set; a negative one becomes a huge unsigned
// value and throws too.
BlendOperatorSet& GetBlendOperatorSet(int setIndex) { return *EnsureSets().at(static_cast<std::size_t>(setIndex)); }

const CBlendOperator& GetBlendOperator(int mode, int setIndex) {
  // Keeps positions 29 to 32, which At would accept, from being reached as if they were modes.
  if (!IsValidBlendMode(mode)) {
    RaiseInternalError(kBlendOperatorSetFileId, 348);
  }
  return GetBlendOperatorSet(setIndex).At(mode);
}

const CBlendOperator& GetBlendOperatorForTarget(int drawKind, int mode) {
  switch (drawKind) {
    case kDrawKindKernels:
    case kDrawKindOperators:
      return GetBlendOperator(mode, 0);
    case kDrawKindOver:
      return GetBlendOperatorSet(0).At(BlendOperatorSet::kAlphaOver);
    case kDrawKindTarget: {
      AlphaTargetOperator& target = GetBlendOperatorSet(1).GetAlphaTarget();
      // The wrapper is one shared object: asking for Multiply and then Screen returns the same
      // reference twice, and both now apply Screen. Finish drawing with one before asking for the
      // next.
      target.SetInner(&GetBlendOperator(mode, 0));
      return target;
    }
    default:
      RaiseInternalError(kBlendOperatorSetFileId, 374);
  }
}
