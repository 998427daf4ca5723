#pragma once

// Movie files made by the tests: uncompressed AVI files (with or without a PCM sound stream) whose frames show
// which frame they are, and Ogg Theora files through the reference encoder.

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "fuzz/support/OggPageChecksums.h"
#include "tests/08-media/SoundFixtures.h"

// The colour (0x00RRGGBB) of pixel (x, y) of frame f of the AVI fixtures: every frame and position differ.
inline std::uint32_t AviFrameColour(int frame, int x, int y) {
  return (static_cast<std::uint32_t>((frame * 7) & 0xFF) << 16) | (static_cast<std::uint32_t>(x * 16 & 0xFF) << 8) |
         static_cast<std::uint32_t>(y * 16 & 0xFF);
}

struct AviSound {
  std::uint16_t channels = 1;
  std::uint16_t bits = 16;
  std::uint32_t rate = 8000;
  std::string data;  // PCM, spread over the frames' time
};

// An AVI file of `frames` frames of width x height 24-bit bottom-up pictures at rate / scale frames per second,
// optionally with a PCM sound stream interleaved.
inline std::string AviMovie(int width, int height, std::uint32_t rate, std::uint32_t scale, int frames,
                            const AviSound* sound = nullptr) {
  const std::uint32_t streams = sound != nullptr ? 2 : 1;
  const std::string avih = Le32(static_cast<std::uint32_t>(1000000ull * scale / rate)) + Le32(0) + Le32(0) +
                           Le32(0x10) + Le32(static_cast<std::uint32_t>(frames)) + Le32(0) + Le32(streams) + Le32(0) +
                           Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height)) +
                           std::string(16, '\0');
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t frameBytes = rowBytes * static_cast<std::uint32_t>(height);
  const std::string strh = "vids" + std::string("DIB ") + Le32(0) + Le16(0) + Le16(0) + Le32(0) + Le32(scale) +
                           Le32(rate) + Le32(0) + Le32(static_cast<std::uint32_t>(frames)) + Le32(frameBytes) +
                           Le32(0xFFFFFFFF) + Le32(0) + std::string(8, '\0');
  const std::string bitmap = Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
                             Le32(static_cast<std::uint32_t>(height)) + Le16(1) + Le16(24) + Le32(0) +
                             Le32(frameBytes) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
  std::string videoList = List("strl", {Chunk("strh", strh), Chunk("strf", bitmap)});
  std::string audioList;
  std::uint32_t align = 0;
  if (sound != nullptr) {
    align = sound->channels * sound->bits / 8u;
    const std::uint32_t soundFrames = static_cast<std::uint32_t>(sound->data.size() / align);
    const std::string astrh = "auds" + Le32(0) + Le32(0) + Le16(0) + Le16(0) + Le32(0) + Le32(align) +
                              Le32(align * sound->rate) + Le32(0) + Le32(soundFrames) + Le32(0) + Le32(0xFFFFFFFF) +
                              Le32(align) + std::string(8, '\0');
    audioList = List("strl", {Chunk("strh", astrh),
                              Chunk("strf", FormatRecord(1, sound->channels, sound->rate, sound->bits, true))});
  }
  std::string movi = "movi";
  std::string index;
  const std::size_t soundPerFrame =
      sound != nullptr && frames > 0 ? (sound->data.size() / align + frames - 1) / frames * align : 0;
  for (int f = 0; f < frames; ++f) {
    std::string picture;
    picture.reserve(frameBytes);
    for (int row = height - 1; row >= 0; --row) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t c = AviFrameColour(f, x, row);
        picture += static_cast<char>(c & 0xFF);
        picture += static_cast<char>((c >> 8) & 0xFF);
        picture += static_cast<char>((c >> 16) & 0xFF);
      }
      picture.append(rowBytes - static_cast<std::uint32_t>(width) * 3, '\0');
    }
    index += "00db" + Le32(0x10) + Le32(static_cast<std::uint32_t>(movi.size())) + Le32(frameBytes);
    movi += Chunk("00db", picture);
    if (sound != nullptr && soundPerFrame * f < sound->data.size()) {
      const std::string piece = sound->data.substr(soundPerFrame * f, soundPerFrame);
      index += "01wb" + Le32(0x10) + Le32(static_cast<std::uint32_t>(movi.size())) +
               Le32(static_cast<std::uint32_t>(piece.size()));
      movi += Chunk("01wb", piece);
    }
  }
  const std::string hdrl = sound != nullptr ? List("hdrl", {Chunk("avih", avih), videoList, audioList})
                                            : List("hdrl", {Chunk("avih", avih), videoList});
  return Riff("AVI ", {hdrl, Chunk("LIST", movi), Chunk("idx1", index)});
}

