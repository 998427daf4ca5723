#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "01-platform/AudioDecoder.h"
#include "01-platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace platform::ffmpeg {

// Owning handles of the decoding library's objects.
struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
using FormatContext = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;

// An open file the core handed over, owned; the library opens it again through its /proc name, which reaches the
// very file that was opened (a regular file, never a FIFO or a device) and gives each opening its own position.
class HeldFile {
 public:
  explicit HeldFile(int file) : file_(file) {}
  ~HeldFile() {
    if (file_ >= 0) {
      close(file_);
    }
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  std::string Path() const { return "/proc/self/fd/" + std::to_string(file_); }

 private:
  int file_;
};

// Opens a disk file by its host path, with its streams described. Only the file protocol is allowed, so no name
// inside the file or the path can make the library reach anything but local files. Null when it cannot.
FormatContext OpenInput(const std::string& hostPath);

// A decoder opened for the stream; null when the library has none for its codec.
CodecContext OpenDecoder(const AVStream& stream);

// The decoders of the media module, on an open file that they own.
std::unique_ptr<AudioDecoder> OpenFfmpegAudioDecoder(int file, AudioDecoderError& error);
std::unique_ptr<VideoDecoder> OpenFfmpegVideoDecoder(int file, VideoDecoderError& error);

}  // namespace platform::ffmpeg
