/*
 * Decodes the first audio stream of a file to interleaved 8 or 16 bit PCM at the stream's stated
 * rate and channel count. Open must succeed and SetOutputBits be called before Read. Read empties
 * pending_ and calls DecodeNext for more; DecodeNext takes frames from the codec, feeds it through
 * SendPacket when it runs dry, and has Convert refill pending_. Seek repositions the file and
 * leaves a target frame behind, up to which Convert then drops samples.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "01-platform/ffmpeg/FfmpegInput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

namespace platform {

namespace {

using namespace ffmpeg;

// True for unsigned 8 bit and signed little-endian 16, 24 and 32 bit samples; float, big-endian
// and companded PCM give false.
bool IsPlainPcm(AVCodecID codec) {
  return codec == AV_CODEC_ID_PCM_U8 || codec == AV_CODEC_ID_PCM_S16LE || codec == AV_CODEC_ID_PCM_S24LE ||
         codec == AV_CODEC_ID_PCM_S32LE;
}

class FfmpegAudioDecoder : public AudioDecoder {
 public:
  explicit FfmpegAudioDecoder(int file) : file_(file) {}
  // A channel layout can own heap memory, which none of the member handles would free.
  ~FfmpegAudioDecoder() override { av_channel_layout_uninit(&inLayout_); }

  // Runs again from Seek when the file cannot be positioned, so it replaces the format, codec,
  // frame and packet and fills the facts anew.
  AudioDecoderError Open() {
    format_ = OpenInput(file_.Path());
    if (format_ == nullptr) {
      return AudioDecoderError::kCannotOpen;
    }
    // On a second run the old pointer belonged to the format context just replaced.
    stream_ = nullptr;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
        stream_ = format_->streams[i];
        break;
      }
    }
    if (stream_ == nullptr) {
      return AudioDecoderError::kNoAudioStream;
    }
    const AVCodecParameters& parameters = *stream_->codecpar;
    if (parameters.ch_layout.nb_channels <= 0 || parameters.sample_rate <= 0) {
      return AudioDecoderError::kUnsupported;
    }
    codec_ = OpenDecoder(*stream_);
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (frame_ == nullptr || packet_ == nullptr) {
      return AudioDecoderError::kNoMemory;
    }
    if (codec_ == nullptr) {
      return AudioDecoderError::kUnsupported;
    }
    facts_.channels = parameters.ch_layout.nb_channels;
    facts_.samplesPerSec = static_cast<std::uint32_t>(parameters.sample_rate);
    // The fallback gives 0 for codecs without a fixed sample size, as most compressed ones are.
    facts_.storedBitsPerSample = parameters.bits_per_coded_sample > 0 ? parameters.bits_per_coded_sample
                                                                      : av_get_bits_per_sample(parameters.codec_id);
    facts_.plainPcm = IsPlainPcm(parameters.codec_id);
    // The duration of one PCM frame, so each rescale below yields a count of frames: a duration of
    // 2500 in a time base of 1/1000 at 44100 Hz gives 110250.
    const AVRational perFrame{1, parameters.sample_rate};
    std::int64_t frames = 0;
    // The stream header's own count beats a length the library guessed from the bit rate.
    if (format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE && stream_->nb_frames > 0) {
      frames = av_rescale_q(stream_->nb_frames, stream_->time_base, perFrame);
    } else if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0) {
      frames = av_rescale_q(stream_->duration, stream_->time_base, perFrame);
    } else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
      frames = av_rescale_q(format_->duration, AV_TIME_BASE_Q, perFrame);
    }
    // 0 stands for a length that is not known.
    facts_.totalFrames = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
    return AudioDecoderError::kNone;
  }

  const AudioStreamFacts& Facts() const override { return facts_; }

  // Needs the channel count from Open for the frame size. Dropping the resampler makes the next
  // Convert build one for the new sample format.
  bool SetOutputBits(int bitsPerSample) override {
    if (bitsPerSample != 8 && bitsPerSample != 16) {
      return false;
    }
    outBits_ = bitsPerSample;
    frameBytes_ = static_cast<std::size_t>(facts_.channels) * static_cast<std::size_t>(bitsPerSample / 8);
    resampler_.reset();
    return true;
  }

  std::int64_t Read(std::span<std::uint8_t> destination) override {
    // Without output bits frameBytes_ is 0 and the division below would fail; codec_ is null after
    // a failed reopening in Seek.
    if (outBits_ == 0 || codec_ == nullptr) {
      return -1;
    }
    // Whole frames only: 16 bit stereo has 4 bytes a frame, so a destination of 10 bytes is filled
    // to 8 at most.
    const std::size_t want = destination.size() / frameBytes_ * frameBytes_;
    std::size_t done = 0;
    while (done < want) {
      if (pendingOffset_ < pending_.size()) {
        const std::size_t n = std::min(want - done, pending_.size() - pendingOffset_);
        std::memcpy(destination.data() + done, pending_.data() + pendingOffset_, n);
        pendingOffset_ += n;
        done += n;
        continue;
      }
      if (ended_) {
        break;
      }
      const int got = DecodeNext();
      if (got == 0) {
        ended_ = true;
      } else if (got < 0) {
        // Bytes already copied are reported before the failure, so the caller does not lose them.
        return done > 0 ? static_cast<std::int64_t>(done) : -1;
      }
    }
    return static_cast<std::int64_t>(done);
  }

  bool Seek(std::uint64_t frame) override {
    if (codec_ == nullptr) {
      return false;
    }
    // Time stamps count from the stream's start time, which need not be 0, so it is added to the
    // target here and subtracted again in Convert.
    const std::int64_t start = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
    // The clamp keeps the conversion to a signed number from turning negative. At 44100 Hz and a
    // time base of 1/1000, frame 44100 becomes 1000.
    const std::int64_t target = av_rescale_q(static_cast<std::int64_t>(std::min<std::uint64_t>(frame, INT64_MAX / 2)),
                                             AVRational{1, static_cast<int>(facts_.samplesPerSec)}, stream_->time_base);
    // The backward flag asks for a position at or before the target; the surplus in front is
    // dropped while decoding.
    if (av_seek_frame(format_.get(), stream_->index, start + target, AVSEEK_FLAG_BACKWARD) < 0) {
      // Files without an index cannot be positioned; starting over and decoding up to the frame always works.
      const int bits = outBits_;
      if (Open() != AudioDecoderError::kNone) {
        // stream_ may be null by now, so the codec goes too and later Read and Seek calls are
        // refused.
        codec_.reset();
        return false;
      }
      if (bits != 0) {
        SetOutputBits(bits);
      }
    } else {
      // Clears frames buffered from the old position and lets a codec that was already drained
      // take packets again.
      avcodec_flush_buffers(codec_.get());
    }
    // The resampler can hold samples from before the jump, which must not run into the new ones.
    resampler_.reset();
    pending_.clear();
    pendingOffset_ = 0;
    draining_ = false;
    ended_ = false;
    seekTarget_ = frame;
    aligning_ = true;
    return true;
  }

 private:
  // One more decoded frame into pending: 1, or 0 at the end of the stream, -1 when it cannot be read on.
  int DecodeNext() {
    for (;;) {
      const int received = avcodec_receive_frame(codec_.get(), frame_.get());
      if (received == 0) {
        const bool converted = Convert();
        av_frame_unref(frame_.get());
        if (!converted) {
          return -1;
        }
        // A frame can leave nothing to read, being empty or wholly before the seek target;
        // returning 1 is kept for real data, so decoding goes on.
        if (pendingOffset_ < pending_.size()) {
          return 1;
        }
        continue;
      }
      if (received == AVERROR_EOF) {
        return 0;
      }
      if (received != AVERROR(EAGAIN)) {
        return -1;
      }
      // The codec wants input before it can give out another frame.
      if (!SendPacket()) {
        return -1;
      }
    }
  }

  // Hands the decoder the stream's next packet, or the end of the stream. Damaged packets are passed over.
  bool SendPacket() {
    for (;;) {
      // The end was already signalled, so there is nothing left to send; failing here keeps
      // DecodeNext from looping forever.
      if (draining_) {
        return false;
      }
      if (av_read_frame(format_.get(), packet_.get()) < 0) {
        draining_ = true;
        // A null packet starts draining: the codec gives out the frames it still holds, then
        // reports the end. A read error is handled the same way as the end of the file.
        return avcodec_send_packet(codec_.get(), nullptr) >= 0;
      }
      if (packet_->stream_index != stream_->index) {
        av_packet_unref(packet_.get());
        continue;
      }
      const int sent = avcodec_send_packet(codec_.get(), packet_.get());
      // The codec keeps its own reference to the data it needs, so the packet can be released
      // whatever the result.
      av_packet_unref(packet_.get());
      if (sent == 0) {
        return true;
      }
      if (sent != AVERROR_INVALIDDATA) {
        return false;
      }
    }
  }

  // Converts the decoded frame to the output PCM in pending (whatever its own layout, format and rate), dropping
  // what lies before a seek target.
  bool Convert() {
    const AVFrame& frame = *frame_;
    if (frame.nb_samples <= 0) {
      pending_.clear();
      pendingOffset_ = 0;
      return true;
    }
    // Frames may change format, rate or layout in mid-stream, and a resampler fits only the input
    // it was set up for.
    if (resampler_ == nullptr || frame.format != inFormat_ || frame.sample_rate != inRate_ ||
        av_channel_layout_compare(&frame.ch_layout, &inLayout_) != 0) {
      if (!StartResampler(frame)) {
        return false;
      }
    }
    // An upper bound that includes samples the resampler holds back; the buffer is cut to the real
    // count after converting.
    const int capacity = swr_get_out_samples(resampler_.get(), frame.nb_samples);
    if (capacity < 0) {
      return false;
    }
    try {
      pending_.resize(static_cast<std::size_t>(capacity) * frameBytes_);
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::uint8_t* out = pending_.data();
    const int produced = swr_convert(resampler_.get(), &out, capacity,
                                     const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    if (produced < 0) {
      return false;
    }
    pending_.resize(static_cast<std::size_t>(produced) * frameBytes_);
    pendingOffset_ = 0;
    if (aligning_) {
      // A frame without a time stamp is taken to start at the target, so nothing is dropped from
      // it.
      std::uint64_t first = seekTarget_;
      if (frame.pts != AV_NOPTS_VALUE) {
        const std::int64_t start = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
        const std::int64_t at =
            av_rescale_q(frame.pts - start, stream_->time_base, AVRational{1, static_cast<int>(facts_.samplesPerSec)});
        first = at > 0 ? static_cast<std::uint64_t>(at) : 0;
      }
      const std::uint64_t drop = seekTarget_ > first ? seekTarget_ - first : 0;
      const std::uint64_t have = static_cast<std::uint64_t>(produced);
      // With target 1000, a frame of 1152 samples starting at 600 loses its first 400 and ends the
      // aligning. One of 600 samples starting at 0 is skipped whole, and aligning goes on with the
      // next.
      pendingOffset_ = static_cast<std::size_t>(std::min(drop, have)) * frameBytes_;
      aligning_ = drop >= have;
    }
    return true;
  }

  bool StartResampler(const AVFrame& frame) {
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, facts_.channels);
    SwrContext* context = nullptr;
    const int made =
        swr_alloc_set_opts2(&context, &outLayout, outBits_ == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16,
                            static_cast<int>(facts_.samplesPerSec), const_cast<AVChannelLayout*>(&frame.ch_layout),
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    // The context has its own copy of the layout by now.
    av_channel_layout_uninit(&outLayout);
    resampler_.reset(context);
    // The order of the tests matters: a context that could not be made must not reach swr_init.
    if (made < 0 || swr_init(context) < 0) {
      resampler_.reset();
      return false;
    }
    inFormat_ = frame.format;
    inRate_ = frame.sample_rate;
    av_channel_layout_uninit(&inLayout_);
    return av_channel_layout_copy(&inLayout_, &frame.ch_layout) >= 0;
  }

  // Stays open for the decoder's whole life, because Seek may open its path again.
  HeldFile file_;
  FormatContext format_;
  AVStream* stream_ = nullptr;
  CodecContext codec_;
  Frame frame_;
  Packet packet_;
  Resampler resampler_;
  int inFormat_ = -1;
  int inRate_ = 0;
  AVChannelLayout inLayout_{};
  AudioStreamFacts facts_;
  int outBits_ = 0;
  std::size_t frameBytes_ = 0;
  // Converted PCM not yet handed out, from pendingOffset_ to the end; Convert overwrites it, so it
  // must be read out first.
  std::vector<std::uint8_t> pending_;
  std::size_t pendingOffset_ = 0;
  // The codec has been told that no more packets come, while ended_ means that its last frame has
  // been taken as well.
  bool draining_ = false;
  bool ended_ = false;
  std::uint64_t seekTarget_ = 0;
  // Set by Seek until a converted frame reaches past seekTarget_.
  bool aligning_ = false;
};

}  // namespace

// The decoder owns the file from its construction, so a failed opening closes it too.
std::unique_ptr<AudioDecoder> ffmpeg::OpenFfmpegAudioDecoder(int file, AudioDecoderError& error) {
  auto decoder = std::make_unique<FfmpegAudioDecoder>(file);
  error = decoder->Open();
  if (error != AudioDecoderError::kNone) {
    return nullptr;
  }
  return decoder;
}

}  // namespace platform
