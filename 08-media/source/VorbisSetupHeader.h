#pragma once

#include <cstdint>
#include <span>

// The headers of a Vorbis stream read before the decoding library is given them. The library trusts its setup
// header: a code book whose lengths leave its tree over- or under-full fails to build half-way, and the next read
// decodes with the empty books (a division by zero); a book of a million codes sorts them on the stack; a few
// hundred large books take seconds and gigabytes to build. A header is let through only when every book, floor,
// residue, mapping and mode is one the library builds and decodes safely, at a size a real encoder writes.

// What the library allocates for one setup header: the entries of its books (their code lengths, and the decode
// tables of the codes in use) and the values it keeps (the books' quantized and unpacked values, the residues'
// classification tables).
struct VorbisSetupCost {
  std::uint64_t entries = 0;
  std::uint64_t values = 0;
};

// Bounds of one setup header; the largest books of the reference encoder have a few thousand entries, and its
// headers a few tens of thousands over all books.
inline constexpr std::uint32_t kVorbisBookEntriesMax = 1u << 16;
inline constexpr std::uint64_t kVorbisSetupEntriesMax = 1u << 18;
inline constexpr std::uint64_t kVorbisSetupValuesMax = 1u << 20;

// The channels of the identification header (the first packet of a stream), or 0 when the library would refuse it.
int VorbisHeaderChannels(std::span<const std::uint8_t> packet);

// Whether the library takes the comment header (the second packet): its lengths within the packet, its closing bit.
bool IsVorbisCommentHeader(std::span<const std::uint8_t> packet);

// Whether the library may be given the setup header (the third packet) of a stream of that many channels. On true
// the cost holds what it builds.
bool CheckVorbisSetupHeader(std::span<const std::uint8_t> packet, int channels, VorbisSetupCost& cost);
