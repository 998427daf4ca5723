#pragma once

// The sound readers open files by path: each input is written to a file in a temporary folder of its own first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/path/CPath.h"
#include "08-media/source/AudioSource.h"
#include "fuzz/support/FuzzFolder.h"

// The engine path of the input, written as a file with the extension; the file goes when the program ends.
inline CPath WriteFuzzInput(const std::uint8_t* data, std::size_t size, const std::string& extension) {
  static const CFuzzFolder folder("sound");
  const std::string name = "input." + extension;
  folder.Write(name, data, size);
  return folder.EnginePath(name);
}

// Reads at most limit bytes of PCM in uneven pieces, then seeks into the middle, rewinds and reads a little again:
// what a streaming buffer does to a source.
inline void ExerciseSource(CAudioSource& source, std::size_t limit) {
  std::vector<std::uint8_t> buffer(4099);
  std::size_t total = 0;
  while (total < limit) {
    const std::size_t n = source.Read(std::span<std::uint8_t>(buffer.data(), 1 + total % buffer.size()));
    if (n == 0) {
      break;
    }
    total += n;
  }
  source.Seek(source.GetTotalBytes() / 2 + 1);
  source.Read(buffer);
  source.Rewind();
  source.Read(buffer);
  source.Seek(UINT64_MAX);
  source.Read(buffer);
}
