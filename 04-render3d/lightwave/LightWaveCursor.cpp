/*
 * Decodes big-endian numbers, padded strings and nested chunks from a byte span that the caller
 * keeps alive. Opening a chunk saves the current end on a stack and sets a nearer one; EndChunk
 * jumps there and restores the saved end, so each header read needs one EndChunk with the same
 * size. Value reads are bounded by the data, not by the chunk.
 */
#include "04-render3d/lightwave/LightWaveCursor.h"

#include <algorithm>
#include <bit>

CLightWaveCursor::CLightWaveCursor(std::span<const std::uint8_t> data) : data_(data), chunkEnd_(data.size()) {}

std::uint32_t CLightWaveCursor::OpenChunk(std::size_t sizeBytes, std::uint32_t& size) {
  const std::size_t start = position_;
  const std::uint32_t tag = ReadId4();
  size = ReadBigEndian(sizeBytes);
  enclosingEnds_.push_back(chunkEnd_);
  const std::size_t room = chunkEnd_ > position_ ? chunkEnd_ - position_ : 0;
  if (size > room) {
    ReportProblem("chunk " + LightWaveTagText(tag) + " at offset " + std::to_string(start) + " claims " +
                  std::to_string(size) + " bytes where " + std::to_string(room) + " remain");
  }
  chunkEnd_ = position_ + std::min<std::size_t>(size, room);
  return tag;
}

std::uint32_t CLightWaveCursor::ReadChunkHeader(std::uint32_t& size) { return OpenChunk(4, size); }

std::uint32_t CLightWaveCursor::ReadSubChunkHeader(std::uint32_t& size) { return OpenChunk(2, size); }

void CLightWaveCursor::EndChunk(std::uint32_t size) {
  // This passes over unread bytes and also pulls back a reader that ran beyond its chunk.
  position_ = std::min(chunkEnd_, data_.size());
  if (!enclosingEnds_.empty()) {
    chunkEnd_ = enclosingEnds_.back();
    enclosingEnds_.pop_back();
  }
  // The pad byte lies outside the chunk's size, so it is skipped separately.
  if ((size & 1) != 0) {
    Skip(1);
  }
}

std::uint32_t CLightWaveCursor::ReadBigEndian(std::size_t count) {
  const std::size_t start = position_;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The shift happens even without a byte, so a lone 0x12 read as two bytes gives 0x1200.
    value <<= 8;
    if (position_ < data_.size()) {
      value |= data_[position_++];
    }
  }
  if (position_ - start < count) {
    ReportProblem("a value at offset " + std::to_string(start) + " runs past the end of the data");
  }
  return value;
}

double CLightWaveCursor::ReadF4() { return static_cast<double>(std::bit_cast<float>(ReadBigEndian(4))); }

std::string CLightWaveCursor::ReadS0() {
  std::string text;
  std::size_t count = 0;
  for (;;) {
    if (position_ >= data_.size()) {
      ReportProblem("a string at offset " + std::to_string(position_ - count) + " has no end before the data ends");
      return text;
    }
    const std::uint8_t byte = data_[position_++];
    ++count;
    if (byte == 0) {
      break;
    }
    if (text.size() < kMaxStringLength) {
      text.push_back(static_cast<char>(byte));
    }
  }
  // The count includes the NUL: "ab" takes three bytes and one pad.
  if ((count & 1) != 0) {
    Skip(1);
  }
  return text;
}

std::uint32_t CLightWaveCursor::ReadVariableIndex() {
  const std::uint32_t head = ReadU2();
  if (head < 0xFF00) {
    return head;
  }
  // 0xFF01 followed by 0x0002 gives 0x010002, which is 65538.
  return ((head << 16) | ReadU2()) & 0x00FFFFFFu;
}

std::uint32_t CLightWaveCursor::ReadColorBytes() {
  const std::uint32_t rgb = ReadBigEndian(3);
  Skip(1);
  return rgb;
}

// The position never exceeds the data size, so the subtraction cannot wrap.
void CLightWaveCursor::Skip(std::size_t count) { position_ += std::min(count, data_.size() - position_); }

void CLightWaveCursor::ReportProblem(const std::string& text) {
  if (problem_.empty()) {
    problem_ = text;
  }
}

std::string LightWaveTagText(std::uint32_t tag) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((tag >> shift) & 0xFF);
    text.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  }
  return text;
}
