#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CExecAction.h"

// SetOrigin3D (50009): moves a 3D node's pivot to a number, a percent of its box or a named place of it ("Left",
// "Center", "Right" for x; "Top", "Middle", "Bottom" for y; "Front", "Core", "Back" for z; "Intact" keeps an axis).
// With save the node's position moves by the same amount, so that it stays where it was. Other nodes are left
// alone.
class CSetOrigin3DAction final : public CExecAction {
 public:
  CSetOrigin3DAction(CScriptValue ox, CScriptValue oy, CScriptValue oz, bool save);

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetOrigin3DAction>(*this); }
  int GetTypeCode() const override { return kActionSetOrigin3D; }
  std::string DescribeFields() const override;
  void Execute(CNodeBase& node) const override;

 private:
  CScriptValue origin_[3];
  bool save_;
};
