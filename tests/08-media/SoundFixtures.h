/*
 * Builds complete sound files in memory as byte strings, which the caller can write to disk or
 * parse directly. The RIFF side is nested from the inside out: little-endian fields form records,
 * records become chunks, and lists and the outer form join chunks and take their sizes from the
 * bytes they hold. The Vorbis side feeds a callback's samples through libvorbis and collects the
 * pages libogg produces. The functions keep no state between calls, so the same arguments describe
 * the same sound.
 */
#pragma once

// Sound files made by the tests: RIFF WAVE chunks, AVI files with one audio (or video) stream, and Ogg Vorbis
// through the reference encoder.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

// Keeps the low 16 bits only: 0x1234 gives the bytes 34 12. The braces build the string from two
// characters, so a zero byte counts as content and does not end it.
inline std::string Le16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// id, size, body and a pad byte after an odd body; the size may claim other than the body's length.
inline std::string Chunk(std::string_view id, const std::string& body, std::int64_t claimed = -1) {
  std::string c(id);
  // A negative claim means the true length; 0 is a valid claim of an empty body. The pad byte is
  // not part of the size, and whether it is added depends on the real body, not on the claim.
  c += Le32(claimed >= 0 ? static_cast<std::uint32_t>(claimed) : static_cast<std::uint32_t>(body.size()));
  c += body;
  if (body.size() % 2 != 0) {
    c += '\0';
  }
  return c;
}

inline std::string List(std::string_view type, std::initializer_list<std::string> chunks) {
  // The list type is part of the body, so it adds 4 to the size written for the list.
  std::string body(type);
  for (const std::string& c : chunks) {
    body += c;
  }
  return Chunk("LIST", body);
}

// The 16- or 18-byte wave-format record.
inline std::string FormatRecord(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                bool withExtraSize = false, std::uint16_t blockAlign = 0) {
  // Derived for plain PCM: 2 channels of 16 bits give 4 bytes a frame. Formats whose block size
  // does not follow from the bit count pass their own.
  const std::uint16_t align = blockAlign != 0 ? blockAlign : static_cast<std::uint16_t>(channels * bits / 8);
  std::string f = Le16(tag) + Le16(channels) + Le32(rate) + Le32(align * rate) + Le16(align) + Le16(bits);
  // The empty extra-size field is what turns the 16-byte record into the 18-byte one.
  if (withExtraSize) {
    f += Le16(0);
  }
  return f;
}

inline std::string Riff(std::string_view form, std::initializer_list<std::string> chunks) {
  std::string body(form);
  for (const std::string& c : chunks) {
    body += c;
  }
  // The size covers the form name and the chunks, but not the 8 bytes of the RIFF header itself.
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

// Bytes 0, 1, 2, ... (mod 251) that show where a read came from.
inline std::string Ramp(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // 251 is a prime just below 256, so the pattern does not line up with power-of-two buffers:
    // byte 256 holds 5, not 0, and a read that is off by a buffer is seen.
    bytes[i] = static_cast<char>(i % 251);
  }
  return bytes;
}

// An AVI file with one audio stream: the format record and the data in chunks of at most chunkBytes.
inline std::string AviWithAudio(const std::string& format, std::uint32_t blockAlign, std::uint32_t rate,
                                std::uint32_t frames, const std::string& data, std::size_t chunkBytes = 4096) {
  const std::string avih = Le32(0) + Le32(0) + Le32(0) + Le32(0x10) + Le32(0) + Le32(0) + Le32(1) + Le32(0) + Le32(0) +
                           Le32(0) + std::string(16, '\0');
  // The rate field is blockAlign * rate and the scale field blockAlign, so their quotient gives
  // the blocks per second.
  const std::string strh = "auds" + Le32(0) + Le32(0) + Le16(0) + Le16(0) + Le32(0) + Le32(blockAlign) +
                           Le32(blockAlign * rate) + Le32(0) + Le32(frames) + Le32(0) + Le32(0xFFFFFFFF) +
                           Le32(blockAlign) + std::string(8, '\0');
  // Starts with the list type because index offsets count from there. It is wrapped with Chunk
  // later, since List would add the type a second time.
  std::string movi = "movi";
  std::string index;
  for (std::size_t at = 0; at < data.size(); at += chunkBytes) {
    const std::string piece = data.substr(at, chunkBytes);
    // Taken before the piece is appended, so the offset is that of the chunk's own header: 4 for
    // the first, and 4 + 8 + 4096 = 4108 for the second with full chunks. The size leaves out any
    // pad byte.
    index += "00wb" + Le32(0x10) + Le32(static_cast<std::uint32_t>(movi.size())) +
             Le32(static_cast<std::uint32_t>(piece.size()));
    movi += Chunk("00wb", piece);
  }
  return Riff("AVI ", {List("hdrl", {Chunk("avih", avih), List("strl", {Chunk("strh", strh), Chunk("strf", format)})}),
                       Chunk("LIST", movi), Chunk("idx1", index)});
}