// The movie with its main header and its video stream's picture header made to claim another frame size: a file of
// a few hundred bytes whose pictures are far larger.
inline std::string AviClaimingFrame(std::string movie, int width, int height) {
  const auto put = [&](std::size_t at, int value) { movie.replace(at, 4, Le32(static_cast<std::uint32_t>(value))); };
  const std::size_t avih = movie.find("avih");
  const std::size_t strf = movie.find("strf");
  if (avih == std::string::npos || strf == std::string::npos) {
    return movie;
  }
  // After each chunk's id and size: the main header's width and height follow eight other fields, the picture
  // header's its size.
  put(avih + 8 + 32, width);
  put(avih + 8 + 36, height);
  put(strf + 8 + 4, width);
  put(strf + 8 + 8, height);
  return movie;
}

// The luma levels of frame f of the Theora fixtures (chroma neutral): the left half counts frames modulo 40, the
// right half the forties, so frames tell themselves apart by brightness.
inline int TheoraLeftLuma(int frame) { return 24 + (frame % 40) * 5; }
inline int TheoraRightLuma(int frame) { return 24 + (frame / 40) * 40; }

// The index whose level best explains a grey pixel the player showed, among count levels.
inline int NearestLevel(std::uint32_t pixel, int count, int (*luma)(int)) {
  const int red = static_cast<int>((pixel >> 16) & 0xFF);
  int best = -1;
  int bestDistance = 1 << 30;
  for (int i = 0; i < count; ++i) {
    const int distance = std::abs(static_cast<int>(1.164 * (luma(i) - 16)) - red);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The frame a picture of the Theora fixtures shows in the rectangle (x, y, width, height) of the buffer.
inline int TheoraFrameShown(const CPixelBuffer& picture, int x = 0, int y = 0, int width = 64, int height = 48) {
  const std::uint32_t* row = picture.Row(y + height / 2);
  const int low = NearestLevel(row[x + width / 4], 40, &TheoraLeftLuma);
  const int high = NearestLevel(row[x + width * 3 / 4], 6, [](int i) { return TheoraRightLuma(i * 40); });
  return high * 40 + low;
}

struct TheoraClip {
  int width = 64;  // multiples of 16
  int height = 48;
  std::uint32_t fpsNumerator = 30;
  std::uint32_t fpsDenominator = 1;
  int frames = 30;
  int keyInterval = 8;
  // How the frames lie on the pages: each on a page of its own, as movie encoders write large pictures; several to a
  // page, as libogg fills pages of about 4096 bytes; or on pages of at most four segments (1020 bytes), small frames
  // several to a page and large ones each over several, as the frames of a 4K movie lie on pages of 64 KB.
  enum class Pages { kOnePerFrame, kShared, kSmall } pages = Pages::kOnePerFrame;
  // The top rows of this many are the same noise in every frame, which makes the key frames large.
  int noiseRows = 0;
};

// An Ogg Theora file of grey frames, two flat halves each (TheoraLeftLuma, TheoraRightLuma).
inline std::string EncodeTheora(const TheoraClip& clip) {
  th_info info;
  th_info_init(&info);
  info.frame_width = static_cast<ogg_uint32_t>(clip.width);
  info.frame_height = static_cast<ogg_uint32_t>(clip.height);
  info.pic_width = info.frame_width;
  info.pic_height = info.frame_height;
  info.fps_numerator = clip.fpsNumerator;
  info.fps_denominator = clip.fpsDenominator;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.target_bitrate = 0;
  info.quality = 48;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  th_info_clear(&info);
  int interval = clip.keyInterval;
  th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x5EED);
  std::string out;
  ogg_page page;
  auto takePages = [&](bool flush) {
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) > 0) {
      out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
      out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
  };
  // The small pages are made here: libogg ends a page only after four packets or 255 segments.
  struct Piece {
    std::uint8_t lacing;
    bool ends;  // the last segment of its packet
    std::int64_t granule;
    std::string bytes;
  };
  std::vector<Piece> pieces;
  std::uint32_t sequence = 3;  // after the three header pages
  const auto writeSmallPages = [&](bool lastIsEnd) {
    for (std::size_t first = 0; first < pieces.size(); first += 4) {
      const std::size_t end = std::min(first + 4, pieces.size());
      std::int64_t granule = -1;
      std::string body;
      std::string lacing;
      for (std::size_t i = first; i < end; ++i) {
        granule = pieces[i].ends ? pieces[i].granule : granule;
        body += pieces[i].bytes;
        lacing += static_cast<char>(pieces[i].lacing);
      }
      const bool continued = first > 0 && !pieces[first - 1].ends;
      const bool last = end == pieces.size() && lastIsEnd;
      std::string header = "OggS";
      header += '\0';
      header += static_cast<char>((continued ? 1 : 0) | (last ? 4 : 0));
      for (int i = 0; i < 8; ++i) {
        header += static_cast<char>(static_cast<std::uint64_t>(granule) >> (8 * i));
      }
      for (const std::uint32_t value : {0x5EEDu, sequence++, 0u}) {
        for (int i = 0; i < 4; ++i) {
          header += static_cast<char>(value >> (8 * i));
        }
      }
      header += static_cast<char>(lacing.size());
      std::string pageBytes = header + lacing + body;
      const std::uint32_t crc =
          OggPageChecksum(std::span(reinterpret_cast<const std::uint8_t*>(pageBytes.data()), pageBytes.size()));
      for (int i = 0; i < 4; ++i) {
        pageBytes[22 + i] = static_cast<char>(crc >> (8 * i));
      }
      out += pageBytes;
    }
  };
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    takePages(true);
  }
  th_comment_clear(&comment);
  std::vector<unsigned char> y(static_cast<std::size_t>(clip.width * clip.height));
  std::vector<unsigned char> chroma(static_cast<std::size_t>(clip.width * clip.height / 4), 128);
  for (int f = 0; f < clip.frames; ++f) {
    std::uint32_t noise = 12345;
    for (int row = 0; row < clip.height; ++row) {
      unsigned char* line = y.data() + static_cast<std::ptrdiff_t>(row) * clip.width;
      std::fill(line, line + clip.width / 2, static_cast<unsigned char>(TheoraLeftLuma(f)));
      std::fill(line + clip.width / 2, line + clip.width, static_cast<unsigned char>(TheoraRightLuma(f)));
      for (int x = 0; row < clip.noiseRows && x < clip.width; ++x) {
        noise = noise * 1103515245u + 12345u;
        line[x] = static_cast<unsigned char>(noise >> 24);
      }
    }
    th_ycbcr_buffer planes;
    planes[0] = {clip.width, clip.height, clip.width, y.data()};
    planes[1] = {clip.width / 2, clip.height / 2, clip.width / 2, chroma.data()};
    planes[2] = {clip.width / 2, clip.height / 2, clip.width / 2, chroma.data()};
    th_encode_ycbcr_in(encoder, planes);
    const bool last = f + 1 == clip.frames;
    while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
      if (clip.pages != TheoraClip::Pages::kSmall) {
        ogg_stream_packetin(&stream, &packet);
        takePages(clip.pages == TheoraClip::Pages::kOnePerFrame);
        continue;
      }
      // Segments of 255 bytes, and a shorter one (maybe empty) that ends the packet.
      const auto bytes = static_cast<std::size_t>(packet.bytes);
      for (std::size_t at = 0;; at += 255) {
        const std::size_t length = std::min<std::size_t>(255, bytes - at);
        pieces.push_back({static_cast<std::uint8_t>(length), length < 255, packet.granulepos,
                          std::string(reinterpret_cast<const char*>(packet.packet) + at, length)});
        if (length < 255) {
          break;
        }
      }
    }
  }
  writeSmallPages(true);
  takePages(true);
  ogg_stream_clear(&stream);
  th_encode_free(encoder);
  return out;
}

