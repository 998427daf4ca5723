/*
 * Moves save data between memory and byte streams: counted sets and lists, rectangles, path
 * checks, and the scrambled sections of the sectioned files. The same stream calls serve both
 * directions, so IsWriting decides whether a transfer stores a variable or fills it. A writer puts
 * out the magic and version, then calls BeginSection, writes the plain bytes and calls EndSection
 * for each section, or hands the bytes to AppendSection. ReadSections takes that layout apart in
 * the same order and turns the stream's read error into a result code.
 */
#include "15-game/data/save/SaveStreams.h"

#include <cstring>

#include "01-platform/WindowSystem.h"
#include "02-base/errors/CException.h"
#include "02-base/fs/CFile.h"
#include "02-base/fs/Folders.h"
#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/SjisString.h"
#include "07-app/Application.h"
#include "07-app/ProgramMessages.h"

namespace {

constexpr std::size_t kSaveStreamsMagicBytes = 8;
constexpr std::int32_t kSectionedFileVersion = 100;
constexpr int kReadError = 100;

std::size_t Remaining(const CBinaryStream& stream) { return stream.GetData().size() - stream.GetReadPosition(); }

}  // namespace

std::int32_t TransferCount(CBinaryStream& stream, std::size_t count, std::size_t minItemBytes) {
  auto stored = static_cast<std::int32_t>(count);
  stream.Transfer(stored);
  if (!stream.IsWriting()) {
    // Dividing the remaining bytes instead of multiplying the count keeps the check from
    // overflowing. With 10 bytes left and 4-byte items, 10 / 4 allows 2, so a stored count of 3 is
    // a read error.
    if (stored < 0 || static_cast<std::size_t>(stored) > Remaining(stream) / (minItemBytes == 0 ? 1 : minItemBytes)) {
      stream.RaiseReadError();
    }
  }
  return stored;
}

void SerializeStringSet(CBinaryStream& stream, std::set<std::string>& set) {
  if (stream.IsWriting()) {
    TransferCount(stream, set.size(), 1);
    for (const std::string& item : set) {
      // The elements of a set are const and TransferString needs a variable it could also fill, so
      // a copy is written.
      std::string text = item;
      stream.TransferString(text);
    }
    return;
  }
  set.clear();
  const std::int32_t count = TransferCount(stream, 0, 1);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string text;
    stream.TransferString(text);
    // A string that the file repeats collapses into one element, so the set may end up smaller
    // than the count.
    set.insert(std::move(text));
  }
}

void SerializeNumberSet(CBinaryStream& stream, std::set<std::int32_t>& set) {
  if (stream.IsWriting()) {
    TransferCount(stream, set.size(), 4);
    for (std::int32_t number : set) {
      stream.Transfer(number);
    }
    return;
  }
  set.clear();
  const std::int32_t count = TransferCount(stream, 0, 4);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t number = 0;
    stream.Transfer(number);
    set.insert(number);
  }
}

void SerializeStringList(CBinaryStream& stream, std::vector<std::string>& list) {
  // Serves both directions: reading overwrites the size passed in with the stored count, so the
  // old list may still be full here.
  const std::int32_t count = TransferCount(stream, list.size(), 1);
  if (stream.IsWriting()) {
    for (std::string& text : list) {
      stream.TransferString(text);
    }
    return;
  }
  list.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string text;
    stream.TransferString(text);
    list.push_back(std::move(text));
  }
}

void TransferRect(CBinaryStream& stream, CRect& rect) {
  stream.Transfer(rect.left);
  stream.Transfer(rect.top);
  stream.Transfer(rect.right);
  stream.Transfer(rect.bottom);
}

bool IsStoredRelativePath(const std::string& text) {
  if (!text.empty() && (text[0] == '\\' || text[0] == '/')) {
    return false;
  }
  std::size_t partStart = 0;
  // Running to i == text.size() checks the last part, which no separator follows: in "a\.." the
  // part from 2 is compared only at i = 4.
  for (std::size_t i = 0; i <= text.size();) {
    if (i == text.size() || text[i] == '\\' || text[i] == '/') {
      if (text.compare(partStart, i - partStart, "..") == 0) {
        return false;
      }
      partStart = ++i;
      continue;
    }
    if (text[i] == ':') {
      return false;
    }
    // Steps over whole characters, because the second byte of a Shift-JIS character can equal a
    // backslash and would split the part wrongly.
    i += CharLengthAt(text, i);
  }
  return true;
}

