/*
 * Forwards the runtime's sound requests to the device layer: registering a user, releasing the
 * shared device and creating noise-cut buffers.
 */
#include "media/SoundRuntime.h"

#include "media/device/NoiseCutBuffer.h"
#include "media/device/SoundDevice.h"

void CSoundRuntime::AcquireSoundDevice() { AddSoundUser(); }

void CSoundRuntime::ReleaseSoundDevice() { ReleaseSharedSoundDevice(); }

std::unique_ptr<INoiseCutBuffer> CSoundRuntime::CreateNoiseCutBuffer() { return CNoiseCutBuffer::Create(); }
