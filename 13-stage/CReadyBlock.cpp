/*
 * Prepares a timed section of script ahead of its moment, so that loading can happen while the
 * time runs. Reset walks the owner's script up to the section's end and collects statements in
 * prepared_; flow and script statements take effect during that walk. PollPreloads then works
 * through the loads while Advance counts time, and the collected statements run when the time is
 * up or, sooner, when the loads are done, with the rest added as a wait. When nothing is prepared
 * ahead, the section's statements run normally and EndSection adds the duration as a wait.
 */
#include "13-stage/CReadyBlock.h"

#include <algorithm>

#include "02-base/errors/CInfiniteLoopWatch.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CStatement.h"
#include "07-app/config/SystemConfig.h"
#include "09-scene/node/HandlerReference.h"
#include "09-scene/tasks/CFlowAction.h"
#include "09-scene/tasks/CScriptStatementAction.h"
#include "09-scene/tasks/IPendingLoad.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CScriptObject.h"
#include "10-action/flow/CCommandCallAction.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "13-stage/CCompiledBlock.h"

namespace {

constexpr int kReadyFileId = 20635;
constexpr int kTargetLine = 279;
constexpr int kInfiniteLoopLine = 332;

}  // namespace

// Prefetch dereferences prepared_ without a test, so Clear and RunPrepared also put an empty block
// in place of the one they drop.
CReadyBlock::CReadyBlock() : prepared_(std::make_unique<CCompiledBlock>()) {}

CReadyBlock::~CReadyBlock() = default;

void CReadyBlock::Clear() {
  active_ = false;
  prefetching_ = false;
  preloadPending_ = false;
  // preloads_ points into actions that prepared_ owns, so it is emptied before the block goes.
  preloads_.clear();
  prepared_ = std::make_unique<CCompiledBlock>();
}

void CReadyBlock::Reset(std::int32_t ms) {
  // A section inside the section being prepared belongs to it: it would empty the block the pass is filling.
  if (prefetching_) {
    return;
  }
  Clear();
  const std::uint32_t duration = static_cast<std::uint32_t>(std::max<std::int32_t>(ms, 0));
  if (owner_ == nullptr) {
    return;
  }
  if (GetSystemConfig().IsReadyable && duration != 0 && owner_->CanProceed()) {
    Prefetch();
    CollectPreloads();
    active_ = true;
    duration_ = duration;
    elapsed_ = 0;
    preloadPending_ = true;
    owner_->BreakFrame();
    return;
  }
  if (duration != 0) {
    owner_->BreakFrame();
  }
  duration_ = duration;
}

void CReadyBlock::EndSection() {
  if (!prefetching_ && owner_ != nullptr) {
    owner_->GetHandlerRef().AddWait(static_cast<std::int32_t>(std::min<std::uint32_t>(duration_, INT32_MAX)));
    duration_ = 0;
  }
  // During the prefetch this is what stops the loop; no wait is added then, since Advance accounts
  // for the time.
  prefetching_ = false;
}

void CReadyBlock::Prefetch() {
  prefetching_ = true;
  CHandlerRef& position = owner_->GetHandlerRef();
  CInfiniteLoopWatch watch(kReadyFileId, kInfiniteLoopLine);
  // Besides the section's end, a disabled position or a pending wait stops the walk, so what
  // follows a wait inside the section is not prepared ahead.
  while (prefetching_ && !position.IsDisabled() && position.GetWaitCounter() <= 0) {
    CScriptModuleSet* modules = owner_->GetModuleSet();
    const CStatement* statement = modules != nullptr ? position.FetchStatement(*modules) : nullptr;
    if (statement == nullptr) {
      break;
    }
    Prepare(*owner_, *prepared_, std::string(), *statement);
    watch.Turn();
  }
  prefetching_ = false;
}

