#pragma once

// Ogg Vorbis streams written bit by bit, with headers of the test's choosing: a setup header of the books it names,
// one floor of two points and those it names, one residue, one mapping (with the coupling steps it names) and one
// mode of 256-sample blocks, and audio packets that decode to silence (or, loud, a floor and a residue word for
// every channel).

#include <ogg/ogg.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/08-media/SoundFixtures.h"

// Bits as Vorbis packs them, least significant first.
class VorbisBitWriter {
 public:
  // The low bits of the value; past its 64 bits, zeros.
  VorbisBitWriter& Put(std::uint64_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++at_) {
      if (at_ % 8 == 0) {
        bytes_ += '\0';
      }
      if (i < 64 && ((value >> i) & 1u) != 0) {
        bytes_.back() = static_cast<char>(bytes_.back() | (1 << (at_ % 8)));
      }
    }
    return *this;
  }
  VorbisBitWriter& Text(std::string_view text) {
    for (const char c : text) {
      Put(static_cast<std::uint8_t>(c), 8);
    }
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::uint64_t at_ = 0;
};

struct VorbisTestBook {
  std::uint32_t dim = 1;
  // Written in order: the first code length and how many codes each length from it on has.
  std::uint32_t firstLength = 0;
  std::vector<std::uint32_t> runs;
  // Otherwise one length for each entry.
  std::vector<std::uint32_t> lengths;
  // A lattice of the values 0, 1, ... in each dimension (a residue stage needs values).
  bool lattice = false;

  std::uint32_t Entries() const {
    std::uint32_t entries = static_cast<std::uint32_t>(lengths.size());
    for (const std::uint32_t run : runs) {
      entries += run;
    }
    return entries;
  }
};

// A book of the given length for each entry, with values or without.
inline VorbisTestBook VorbisBook(std::vector<std::uint32_t> lengths, bool lattice = false, std::uint32_t dim = 1) {
  VorbisTestBook book;
  book.lengths = std::move(lengths);
  book.lattice = lattice;
  book.dim = dim;
  return book;
}

// A book of entries codes that fill its tree, written in order: one code of length - 1, the rest of the given length.
inline VorbisTestBook OrderedVorbisBook(std::uint32_t length) {
  VorbisTestBook book;
  book.firstLength = length - 1;
  book.runs = {1, (1u << length) - 2};
  return book;
}

struct VorbisTestSetup {
  std::vector<VorbisTestBook> books;
  std::uint32_t residueType = 0;
  std::uint32_t classBook = 0;
  // The book of the one class's one stage; none when negative.
  int stageBook = -1;
  // The floor's points besides the two ends of its range (0 and 128), in one partition of a class without books: at
  // most 8.
  std::vector<std::uint32_t> floorPoints;
  // The mapping's coupling steps: the magnitude and the angle channel of each.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> coupling;
};

inline void PutVorbisBook(VorbisBitWriter& w, const VorbisTestBook& book) {
  const std::uint32_t entries = book.Entries();
  w.Put(0x564342, 24).Put(book.dim, 16).Put(entries, 24);
  if (!book.runs.empty()) {
    w.Put(1, 1).Put(book.firstLength - 1, 5);
    std::uint32_t done = 0;
    for (const std::uint32_t run : book.runs) {
      w.Put(run, static_cast<int>(std::bit_width(entries - done)));
      done += run;
    }
  } else {
    w.Put(0, 1).Put(0, 1);
    for (const std::uint32_t length : book.lengths) {
      w.Put(length - 1, 5);
    }
  }
  if (!book.lattice) {
    w.Put(0, 4);
    return;
  }
  // Values per dimension: the greatest v with v^dim at most the entries (none for a book of no dimensions).
  std::uint32_t values = book.dim == 0 ? 0 : 1;
  auto power = [&](std::uint64_t v) {
    std::uint64_t p = 1;
    for (std::uint32_t i = 0; i < book.dim && p <= entries; ++i) {
      p *= v;
    }
    return p;
  };
  while (values != 0 && power(values + 1) <= entries) {
    ++values;
  }
  const int bits = values < 2 ? 1 : static_cast<int>(std::bit_width(values - 1));
  // Minimum 0 and step 1 as Vorbis packs a float: mantissa, then the exponent biased by 788.
  w.Put(1, 4).Put(0, 32).Put(788u << 21 | 1u, 32).Put(static_cast<std::uint64_t>(bits - 1), 4).Put(0, 1);
  for (std::uint32_t v = 0; v < values; ++v) {
    w.Put(v, bits);
  }
}

inline std::string VorbisIdHeader(int channels, long rate) {
  VorbisBitWriter w;
  w.Put(1, 8).Text("vorbis").Put(0, 32).Put(static_cast<std::uint64_t>(channels), 8);
  w.Put(static_cast<std::uint64_t>(rate), 32).Put(0, 96).Put(8, 4).Put(8, 4).Put(1, 1);
  return w.Bytes();
}

inline std::string VorbisCommentHeader() {
  constexpr std::string_view kVendor = "test";
  VorbisBitWriter w;
  w.Put(3, 8).Text("vorbis").Put(kVendor.size(), 32).Text(kVendor).Put(0, 32).Put(1, 1);
  return w.Bytes();
}

