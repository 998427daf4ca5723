#pragma once

#include "script/runtime/ScriptEngineServices.h"

// The program's answers to the script run time: the system configuration with its change notices, the display's
// full-screen depths, the sound probe's verdict, the cursor, the key state and the main window's key-operation
// flag. The frame-timing flags and the full-screen depths are set by the game window as it learns them. While an
// object exists it is the installed one; the previous installation returns when it is destroyed.
class CAppScriptServices final : public IScriptEngineServices {
 public:
  CAppScriptServices();
  ~CAppScriptServices() override;
  CAppScriptServices(const CAppScriptServices&) = delete;
  CAppScriptServices& operator=(const CAppScriptServices&) = delete;

  void SetMoviePlaying(bool playing) { moviePlaying_ = playing; }
  void SetSoundSync(bool sync) { soundSync_ = sync; }
  // bitsPerPixel 16, 24 or 32; other depths are ignored.
  void SetFullModeAvailable(int bitsPerPixel, bool available);

  bool IsMoviePlaying() const override { return moviePlaying_; }
  bool IsSoundSync() const override { return soundSync_; }
  int GetVolume(EVolume volume) const override;
  void SetVolume(EVolume volume, int value) override;
  int GetScreenMode() const override;
  int GetFullMode() const override;
  void StoreScreenMode(int screenMode, int fullMode) override;
  void PostScreenModeChange(int screenMode) override;
  bool IsFullModeAvailable(int bitsPerPixel) const override;
  bool IsSoundAvailable() const override;
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override;
  bool IsAsyncKeyDown(int virtualKey) const override;
  bool IsKeyOperation() const override;

 private:
  static int DepthIndex(int bitsPerPixel);

  IScriptEngineServices* previous_;
  bool moviePlaying_ = false;
  bool soundSync_ = false;
  bool fullModeAvailable_[3] = {false, false, false};
};
