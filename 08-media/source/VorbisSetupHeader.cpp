#include "08-media/source/VorbisSetupHeader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <vector>

namespace {

// Bits of a packet, least significant first as Vorbis packs them. A read past the end fails the reader: every
// later read gives 0 (the library refuses such a header too: its closing bit is missing).
class CVorbisBits {
 public:
  explicit CVorbisBits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint32_t Read(int count) {
    if (!ok_ || static_cast<std::uint64_t>(count) > bytes_.size() * 8 - at_) {
      ok_ = false;
      return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at_) {
      value |= static_cast<std::uint32_t>((bytes_[at_ / 8] >> (at_ % 8)) & 1u) << i;
    }
    return value;
  }
  // Passes count bits, which may be more than 32.
  void Skip(std::uint64_t count) {
    if (!ok_ || count > bytes_.size() * 8 - at_) {
      ok_ = false;
      return;
    }
    at_ += count;
  }
  bool Ok() const { return ok_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t at_ = 0;
  bool ok_ = true;
};

// The bits of a count: 0 for 0, 1 for 1, 2 for 2..3 and so on.
int Ilog(std::uint32_t v) { return static_cast<int>(std::bit_width(v)); }

// The packet's type byte and "vorbis".
bool ReadPacketStart(CVorbisBits& bits, std::uint32_t type) {
  if (bits.Read(8) != type) {
    return false;
  }
  for (const char c : std::string_view("vorbis")) {
    if (bits.Read(8) != static_cast<std::uint8_t>(c)) {
      return false;
    }
  }
  return bits.Ok();
}

// The greatest v with v^dim at most entries: the values per dimension of a lattice book (none for no entries).
std::uint64_t LatticeValues(std::uint32_t entries, std::uint32_t dim) {
  if (entries == 0) {
    return 0;
  }
  auto fits = [&](std::uint64_t v) {
    std::uint64_t power = 1;
    for (std::uint32_t i = 0; i < dim; ++i) {
      power *= v;
      if (power > entries) {
        return false;
      }
    }
    return true;
  };
  std::uint64_t low = 1;
  std::uint64_t high = entries;
  while (low < high) {
    const std::uint64_t middle = (low + high + 1) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

struct Book {
  std::uint32_t dim = 0;
  std::uint32_t entries = 0;
  bool mapped = false;
};

// One code book. Its code lengths must fill the tree exactly (one code of length 1 alone is the one exception the
// library makes), or the library fails to build it half-way.
bool ReadBook(CVorbisBits& bits, Book& book, VorbisSetupCost& cost) {
  if (bits.Read(24) != 0x564342) {
    return false;
  }
  book.dim = bits.Read(16);
  book.entries = bits.Read(24);
  if (!bits.Ok() || book.dim == 0 || book.entries > kVorbisBookEntriesMax || Ilog(book.dim) + Ilog(book.entries) > 24) {
    return false;
  }
  // The tree's fill in units of a 32-bit code: exactly full at 2^32.
  constexpr std::uint64_t kFull = std::uint64_t{1} << 32;
  std::uint64_t fill = 0;
  std::uint32_t used = 0;
  std::uint32_t lastLength = 0;
  auto add = [&](std::uint32_t length, std::uint64_t count) {
    fill += count << (32 - length);
    used += static_cast<std::uint32_t>(count);
    if (count != 0) {
      lastLength = length;
    }
  };
  if (bits.Read(1) == 0) {
    const bool sparse = bits.Read(1) != 0;
    for (std::uint32_t i = 0; i < book.entries && bits.Ok() && fill <= kFull; ++i) {
      if (!sparse || bits.Read(1) != 0) {
        add(bits.Read(5) + 1, 1);
      }
    }
  } else {
    std::uint32_t length = bits.Read(5) + 1;
    for (std::uint32_t i = 0; i < book.entries && bits.Ok();) {
      const std::uint32_t count = bits.Read(Ilog(book.entries - i));
      if (length > 32 || count > book.entries - i || (count > 0 && ((count - 1) >> (length - 1)) > 1)) {
        return false;
      }
      add(length, count);
      i += count;
      ++length;
    }
  }
  if (!bits.Ok() || (used == 1 ? lastLength != 1 : used > 1 && fill != kFull)) {
    return false;
  }
  cost.entries += book.entries;

  const std::uint32_t mapType = bits.Read(4);
  if (mapType > 2) {
    return false;
  }
  if (mapType != 0) {
    bits.Skip(64);
    const std::uint32_t quantBits = bits.Read(4) + 1;
    bits.Read(1);
    const std::uint64_t quantValues =
        mapType == 1 ? LatticeValues(book.entries, book.dim) : std::uint64_t{book.entries} * book.dim;
    bits.Skip(quantValues * quantBits);
    book.mapped = true;
    cost.values += quantValues + std::uint64_t{used} * book.dim;
  }
  return bits.Ok();
}

bool ReadFloor0(CVorbisBits& bits, const std::vector<Book>& books) {
  const std::uint32_t order = bits.Read(8);
  const std::uint32_t rate = bits.Read(16);
  const std::uint32_t barkMap = bits.Read(16);
  bits.Read(6);
  bits.Read(8);
  const std::uint32_t bookCount = bits.Read(4) + 1;
  if (order < 1 || rate < 1 || barkMap < 1) {
    return false;
  }
  for (std::uint32_t i = 0; i < bookCount; ++i) {
    const std::uint32_t book = bits.Read(8);
    if (book >= books.size() || !books[book].mapped) {
      return false;
    }
  }
  return bits.Ok();
}

bool ReadFloor1(CVorbisBits& bits, const std::vector<Book>& books) {
  const std::uint32_t partitions = bits.Read(5);
  std::array<std::uint32_t, 31> partitionClass{};
  int classes = 0;
  for (std::uint32_t i = 0; i < partitions; ++i) {
    partitionClass[i] = bits.Read(4);
    classes = std::max(classes, static_cast<int>(partitionClass[i]) + 1);
  }
  std::array<std::uint32_t, 16> classDim{};
  for (int i = 0; i < classes; ++i) {
    classDim[static_cast<std::size_t>(i)] = bits.Read(3) + 1;
    const std::uint32_t subclasses = bits.Read(2);
    if (subclasses != 0 && bits.Read(8) >= books.size()) {
      return false;
    }
    for (std::uint32_t k = 0; k < (1u << subclasses); ++k) {
      // The book plus one; 0 for none.
      if (bits.Read(8) > books.size()) {
        return false;
      }
    }
  }
  bits.Read(2);
  const int rangeBits = static_cast<int>(bits.Read(4));
  // The two ends of the range, then one position per point; no two the same (a segment of no width divides by
  // zero), at most 63 points.
  std::vector<std::uint32_t> positions{0, 1u << rangeBits};
  for (std::uint32_t i = 0; i < partitions; ++i) {
    for (std::uint32_t k = 0; k < classDim[partitionClass[i]]; ++k) {
      if (positions.size() >= 65) {
        return false;
      }
      positions.push_back(bits.Read(rangeBits));
    }
  }
  std::sort(positions.begin(), positions.end());
  return bits.Ok() && std::adjacent_find(positions.begin(), positions.end()) == positions.end();
}

bool ReadResidue(CVorbisBits& bits, const std::vector<Book>& books, VorbisSetupCost& cost) {
  bits.Read(24);
  bits.Read(24);
  bits.Read(24);
  const std::uint32_t partitions = bits.Read(6) + 1;
  const std::uint32_t classBook = bits.Read(8);
  int stageBooks = 0;
  for (std::uint32_t i = 0; i < partitions; ++i) {
    std::uint32_t cascade = bits.Read(3);
    if (bits.Read(1) != 0) {
      cascade |= bits.Read(5) << 3;
    }
    stageBooks += std::popcount(cascade);
  }
  for (int i = 0; i < stageBooks; ++i) {
    // A stage book spreads its values over its dimensions: it needs a mapping and at least one.
    const std::uint32_t book = bits.Read(8);
    if (book >= books.size() || !books[book].mapped) {
      return false;
    }
  }
  if (!bits.Ok() || classBook >= books.size()) {
    return false;
  }
  // The classification book names one class per partition of a word: partitions^dim values fit its entries.
  std::uint64_t words = 1;
  for (std::uint32_t i = 0; i < books[classBook].dim; ++i) {
    words *= partitions;
    if (words > books[classBook].entries) {
      return false;
    }
  }
  cost.values += words * books[classBook].dim;
  return true;
}

bool ReadMapping(CVorbisBits& bits, int channels, std::uint32_t floors, std::uint32_t residues) {
  const std::uint32_t submaps = bits.Read(1) != 0 ? bits.Read(4) + 1 : 1;
  if (bits.Read(1) != 0) {
    const std::uint32_t steps = bits.Read(8) + 1;
    const int width = Ilog(static_cast<std::uint32_t>(channels - 1));
    for (std::uint32_t i = 0; i < steps; ++i) {
      const std::uint32_t magnitude = bits.Read(width);
      const std::uint32_t angle = bits.Read(width);
      if (magnitude == angle || magnitude >= static_cast<std::uint32_t>(channels) ||
          angle >= static_cast<std::uint32_t>(channels)) {
        return false;
      }
    }
  }
  if (bits.Read(2) != 0) {
    return false;
  }
  if (submaps > 1) {
    for (int i = 0; i < channels; ++i) {
      if (bits.Read(4) >= submaps) {
        return false;
      }
    }
  }
  for (std::uint32_t i = 0; i < submaps; ++i) {
    bits.Read(8);
    if (bits.Read(8) >= floors || bits.Read(8) >= residues) {
      return false;
    }
  }
  return bits.Ok();
}

}  // namespace

int VorbisHeaderChannels(std::span<const std::uint8_t> packet) {
  CVorbisBits bits(packet);
  if (!ReadPacketStart(bits, 1) || bits.Read(32) != 0) {
    return 0;
  }
  const std::uint32_t channels = bits.Read(8);
  const std::uint32_t rate = bits.Read(32);
  bits.Skip(96);
  const std::uint32_t shortBlock = bits.Read(4);
  const std::uint32_t longBlock = bits.Read(4);
  // Blocks of 64 to 8192 samples, the long one no shorter than the short one, then the closing bit.
  if (channels < 1 || rate < 1 || shortBlock < 6 || longBlock < shortBlock || longBlock > 13 || bits.Read(1) != 1) {
    return 0;
  }
  return static_cast<int>(channels);
}

bool IsVorbisCommentHeader(std::span<const std::uint8_t> packet) {
  CVorbisBits bits(packet);
  if (!ReadPacketStart(bits, 3)) {
    return false;
  }
  // Each length is a signed 32-bit count no greater than the bytes left (the vendor's: than the packet less 8), and
  // there are no more comments than words left.
  const auto size = static_cast<std::int64_t>(packet.size());
  std::int64_t at = 7;
  auto length = [&](std::int64_t most) {
    const auto value = static_cast<std::int32_t>(bits.Read(32));
    at += 4;
    return bits.Ok() && value >= 0 && value <= most ? value : -1;
  };
  const std::int32_t vendor = length(size - 8);
  if (vendor < 0) {
    return false;
  }
  bits.Skip(static_cast<std::uint64_t>(vendor) * 8);
  at += vendor;
  const std::int32_t comments = length((size - at - 4) >> 2);
  for (std::int32_t i = 0; i < comments; ++i) {
    const std::int32_t bytes = length(size - at - 4);
    if (bytes < 0) {
      return false;
    }
    bits.Skip(static_cast<std::uint64_t>(bytes) * 8);
    at += bytes;
  }
  return comments >= 0 && bits.Read(1) == 1 && bits.Ok();
}

bool CheckVorbisSetupHeader(std::span<const std::uint8_t> packet, int channels, VorbisSetupCost& cost) {
  CVorbisBits bits(packet);
  if (channels < 1 || !ReadPacketStart(bits, 5)) {
    return false;
  }
  VorbisSetupCost own;
  std::vector<Book> books(bits.Read(8) + 1);
  for (Book& book : books) {
    if (!ReadBook(bits, book, own) || own.entries > kVorbisSetupEntriesMax || own.values > kVorbisSetupValuesMax) {
      return false;
    }
  }
  // The time settings, unused: zeros.
  const std::uint32_t times = bits.Read(6) + 1;
  for (std::uint32_t i = 0; i < times; ++i) {
    if (bits.Read(16) != 0) {
      return false;
    }
  }
  const std::uint32_t floors = bits.Read(6) + 1;
  for (std::uint32_t i = 0; i < floors; ++i) {
    const std::uint32_t type = bits.Read(16);
    if (type > 1 || !(type == 0 ? ReadFloor0(bits, books) : ReadFloor1(bits, books))) {
      return false;
    }
  }
  const std::uint32_t residues = bits.Read(6) + 1;
  for (std::uint32_t i = 0; i < residues; ++i) {
    if (bits.Read(16) > 2 || !ReadResidue(bits, books, own) || own.values > kVorbisSetupValuesMax) {
      return false;
    }
  }
  const std::uint32_t mappings = bits.Read(6) + 1;
  for (std::uint32_t i = 0; i < mappings; ++i) {
    if (bits.Read(16) != 0 || !ReadMapping(bits, channels, floors, residues)) {
      return false;
    }
  }
  const std::uint32_t modes = bits.Read(6) + 1;
  for (std::uint32_t i = 0; i < modes; ++i) {
    bits.Read(1);
    if (bits.Read(16) != 0 || bits.Read(16) != 0 || bits.Read(8) >= mappings) {
      return false;
    }
  }
  if (bits.Read(1) != 1 || !bits.Ok()) {
    return false;
  }
  cost.entries += own.entries;
  cost.values += own.values;
  return true;
}
