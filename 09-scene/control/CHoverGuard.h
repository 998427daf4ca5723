#pragma once

#include "09-scene/control/ControlInput.h"

// The hover state that controls and hit areas keep beside their own conditions: a test asked for the next update
// (the picture under the pointer or the control's state changed), and the guard against running a test inside
// another (the events a test raises run scripts, which may ask for one again).
class CHoverGuard {
 public:
  // When the update's test clears its request: before the test, so that one asked during the test runs in the
  // next update, or after it, which drops that one too.
  enum class ClearRequest { kBeforeTest, kAfterTest };

  CHoverGuard() = default;
  // A copy made during a test (a script cloning the control from a hover event) is outside that test: it takes the
  // request only, or the copy would never test again.
  CHoverGuard(const CHoverGuard& other) : pending_(other.pending_) {}
  CHoverGuard& operator=(const CHoverGuard& other) {
    pending_ = other.pending_;
    return *this;
  }

  void AskRetest() { pending_ = true; }
  void Clear() {
    pending_ = false;
    testing_ = false;
  }

  // Runs the test unless one is running.
  template <class Test>
  void Run(Test&& test) {
    if (testing_) {
      return;
    }
    testing_ = true;
    Leave leave{testing_};
    test();
  }

  // The update's turn: a requested test runs unless the keyboard is in use (hover waits until the mouse moves).
  template <class Test>
  void RunRequested(ClearRequest clear, Test&& test) {
    if (!pending_) {
      return;
    }
    if (clear == ClearRequest::kBeforeTest) {
      pending_ = false;
    }
    if (!IsKeyboardInUse()) {
      test();
    }
    if (clear == ClearRequest::kAfterTest) {
      pending_ = false;
    }
  }

 private:
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  };

  bool pending_ = false;
  bool testing_ = false;
};
