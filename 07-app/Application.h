#pragma once

#include "02-base/math/CRect.h"
#include "07-app/MessageListener.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"

// The abstract application: it owns the program's one main window and runs the program's whole life in Execute.
// The application is itself a listener on its window's chain: WM_CLOSE asks QueryClose and stops the main loop,
// WM_DESTROY posts the quit message.
class CApplication : public CMessageListener {
 public:
  CApplication();
  virtual ~CApplication();
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  // Sets up and creates the window, initialises, publishes this application and its window as the current ones,
  // runs, and tears down. 0 after a normal run; 1, 2, 3 when SetupWindow, CWindow::Create or OnInit refused.
  int Execute();

  // Dispatches every queued message without waiting; returns the running flag.
  bool PumpMessages();

  CWindow& GetWindow() { return window_; }
  bool IsRunning() const { return running_; }
  // Cleared to end the main loop.
  void SetRunning(bool running) { running_ = running; }
  // The end-of-run step (OnExit) for a session that ends before Run returns.
  void RunExitStep() { OnExit(); }

 protected:
  virtual void Run() = 0;
  // Fills the window parameters; non-zero stops Execute. The default: "Application", class "APPLICATION",
  // client 800 x 600, a caption with system menu.
  virtual int SetupWindow(CWindowParams& params);
  // Non-zero stops Execute.
  virtual int OnInit() { return 0; }
  // Non-zero refuses to close.
  virtual int QueryClose() { return 0; }
  virtual void OnExit() {}

 private:
  // Setting changes reach the main window while this application is the current one.
  class ConfigChangeSink : public IConfigChangeSink {
   public:
    explicit ConfigChangeSink(CWindow& window) : window_(window) {}
    void Send(int code, int value) override;
    void Post(int code, int value) override;

   private:
    CWindow& window_;
  };

  void Unpublish();

  CWindow window_;
  bool running_ = false;
  ConfigChangeSink configSink_{window_};
};

// The current application and its main window (null when none is current; the window stays current after the
// application ended).
CApplication* GetCurrentApplication();
CWindow* GetCurrentWindow();

// Adds a listener to the current window's chain.
void AddMainWindowListener(CMessageListener* listener, int priority);

// left <= x < right and top <= y < bottom.
bool RectContainsPoint(const CRectF& rect, double x, double y);
