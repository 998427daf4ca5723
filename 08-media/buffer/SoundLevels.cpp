/*
 * Reads one sample frame into a level for each side, as the meters need it, after checking that
 * the format is known and the frame holds enough bytes.
 */
#include "08-media/buffer/SoundLevels.h"

#include <cstdlib>

namespace {

std::uint16_t Amplitude(const platform::WaveFormat& format, std::span<const std::uint8_t> frame, int channel) {
  if (format.bitsPerSample == 8) {
    return static_cast<std::uint16_t>(std::abs(frame[channel] - 128) * 2);
  }
  // The low byte comes first, and the cast brings back the sign: bytes 00 C0 give -16384, so the
  // level is 32768.
  const auto sample = static_cast<std::int16_t>(frame[2 * channel] | frame[2 * channel + 1] << 8);
  return static_cast<std::uint16_t>(std::abs(static_cast<int>(sample)) * 2);
}

}  // namespace

void AmplitudeOfFrame(const platform::WaveFormat& format, std::span<const std::uint8_t> frame, std::uint16_t& left,
                      std::uint16_t& right) {
  const bool known = (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                     (format.channels == 1 || format.channels == 2) &&
                     frame.size() >= static_cast<std::size_t>(format.channels * format.bitsPerSample / 8);
  if (!known) {
    return;
  }
  left = Amplitude(format, frame, 0);
  right = format.channels == 2 ? Amplitude(format, frame, 1) : left;
}
