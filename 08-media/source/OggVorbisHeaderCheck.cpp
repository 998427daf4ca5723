#include "08-media/source/OggVorbisHeaderCheck.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "02-base/fs/CFile.h"
#include "08-media/source/VorbisSetupHeader.h"

namespace {

// vorbisfile's step when it looks for the file's last page: it reads this much before the end.
constexpr std::size_t kChunkBytes = 65536;
constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::size_t kPageBytesMax = kPageHeaderBytes + 255 + 255 * 255;

std::span<const std::uint8_t> Bytes(const ogg_packet& packet) {
  return {packet.packet, static_cast<std::size_t>(std::max<long>(packet.bytes, 0))};
}

// A packet of the type byte and "vorbis".
bool IsVorbisHeader(std::span<const std::uint8_t> packet, std::uint8_t type) {
  constexpr std::string_view kVorbis = "vorbis";
  return packet.size() > kVorbis.size() && packet[0] == type &&
         std::memcmp(packet.data() + 1, kVorbis.data(), kVorbis.size()) == 0;
}

class COggSync {
 public:
  COggSync() { ogg_sync_init(&sync_); }
  ~COggSync() { ogg_sync_clear(&sync_); }
  COggSync(const COggSync&) = delete;
  COggSync& operator=(const COggSync&) = delete;

  // The next page as libogg finds it reading the file on from where it stands: false at the end.
  bool NextPage(CFile& file, ogg_page& page) {
    while (true) {
      const long got = ogg_sync_pageseek(&sync_, &page);
      if (got > 0) {
        return true;
      }
      if (got < 0) {
        continue;
      }
      char* buffer = ogg_sync_buffer(&sync_, kChunkBytes);
      const std::size_t read = buffer != nullptr ? file.Read(kChunkBytes, buffer) : 0;
      if (read == 0) {
        return false;
      }
      ogg_sync_wrote(&sync_, static_cast<long>(read));
    }
  }

 private:
  ogg_sync_state sync_{};
};

// vorbisfile's reading of a link's headers from a page on: the pages that begin streams, the first of them whose
// first packet is a Vorbis identification header choosing the stream; then that stream's pages until its comment
// and setup headers are whole. It fails where vorbisfile fails (a serial number twice among the beginning pages, no
// Vorbis stream among them, a broken packet or header, a second beginning page after them); the pages it is given
// are the caller's to find.
class CVorbisHeaderWalk {
 public:
  enum class State { kReading, kRead, kFailed };

  CVorbisHeaderWalk() { ogg_stream_init(&stream_, -1); }
  ~CVorbisHeaderWalk() { ogg_stream_clear(&stream_); }
  CVorbisHeaderWalk(const CVorbisHeaderWalk&) = delete;
  CVorbisHeaderWalk& operator=(const CVorbisHeaderWalk&) = delete;

  // The next page the walk comes to.
  State Take(ogg_page& page) {
    if (state_ != State::kReading) {
      return state_;
    }
    const bool ours = chosen_ && ogg_page_serialno(&page) == stream_.serialno;
    if (!beginningPassed_) {
      if (ours) {
        beginningPassed_ = true;
        ogg_stream_pagein(&stream_, &page);
        return Drain();
      }
      if (ogg_page_bos(&page) != 0) {
        return Begin(page);
      }
      if (!chosen_) {
        return state_ = State::kFailed;
      }
      // A page of another stream ends the beginning pages; it is passed over.
      beginningPassed_ = true;
      return Drain();
    }
    if (ours) {
      ogg_stream_pagein(&stream_, &page);
      return Drain();
    }
    if (ogg_page_bos(&page) != 0) {
      if (laterBeginning_) {
        return state_ = State::kFailed;
      }
      laterBeginning_ = true;
    }
    return state_;
  }

  // The serial numbers of the beginning pages taken.
  const std::vector<int>& BeginningSerials() const { return serials_; }
  // Once read: the stream's channels and its setup header.
  int Channels() const { return channels_; }
  std::span<const std::uint8_t> Setup() const { return setup_; }

 private:
  State Begin(ogg_page& page) {
    const int serial = ogg_page_serialno(&page);
    if (std::find(serials_.begin(), serials_.end(), serial) != serials_.end()) {
      return state_ = State::kFailed;
    }
    serials_.push_back(serial);
    if (!chosen_) {
      ogg_stream_reset_serialno(&stream_, serial);
      ogg_stream_pagein(&stream_, &page);
      ogg_packet packet;
      if (ogg_stream_packetout(&stream_, &packet) > 0 && packet.b_o_s != 0 && IsVorbisHeader(Bytes(packet), 1)) {
        chosen_ = true;
        channels_ = VorbisHeaderChannels(Bytes(packet));
        if (channels_ == 0) {
          return state_ = State::kFailed;
        }
      }
    }
    return state_;
  }

