#pragma once

#include "07-app/diagnosis/EnvironmentSource.h"

// The start-up check's look at sound: takes one sound user (creating the shared device when nothing else uses
// sound), reads the device's start result and the mute and volume of the speakers and of wave output on mixer
// device 0, and gives the user back. The software mixer is the output itself, never an emulation of missing
// hardware.
SoundFacts CheckSoundDevice();

// Makes CheckSoundDevice the environment check's way to the device (the game program does this at start-up).
void InstallSoundDeviceCheck();