// The movie with its identification header made to claim another coded frame size (in macroblocks of 16) and
// picture size, its page's checksum made right again: a movie of a few kilobytes whose pictures are far larger.
inline std::string TheoraClaimingFrame(const std::string& movie, int width, int height) {
  std::vector<std::uint8_t> bytes(movie.begin(), movie.end());
  const std::size_t header = movie.find("\x80theora");
  if (header == std::string::npos) {
    return movie;
  }
  const auto put = [&](std::size_t at, int value, int count) {
    for (int i = 0; i < count; ++i) {
      bytes[header + at + i] = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
    }
  };
  put(10, width / 16, 2);
  put(12, height / 16, 2);
  put(14, width, 3);
  put(17, height, 3);
  FixOggPageChecksums(bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The pages of an Ogg file, in order.
inline std::vector<std::string> OggPages(const std::string& file) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  std::vector<std::string> pages;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    pages.emplace_back(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    pages.back().append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  }
  ogg_sync_clear(&sync);
  return pages;
}

// Two Ogg files multiplexed into one, as a movie with a sound track is stored: both first pages, then the other
// pages of each interleaved by their share of the way through their own file.
inline std::string MultiplexOgg(const std::string& first, const std::string& second) {
  const std::vector<std::string> a = OggPages(first);
  const std::vector<std::string> b = OggPages(second);
  std::string out = a.at(0) + b.at(0);
  std::size_t i = 1;
  std::size_t j = 1;
  while (i < a.size() || j < b.size()) {
    const bool takeA = j >= b.size() || (i < a.size() && i * b.size() <= j * a.size());
    out += takeA ? a[i++] : b[j++];
  }
  return out;
}
