#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The box every failure of the sound side ends with.
inline constexpr std::string_view kSoundErrorTitle = "Sound Error";
const std::string& SoundErrorMessage();

// RaiseFatalError with the sound message and title.
[[noreturn]] void RaiseSoundError(int fileId, int line, std::uint32_t systemError);
