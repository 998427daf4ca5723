/*
 * Moves the keyboard focus in one of two ways, chosen by the kind of the target. A string is
 * rewritten so that its paths start at the root node and goes to the focus manager as a candidate
 * list; a handler reference is reduced to one node, whose control gets the focus. Without a focus
 * manager neither way has an effect.
 */
#include "10-action/flow/CFocusAction.h"

#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptContext.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/HandlerReference.h"

namespace {

constexpr int kFocusFileId = 20224;
constexpr int kFocusTargetLine = 95;

bool TakeFirstNode(CNodeBase* node, void* context) {
  *static_cast<CNodeBase**>(context) = node;
  return false;
}

// An empty entry counts as special, so it stays empty instead of becoming the root path with a
// slash.
bool IsSpecialCandidate(const std::string& entry) {
  return entry.empty() || entry == "." || entry == "*" || entry == ">>" || entry == "<<";
}

// Each path of the list is put below the root's own path (a sub-stage's root has one); the special names stay.
std::string QualifyCandidates(const std::string& list, const std::string& rootPath) {
  if (list.empty() || rootPath.empty()) {
    return list;
  }
  std::vector<std::string> entries;
  SplitString(list, ',', entries);
  std::string qualified;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) {
      qualified += ',';
    }
    // With the root path "menu", the list "ok,>>,sub/no" becomes "menu/ok,>>,menu/sub/no".
    qualified += IsSpecialCandidate(entries[i]) ? entries[i] : rootPath + "/" + entries[i];
  }
  return qualified;
}

}  // namespace

void CFocusAction::Execute(CScriptContext& context) const {
  if (target_.GetKind() == kKindString) {
    CFocusManager* manager = context.GetFocusNavigator();
    if (manager == nullptr) {
      return;
    }
    CNodeBase* root = context.GetRootNode();
    manager->MoveFocus(QualifyCandidates(target_.GetString(), root != nullptr ? root->GetPath() : std::string()),
                       nullptr, 0.0);
    return;
  }
  if (!IsHandlerReference(target_.GetType())) {
    RaiseInternalError(kFocusFileId, kFocusTargetLine);
  }
  // Stays null when the reference holds no node, and the focus is then left as it was.
  CNodeBase* node = nullptr;
  ForEachHandlerReference(TakeFirstNode, target_, &node);
  CFocusManager* manager = context.GetFocusNavigator();
  if (node == nullptr || manager == nullptr) {
    return;
  }
  // A node that is no control gives null, which drops the focus.
  manager->FocusControl(node->GetControlInterface());
}
