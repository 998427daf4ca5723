#pragma once

#include <cstdint>
#include <memory>

#include "01-platform/VideoDecoder.h"
#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"

// The picture side of an AVI movie: the first video stream, its frame count and rate, and the picture that holds
// the frame last drawn.
class CAviVideoStream {
 public:
  // Results of Open; any non-zero one means the movie has no video.
  enum : int {
    kOpened = 0,
    kNoFile = 1,
    kNoVideoStream = 2,
    kNoFirstFrame = 3,
    kNoPicture = 8,
  };

  CAviVideoStream() = default;
  CAviVideoStream(const CAviVideoStream&) = delete;
  CAviVideoStream& operator=(const CAviVideoStream&) = delete;

  // The file could not be opened at all (so the movie has neither picture nor sound).
  int Open(const CPath& path, bool& fileMissing);
  // The frame at ms of the movie's clock, at most the last one.
  std::int64_t FrameAt(std::int64_t ms) const;
  // Draws the frame at ms into the picture unless it is the one drawn last.
  void Decode(std::int64_t ms);
  // The frame at ms, drawn into the target (filtered when scaled).
  void Draw(std::int64_t ms, CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip);

  int GetWidth() const { return picture_.GetWidth(); }
  int GetHeight() const { return picture_.GetHeight(); }
  const platform::VideoStreamFacts& GetFacts() const { return facts_; }
  std::int64_t GetLastDrawn() const { return lastDrawn_; }
  CPixelBuffer& GetPicture() { return picture_; }

 private:
  std::unique_ptr<platform::VideoDecoder> decoder_;
  platform::VideoStreamFacts facts_;
  CPixelBuffer picture_;
  std::int64_t lastDrawn_ = -1;
};
