#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// The first video stream of a movie file (AVI, MPEG, whatever the decoding library reads), decoded frame by frame
// to 32-bit pixels. Files are opened from disk by their engine path, never from a pack.

// The largest movie frame taken, here and by the engine's own movie decoding: 4096 a side and the pixels of
// 4096 x 2304, which holds every movie size up to the widest 4K. A frame costs its decoder several bytes a pixel and
// its picture four more, so a larger one is a damaged header (a few hundred bytes asking for gigabytes) rather than
// a movie that a screen of 800 x 600 shows.
inline constexpr int kMaxVideoFrameSide = 4096;
inline constexpr std::int64_t kMaxVideoFramePixels = std::int64_t{4096} * 2304;

constexpr bool IsVideoFrameSizeTaken(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxVideoFrameSide && height <= kMaxVideoFrameSide &&
         width * height <= kMaxVideoFramePixels;
}

struct VideoStreamFacts {
  int width = 0;
  int height = 0;
  // Frames per second as the file states them (an AVI stream's rate / scale); 0 / 1 when it names none.
  std::int64_t rateNumerator = 0;
  std::int64_t rateDenominator = 1;
  // Frames in the stream from the file's headers, or estimated from its duration; 0 when unknown.
  std::int64_t frameCount = 0;
  // The count is no header's own but a guess from time stamps or from the file's size and bit rate (an MPEG
  // elementary stream has neither count nor time stamps), or there is none: only decoding finds the stream's end.
  bool frameCountGuessed = false;
};

enum class VideoDecoderError { kNone, kCannotOpen, kNoVideoStream, kUnsupported, kNoMemory };

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  virtual const VideoStreamFacts& Facts() const = 0;
  // Decodes frame `index` (from 0) into rows of width pixels 0x00RRGGBB (alpha byte 0), pitch pixels apart. Going
  // on to the next frames decodes forward; any other frame is found from the key frame before it. False when the
  // frame cannot be decoded (the pixels are then left as they were).
  virtual bool DecodeFrame(std::int64_t index, std::uint32_t* pixels, int pitch) = 0;
  // The index one past the stream's last frame once decoding has met its end (or could not read on); -1 before.
  virtual std::int64_t GetEndFrame() const = 0;
};

// Null with the reason when the file cannot be opened, has no video stream or no decoder for it, or its frames are
// past the bound (kUnsupported; the library's look at the streams decodes no frame past it either).
std::unique_ptr<VideoDecoder> OpenVideoDecoder(std::string_view enginePath, VideoDecoderError& error);

}  // namespace platform
