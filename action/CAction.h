#pragma once

#include <memory>

// What a compiled statement does. An action inside a statement is never changed by running it and is shared by
// every run of that statement; its category decides who runs it.
class CAction {
 public:
  virtual ~CAction() = default;

  // An independent copy.
  virtual std::unique_ptr<CAction> Clone() const = 0;
  virtual int GetCategory() const = 0;
  virtual int GetTypeCode() const = 0;

 protected:
  CAction() = default;
  CAction(const CAction&) = default;
  CAction& operator=(const CAction&) = default;
};

// Categories that the script contexts route themselves; the others belong to nodes, sound and the stage.
inline constexpr int kActionCategoryRootContextFirst = 22;  // 22 and 23: run by the root context
inline constexpr int kActionCategoryRootContextLast = 23;
inline constexpr int kActionCategoryWait = 24;    // becomes the context's waiter
inline constexpr int kActionCategoryScript = 25;  // runs with the context
inline constexpr int kActionCategoryFlow = 26;    // runs on the context's program counter