// The setup header of a stream of that many channels.
inline std::string VorbisSetupHeader(const VorbisTestSetup& setup, int channels = 1) {
  VorbisBitWriter w;
  w.Put(5, 8).Text("vorbis").Put(setup.books.size() - 1, 8);
  for (const VorbisTestBook& book : setup.books) {
    PutVorbisBook(w, book);
  }
  // No time settings; floor 1 over positions 0..128, its further points in one partition.
  w.Put(0, 6).Put(0, 16);
  const std::vector<std::uint32_t>& points = setup.floorPoints;
  w.Put(0, 6).Put(1, 16).Put(points.empty() ? 0 : 1, 5);
  if (!points.empty()) {
    // The partition's class 0: a point for each dimension, no subclasses, no book (the points' values are 0).
    w.Put(0, 4).Put(points.size() - 1, 3).Put(0, 2).Put(0, 8);
  }
  w.Put(0, 2).Put(7, 4);
  for (const std::uint32_t x : points) {
    w.Put(x, 7);
  }
  // One residue over the 128 spectral lines of a block in partitions of 32, one class.
  w.Put(0, 6).Put(setup.residueType, 16).Put(0, 24).Put(128, 24).Put(31, 24).Put(0, 6).Put(setup.classBook, 8);
  if (setup.stageBook >= 0) {
    w.Put(1, 3).Put(0, 1).Put(static_cast<std::uint64_t>(setup.stageBook), 8);
  } else {
    w.Put(0, 3).Put(0, 1);
  }
  // One mapping of one submap and the coupling steps; one mode of short blocks.
  w.Put(0, 6).Put(0, 16).Put(0, 1).Put(setup.coupling.empty() ? 0 : 1, 1);
  if (!setup.coupling.empty()) {
    const int width = static_cast<int>(std::bit_width(static_cast<unsigned>(channels - 1)));
    w.Put(setup.coupling.size() - 1, 8);
    for (const auto& [magnitude, angle] : setup.coupling) {
      w.Put(magnitude, width).Put(angle, width);
    }
  }
  w.Put(0, 2).Put(0, 8).Put(0, 8).Put(0, 8);
  w.Put(0, 6).Put(0, 1).Put(0, 16).Put(0, 16).Put(0, 8);
  w.Put(1, 1);
  return w.Bytes();
}

// An audio packet: silent (every channel's floor unused), or loud (each channel's floor at the middle of its range
// and zero bits for the residue to read its words from).
inline std::string VorbisAudioPacket(int channels, bool loud) {
  VorbisBitWriter w;
  w.Put(0, 1);
  for (int c = 0; c < channels; ++c) {
    w.Put(loud ? 1 : 0, 1);
    if (loud) {
      w.Put(128, 8).Put(128, 8);
    }
  }
  if (loud) {
    w.Put(0, 64);
  }
  return w.Bytes();
}

// The three headers and frames of audio in packets of 128 samples, on pages of the serial number.
inline std::string VorbisTestStream(const std::vector<std::string>& headers, int channels, int frames, int serial,
                                    bool loud = false) {
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  std::string out;
  auto take = [&](bool flush) { AppendOggPages(stream, out, flush); };
  auto put = [&](const std::string& bytes, ogg_int64_t granule, long number, bool last) {
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = number == 0 ? 1 : 0;
    packet.e_o_s = last ? 1 : 0;
    packet.granulepos = granule;
    packet.packetno = number;
    ogg_stream_packetin(&stream, &packet);
  };
  long number = 0;
  for (const std::string& header : headers) {
    put(header, 0, number++, false);
    take(true);
  }
  // The first block gives no samples; each one after it 128.
  const int packets = (frames + 127) / 128 + 1;
  const std::string audio = VorbisAudioPacket(channels, loud);
  for (int i = 0; i < packets; ++i) {
    const bool last = i == packets - 1;
    put(audio, last ? frames : i * 128, number++, last);
    take(false);
  }
  take(true);
  ogg_stream_clear(&stream);
  return out;
}

inline std::string VorbisTestStream(const VorbisTestSetup& setup, int channels, long rate, int frames, int serial,
                                    bool loud = false) {
  return VorbisTestStream({VorbisIdHeader(channels, rate), VorbisCommentHeader(), VorbisSetupHeader(setup, channels)},
                          channels, frames, serial, loud);
}

// The first packets of an Ogg file's first stream, at most count.
inline std::vector<std::string> OggPackets(const std::string& file, std::size_t count) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0);
  std::vector<std::string> packets;
  ogg_page page;
  for (bool first = true; packets.size() < count && ogg_sync_pageout(&sync, &page) > 0; first = false) {
    if (first) {
      ogg_stream_reset_serialno(&stream, ogg_page_serialno(&page));
    }
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    while (packets.size() < count && ogg_stream_packetout(&stream, &packet) > 0) {
      packets.emplace_back(reinterpret_cast<const char*>(packet.packet), static_cast<std::size_t>(packet.bytes));
    }
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return packets;
}

// A seed of the setup header target: the channels and block sizes (2^(6 + shortStep) and 2^(6 + shortStep +
// longStep) samples), then the setup header.
inline std::string VorbisSetupSeed(int channels, int shortStep, int longStep, const std::string& setup) {
  return static_cast<char>((channels - 1) | shortStep << 3 | longStep << 5) + setup;
}
