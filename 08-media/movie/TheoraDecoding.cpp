#include "08-media/movie/TheoraDecoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "01-platform/VideoDecoder.h"
#include "02-base/fs/CFile.h"

namespace {
// Control requests of the decoder.
constexpr int kGetMaxPostProcessing = 1;
constexpr int kSetPostProcessing = 3;
constexpr int kSetGranule = 5;
// The pieces in which the last granule position is looked for from the file's end.
constexpr std::int64_t kBackwardPiece = 65536;
// A seek halves the file's span until the frame lies within this many bytes (and the pages it begins on).
constexpr std::int64_t kSeekSpan = 4096;
}  // namespace

CTheoraDecoding::CTheoraDecoding(CFile& file) : file_(file) {
  ogg_sync_init(&sync_);
  theora_info_init(&info_);
  theora_comment_init(&comment_);
}

CTheoraDecoding::~CTheoraDecoding() {
  if (decoderMade_) {
    theora_clear(&decoder_);
  }
  if (streamMade_) {
    ogg_stream_clear(&stream_);
  }
  theora_comment_clear(&comment_);
  theora_info_clear(&info_);
  ogg_sync_clear(&sync_);
}

int CTheoraDecoding::ReadMore() {
  char* buffer = ogg_sync_buffer(&sync_, kReadSize);
  if (buffer == nullptr) {
    return 0;
  }
  const std::size_t read = file_.Read(kReadSize, buffer);
  ogg_sync_wrote(&sync_, static_cast<long>(read));
  return static_cast<int>(read);
}

bool CTheoraDecoding::FindStream() {
  ogg_page page;
  for (;;) {
    if (ReadMore() == 0) {
      return HasStream();
    }
    while (ogg_sync_pageout(&sync_, &page) > 0) {
      if (ogg_page_bos(&page) == 0) {
        if (!HasStream()) {
          return false;
        }
        ogg_stream_pagein(&stream_, &page);
        return true;
      }
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      ogg_packet packet;
      if (!HasStream() && ogg_stream_packetout(&test, &packet) > 0 &&
          theora_decode_header(&info_, &comment_, &packet) == 0) {
        std::memcpy(&stream_, &test, sizeof(test));
        streamMade_ = true;
        headerCount_ = 1;
      } else {
        ogg_stream_clear(&test);
      }
    }
  }
}

bool CTheoraDecoding::TakeHeaders() {
  ogg_packet packet;
  ogg_page page;
  while (headerCount_ >= 1 && headerCount_ < 3) {
    const int got = ogg_stream_packetout(&stream_, &packet);
    if (got < 0) {
      return false;
    }
    if (got > 0) {
      if (theora_decode_header(&info_, &comment_, &packet) != 0) {
        return false;
      }
      ++headerCount_;
      continue;
    }
    if (ogg_sync_pageout(&sync_, &page) > 0) {
      ogg_stream_pagein(&stream_, &page);
    } else if (ReadMore() == 0) {
      return false;
    }
  }
  return true;
}

bool CTheoraDecoding::Start() {
  if (!FindStream() || !TakeHeaders()) {
    return false;
  }
  // A frame of no size or beyond the bound is damage, not a movie: its buffers would cost what no screen shows.
  if (!platform::IsVideoFrameSizeTaken(info_.width, info_.height) || info_.fps_numerator == 0 ||
      info_.fps_denominator == 0) {
    return false;
  }
  if (theora_decode_init(&decoder_, &info_) != 0) {
    return false;
  }
  decoderMade_ = true;
  theora_control(&decoder_, kGetMaxPostProcessing, &maxPostProcessing_, sizeof(maxPostProcessing_));
  SetPostProcessingLevel(0);
  // The frames are read from the file's start again, each packet with its frame (the headers are no frames).
  ReadFrom(0);
  return true;
}

