/*
 * Maps movie time to a frame number and decodes that frame into one reused picture. Open must
 * succeed first; on each failure it leaves decoder_ null, which turns Decode and Draw into no-ops.
 * Draw goes through Decode, so lastDrawn_ spares repeated decoding however often the same frame is
 * requested.
 */
#include "08-media/movie/CAviVideoStream.h"

#include <algorithm>

#include "08-media/movie/MovieDraw.h"
#include "08-media/movie/MovieTiming.h"

int CAviVideoStream::Open(const CPath& path, bool& fileMissing) {
  fileMissing = false;
  platform::VideoDecoderError error = platform::VideoDecoderError::kNone;
  decoder_ = platform::OpenVideoDecoder(path.GetFullPath(), error);
  if (decoder_ == nullptr) {
    fileMissing = error == platform::VideoDecoderError::kCannotOpen;
    return fileMissing ? kNoFile : kNoVideoStream;
  }
  facts_ = decoder_->Facts();
  picture_.SetGdiBacked(true);
  if (picture_.CreateFilled(facts_.width, facts_.height, 0) != CPixelBuffer::kCreateOk) {
    decoder_.reset();
    return kNoPicture;
  }
  // The first frame must be readable; the frame last drawn stays none, so the first decode draws.
  if (!decoder_->DecodeFrame(0, picture_.GetPixels(), facts_.width)) {
    decoder_.reset();
    picture_.Destroy();
    return kNoFirstFrame;
  }
  if (facts_.frameCount <= 0) {
    // Keeps the cap in FrameAt from falling below 0 when the stream states no usable count.
    facts_.frameCount = 1;
  }
  lastDrawn_ = -1;
  return kOpened;
}

std::int64_t CAviVideoStream::FrameAt(std::int64_t ms) const {
  if (facts_.rateNumerator <= 0) {
    return 0;
  }
  // With 250 frames at 25 per second, 12000 ms would be frame 300 and yields 249.
  return std::min(MovieFrameAt(ms, facts_.rateNumerator, facts_.rateDenominator), facts_.frameCount - 1);
}

void CAviVideoStream::Decode(std::int64_t ms) {
  if (decoder_ == nullptr) {
    return;
  }
  const std::int64_t frame = FrameAt(ms);
  if (frame != lastDrawn_) {
    // Noted before decoding, so a frame that fails is not tried again while the clock stays on it.
    lastDrawn_ = frame;
    decoder_->DecodeFrame(frame, picture_.GetPixels(), picture_.GetWidth());
  }
}

void CAviVideoStream::Draw(std::int64_t ms, CPixelBuffer& target, int x, int y, int width, int height,
                           const CRect* clip) {
  if (decoder_ == nullptr) {
    return;
  }
  Decode(ms);
  DrawMovieFrame(picture_, target, x, y, width, height, clip, true);
}
