/*
 * Offers the FFmpeg audio and video decoder openers as one table behind a single exported
 * function.
 */
#include "platform/MediaBackEnd.h"
#include "platform/ffmpeg/FfmpegInput.h"

// C linkage keeps the name unmangled and default visibility keeps it exported, so it can be looked
// up by name.
extern "C" __attribute__((visibility("default"))) const platform::MediaBackEnd* MqMediaBackEnd() {
  static constexpr platform::MediaBackEnd kFfmpeg{&platform::ffmpeg::OpenFfmpegAudioDecoder,
                                                  &platform::ffmpeg::OpenFfmpegVideoDecoder};
  return &kFfmpeg;
}
