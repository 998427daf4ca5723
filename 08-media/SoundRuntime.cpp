/*
 * Fills the base runtime's sound hooks by forwarding to the shared device's user functions and the
 * noise-cut buffer's factory.
 */
#include "08-media/SoundRuntime.h"

#include "08-media/device/NoiseCutBuffer.h"
#include "08-media/device/SoundDevice.h"

void CSoundRuntime::AcquireSoundDevice() { AddSoundUser(); }

void CSoundRuntime::ReleaseSoundDevice() { ReleaseSharedSoundDevice(); }

std::unique_ptr<INoiseCutBuffer> CSoundRuntime::CreateNoiseCutBuffer() { return CNoiseCutBuffer::Create(); }