// An AVI file with one frame of 2x2 uncompressed video and no sound.
inline std::string AviWithVideoOnly() {
  // 40000 microseconds a frame agrees with the 25 frames a second in the stream header below.
  const std::string avih = Le32(40000) + Le32(0) + Le32(0) + Le32(0x10) + Le32(1) + Le32(0) + Le32(1) + Le32(0) +
                           Le32(2) + Le32(2) + std::string(16, '\0');
  const std::string strh = "vids" + std::string("DIB ") + Le32(0) + Le16(0) + Le16(0) + Le32(0) + Le32(1) + Le32(25) +
                           Le32(0) + Le32(1) + Le32(0) + Le32(0xFFFFFFFF) + Le32(0) + std::string(8, '\0');
  // A row of 2 pixels at 24 bits is 6 bytes, padded to 8; two rows give the 16 bytes of image
  // data.
  const std::string bitmap =
      Le32(40) + Le32(2) + Le32(2) + Le16(1) + Le16(24) + Le32(0) + Le32(16) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
  const std::string movi = "movi" + Chunk("00db", std::string(16, '\x40'));
  const std::string index = "00db" + Le32(0x10) + Le32(4) + Le32(16);
  return Riff("AVI ", {List("hdrl", {Chunk("avih", avih), List("strl", {Chunk("strh", strh), Chunk("strf", bitmap)})}),
                       Chunk("LIST", movi), Chunk("idx1", index)});
}

// G.711 mu-law of a 16-bit sample.
inline std::uint8_t MuLaw(std::int16_t sample) {
  constexpr int kBias = 0x84;
  // Widened to int first, so that negating -32768 does not overflow.
  int v = sample;
  const int sign = v < 0 ? 0x80 : 0;
  if (v < 0) {
    v = -v;
  }
  // The cap keeps the sum at 32767 or less, so the highest bit that can be set is 0x4000, where
  // the search below starts.
  v = std::min(v, 32635) + kBias;
  int exponent = 7;
  // Finds the highest set bit. For 1000 the biased value is 1132, whose top bit is 0x400, so the
  // exponent falls from 7 to 3; the mantissa is (1132 >> 6) & 15 = 1, and the inverted byte is
  // 0xCE.
  for (int mask = 0x4000; (v & mask) == 0 && exponent > 0; mask >>= 1) {
    --exponent;
  }
  const int mantissa = (v >> (exponent + 3)) & 0x0F;
  return static_cast<std::uint8_t>(~(sign | exponent << 4 | mantissa));
}

// Appends the pages the stream has ready (with flush, also the one it is filling) to the bytes.
inline void AppendOggPages(ogg_stream_state& stream, std::string& out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    // The page points into memory owned by the stream, so it is copied before the next call can
    // reuse it.
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  }
}

// Ogg Vorbis of frames sample frames, sample(frame, channel) in -1..1, at the encoder's quality (-0.1 to 1), on
// pages of the serial number.
inline std::string EncodeVorbis(int channels, long rate, int frames, const std::function<float(int, int)>& sample,
                                float quality = 0.3f, int serial = 7) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, quality);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  std::string out;
  auto takePages = [&](bool flush) { AppendOggPages(stream, out, flush); };
  ogg_packet header;
  ogg_packet headerComment;
  ogg_packet headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushed so that the first audio packet begins on a fresh page, as the Vorbis mapping to Ogg
  // requires.
  takePages(true);
  // Moves every block the encoder can finish through analysis and bitrate management into packets,
  // and takes pages as they fill. It has to follow each write.
  auto drain = [&]() {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        takePages(false);
      }
    }
  };
  constexpr int kStep = 1024;
  for (int done = 0; done < frames; done += kStep) {
    // The last step may be shorter: 2500 frames go in as 1024, 1024 and 452.
    const int n = std::min(kStep, frames - done);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) {
        buffer[c][i] = sample(done + i, c);
      }
    }
    vorbis_analysis_wrote(&dsp, n);
    drain();
  }
  // Writing 0 samples tells the encoder that the input has ended. Without it the last frames would
  // stay inside and no packet would be marked as the end of the stream.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  takePages(true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  // Cleared last, because the encoder state was set up from this record and refers to it.
  vorbis_info_clear(&info);
  return out;
}

inline float Sine(int frame, double hz, long rate) {
  // Peaks at 0.5, half of full scale, which leaves room for coding error before a sample clips.
  return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * frame / static_cast<double>(rate)));
}
