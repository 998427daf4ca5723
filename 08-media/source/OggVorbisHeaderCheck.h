#pragma once

#include <cstdint>

class CFile;

// What vorbisfile may be given of an Ogg file. It reads a setup header wherever a link of the file begins: the first
// at the start, and when the file's last page belongs to none of the streams that begin there (a chain of files, or
// damage), those of the later links it looks for by bisection. The first link's headers must be whole and pass
// CheckVorbisSetupHeader; a file of several links must be a plain sequence of pages, each link's headers whole and
// passing on their own.
//
// A chain's links are all held at once: vorbisfile reads every link's headers when it opens the file and keeps the
// books of each link it played until it closes. Each link carries its own setup header, which costs a few entries
// and values for each of its bytes (the reference encoder's, at every rate, channel count and quality: under 4
// entries and 8 values a byte), so the links together may cost what their file's bytes hold at twice that, or one
// header's bounds where that is more. vorbisfile's search for the links goes a call deeper for each one (some fifty
// thousand overflow a stack of 8 MB), so a chain holds at most kOggVorbisLinksMax of them.
inline constexpr std::uint64_t kOggVorbisChainEntriesPerByte = 8;
inline constexpr std::uint64_t kOggVorbisChainValuesPerByte = 16;
inline constexpr std::uint64_t kOggVorbisLinksMax = 4096;

enum class OggVorbisHeaders {
  kRefused,
  // The headers at the start are the only ones vorbisfile reads: it must find a single link.
  kOneLink,
  // The file is a chain whose every link passed.
  kEveryLink,
};

// Reads the file from its start (the position afterwards is anywhere).
OggVorbisHeaders CheckOggVorbisHeaders(CFile& file);
