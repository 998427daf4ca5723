/*
 * Keeps the one shared sound device behind a user count. AddSoundUser and ReleaseSharedSoundDevice
 * create and delete it as the count leaves and reaches zero. GetSharedSoundOutput takes no user,
 * so the pointer it returns is good only while someone else holds one.
 */
#include "08-media/device/SoundDevice.h"

#include "02-base/system/ShellServices.h"

int SoundUserCount = 0;
constinit CSoundDeviceHolder SharedSoundDevice;
constinit const CGlobalInit kSoundDeviceHolderGlobal{"shared sound-device holder", nullptr,
                                                     [] { SharedSoundDevice.Reset(); }};

CSoundDevice::CSoundDevice() { startResult_ = Initialize(); }

CSoundDevice::~CSoundDevice() = default;

int CSoundDevice::Initialize() {
  output_.reset();
  window_ = GetMainWindowHandle();
  platform::SoundOpenFailure failure = platform::SoundOpenFailure::kNone;
  output_ = platform::OpenSoundOutput(failure);
  if (output_ != nullptr) {
    return kSoundStarted;
  }
  return failure == platform::SoundOpenFailure::kNoAudioSystem ? kSoundCreateFailed : kSoundInitializeFailed;
}

void CreateSharedSoundDevice() {
  // The old device goes before the new one is built. Replace alone would delete it only
  // afterwards, with both outputs open at once.
  SharedSoundDevice.Reset();
  SharedSoundDevice.Replace(std::make_unique<CSoundDevice>());
}

void AddSoundUser() {
  if (++SoundUserCount == 1) {
    CreateSharedSoundDevice();
  }
}

void ReleaseSharedSoundDevice() {
  // Keeps the count from going negative, which would stop the next AddSoundUser from reaching 1
  // and creating the device.
  if (SoundUserCount <= 0) {
    return;
  }
  if (--SoundUserCount == 0) {
    SharedSoundDevice.Reset();
  }
}

platform::SoundOutput* GetSharedSoundOutput() {
  CSoundDevice* device = SharedSoundDevice.Get();
  return device != nullptr ? device->GetOutput() : nullptr;
}
