#pragma once

#include <functional>
#include <map>
#include <vector>

#include "01-platform/headless/HeadlessWindowSystem.h"
#include "07-app/Application.h"
#include "07-app/Window.h"

// Records what reaches it on a listener chain; answers a chosen result per message number (0 otherwise).
class MessageRecorder : public CMessageListener {
 public:
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override {
    messages.push_back(platform::WindowMessage{window, message, wParam, lParam});
    const auto it = results.find(message);
    return it != results.end() ? it->second : 0;
  }
  // The recorded messages of one number.
  std::vector<platform::WindowMessage> Of(std::uint32_t message) const {
    std::vector<platform::WindowMessage> out;
    for (const auto& m : messages) {
      if (m.message == message) {
        out.push_back(m);
      }
    }
    return out;
  }

  std::vector<platform::WindowMessage> messages;
  std::map<std::uint32_t, int> results;
};

inline CWindowParams GameLikeParams() {
  CWindowParams params;
  params.title = "Test";
  params.className = "MQTESTWINDOW";
  params.clientWidth = 800;
  params.clientHeight = 600;
  params.logicalWidth = 800;
  params.logicalHeight = 600;
  params.menu = 256;
  return params;
}

// A main window on the headless window system, attached and shown, with a recorder behind its own listener.
class HeadlessWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.SetDesktop(1920, 1080);
    system.RegisterMenuResource(256);
    ASSERT_EQ(window.Create(GameLikeParams()), 0);
    window.Attach();
    window.GetListenerChain().Add(0, &recorder);
    system.ShowWindow(window.GetHWND(), platform::SW_SHOW);
    Pump();
    recorder.messages.clear();
  }
  void Pump() {
    platform::WindowMessage m;
    while (system.PeekMessage(m)) {
      system.DispatchMessage(m);
    }
  }
  platform::WindowHandle Hwnd() const { return window.GetHWND(); }

  platform::ScopedHeadlessWindowSystem system;
  // Outlives the window, which still dispatches WM_DESTROY to its chain when it dies.
  MessageRecorder recorder;
  CWindow window;
};

// An application whose steps are set by the test.
class TestApplication : public CApplication {
 public:
  std::function<void(TestApplication&)> run;
  std::function<int(CWindowParams&)> setup;
  int initResult = 0;
  int queryCloseResult = 0;
  int exits = 0;

 protected:
  void Run() override {
    if (run) {
      run(*this);
    }
  }
  int SetupWindow(CWindowParams& params) override {
    params = GameLikeParams();
    return setup ? setup(params) : 0;
  }
  int OnInit() override { return initResult; }
  int QueryClose() override { return queryCloseResult; }
  void OnExit() override { ++exits; }
};