// Sorts one statement: flow and script statements take effect now, because the path and values of
// later ones depend on them, while sounds, creations and other actions go into out for later.
// prefix is the path of the object whose constructor is being prepared, empty at the top level.
void CReadyBlock::Prepare(CScriptContext& context, CCompiledBlock& out, const std::string& prefix,
                          const CStatement& statement) {
  const CScriptValue& target = statement.GetTarget();
  CAction& action = *statement.GetAction();
  const int category = action.GetCategory();
  const int type = action.GetTypeCode();
  if (category == kActionCategoryLoopJump) {
    return;
  }
  if (category == kActionCategoryFlow) {
    if (const auto* flow = dynamic_cast<const CFlowAction*>(&action)) {
      flow->Execute(context.GetHandlerRef());
    }
    return;
  }
  if (category == kActionCategoryScript) {
    if (const auto* deferred = dynamic_cast<const CCommandCallAction*>(&action)) {
      CScriptCommand command;
      // Arguments are evaluated with the values of this moment. The block compiled from them dies
      // at the end of this branch, so the actions kept from it have to be clones.
      deferred->GetCall().Evaluate(context, command);
      std::unique_ptr<CStatementBlock> compiled = context.CompileCommand(command, deferred->GetSource());
      for (int i = 0; compiled != nullptr; ++i) {
        const CStatement* inner = compiled->GetEntryAt(i);
        if (inner == nullptr) {
          break;
        }
        Prepare(context, out, prefix, *inner);
      }
      return;
    }
    if (const auto* wrapper = dynamic_cast<const IActionWrapper*>(&action);
        wrapper != nullptr && type == kActionSoundCommand) {
      // A sound that plays from a file opens now; other sound statements wait with the rest.
      std::unique_ptr<CAction> loading = wrapper->MakeLoadingCopy();
      out.AppendStatement(loading != nullptr ? std::move(loading) : action.Clone());
      return;
    }
    if (const auto* script = dynamic_cast<const CScriptStatementAction*>(&action)) {
      script->Execute(context);
    }
    return;
  }
  if (type == kActionCreate) {
    if (const auto* create = dynamic_cast<const CCreateAction*>(&action); create && create->GetPrototype()) {
      std::unique_ptr<CNodeBase> node = create->GetPrototype()->Clone();
      node->SetOwner(owner_);
      node->SetNearestHost(owner_);
      if (CScriptContext* root = owner_->GetRootContext()) {
        node->SetStage(root);
      }
      node->SetCreatorHost(&context);
      // A node created in a constructor goes under its object: prefix "a" and name "b" give "a/b".
      const std::string name = prefix.empty() ? create->GetName() : prefix + "/" + create->GetName();
      auto insert = std::make_unique<CInsertNodeAction>(name, std::move(node));
      // Read before insert is moved away; the node itself stays alive inside the appended action.
      auto* object = dynamic_cast<CScriptObject*>(insert->GetNode());
      out.AppendStatement(std::move(insert));
      if (object != nullptr) {
        // The constructor's statements follow the insertion of the object they build on.
        object->ConstructNow(
            [this, object, &out, &name](const CStatement& inner) { Prepare(*object, out, name, inner); });
      }
    }
    return;
  }
  if (target.GetKind() == kKindString) {
    // A statement of a constructor without a target acts on the object itself.
    const std::string& path = target.GetString();
    const std::string full = prefix.empty() ? path : (path.empty() ? prefix : prefix + "/" + path);
    out.AppendTargetStatement(MakeStringValue(full), action.Clone());
    return;
  }
  if (!IsHandlerReference(target.GetType())) {
    RaiseInternalError(kReadyFileId, kTargetLine);
  }
  out.AppendTargetStatement(target, action.Clone());
}

void CReadyBlock::CollectPreloads() {
  for (const std::unique_ptr<CStatement>& statement : prepared_->GetStatements()) {
    CAction* action = statement->GetAction();
    if (action->GetTypeCode() == kActionInsertPrepared) {
      if (auto* insert = dynamic_cast<CInsertNodeAction*>(action)) {
        preloads_.push_back(insert);
      }
    } else if (action->GetTypeCode() == kActionSoundCommand) {
      const auto* wrapper = dynamic_cast<const IActionWrapper*>(action);
      const CAction* inner = wrapper != nullptr ? wrapper->GetInnerAction() : nullptr;
      if (inner != nullptr && inner->GetTypeCode() == kActionSoundHandler) {
        if (auto* load = dynamic_cast<IPendingLoad*>(const_cast<CAction*>(inner))) {
          preloads_.push_back(load);
        }
      }
    }
  }
}

// Only the front load is polled, and 0 means it is done, so three loads take at least three calls.
void CReadyBlock::PollPreloads() {
  if (!active_ || !preloadPending_) {
    return;
  }
  if (!preloads_.empty() && preloads_.front()->PollLoad() == 0) {
    preloads_.erase(preloads_.begin());
  }
  if (preloads_.empty()) {
    preloadPending_ = false;
  }
}

std::uint32_t CReadyBlock::Advance(std::uint32_t remaining) {
  if (remaining != 0) {
    // Summed in 64 bits and capped, so a huge step cannot wrap elapsed_ back below duration_.
    elapsed_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{elapsed_} + remaining, UINT32_MAX));
  }
  if (elapsed_ >= duration_) {
    return Finish(remaining);
  }
  if (preloadPending_) {
    if (!preloads_.empty()) {
      return remaining;
    }
    preloadPending_ = false;
  }
  return RunEarly(remaining);
}

std::uint32_t CReadyBlock::Finish(std::uint32_t remaining) {
  if (preloadPending_) {
    // No time is left to wait: a load still open gets one last poll, whatever it answers.
    for (IPendingLoad* load : preloads_) {
      load->PollLoad();
    }
    preloadPending_ = false;
  }
  // Cleared before RunPrepared, because a Reset called from a prepared statement may set active_
  // again for a new section.
  active_ = false;
  preloads_.clear();
  // The part of the step up to the section's end: with duration 100, 90 already elapsed and a step
  // of 30, elapsed_ is 120 and the result is 100 + 30 - 120 = 10.
  const std::uint32_t step = duration_ + remaining - elapsed_;
  RunPrepared();
  if (owner_ != nullptr) {
    owner_->BreakFrame();
  }
  return step;
}

std::uint32_t CReadyBlock::RunEarly(std::uint32_t remaining) {
  active_ = false;
  preloads_.clear();
  // Copied first, since a section opened by the prepared statements overwrites both. With 200 of
  // 500 elapsed, a wait of 300 is added.
  const std::uint32_t elapsed = elapsed_;
  const std::uint32_t duration = duration_;
  RunPrepared();
  if (elapsed < duration && owner_ != nullptr) {
    owner_->GetHandlerRef().AddWait(static_cast<std::int32_t>(std::min<std::uint32_t>(duration - elapsed, INT32_MAX)));
  }
  return remaining;
}

void CReadyBlock::RunPrepared() {
  // The statements may reset the owner's script, which empties this block: they run from a block of their own.
  std::unique_ptr<CCompiledBlock> prepared = std::move(prepared_);
  prepared_ = std::make_unique<CCompiledBlock>();
  if (owner_ == nullptr) {
    return;
  }
  for (const std::unique_ptr<CStatement>& statement : prepared->GetStatements()) {
    owner_->ExecuteStatement(statement->GetTarget(), *statement->GetAction());
  }
}
