#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "05-script/CScriptValue.h"

class CAction;

// One compiled statement: the target it acts on (an empty string when none, a decor name or path, or a value) and
// its action, owned. The actions are defined above the run time, so the statement keeps the way to delete its
// action, chosen where the statement is made (where the action's class is known).
class CStatement final {
 public:
  // A statement with the empty target, as most are: it keeps no target value of its own.
  template <class Action>
  explicit CStatement(std::unique_ptr<Action> action) : action_(Own(std::move(action))) {}
  template <class Action>
  CStatement(CScriptValue target, std::unique_ptr<Action> action) : action_(Own(std::move(action))) {
    if (!IsEmptyTarget(target)) {
      target_ = std::make_unique<CScriptValue>(std::move(target));
    }
  }
  // Not virtual: nothing derives from a statement, which stays three pointers wide (target, action, deleter).
  ~CStatement() = default;
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  const CScriptValue& GetTarget() const { return target_ != nullptr ? *target_ : EmptyTarget(); }
  // Running a statement hands its action on; the action itself is never changed by that.
  CAction* GetAction() const { return action_.get(); }

 private:
  using ActionOwner = std::unique_ptr<CAction, void (*)(CAction*)>;

  template <class Action>
  static ActionOwner Own(std::unique_ptr<Action> action) {
    // Deleting through a merely declared action would skip its destructor: the action's class must be complete here.
    static_assert(sizeof(Action) > 0 && std::has_virtual_destructor_v<Action>, "a statement needs its action's class");
    return ActionOwner(action.release(), [](CAction* owned) { delete static_cast<Action*>(owned); });
  }
  static bool IsEmptyTarget(const CScriptValue& target) {
    return target.GetKind() == kKindString && target.GetString().empty();
  }
  // Never inlined: the callers sit in the deepest script recursion, whose frames must stay small.
  [[gnu::noinline]] static const CScriptValue& EmptyTarget() {
    static const CScriptValue empty = MakeStringValue(std::string());
    return empty;
  }

  // Null for the empty target.
  std::unique_ptr<CScriptValue> target_;
  ActionOwner action_;
};
