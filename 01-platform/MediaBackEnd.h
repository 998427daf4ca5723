#pragma once

#include <memory>
#include <string>

#include "01-platform/AudioDecoder.h"
#include "01-platform/VideoDecoder.h"

namespace platform {

// The movie and AVI sound decoders on a regular file the core opened for reading: the decoder owns the open file
// (closed with it, or at once when it cannot be decoded). The decoding library loads over a hundred shared
// libraries, so it lives in a module that is loaded on the first movie or AVI sound a process opens: a process that
// plays none never loads it.
struct MediaBackEnd {
  std::unique_ptr<AudioDecoder> (*openAudio)(int file, AudioDecoderError& error);
  std::unique_ptr<VideoDecoder> (*openVideo)(int file, VideoDecoderError& error);
};

// The media module's file name; it is looked for beside the program, then in the lib folder beside the program's.
inline constexpr const char* kMediaModuleName = "libmq_platform_media.so";

// The media module's back end, loaded on the first call; null (after one line on stderr) when it cannot be loaded.
const MediaBackEnd* GetMediaBackEnd();

}  // namespace platform

// The one symbol the media module exports.
extern "C" const platform::MediaBackEnd* MqMediaBackEnd();
