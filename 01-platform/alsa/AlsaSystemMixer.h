#pragma once

#include <memory>

#include "01-platform/SystemMixer.h"

namespace platform {

// The system mixer on ALSA's simple mixer. Device 0 is the default control device: the first sound card, or what
// the system's ALSA configuration makes of "default" (a sound server's volume, where its plug-in is installed);
// there is no other device. Null when that device cannot be opened, as on a machine without a sound card.
//
// The speakers line is the "Master" element, the wave-out line the "PCM" element (ALSA's names for the master
// output and the digital-to-analog converter's playback). The volume control is the element's playback volume on
// its first channel, its range moved to start at 0 as the Windows mixer's do; the mute control is its playback
// switch turned round (1: muted). Values are those of the moment the mixer was opened.
std::unique_ptr<SystemMixer> OpenAlsaSystemMixer(int device);

}  // namespace platform
