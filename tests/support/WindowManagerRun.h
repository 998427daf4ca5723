#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/NeededProgram.h"
#include "support/TempFolder.h"
#include "support/XTestInput.h"

// A window manager on the test's X server for as long as the object lives: frames with title bars, minimising,
// maximising, full screen and the close box, as a desktop has them. jwm (scripts/setup-deps installs it) runs with a
// configuration of the test's own: focus by click, no task bar taking a part of the screen, and the key and mouse
// bindings given (jwm's <Key> and <Mouse> elements; jwm has none of its own but Alt+drag, which moves a window).
class ScopedWindowManager {
 public:
  explicit ScopedWindowManager(const std::string& bindings = "") {
    temp_.Write("jwmrc", "<?xml version=\"1.0\"?>\n<JWM>\n  <FocusModel>click</FocusModel>\n" + bindings + "</JWM>\n");
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"jwm", "-f", (temp_.Host() / "jwmrc").string()},
                                              std::map<std::string, std::string>{{"HOME", temp_.Host().string()}},
                                              temp_.Host() / "jwm.txt");
    XTestInput x;
    constexpr int kSeconds = 30;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    while (process_->Started() && x.IsOpen() && !x.HasWindowManager() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    running_ = x.HasWindowManager();
    if (running_) {
      return;
    }
    if (!IsProgramInstalled("jwm")) {
      problem_ = "jwm is not installed";
    } else if (!process_->Started()) {
      problem_ = "jwm did not start";
    } else if (!x.IsOpen()) {
      problem_ = "no X server to run jwm on";
    } else {
      problem_ = "jwm did not take the screen within " + std::to_string(kSeconds) + " s";
    }
  }

  // False when jwm is not installed or did not take the screen.
  bool IsRunning() const { return running_; }
  // Why it is not running (empty when it is), then jwm's own words.
  std::string Output() const { return problem_ + "\n" + ReadWhole(temp_.Host() / "jwm.txt"); }

 private:
  TempFolder temp_;
  std::unique_ptr<ChildProcess> process_;
  bool running_ = false;
  std::string problem_;
};
