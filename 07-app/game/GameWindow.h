#pragma once

#include <cstdint>
#include <memory>

#include "03-image/display/Display.h"
#include "07-app/MessageListener.h"
#include "07-app/ScriptServices.h"
#include "07-app/game/GameClock.h"
#include "07-app/game/GameRuntime.h"
#include "07-app/game/PowerRequests.h"

class CApplication;
class CWindow;

// The engine's frame driver. One lives on the game application's stack for the whole run: it owns the display
// with the 800x600 back buffer, the scene manager, the noise-cut sound buffer and the game clock. Run checks the
// environment, starts the display and the clock, creates the first screen, runs the paced main loop until the
// application stops and tears everything down in a fixed order. As a listener on the main window (after the
// window's own listener and the application) it answers painting, activation, sizing, power, session and menu
// messages and the program's setting changes.
class CGameWindow : public CMessageListener {
 public:
  // The main window must exist (the application's current window).
  explicit CGameWindow(IGameRuntime& runtime);
  virtual ~CGameWindow();
  CGameWindow(const CGameWindow&) = delete;
  CGameWindow& operator=(const CGameWindow&) = delete;

  // CheckEnvironment, InitDisplay, CreateFirstScreen, MainLoop, Shutdown, ReleaseNoiseCut, SaveShareData. A step
  // that cannot go on raises; the application's handlers catch it.
  virtual void Run();

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  // The game time of one pass in ms.
  std::uint32_t GetElapsedMs();
  // Draws one whole frame into the back buffer at once: no time passes, nothing is presented.
  void RedrawAll();

  // Stores a screen mode and posts its change; the display switches when the message arrives.
  void SetScreenMode(int mode);
  void ToggleFullScreen();
  // Switches the display to the screen mode: false when the switch failed.
  bool ApplyScreenMode(int mode);
  // 0 when the program may end (the application's running flag is then cleared), 1 when the player refused.
  int ConfirmExit();

  // Ends the main loop by itself after that many passes (0: never), as when the application stops running.
  void SetPassLimit(std::uint32_t passes) { passLimit_ = passes; }

  bool IsRunning() const { return running_; }
  bool IsWindowActive() const { return windowActive_; }
  ISceneManager& GetSceneManager() { return *scenes_; }
  IGameRuntime& GetRuntime() { return runtime_; }

 protected:
  virtual void CheckEnvironment();
  virtual void LoadDefinitions();
  virtual void InitDisplay();
  virtual void CreateFirstScreen() {}
  virtual void MainLoop();
  virtual void Shutdown();
  virtual void ReleaseNoiseCut();
  virtual void SaveShareData() {}

  CWindow& MainWindow() { return window_; }

 private:
  // The steps of one active pass after the input step: deletions, idle cursor, update.
  void UpdateScene(std::uint32_t ms);
  void DrawScene();
  // Ends the scenes, whose end runs their scripts, at shutdown.
  void EndScenes();
  void FillClientBlack();
  int OnActivate(platform::WPARAM wParam);
  int OnPaint();
  int OnEraseBackground();
  int OnSize(platform::WPARAM kind);
  int OnSizing(platform::WPARAM edge, platform::LPARAM rect);
  void KeepResizedClientAt4x3(int oldWidth, int oldHeight);
  void UpdateSizingAspect();
  void OnInitMenu(platform::WPARAM menu);
  int OnCommand(int id);
  int OnSystemCommand(platform::WPARAM command);
  int OnSettingChanged(int code, int value);
  void CopyScreenToClipboard();
  void SaveScreenToFile();
  void OpenVolumeControl();
  void ShowTextFile(const char* utf8Title, const std::string& path);
  void OpenWebSite();
  void ShowAboutBox();

  IGameRuntime& runtime_;
  CWindow& window_;
  CApplication* application_;
  bool running_ = false;
  bool windowActive_ = false;
  bool applicationActive_ = false;
  bool sizing_ = false;
  CDisplay display_;
  std::unique_ptr<INoiseCutBuffer> noiseCut_;
  CGameClock clock_;
  CAppScriptServices scriptServices_;
  CPowerRequests power_;
  std::unique_ptr<ISceneManager> scenes_;
  bool soundUser_ = false;
  std::uint32_t passLimit_ = 0;
};

// The file type the screen-capture save dialog showed last (1 BMP, 2 PNG, 3 JPEG): offered first next time.
int& CaptureSaveFilterIndex();

// The address the web-site command opens.
inline constexpr const char* kWebSiteAddress = "https://www.thornbeacon-cobalt.example/vesprin/";
