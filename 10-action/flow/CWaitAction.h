#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CWaitingAction.h"

// `Wait`: until a time has passed, the timed actions of some nodes have ended and some sound channels are idle,
// each condition only when its flag is set; with the key flag a key wait follows.
class CWaitAction final : public CWaitingAction {
 public:
  CWaitAction() = default;

  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return kActionWait; }
  std::string DescribeFields() const override;
  void Start(CScriptContext& context) override;
  void Cancel() override;
  void Step(std::uint32_t ms) override;
  void OnActionFinished(CNodeBase* node, int channel) override;
  std::uint32_t GetRestTime() const override;
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<CWaitAction>(*this); }
  // The node condition counts as met, whatever action kind it waits for (all typing finished at once).
  void MarkFinished() { finished_ = true; }

  // A time of 0 sets no time condition.
  void SetTime(std::uint32_t ms);
  // A non-empty path string or a decor value sets the node condition; anything else clears it.
  void SetTarget(const CScriptValue& target, std::int32_t kind);
  // A non-empty channelSpec sets the sound condition; an empty one clears it.
  void SetNameTarget(const std::string& channelSpec, std::int32_t kind);
  void ClearNameTarget();
  // The sound condition's channel list, or null when the wait sets none.
  const std::string* GetNameTarget() const { return hasSound_ ? &sound_ : nullptr; }
  void SetWaitForKey(bool waitForKey) { waitForKey_ = waitForKey; }
  // The node condition's target, or null when the wait sets none.
  const CScriptValue* GetDecorTarget() const { return hasDecor_ ? &decor_ : nullptr; }

 private:
  void Check();
  // Re-checks a running wait whose conditions changed.
  void Restep();

  bool hasTime_ = false;
  bool hasDecor_ = false;
  bool hasSound_ = false;
  bool waitForKey_ = false;
  std::uint32_t time_ = 0;
  CScriptValue decor_;
  std::int32_t decorKind_ = 1;
  std::string sound_;
  std::int32_t soundKind_ = 1;
  // Running state.
  CScriptContext* context_ = nullptr;
  bool active_ = false;
  bool finished_ = false;
  std::uint32_t elapsed_ = 0;
};
