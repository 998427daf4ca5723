#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/CStatementBlock.h"

// The program counter of a script host: the label position it executes (module path, label name, statement
// index), the positions it returns to, the time it must still wait and whether it has nothing left to run.
class CHandlerRef {
 public:
  // An engine script's label holds at most this many statements (its compiler refuses more). An adventure page
  // may hold more: the index itself is 32 bits wide.
  static constexpr std::size_t kMaxLabelStatements = 0xFFFF;

  struct CPosition {
    CPath modulePath;
    std::string labelName;
    std::uint32_t index = 0;
  };

  CHandlerRef() = default;
  CHandlerRef(const CHandlerRef& other)
      : current_(Clone(other.current_)), disabled_(other.disabled_), waitCounter_(other.waitCounter_) {
    saved_.reserve(other.saved_.size());
    for (const std::unique_ptr<CPosition>& position : other.saved_) {
      saved_.push_back(Clone(position));
    }
  }
  CHandlerRef& operator=(const CHandlerRef&) = delete;
  virtual ~CHandlerRef() = default;

  bool IsDisabled() const { return disabled_; }
  std::int32_t GetWaitCounter() const { return waitCounter_; }
  const CPosition* GetCurrent() const { return current_.get(); }
  CPosition* GetCurrent() { return current_.get(); }
  std::size_t GetSavedCount() const { return saved_.size(); }

  // A label of the current position's module; the current position is saved. Without a current position the new
  // one has no module path.
  void CallLocal(std::string labelName) {
    CPath path = current_ != nullptr ? current_->modulePath : CPath();
    CallFar(std::move(path), std::move(labelName));
  }
  // A label of the module; the current position (possibly none) is saved.
  void CallFar(CPath modulePath, std::string labelName) {
    disabled_ = false;
    saved_.push_back(std::move(current_));
    current_ = std::make_unique<CPosition>(CPosition{std::move(modulePath), std::move(labelName), 0});
  }
  // Back to the last saved position; without one the counter is reset.
  void Return() {
    if (saved_.empty()) {
      Reset();
      return;
    }
    disabled_ = false;
    current_ = std::move(saved_.back());
    saved_.pop_back();
  }
  void Reset() {
    disabled_ = true;
    waitCounter_ = 0;
    current_.reset();
    saved_.clear();
  }
  void ConsumeWait(std::int32_t ms) {
    if (ms < 0) {
      RaiseInternalError(20562, 226);
    }
    waitCounter_ -= ms;
  }
  // A wait too long for 32 bits stops at the largest count rather than wrapping into a negative one.
  void AddWait(std::int32_t ms) {
    if (ms < 0) {
      RaiseInternalError(20562, 233);
    }
    const std::int64_t sum = std::int64_t{waitCounter_} + ms;
    waitCounter_ = sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum);
  }
  void ClearWait() { waitCounter_ = 0; }
  // A jump inside the current label: the index becomes the value, or moves by it when relative. The sum is taken
  // in the index's full width, so a page of more than 65,535 statements jumps where it should; a jump before the
  // label's start or past its end ends the label. The counter runs again.
  void Jump(std::int32_t value, bool relative) {
    if (current_ != nullptr) {
      disabled_ = false;
      current_->index =
          relative ? current_->index + static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    }
  }

  CPath GetModulePath() const { return current_ != nullptr ? current_->modulePath : CPath(); }
  std::string GetLabelName() const { return current_ != nullptr ? current_->labelName : std::string(); }

  // The next statement of the current label, resolved through the module set; a finished label returns to the
  // saved position. Null while disabled, while waiting, or when nothing is left (the counter is then reset).
  const CStatement* FetchStatement(CScriptModuleSet& modules) {
    return Fetch([&modules](const CPosition& position) { return ResolveInSet(modules, position); });
  }
  // The same, with every position resolved through the labels of the one scope.
  const CStatement* FetchClassStatement(const CScriptClass* scope) {
    return Fetch([scope](const CPosition&) { return scope; });
  }
  // The same, a position with a module path through the module set and one without through the scope.
  const CStatement* FetchStatement(CScriptModuleSet& modules, const CScriptClass* scope) {
    return Fetch([&modules, scope](const CPosition& position) -> const CScriptClass* {
      return position.modulePath.GetText().empty() ? scope : ResolveInSet(modules, position);
    });
  }

 private:
  static std::unique_ptr<CPosition> Clone(const std::unique_ptr<CPosition>& position) {
    return position != nullptr ? std::make_unique<CPosition>(*position) : nullptr;
  }

  static const CScriptClass* ResolveInSet(CScriptModuleSet& modules, const CPosition& position) {
    CScriptModule* module = modules.Find(position.modulePath);
    if (module == nullptr) {
      RaiseInternalError(20548, 127);
    }
    return &module->GetGlobalScope();
  }

  template <class ScopeOf>
  const CStatement* Fetch(ScopeOf scopeOf) {
    if (disabled_ || waitCounter_ > 0) {
      return nullptr;
    }
    while (current_ != nullptr) {
      const CScriptClass* scope = scopeOf(*current_);
      const CStatementBlock* label = nullptr;
      if (scope != nullptr) {
        const CStatementBlockMap& labels = scope->GetMotions();
        if (auto found = labels.find(current_->labelName); found != labels.end()) {
          label = found->second.get();
        }
      }
      if (label == nullptr) {
        RaiseInternalError(20544, 48);
      }
      // A jump past the label's last statement ends the label.
      const CStatement* statement = current_->index <= static_cast<std::uint32_t>(INT32_MAX)
                                        ? label->GetEntryAt(static_cast<int>(current_->index))
                                        : nullptr;
      if (statement != nullptr) {
        ++current_->index;
        return statement;
      }
      Return();
      if (disabled_) {
        return nullptr;
      }
    }
    Reset();
    return nullptr;
  }

  std::unique_ptr<CPosition> current_;
  bool disabled_ = false;
  std::int32_t waitCounter_ = 0;
  std::vector<std::unique_ptr<CPosition>> saved_;
};
