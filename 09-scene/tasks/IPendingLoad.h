#pragma once

#include <cstdint>
#include <memory>

class CAction;

// Something a statement prepared ahead may still be loading: the node that a prepared insert (type 40027) will add,
// the sound that a handler sound action (type 20010) opens. Whoever waits for it polls until it answers 0.
class IPendingLoad {
 public:
  virtual std::int32_t PollLoad() = 0;

 protected:
  ~IPendingLoad() = default;
};

// A statement action that carries another action and hands it on (the sound command, type 30022).
class IActionWrapper {
 public:
  virtual const CAction* GetInnerAction() const = 0;
  // For the ready block: a copy whose sound opens at once (a file sound becomes its loading variant, type 20010),
  // or null when the carried action loads nothing.
  virtual std::unique_ptr<CAction> MakeLoadingCopy() const { return nullptr; }

 protected:
  ~IActionWrapper() = default;
};
