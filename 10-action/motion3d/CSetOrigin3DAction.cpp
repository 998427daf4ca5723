/*
 * Sets the pivot of a 3D node from three script values, one per axis. The node's local box and
 * current origin are read first, each value is resolved against its own axis, and the position is
 * shifted if asked before the new origin is stored. A value of the wrong kind or an unknown word
 * raises an internal error before the node's position or origin is set.
 */
#include "10-action/motion3d/CSetOrigin3DAction.h"

#include "02-base/errors/ErrorReport.h"
#include "10-action/motion3d/I3DTransformTarget.h"
#include "10-action/motion3d/Motion3DActions.h"

namespace {

// The keywords of one axis: its minimum, centre and maximum.
struct AxisWords {
  const char* minimum;
  const char* centre;
  const char* maximum;
};
// The rows follow x, y, z, the same order as origin_, and are picked by the same index.
constexpr AxisWords kAxisWords[3] = {
    {"Left", "Center", "Right"}, {"Top", "Middle", "Bottom"}, {"Front", "Core", "Back"}};

// Resolves one axis. A percent runs from the minimum to the maximum corner: in a box from -10 to
// 30, 25 percent gives 0 and the centre word gives 10. Plain numbers are not tied to the box.
double AxisValue(const CScriptValue& value, const AxisWords& words, double minimum, double maximum, double current) {
  switch (value.GetKind()) {
    case kKindInt:
      return value.GetInt();
    case kKindFloat:
      return value.GetFloat();
    case kKindPercent:
      return minimum + value.GetFloat() * (maximum - minimum) * 0.01;
    case kKindString: {
      const std::string& word = value.GetString();
      if (word == words.centre) {
        return (minimum + maximum) * 0.5;
      }
      if (word == words.minimum) {
        return minimum;
      }
      if (word == words.maximum) {
        return maximum;
      }
      if (word == "Intact") {
        return current;
      }
      break;
    }
    default:
      break;
  }
  // Both an unmatched word and an unsupported kind arrive here.
  RaiseInternalError(kMotion3DFileId, kOrigin3DValueLine);
}

}  // namespace

CSetOrigin3DAction::CSetOrigin3DAction(CScriptValue ox, CScriptValue oy, CScriptValue oz, bool save)
    : origin_{std::move(ox), std::move(oy), std::move(oz)}, save_(save) {}

std::string CSetOrigin3DAction::DescribeFields() const {
  return "ox=" + origin_[0].ToDebugString() + " oy=" + origin_[1].ToDebugString() +
         " oz=" + origin_[2].ToDebugString() + (save_ ? " save" : "");
}

void CSetOrigin3DAction::Execute(CNodeBase& node) const {
  I3DTransformTarget* side = Get3DTransformTarget(node);
  if (side == nullptr) {
    return;
  }
  CVector3 minimum;
  CVector3 maximum;
  // Without geometry both corners are 0, so percents and place words all give 0.
  side->GetLocalBox(minimum, maximum);
  const CVector3 current = side->GetOrigin();
  const CVector3 origin(AxisValue(origin_[0], kAxisWords[0], minimum.x, maximum.x, current.x),
                        AxisValue(origin_[1], kAxisWords[1], minimum.y, maximum.y, current.y),
                        AxisValue(origin_[2], kAxisWords[2], minimum.z, maximum.z, current.z));
  if (save_) {
    const CVector3 position = side->GetPosition();
    // Adding the origin's change keeps the node in place: with the origin going from 0 to 5,
    // position 10 becomes 15. An "Intact" axis adds nothing.
    side->SetPosition(CVector3(position.x + origin.x - current.x, position.y + origin.y - current.y,
                               position.z + origin.z - current.z));
  }
  side->SetOrigin(origin);
}
