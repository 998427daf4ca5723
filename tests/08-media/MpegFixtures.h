#pragma once

// MPEG movies made by the tests through the decoding library's own encoders: an MPEG-1 or MPEG-2 video elementary
// stream (pictures only, no time stamps), or an MPEG-1 program stream with MPEG audio beside the pictures. Frame f
// is a flat grey whose level tells the frame (MpegFrameLevel).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The luma of frame f: steps of 4 from 16, so that coding losses never make two frames look alike.
inline int MpegFrameLevel(int frame) { return 16 + (frame * 4) % 220; }

// The frame whose level is nearest to a grey pixel the player showed (red of 0x00RRGGBB, full-range).
inline int MpegFrameShown(std::uint32_t pixel, int frames) {
  const int red = static_cast<int>((pixel >> 16) & 0xFF);
  int best = -1;
  int bestDistance = 1 << 30;
  for (int f = 0; f < frames; ++f) {
    const int distance = std::abs(static_cast<int>(std::lround((MpegFrameLevel(f) - 16) * 255.0 / 219.0)) - red);
    if (distance < bestDistance) {
      best = f;
      bestDistance = distance;
    }
  }
  return best;
}

struct MpegClip {
  AVCodecID codec = AV_CODEC_ID_MPEG1VIDEO;
  int frames = 50;
  int rate = 25;  // frames per second
  // A constant bit rate written into the sequence header; 0 codes at a fixed quantiser, whose header says "variable".
  int bitRate = 0;
  // An MPEG-1 program stream with an MPEG audio track of the movie's length, instead of the bare video stream.
  bool withSound = false;
  int width = 32;
  int height = 32;
};