std::int64_t CTheoraDecoding::FindLastGranule() {
  if (!HasStream()) {
    return -1;
  }
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::int64_t granule = -1;
  // A piece at a time back from the end. The pages that begin inside a piece are read whole (past its end where they
  // reach beyond it), so every page is met once, and the first piece holding a page of the stream with a granule
  // position holds the last one.
  for (std::int64_t end = file_.GetSize(); end > 0 && granule < 0;) {
    const std::int64_t begin = std::max<std::int64_t>(end - kBackwardPiece, 0);
    ogg_sync_reset(&sync);
    file_.Seek(static_cast<std::int32_t>(begin), 0);
    for (std::int64_t at = begin; at < end;) {
      ogg_page page;
      const long got = ogg_sync_pageseek(&sync, &page);
      if (got > 0) {
        if (ogg_page_serialno(&page) == stream_.serialno && ogg_page_granulepos(&page) >= 0) {
          granule = ogg_page_granulepos(&page);
        }
        at += got;
      } else if (got < 0) {
        at -= got;
      } else {
        char* buffer = ogg_sync_buffer(&sync, kReadSize);
        const std::size_t read = buffer != nullptr ? file_.Read(kReadSize, buffer) : 0;
        if (read == 0) {
          break;
        }
        ogg_sync_wrote(&sync, static_cast<long>(read));
      }
    }
    end = begin;
  }
  ogg_sync_clear(&sync);
  return granule;
}

void CTheoraDecoding::SetPostProcessingLevel(int level) {
  theora_control(&decoder_, kSetPostProcessing, &level, sizeof(level));
}

void CTheoraDecoding::PassGranule(const ogg_packet& packet) {
  if (packet.granulepos >= 0) {
    ogg_int64_t granule = packet.granulepos;
    theora_control(&decoder_, kSetGranule, &granule, sizeof(granule));
  }
}

void CTheoraDecoding::ReadFrom(std::int64_t offset) {
  file_.Seek(static_cast<std::int32_t>(offset), 0);
  ogg_sync_reset(&sync_);
  if (streamMade_) {
    ogg_stream_reset(&stream_);
  }
  syncAt_ = offset;
  pagePackets_.clear();
  nextPacket_ = 0;
  unfinishedStart_ = -1;
  lastFrame_ = -1;
}

bool CTheoraDecoding::NextPage(ogg_page& page, std::int64_t& at, std::int64_t limit) {
  for (;;) {
    if (syncAt_ >= limit) {
      return false;
    }
    // A page's bytes, or bytes before one skipped (reading started inside a page, or damage).
    const long got = ogg_sync_pageseek(&sync_, &page);
    if (got > 0) {
      at = syncAt_;
      syncAt_ += got;
      return true;
    }
    if (got < 0) {
      syncAt_ -= got;
    } else if (ReadMore() == 0) {
      return false;
    }
  }
}

bool CTheoraDecoding::TakePage() {
  if (!HasStream() || !decoderMade_) {
    return false;
  }
  ogg_page page;
  std::int64_t at = 0;
  do {
    if (!NextPage(page, at)) {
      return false;
    }
  } while (ogg_page_serialno(&page) != stream_.serialno);
  // The packets that end on the page: a lacing value below 255 ends one. The first of them began on an earlier page
  // when the page continues one; libogg drops it when that beginning was not read.
  const int segments = page.header[26];
  int endings = 0;
  for (int i = 0; i < segments; ++i) {
    endings += page.header[27 + i] < 255 ? 1 : 0;
  }
  const bool continued = ogg_page_continued(&page) != 0;
  const bool endsUnfinished = segments > 0 && page.header[27 + segments - 1] == 255;
  pagePackets_.clear();
  nextPacket_ = 0;
  if (ogg_stream_pagein(&stream_, &page) == 0) {
    ogg_packet packet;
    for (int got; (got = ogg_stream_packetout(&stream_, &packet)) != 0;) {
      // A gap in the pages is reported once; the packets after it are good.
      if (got > 0) {
        pagePackets_.push_back({packet, -1, at});
      }
    }
  }
  const auto taken = static_cast<std::int64_t>(pagePackets_.size());
  const std::int64_t granule = ogg_page_granulepos(&page);
  // The page's granule position names the frame of the last packet that ends on it; the ones before it carry the
  // frames before. A page without one (damage) counts on from the frame before.
  const std::int64_t last = granule >= 0                                         ? GetGranuleFrame(granule)
                            : lastFrame_ >= 0 && lastFrame_ <= INT64_MAX - taken ? lastFrame_ + taken
                                                                                 : -1;
  for (std::int64_t i = 0; i < taken; ++i) {
    PagePacket& taking = pagePackets_[static_cast<std::size_t>(i)];
    taking.frame = last >= 0 && last - (taken - 1 - i) >= 0 ? last - (taken - 1 - i) : -1;
    if (i == 0 && continued && endings == taken && unfinishedStart_ >= 0) {
      taking.start = unfinishedStart_;
    }
  }
  if (taken > 0 && last >= 0) {
    lastFrame_ = last;
  }
  if (!endsUnfinished) {
    unfinishedStart_ = -1;
  } else if (endings > 0 || !continued) {
    unfinishedStart_ = at;
  }
  // Header packets are no frames.
  std::erase_if(pagePackets_, [](const PagePacket& taking) {
    return taking.packet.bytes > 0 && (taking.packet.packet[0] & 0x80) != 0;
  });
  return true;
}

