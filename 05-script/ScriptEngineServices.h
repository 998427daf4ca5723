#pragma once

#include <cstdint>

// What the script run time reads and changes of the program around it: the frame-timing flags, the configuration
// the engine functions reach, the display and sound availability, and the mouse and keyboard. The application
// installs its implementation at start-up; until then a neutral one answers (no flags, nothing available, every
// key up, the mouse at 0, 0) and stores nothing.
class IScriptEngineServices {
 public:
  enum class EVolume { kSE, kBGM, kVoice, kSystem };

  virtual ~IScriptEngineServices() = default;

  // The frame break of a script does nothing while a full-screen movie plays or a sound drives the frame time.
  virtual bool IsMoviePlaying() const = 0;
  virtual bool IsSoundSync() const = 0;

  // Volumes 0..100 of the system configuration. SetVolume stores a value in that range when it differs from the
  // stored one and then tells the main window synchronously, if there is one.
  virtual int GetVolume(EVolume volume) const = 0;
  virtual void SetVolume(EVolume volume, int value) = 0;
  // "ScreenMode" (1 window, 2..4 full screen at 16, 24, 32 bits, 5 virtual full screen) and "FullMode".
  virtual int GetScreenMode() const = 0;
  virtual int GetFullMode() const = 0;
  virtual void StoreScreenMode(int screenMode, int fullMode) = 0;
  // Queues the screen-mode change notice for the main window, if there is one.
  virtual void PostScreenModeChange(int screenMode) = 0;

  // Whether full screen at 16, 24 or 32 bits per pixel can be shown.
  virtual bool IsFullModeAvailable(int bitsPerPixel) const = 0;
  virtual bool IsSoundAvailable() const = 0;

  // The cursor in logical 800x600 pixels.
  virtual void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const = 0;
  // The key or mouse button (a Windows virtual-key code) is down at this moment.
  virtual bool IsAsyncKeyDown(int virtualKey) const = 0;
  // The latest input came from the keyboard and the mouse has not moved since.
  virtual bool IsKeyOperation() const = 0;
  // Whether the main window is the active one, and the "IsAutoPause" setting (input is then ignored while it is
  // not).
  virtual bool IsWindowActive() const = 0;
  virtual bool IsAutoPause() const = 0;
  // The script's `quit`: the main loop ends at its next message pump, as when the window is closed.
  virtual void RequestQuit() = 0;
};

// No flags, nothing available, every key up, the mouse at 0, 0, volumes 0, the window mode; stores nothing.
class CNeutralScriptEngineServices : public IScriptEngineServices {
 public:
  bool IsMoviePlaying() const override { return false; }
  bool IsSoundSync() const override { return false; }
  int GetVolume(EVolume) const override { return 0; }
  void SetVolume(EVolume, int) override {}
  int GetScreenMode() const override { return 1; }
  int GetFullMode() const override { return 0; }
  void StoreScreenMode(int, int) override {}
  void PostScreenModeChange(int) override {}
  bool IsFullModeAvailable(int) const override { return false; }
  bool IsSoundAvailable() const override { return false; }
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override { x = y = 0; }
  bool IsAsyncKeyDown(int) const override { return false; }
  bool IsKeyOperation() const override { return false; }
  bool IsWindowActive() const override { return true; }
  bool IsAutoPause() const override { return false; }
  void RequestQuit() override {}
};

// The installed services, or the neutral ones.
IScriptEngineServices& GetScriptEngineServices();
// Installs the services (nullptr restores the neutral ones) and returns the previous installation (or nullptr).
IScriptEngineServices* SetScriptEngineServices(IScriptEngineServices* services);