void CheckStoredPath(const CBinaryStream& stream, const std::string& text) {
  if (!IsStoredRelativePath(text)) {
    stream.RaiseReadError();
  }
}

std::size_t BeginSection(CBinaryStream& file) {
  // An offset, not a pointer: the buffer may move as the section's bytes are appended.
  const std::size_t start = file.GetData().size();
  const std::uint8_t room[8] = {};
  file.WriteBytes(room, sizeof room);
  return start;
}

void EndSection(CBinaryStream& file, std::size_t start, const ScramblerKey& key) {
  std::vector<std::uint8_t>& bytes = file.GetData();
  // Leaves out the 8 bytes of room: a section begun at 12 in a buffer now 40 bytes long has length
  // 20. Nothing else may be appended between the section's last byte and this call.
  const auto length = static_cast<std::int32_t>(bytes.size() - start - 8);
  const std::uint32_t seed = ScrambleSection(std::span(bytes).subspan(start + 8), key);
  std::memcpy(bytes.data() + start, &length, sizeof length);
  std::memcpy(bytes.data() + start + 4, &seed, sizeof seed);
}

void AppendSection(CBinaryStream& file, std::span<const std::uint8_t> section, const ScramblerKey& key) {
  const std::size_t start = BeginSection(file);
  file.WriteBytes(section.data(), section.size());
  EndSection(file, start, key);
}

void WriteSectionedFileStart(CBinaryStream& file, const char* magic) {
  WriteMagic(file, magic);
  std::int32_t version = kSectionedFileVersion;
  file.Transfer(version);
}

int ReadSectionedFile(const CPath& path, const char* magic, std::span<const CSectionReader> sections,
                      std::uint32_t largestFile) {
  std::vector<std::uint8_t> bytes;
  // A failed load of a file that exists must not look like a missing one, so the two get different
  // results.
  if (LoadFile(path, bytes, true, largestFile) != 0) {
    return FileExists(path) ? kReadError : kSectionedFileMissing;
  }
  return ReadSections(bytes, path, magic, sections);
}

int ReadSections(std::vector<std::uint8_t>& bytes, const CPath& path, const char* magic,
                 std::span<const CSectionReader> sections) {
  CBinaryStream file(false, &bytes);
  file.SetFile(&path);
  try {
    if (!ReadMagic(file, magic)) {
      return 1;
    }
    std::int32_t version = 0;
    file.Transfer(version);
    if (version > kSectionedFileVersion) {
      return 2;
    }
    for (const CSectionReader& reader : sections) {
      std::int32_t length = 0;
      std::uint32_t seed = 0;
      file.Transfer(length);
      file.Transfer(seed);
      // Tested before the check against the remaining bytes, so an oversized length gives the
      // section's own result even when it also runs past the end.
      if (length >= 0 && static_cast<std::size_t>(length) > reader.largest) {
        return reader.damagedResult;
      }
      if (length < 0 || static_cast<std::size_t>(length) > Remaining(file)) {
        return 3;
      }
      std::vector<std::uint8_t> plain(static_cast<std::size_t>(length));
      file.TransferBytes(plain.data(), plain.size());
      std::uint32_t marker = 0;
      if (!UnscrambleSection(plain, seed, *reader.key) || plain.size() < sizeof marker) {
        return reader.damagedResult;
      }
      std::memcpy(&marker, plain.data(), sizeof marker);
      if (marker != reader.marker) {
        return reader.damagedResult;
      }
      // With the marker gone, the reader's stream starts at the section's first field.
      plain.erase(plain.begin(), plain.begin() + sizeof marker);
      CBinaryStream section(false, &plain);
      section.SetFile(&path);
      reader.read(section);
    }
  } catch (const CException_IO&) {
    // Also catches the read errors raised inside a section's reader, since reader.read runs within
    // the try.
    return kReadError;
  }
  return 0;
}

// The magic must point to at least 8 characters; a shorter literal would be read past its end.
void WriteMagic(CBinaryStream& file, const char* magic) { file.WriteBytes(magic, kSaveStreamsMagicBytes); }

bool ReadMagic(CBinaryStream& file, const char* magic) {
  char read[kSaveStreamsMagicBytes];
  file.TransferBytes(read, sizeof read);
  return std::memcmp(read, magic, sizeof read) == 0;
}

void PostGameDataChanged() {
  if (const CWindow* window = GetCurrentWindow(); window != nullptr && window->GetHWND() != nullptr) {
    platform::GetWindowSystem().PostMessage(window->GetHWND(), kMsgGameDataChanged, 0, 0);
  }
}
