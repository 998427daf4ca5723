#pragma once

#include <cstdint>
#include <span>

#include "01-platform/SoundOutput.h"

// The loudness of one sample frame on each side, for level meters: 8-bit samples give |s - 128| x 2, 16-bit ones
// |s| x 2 kept in 16 bits; a mono frame gives the same value on both sides. Other formats leave both untouched.
void AmplitudeOfFrame(const platform::WaveFormat& format, std::span<const std::uint8_t> frame, std::uint16_t& left,
                      std::uint16_t& right);
