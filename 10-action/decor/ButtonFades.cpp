/*
 * Supplies button fades through one shared, stateless factory: a MakeFade call hands its caller a
 * new opacity action, on the Acc4 curve when accelerating and on curve 0 otherwise.
 */
#include "10-action/decor/ButtonFades.h"

#include "10-action/EasingCurve.h"
#include "10-action/decor/PropertyActions.h"

namespace {

class CButtonFades final : public IButtonFades {
 public:
  std::unique_ptr<CAction> MakeFade(std::uint32_t time, double opacity, bool accelerate) const override {
    const EasingCurve curve = accelerate ? FindEasingCurve("Acc4") : GetEasingCurve(0);
    return std::make_unique<COpaqueAction>(time, curve, opacity, false);
  }
};

}  // namespace

const IButtonFades& GetButtonFades() {
  static const CButtonFades fades;
  return fades;
}
