#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "15-game/data/save/ByteScrambler.h"

class CBinaryStream;
class CPath;
struct CRect;

// Pieces shared by the readers and writers of the save data. A reader meets damaged data as the stream's read
// error (CException_IO), which each loader turns into its result 100.

// Write: the count. Read: the count; a read error when it is negative or when that many items of at least
// minItemBytes each cannot fit into the bytes that remain, so a damaged count never makes a huge allocation.
std::int32_t TransferCount(CBinaryStream& stream, std::size_t count, std::size_t minItemBytes);

// The element count (int32), then every element in ascending order: a string as its bytes and a 0 byte, a number
// as int32. Reading empties the set first.
void SerializeStringSet(CBinaryStream& stream, std::set<std::string>& set);
void SerializeNumberSet(CBinaryStream& stream, std::set<std::int32_t>& set);
void SerializeStringList(CBinaryStream& stream, std::vector<std::string>& list);

// Left, top, right, bottom as int32.
void TransferRect(CBinaryStream& stream, CRect& rect);

// Paths kept in saves are taken back only as paths below the data folder: no leading separator (a root or a network
// path), no ':' (a drive) and no ".." part, read by the lead-byte rule. The empty text passes.
bool IsStoredRelativePath(const std::string& text);
// A read error unless the text passes IsStoredRelativePath.
void CheckStoredPath(const CBinaryStream& stream, const std::string& text);

// The section framing of the save files and "VPShare.dat": length (int32), stored seed (int32), then the section
// scrambled twice (ScrambleSection). The plain section starts with the file kind's check marker.
//
// A writer starts a section (room for the length and seed; the result is where it starts), writes the plain
// section into the file stream and ends it: the bytes since the start are scrambled and the length and seed filled
// in.
std::size_t BeginSection(CBinaryStream& file);
void EndSection(CBinaryStream& file, std::size_t start, const ScramblerKey& key);
// A whole plain section at once.
void AppendSection(CBinaryStream& file, std::span<const std::uint8_t> section, const ScramblerKey& key);

// One section of a sectioned file as its reader expects it: the key and marker, the result when it is damaged, the
// longest section the file kind writes (a longer one is damaged, and is neither copied nor unscrambled), and what
// reads its plain bytes (as a stream of their own, so that no field reads past the section's end).
struct CSectionReader {
  const ScramblerKey* key;
  std::uint32_t marker;
  int damagedResult;
  std::size_t largest;
  std::function<void(CBinaryStream&)> read;
};

// The progress files ("VPShare.dat", "VPPass.dat", "Share.dat") hold kilobytes, a long-played game's perhaps a few
// megabytes. A file past this size is not read whole at start: it is damaged, and its reader's caller offers the
// reset.
inline constexpr std::uint32_t kLargestProgressFile = 64u << 20;

// The sectioned files ("KZD01PLY", "KZD01SHR"): the magic, the version 100, then the sections, each as its length,
// its stored seed and its bytes scrambled twice, starting with the marker.
inline constexpr int kSectionedFileMissing = -1;
// Loads the file from disk and reads its sections in order: 0 read; kSectionedFileMissing when nothing of that name
// exists; 1 another magic; 2 a version above 100 (older ones are read); 3 a section's length is negative or runs
// past the end; the section's damagedResult when it is longer than its largest, or when its unscrambling's final
// state or its marker does not match; 100 a read error, also a file that exists but cannot be loaded or is larger
// than largestFile. A failure keeps what the sections before it read.
int ReadSectionedFile(const CPath& path, const char* magic, std::span<const CSectionReader> sections,
                      std::uint32_t largestFile);
// The same over the bytes of a file already in memory (the path names it in read errors).
int ReadSections(std::vector<std::uint8_t>& bytes, const CPath& path, const char* magic,
                 std::span<const CSectionReader> sections);
void WriteSectionedFileStart(CBinaryStream& file, const char* magic);

// The 8-byte magic a file of the save data starts with (no terminator). Reading: whether the next 8 bytes are the
// magic; a file too short for it is the stream's read error.
void WriteMagic(CBinaryStream& file, const char* magic);
bool ReadMagic(CBinaryStream& file, const char* magic);

// Posts the game-data-changed message (the play data or the shared progress changed) to the main window when it
// exists.
void PostGameDataChanged();
