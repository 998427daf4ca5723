#include "08-media/movie/TheoraDecoding.h"

#include <algorithm>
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

bool CTheoraDecoding::AtEnd() const { return file_.Tell() < 0 || file_.Tell() >= file_.GetSize(); }

void CTheoraDecoding::QueuePages() {
  ogg_page page;
  // A negative answer only says that bytes before a page were skipped (reading started inside a page).
  for (int got; (got = ogg_sync_pageout(&sync_, &page)) != 0;) {
    if (got > 0 && streamMade_) {
      ogg_stream_pagein(&stream_, &page);
    }
  }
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
  QueuePages();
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

bool CTheoraDecoding::NextPacket(ogg_packet& packet) {
  if (!HasStream()) {
    return false;
  }
  int got = 0;
  // A gap in the pages (after a reset at an arbitrary offset) is reported once; the packets after it are good.
  while ((got = ogg_stream_packetout(&stream_, &packet)) < 0) {
  }
  if (got == 0) {
    return false;
  }
  PassGranule(packet);
  return true;
}

bool CTheoraDecoding::NextFrame(bool keyFramesOnly) {
  ogg_packet packet;
  for (;;) {
    if (NextPacket(packet)) {
      if (keyFramesOnly && theora_packet_iskeyframe(&packet) != 1) {
        continue;
      }
      if (DecodePacket(packet)) {
        return true;
      }
      continue;
    }
    if (AtEnd() || !HasStream() || ReadMore() == 0) {
      return false;
    }
    QueuePages();
  }
}

void CTheoraDecoding::ResetAt(std::int64_t offset) {
  file_.Seek(static_cast<std::int32_t>(offset), 0);
  ogg_sync_clear(&sync_);
  ogg_sync_init(&sync_);
  if (decoderMade_) {
    theora_clear(&decoder_);
    decoderMade_ = false;
  }
  if (streamMade_) {
    ogg_stream_reset(&stream_);
  }
  if (HasStream() && theora_decode_init(&decoder_, &info_) == 0) {
    decoderMade_ = true;
  }
}