  // The stream's packets: the comment header, then the setup header.
  State Drain() {
    while (true) {
      ogg_packet packet;
      const int got = ogg_stream_packetout(&stream_, &packet);
      if (got == 0) {
        return state_;
      }
      if (got < 0) {
        return state_ = State::kFailed;
      }
      if (++packets_ == 2) {
        if (!IsVorbisCommentHeader(Bytes(packet))) {
          return state_ = State::kFailed;
        }
        continue;
      }
      const std::span<const std::uint8_t> bytes = Bytes(packet);
      setup_.assign(bytes.begin(), bytes.end());
      return state_ = State::kRead;
    }
  }

  State state_ = State::kReading;
  ogg_stream_state stream_{};
  bool chosen_ = false;
  bool beginningPassed_ = false;
  bool laterBeginning_ = false;
  int channels_ = 0;
  int packets_ = 1;
  std::vector<int> serials_;
  std::vector<std::uint8_t> setup_;
};

bool SetupPasses(const CVorbisHeaderWalk& walk, VorbisSetupCost& cost) {
  return CheckVorbisSetupHeader(walk.Setup(), walk.Channels(), cost);
}

// The serial number of the file's last page as vorbisfile finds it: reading on from a chunk before the end.
bool LastPageSerial(CFile& file, int& serial) {
  const std::uint32_t size = file.GetSize();
  const std::uint32_t begin = size > kChunkBytes ? static_cast<std::uint32_t>(size - kChunkBytes) : 0;
  if (size > INT32_MAX || file.Seek(static_cast<std::int32_t>(begin), SEEK_SET) != 0) {
    return false;
  }
  COggSync sync;
  ogg_page page;
  bool found = false;
  while (sync.NextPage(file, page)) {
    serial = ogg_page_serialno(&page);
    found = true;
  }
  return found;
}

// The file read whole, a window at a time, for every page at any offset (checksum right), in the order of their
// offsets: pages inside other pages too, where a search that starts in the middle of one may land.
class COggPageScan {
 public:
  explicit COggPageScan(CFile& file) : file_(file) {}

  bool Start() { return file_.Seek(0, SEEK_SET) == 0; }

  // Whether the scan passed a capture pattern whose page would run past the end of the file: libogg, reading on
  // from before it, waits there for the rest and finds no page after it.
  bool Cut() const { return cut_; }

  // The next page; false at the end of the file.
  bool Next(ogg_page& page, std::uint64_t& offset) {
    constexpr std::string_view kCapture = "OggS";
    while (true) {
      Cover();
      const std::size_t from = static_cast<std::size_t>(at_ - base_);
      if (from + kPageHeaderBytes > window_.size()) {
        return false;
      }
      const std::string_view text(reinterpret_cast<const char*>(window_.data()), window_.size());
      const std::size_t found = text.find(kCapture, from);
      if (found == std::string_view::npos) {
        at_ = base_ + window_.size() - (kCapture.size() - 1);
        if (ended_) {
          return false;
        }
        continue;
      }
      at_ = base_ + found;
      Cover();
      const std::size_t start = static_cast<std::size_t>(at_ - base_);
      ++at_;
      if (PageAt(start, page)) {
        offset = at_ - 1;
        return true;
      }
    }
  }

 private:
  // The window holds the longest page from the scan's position on, or the rest of the file.
  void Cover() {
    if (at_ + kPageBytesMax <= base_ + window_.size() || ended_) {
      return;
    }
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(at_ - base_));
    base_ = at_;
    while (window_.size() < 2 * kPageBytesMax && !ended_) {
      const std::size_t had = window_.size();
      window_.resize(had + kChunkBytes);
      const std::size_t read = file_.Read(kChunkBytes, window_.data() + had);
      window_.resize(had + read);
      ended_ = read == 0;
    }
  }

  // A whole page whose checksum is right, as libogg takes one.
  bool PageAt(std::size_t start, ogg_page& page) {
    std::uint8_t* bytes = window_.data() + start;
    const std::size_t left = window_.size() - start;
    // The window holds the longest page, or all the rest of the file.
    const std::size_t headerBytes = kPageHeaderBytes + bytes[26];
    if (headerBytes > left) {
      cut_ = true;
      return false;
    }
    std::size_t bodyBytes = 0;
    for (std::size_t i = kPageHeaderBytes; i < headerBytes; ++i) {
      bodyBytes += bytes[i];
    }
    if (headerBytes + bodyBytes > left) {
      cut_ = true;
      return false;
    }
    std::array<std::uint8_t, kPageHeaderBytes + 255> header{};
    std::memcpy(header.data(), bytes, headerBytes);
    ogg_page copy{header.data(), static_cast<long>(headerBytes), bytes + headerBytes, static_cast<long>(bodyBytes)};
    ogg_page_checksum_set(&copy);
    if (std::memcmp(header.data() + 22, bytes + 22, 4) != 0) {
      return false;
    }
    page = ogg_page{bytes, static_cast<long>(headerBytes), bytes + headerBytes, static_cast<long>(bodyBytes)};
    return true;
  }

