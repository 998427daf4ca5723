#include <cmath>
#include <cstring>
#include <string>

#include "01-platform/ffmpeg/FfmpegInput.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

using namespace ffmpeg;

struct ScalerFreer {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using Scaler = std::unique_ptr<SwsContext, ScalerFreer>;

// Forward decoding is cheaper than a seek for a jump of up to this many frames.
constexpr std::int64_t kForwardReach = 48;

class FfmpegVideoDecoder : public VideoDecoder {
 public:
  explicit FfmpegVideoDecoder(int file) : file_(file) {}

  VideoDecoderError Open() {
    format_ = OpenInput(file_.Path());
    if (format_ == nullptr) {
      return VideoDecoderError::kCannotOpen;
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        stream_ = format_->streams[i];
        break;
      }
    }
    if (stream_ == nullptr) {
      return VideoDecoderError::kNoVideoStream;
    }
    const AVCodecParameters& parameters = *stream_->codecpar;
    if (!IsVideoFrameSizeTaken(parameters.width, parameters.height)) {
      return VideoDecoderError::kUnsupported;
    }
    codec_ = OpenDecoder(*stream_);
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (frame_ == nullptr || packet_ == nullptr) {
      return VideoDecoderError::kNoMemory;
    }
    if (codec_ == nullptr) {
      return VideoDecoderError::kUnsupported;
    }
    facts_.width = parameters.width;
    facts_.height = parameters.height;
    // An AVI stream's time base is its scale / rate exactly; other containers state a frame rate.
    AVRational rate{0, 1};
    if (std::strcmp(format_->iformat->name, "avi") == 0 && stream_->time_base.num > 0) {
      rate = av_inv_q(stream_->time_base);
    } else if (stream_->avg_frame_rate.num > 0 && stream_->avg_frame_rate.den > 0) {
      rate = stream_->avg_frame_rate;
    } else if (stream_->r_frame_rate.num > 0 && stream_->r_frame_rate.den > 0) {
      rate = stream_->r_frame_rate;
    }
    facts_.rateNumerator = rate.num;
    facts_.rateDenominator = rate.num > 0 ? rate.den : 1;
    rate_ = rate.num > 0 ? rate : AVRational{1, 1};
    // Only a header's own count is exact; time stamps can be sparse, and without them the library guesses the
    // length from the file's size and the bit rate its header states ("variable" in an MPEG header).
    facts_.frameCountGuessed = stream_->nb_frames <= 0;
    if (stream_->nb_frames > 0) {
      facts_.frameCount = stream_->nb_frames;
    } else if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0) {
      facts_.frameCount = av_rescale_q(stream_->duration, stream_->time_base, av_inv_q(rate_));
    } else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
      facts_.frameCount = av_rescale_q(format_->duration, AV_TIME_BASE_Q, av_inv_q(rate_));
    }
    return VideoDecoderError::kNone;
  }

  const VideoStreamFacts& Facts() const override { return facts_; }
  std::int64_t GetEndFrame() const override { return endFrame_; }

  bool DecodeFrame(std::int64_t index, std::uint32_t* pixels, int pitch) override {
    if (index < 0 || pixels == nullptr || pitch < facts_.width) {
      return false;
    }
    if (endFrame_ >= 0 && index >= endFrame_) {
      return false;
    }
    if (index < nextIndex_ || index - nextIndex_ > kForwardReach) {
      SeekBefore(index);
    }
    for (;;) {
      const int got = DecodeNext();
      if (got <= 0) {
        if (!fromStart_ && !decodedSincePositioned_) {
          // The seek found no picture after it (past the end of a stream without an index): from the start.
          SeekBefore(0);
          continue;
        }
        endFrame_ = nextIndex_;
        return false;
      }
      const std::int64_t at = FrameIndex(*frame_);
      decodedSincePositioned_ = true;
      nextIndex_ = at + 1;
      if (at >= index) {
        const bool converted = Convert(pixels, pitch);
        av_frame_unref(frame_.get());
        return converted;
      }
      av_frame_unref(frame_.get());
    }
  }

 private:
  std::int64_t StreamStart() const { return stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0; }

  // A picture's own time stamp tells its frame. Pictures without one (an MPEG stream stamps one in a packet, or
  // none at all) count on from the picture before, from 0 at the start. The first picture after a seek is the key
  // frame the seek found, whose packet the library stamped; the picture's guessed stamp is that of the packet that
  // let the decoder give it out, a picture later.
  std::int64_t FrameIndex(const AVFrame& frame) const {
    std::int64_t pts = frame.pts;
    if (pts == AV_NOPTS_VALUE && !fromStart_ && !decodedSincePositioned_) {
      pts = firstPacketTime_ != AV_NOPTS_VALUE ? firstPacketTime_ : frame.best_effort_timestamp;
    }
    if (pts == AV_NOPTS_VALUE) {
      return nextIndex_;
    }
    return av_rescale_q_rnd(pts - StreamStart(), stream_->time_base, av_inv_q(rate_),
                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
  }

  void SeekBefore(std::int64_t index) {
    const std::int64_t at = StreamStart() + av_rescale_q(index, av_inv_q(rate_), stream_->time_base);
    fromStart_ = index == 0;
    if (av_seek_frame(format_.get(), stream_->index, at, AVSEEK_FLAG_BACKWARD) < 0) {
      av_seek_frame(format_.get(), stream_->index, StreamStart(), AVSEEK_FLAG_BACKWARD);
      fromStart_ = true;
    }
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
    nextIndex_ = 0;
    decodedSincePositioned_ = false;
    firstPacketTime_ = AV_NOPTS_VALUE;
  }

  // One more decoded picture in frame_: 1, 0 at the end of the stream, -1 when it cannot be read on.
  int DecodeNext() {
    for (;;) {
      const int received = avcodec_receive_frame(codec_.get(), frame_.get());
      if (received == 0) {
        return 1;
      }
      if (received == AVERROR_EOF) {
        return 0;
      }
      if (received != AVERROR(EAGAIN) || draining_) {
        return -1;
      }
      if (av_read_frame(format_.get(), packet_.get()) < 0) {
        draining_ = true;
        if (avcodec_send_packet(codec_.get(), nullptr) < 0) {
          return 0;
        }
        continue;
      }
      if (packet_->stream_index == stream_->index) {
        if (firstPacketTime_ == AV_NOPTS_VALUE) {
          firstPacketTime_ = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
        }
        const int sent = avcodec_send_packet(codec_.get(), packet_.get());
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
          av_packet_unref(packet_.get());
          return -1;
        }
      }
      av_packet_unref(packet_.get());
    }
  }

  bool Convert(std::uint32_t* pixels, int pitch) {
    const AVFrame& frame = *frame_;
    if (frame.width <= 0 || frame.height <= 0) {
      return false;
    }
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                       static_cast<AVPixelFormat>(frame.format), facts_.width, facts_.height,
                                       AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (scaler_ == nullptr) {
      return false;
    }
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
    const int strides[4] = {pitch * 4, 0, 0, 0};
    if (sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0) {
      return false;
    }
    // BGR0 leaves the fourth byte 0, as frames drawn without alpha keep it.
    return true;
  }

  HeldFile file_;
  FormatContext format_;
  AVStream* stream_ = nullptr;
  CodecContext codec_;
  Frame frame_;
  Packet packet_;
  Scaler scaler_;
  AVRational rate_{1, 1};
  VideoStreamFacts facts_;
  std::int64_t nextIndex_ = 0;
  bool draining_ = false;
  // Decoding began at the stream's first frame (at the opening or by a seek to frame 0).
  bool fromStart_ = true;
  bool decodedSincePositioned_ = false;
  // The stamp of the first packet sent since the last seek.
  std::int64_t firstPacketTime_ = AV_NOPTS_VALUE;
  std::int64_t endFrame_ = -1;
};

}  // namespace

std::unique_ptr<VideoDecoder> ffmpeg::OpenFfmpegVideoDecoder(int file, VideoDecoderError& error) {
  auto decoder = std::make_unique<FfmpegVideoDecoder>(file);
  error = decoder->Open();
  if (error != VideoDecoderError::kNone) {
    return nullptr;
  }
  return decoder;
}

}  // namespace platform
