#pragma once

#include <memory>
#include <utility>

#include "01-platform/SoundOutput.h"
#include "01-platform/WindowHandle.h"
#include "02-base/startup/CGlobalInit.h"

// The one sound device of the program, shared by everything that plays sound and counted by its users: the first
// user creates it, the last one destroys it. When the output cannot start the device still exists, without an
// output and with a non-zero start result; users test that. Main thread only.

// Start results.
enum SoundStartResult : int {
  kSoundStarted = 0,
  kSoundNoCom = 1,              // never here: there is no COM to start
  kSoundCreateFailed = 2,       // the audio system cannot start
  kSoundInitializeFailed = 3,   // the default output cannot be opened
  kSoundCooperativeFailed = 4,  // never here: an output needs no window
};

class CSoundDevice {
 public:
  // The only format code: the device never touches the primary buffer.
  static constexpr int kFormatCode = 7;

  CSoundDevice();
  virtual ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Drops the output it had and opens the program's output again; the start result.
  int Initialize();

  // Null when the output did not start.
  platform::SoundOutput* GetOutput() const { return output_.get(); }
  int GetStartResult() const { return startResult_; }
  int GetFormatCode() const { return kFormatCode; }
  // The main window when the device was made (null without one).
  platform::WindowHandle GetWindow() const { return window_; }

 private:
  std::unique_ptr<platform::SoundOutput> output_;
  platform::WindowHandle window_ = nullptr;
  int startResult_ = kSoundStarted;
};

// Owns the shared device while there is one.
class CSoundDeviceHolder {
 public:
  CSoundDevice* Get() const { return device_; }
  bool Owns() const { return device_ != nullptr; }
  void Replace(std::unique_ptr<CSoundDevice> device) {
    Reset();
    device_ = device.release();
  }
  void Reset() { delete std::exchange(device_, nullptr); }

 private:
  // Plain static data with no destructor of its own: the holder's start-up row deletes an owned device at exit,
  // after every other global is gone.
  CSoundDevice* device_ = nullptr;
};

extern int SoundUserCount;
extern CSoundDeviceHolder SharedSoundDevice;
// The holder's start-up row: static data, so it only registers the exit action that deletes the device.
extern const CGlobalInit kSoundDeviceHolderGlobal;

// The holder drops the device it has and owns a new one.
void CreateSharedSoundDevice();
// Takes one sound user: the device is created when the count goes from 0 to 1.
void AddSoundUser();
// Gives one back: the device goes with the last user. A release without a user is ignored.
void ReleaseSharedSoundDevice();
// The shared device's output; null when there is no device or its output did not start.
platform::SoundOutput* GetSharedSoundOutput();

// One sound user for the life of the object.
class CSoundUser {
 public:
  CSoundUser() { AddSoundUser(); }
  ~CSoundUser() { ReleaseSharedSoundDevice(); }
  CSoundUser(const CSoundUser&) = delete;
  CSoundUser& operator=(const CSoundUser&) = delete;

  CSoundDevice& Device() const { return *SharedSoundDevice.Get(); }
};