  CFile& file_;
  std::vector<std::uint8_t> window_;
  std::uint64_t base_ = 0;
  std::uint64_t at_ = 0;
  bool ended_ = false;
  bool cut_ = false;
};

// A file of several links, read whole. vorbisfile looks for the links by bisection and reads the headers where a
// page of a stream the link before did not begin lies. The file must be a plain sequence of pages: no page inside
// another, where a search that starts in the middle of one may land, nor after a page cut off by the end of the file,
// which hides the pages after it from a reading that comes from before; each page of a stream its link began. Every
// walk from a beginning page must come to a setup header that passes, and all of them together must cost no more
// than `most`: vorbisfile fails to open a file at a link whose headers it cannot read, and keeps a little memory
// each time it does. As vorbisfile, a walk fails when its next page starts a chunk or more after the last. A real
// chain ends each walk within a few pages; a file that keeps more walks going, or makes them take more than a few
// visits for each of its pages, is refused rather than read at a cost that grows with the square of its pages.
bool EveryLinkPasses(CFile& file, const VorbisSetupCost& most) {
  constexpr std::size_t kWalksMax = 64;
  COggPageScan scan(file);
  if (!scan.Start()) {
    return false;
  }
  std::vector<std::unique_ptr<CVorbisHeaderWalk>> walks;
  // The streams the current link began.
  std::vector<int> serials;
  std::uint64_t links = 0;
  VorbisSetupCost cost;
  bool lastBegan = false;
  std::uint64_t end = 0;
  std::uint64_t pages = 0;
  std::uint64_t visits = 0;
  ogg_page page;
  std::uint64_t offset = 0;
  while (scan.Next(page, offset)) {
    if (offset < end || scan.Cut() || (!walks.empty() && offset - end >= kChunkBytes)) {
      return false;
    }
    const int serial = ogg_page_serialno(&page);
    const bool known = std::find(serials.begin(), serials.end(), serial) != serials.end();
    const bool begins = ogg_page_bos(&page) != 0;
    if (begins) {
      if (!lastBegan) {
        if (++links > kOggVorbisLinksMax) {
          return false;
        }
        serials.clear();
      } else if (known) {
        return false;
      }
      serials.push_back(serial);
      walks.push_back(std::make_unique<CVorbisHeaderWalk>());
    } else if (!known) {
      return false;
    }
    lastBegan = begins;
    end = offset + static_cast<std::uint64_t>(page.header_len + page.body_len);
    ++pages;
    for (auto it = walks.begin(); it != walks.end();) {
      ++visits;
      const CVorbisHeaderWalk::State state = (*it)->Take(page);
      if (state == CVorbisHeaderWalk::State::kFailed ||
          (state == CVorbisHeaderWalk::State::kRead &&
           (!SetupPasses(**it, cost) || cost.entries > most.entries || cost.values > most.values))) {
        return false;
      }
      it = state == CVorbisHeaderWalk::State::kRead ? walks.erase(it) : it + 1;
    }
    if (visits > 4 * pages + 256 || walks.size() > kWalksMax) {
      return false;
    }
  }
  return walks.empty();
}

}  // namespace

OggVorbisHeaders CheckOggVorbisHeaders(CFile& file) {
  if (file.Seek(0, SEEK_SET) != 0) {
    return OggVorbisHeaders::kRefused;
  }
  // The first link, read as vorbisfile reads it.
  CVorbisHeaderWalk first;
  CVorbisHeaderWalk::State state = CVorbisHeaderWalk::State::kReading;
  {
    COggSync sync;
    ogg_page page;
    while (state == CVorbisHeaderWalk::State::kReading && sync.NextPage(file, page)) {
      state = first.Take(page);
    }
  }
  VorbisSetupCost cost;
  if (state != CVorbisHeaderWalk::State::kRead || !SetupPasses(first, cost)) {
    return OggVorbisHeaders::kRefused;
  }
  // vorbisfile looks for later links only when the last page belongs to none of the first link's streams.
  const std::vector<int>& serials = first.BeginningSerials();
  int last = 0;
  if (LastPageSerial(file, last) && std::find(serials.begin(), serials.end(), last) != serials.end()) {
    return OggVorbisHeaders::kOneLink;
  }
  const std::uint64_t bytes = file.GetSize();
  const VorbisSetupCost most{std::max(kVorbisSetupEntriesMax, kOggVorbisChainEntriesPerByte * bytes),
                             std::max(kVorbisSetupValuesMax, kOggVorbisChainValuesPerByte * bytes)};
  return EveryLinkPasses(file, most) ? OggVorbisHeaders::kEveryLink : OggVorbisHeaders::kRefused;
}