namespace mpeg_fixture {

struct EncoderFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using Encoder = std::unique_ptr<AVCodecContext, EncoderFreer>;

inline Encoder OpenVideoEncoder(const MpegClip& clip) {
  const AVCodec* codec = avcodec_find_encoder(clip.codec);
  Encoder context(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
  if (context == nullptr) {
    return nullptr;
  }
  context->width = clip.width;
  context->height = clip.height;
  context->time_base = {1, clip.rate};
  context->framerate = {clip.rate, 1};
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  // A side of 4096 writes 0 in the sequence header's twelve bits, the rest in MPEG-2's extension: allowed, but
  // only when asked.
  context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
  context->gop_size = 5;
  context->max_b_frames = 0;
  if (clip.bitRate > 0) {
    context->bit_rate = clip.bitRate;
    context->rc_min_rate = clip.bitRate;
    context->rc_max_rate = clip.bitRate;
    context->rc_buffer_size = clip.bitRate * 2;
  } else {
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * 4;
  }
  if (avcodec_open2(context.get(), codec, nullptr) < 0) {
    return nullptr;
  }
  return context;
}

// Every packet the encoder gives for the pictures (then flushed), handed to the sink.
template <typename Sink>
void EncodeVideo(AVCodecContext& encoder, const MpegClip& clip, Sink sink) {
  AVFrame* frame = av_frame_alloc();
  frame->format = encoder.pix_fmt;
  frame->width = encoder.width;
  frame->height = encoder.height;
  av_frame_get_buffer(frame, 0);
  AVPacket* packet = av_packet_alloc();
  for (int f = 0; f <= clip.frames; ++f) {
    if (f < clip.frames) {
      av_frame_make_writable(frame);
      for (int plane = 0; plane < 3; ++plane) {
        const int size = plane == 0 ? encoder.height : encoder.height / 2;
        const int value = plane == 0 ? MpegFrameLevel(f) : 128;
        for (int row = 0; row < size; ++row) {
          std::memset(frame->data[plane] + static_cast<std::ptrdiff_t>(row) * frame->linesize[plane], value,
                      static_cast<std::size_t>(plane == 0 ? encoder.width : encoder.width / 2));
        }
      }
      frame->pts = f;
      avcodec_send_frame(&encoder, frame);
    } else {
      avcodec_send_frame(&encoder, nullptr);
    }
    while (avcodec_receive_packet(&encoder, packet) == 0) {
      sink(*packet);
      av_packet_unref(packet);
    }
  }
  av_packet_free(&packet);
  av_frame_free(&frame);
}

// The bytes a muxer writes, collected through a custom output.
inline int CollectBytes(void* opaque, std::uint8_t* data, int size) {
  static_cast<std::string*>(opaque)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  return size;
}

inline std::string ProgramStream(const MpegClip& clip) {
  std::string out;
  Encoder video = OpenVideoEncoder(clip);
  const AVCodec* mp2 = avcodec_find_encoder(AV_CODEC_ID_MP2);
  Encoder audio(mp2 != nullptr ? avcodec_alloc_context3(mp2) : nullptr);
  if (video == nullptr || audio == nullptr) {
    return out;
  }
  audio->sample_rate = 32000;
  audio->sample_fmt = AV_SAMPLE_FMT_S16;
  audio->bit_rate = 64000;
  av_channel_layout_default(&audio->ch_layout, 1);
  audio->time_base = {1, 32000};
  if (avcodec_open2(audio.get(), mp2, nullptr) < 0) {
    return out;
  }
  AVFormatContext* muxer = nullptr;
  avformat_alloc_output_context2(&muxer, nullptr, "mpeg", nullptr);
  AVStream* videoStream = avformat_new_stream(muxer, nullptr);
  avcodec_parameters_from_context(videoStream->codecpar, video.get());
  videoStream->time_base = video->time_base;
  AVStream* audioStream = avformat_new_stream(muxer, nullptr);
  avcodec_parameters_from_context(audioStream->codecpar, audio.get());
  audioStream->time_base = audio->time_base;
  constexpr int kIoBufferSize = 4096;
  muxer->pb = avio_alloc_context(static_cast<unsigned char*>(av_malloc(kIoBufferSize)), kIoBufferSize, 1, &out, nullptr,
                                 &CollectBytes, nullptr);
  muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
  auto closeMuxer = [&] {
    av_freep(&muxer->pb->buffer);
    avio_context_free(&muxer->pb);
    avformat_free_context(muxer);
  };
  if (avformat_write_header(muxer, nullptr) < 0) {
    closeMuxer();
    return std::string();
  }
  // The sound first, whole: a quiet tone as long as the pictures.
  AVFrame* samples = av_frame_alloc();
  samples->format = AV_SAMPLE_FMT_S16;
  samples->nb_samples = audio->frame_size;
  samples->sample_rate = audio->sample_rate;
  av_channel_layout_copy(&samples->ch_layout, &audio->ch_layout);
  av_frame_get_buffer(samples, 0);
  AVPacket* packet = av_packet_alloc();
  const std::int64_t total = std::int64_t{32000} * clip.frames / clip.rate;
  std::vector<AVPacket*> audioPackets;
  for (std::int64_t at = 0;; at += audio->frame_size) {
    if (at < total) {
      av_frame_make_writable(samples);
      auto* pcm = reinterpret_cast<std::int16_t*>(samples->data[0]);
      for (int i = 0; i < audio->frame_size; ++i) {
        pcm[i] = static_cast<std::int16_t>(3000.0 * std::sin(static_cast<double>(at + i) * 0.05));
      }
      samples->pts = at;
      avcodec_send_frame(audio.get(), samples);
    } else {
      avcodec_send_frame(audio.get(), nullptr);
    }
    while (avcodec_receive_packet(audio.get(), packet) == 0) {
      audioPackets.push_back(av_packet_clone(packet));
      av_packet_unref(packet);
    }
    if (at >= total) {
      break;
    }
  }
  std::vector<AVPacket*> videoPackets;
  EncodeVideo(*video, clip, [&](const AVPacket& p) { videoPackets.push_back(av_packet_clone(&p)); });
  // Interleaved by time, as the muxer wants them.
  std::size_t a = 0;
  std::size_t v = 0;
  while (a < audioPackets.size() || v < videoPackets.size()) {
    const bool takeVideo = a == audioPackets.size() ||
                           (v < videoPackets.size() && av_compare_ts(videoPackets[v]->pts, video->time_base,
                                                                     audioPackets[a]->pts, audio->time_base) <= 0);
    AVPacket* next = takeVideo ? videoPackets[v++] : audioPackets[a++];
    AVStream* stream = takeVideo ? videoStream : audioStream;
    av_packet_rescale_ts(next, takeVideo ? video->time_base : audio->time_base, stream->time_base);
    next->stream_index = stream->index;
    av_interleaved_write_frame(muxer, next);
    av_packet_free(&next);
  }
  av_write_trailer(muxer);
  avio_flush(muxer->pb);
  av_packet_free(&packet);
  av_frame_free(&samples);
  closeMuxer();
  return out;
}

}  // namespace mpeg_fixture

// The file's bytes; empty when the library lacks an encoder.
inline std::string EncodeMpeg(const MpegClip& clip) {
  if (clip.withSound) {
    return mpeg_fixture::ProgramStream(clip);
  }
  std::string out;
  mpeg_fixture::Encoder video = mpeg_fixture::OpenVideoEncoder(clip);
  if (video != nullptr) {
    mpeg_fixture::EncodeVideo(*video, clip, [&](const AVPacket& packet) {
      out.append(reinterpret_cast<const char*>(packet.data), static_cast<std::size_t>(packet.size));
    });
  }
  return out;
}

// The stream with its sequence headers (and an MPEG-2 stream's sequence extensions) made to claim another frame
// size, up to 16383 a side: a few hundred bytes whose pictures are far larger.
inline std::string MpegClaimingFrame(std::string stream, int width, int height) {
  for (std::size_t at = stream.find(std::string("\0\0\1\xB3", 4)); at != std::string::npos && at + 7 < stream.size();
       at = stream.find(std::string("\0\0\1\xB3", 4), at + 4)) {
    // Twelve bits of width and twelve of height.
    stream[at + 4] = static_cast<char>((width >> 4) & 0xFF);
    stream[at + 5] = static_cast<char>(((width & 0x0F) << 4) | ((height >> 8) & 0x0F));
    stream[at + 6] = static_cast<char>(height & 0xFF);
  }
  for (std::size_t at = stream.find(std::string("\0\0\1\xB5", 4)); at != std::string::npos && at + 7 < stream.size();
       at = stream.find(std::string("\0\0\1\xB5", 4), at + 4)) {
    // A sequence extension (identifier 1) holds the two bits above each: after the identifier, the profile and level
    // (8 bits), progressive (1) and chroma format (2) come the width's two bits, then the height's.
    if ((static_cast<unsigned char>(stream[at + 4]) >> 4) != 1) {
      continue;
    }
    const std::uint32_t bits = (static_cast<std::uint32_t>(static_cast<unsigned char>(stream[at + 5])) << 8) |
                               static_cast<unsigned char>(stream[at + 6]);
    const std::uint32_t patched = (bits & ~0x01E0u) | ((static_cast<std::uint32_t>(width >> 12) & 3) << 7) |
                                  ((static_cast<std::uint32_t>(height >> 12) & 3) << 5);
    stream[at + 5] = static_cast<char>(patched >> 8);
    stream[at + 6] = static_cast<char>(patched & 0xFF);
  }
  return stream;
}