CTheoraDecoding::PagePacket* CTheoraDecoding::PeekPacket() {
  while (nextPacket_ >= pagePackets_.size()) {
    if (!TakePage()) {
      return nullptr;
    }
  }
  return &pagePackets_[nextPacket_];
}

bool CTheoraDecoding::NextPacket(ogg_packet& packet) {
  const PagePacket* next = PeekPacket();
  if (next == nullptr) {
    return false;
  }
  packet = next->packet;
  ++nextPacket_;
  PassGranule(packet);
  return true;
}

bool CTheoraDecoding::MarkAt(std::int64_t offset, std::int64_t limit, PageMark& mark) {
  ReadFrom(offset);
  ogg_page page;
  std::int64_t at = 0;
  while (NextPage(page, at, limit)) {
    const std::int64_t granule = ogg_page_granulepos(&page);
    if (ogg_page_serialno(&page) == stream_.serialno && granule >= 0) {
      // The granule position's high part counts to the key frame, the low part the frames since.
      const int shift = std::countr_zero(std::max<ogg_uint32_t>(info_.keyframe_frequency_force, 1));
      mark.frame = GetGranuleFrame(granule);
      mark.keyFrame = GetGranuleFrame(granule >> shift << shift);
      return true;
    }
  }
  return false;
}

std::int64_t CTheoraDecoding::OffsetBefore(std::int64_t frame) {
  // Halving the span between an offset whose first marked page is at most the frame (the file's start, whose header
  // pages count as before every frame) and one whose is past it, or the end: a few dozen marks, each read up to
  // the end of its half.
  std::int64_t before = 0;
  std::int64_t after = file_.GetSize();
  while (after - before > kSeekSpan) {
    const std::int64_t middle = before + (after - before) / 2;
    PageMark mark{};
    if (MarkAt(middle, after, mark) && mark.frame <= frame) {
      before = middle;
    } else {
      after = middle;
    }
  }
  return before;
}

bool CTheoraDecoding::SeekToFrame(std::int64_t frame) {
  if (!HasStream() || !decoderMade_) {
    return false;
  }
  frame = std::max<std::int64_t>(frame, 0);
  // The key frame the frame is decoded from: the last key frame packet read on the way from an offset before the
  // frame, or else the key frame the first marked page names (which may begin before that offset).
  const std::int64_t from = OffsetBefore(frame);
  PageMark first{-1, -1};
  const bool marked = MarkAt(from, file_.GetSize(), first);
  ReadFrom(from);
  std::int64_t keyFrame = -1;
  std::int64_t keyStart = -1;
  PagePacket* next = nullptr;
  while ((next = PeekPacket()) != nullptr && next->frame < frame) {
    if (next->frame >= 0 && theora_packet_iskeyframe(&next->packet) == 1) {
      keyFrame = next->frame;
      keyStart = next->start;
    }
    ++nextPacket_;
  }
  if (next == nullptr) {
    return false;
  }
  if (theora_packet_iskeyframe(&next->packet) == 1) {
    // The first frame at or after the frame is a key frame: nothing to decode before it.
    return true;
  }
  std::int64_t decodeFrom = keyStart;
  if (keyFrame < 0) {
    // No key frame on the way: the frame's is the one the first marked page names, read whole from before it.
    keyFrame = marked && first.keyFrame <= frame ? first.keyFrame : -1;
    decodeFrom = keyFrame >= 0 ? OffsetBefore(keyFrame - 1) : 0;
  }
  ReadFrom(decodeFrom);
  ogg_packet packet;
  while ((next = PeekPacket()) != nullptr && next->frame < frame) {
    // The frames before the key frame are passed over (and those of unknown place with them); with no key frame
    // known, all are decoded from the file's start.
    const bool decode = next->frame >= keyFrame;
    NextPacket(packet);
    if (decode) {
      DecodePacket(packet);
    }
  }
  return next != nullptr;
}
