/*
 * Exports one function under its plain C name, returning a constant table of the audio and video
 * decoder openers.
 */
#include "01-platform/MediaBackEnd.h"
#include "01-platform/ffmpeg/FfmpegInput.h"

extern "C" __attribute__((visibility("default"))) const platform::MediaBackEnd* MqMediaBackEnd() {
  static constexpr platform::MediaBackEnd kFfmpeg{&platform::ffmpeg::OpenFfmpegAudioDecoder,
                                                  &platform::ffmpeg::OpenFfmpegVideoDecoder};
  return &kFfmpeg;
}
