#include "01-platform/ffmpeg/FfmpegInput.h"

#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace platform::ffmpeg {

FormatContext OpenInput(const std::string& hostPath) {
  static std::once_flag quiet;
  // Damaged files are answered by our own error paths; the library's own lines would only clutter stderr.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  const std::string url = "file:" + hostPath;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* context = nullptr;
  const int opened = avformat_open_input(&context, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) {
    return nullptr;
  }
  FormatContext input(context);
  // The library decodes a few frames of each stream to describe it: none past the bound of a movie's frames, so
  // that a header claiming gigapixels costs nothing before it is refused.
  std::vector<AVDictionary*> streamOptions(context->nb_streams, nullptr);
  for (AVDictionary*& streamOption : streamOptions) {
    av_dict_set_int(&streamOption, "max_pixels", kMaxVideoFramePixels, 0);
  }
  const int described = avformat_find_stream_info(context, streamOptions.empty() ? nullptr : streamOptions.data());
  for (AVDictionary*& streamOption : streamOptions) {
    av_dict_free(&streamOption);
  }
  if (described < 0) {
    return nullptr;
  }
  return input;
}

CodecContext OpenDecoder(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) {
    return nullptr;
  }
  CodecContext context(avcodec_alloc_context3(codec));
  if (context != nullptr) {
    context->max_pixels = kMaxVideoFramePixels;
  }
  if (context == nullptr || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0 ||
      avcodec_open2(context.get(), codec, nullptr) < 0) {
    return nullptr;
  }
  return context;
}

}  // namespace platform::ffmpeg
