#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "08-media/source/AudioSource.h"
#include "tests/support/TempFolder.h"

// Everything a source gives from its position on, read in pieces of step bytes.
inline std::string ReadAllPcm(CAudioSource& source, std::size_t step) {
  std::string out;
  std::vector<std::uint8_t> buffer(step);
  while (std::size_t n = source.Read(buffer)) {
    out.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

// A source of one kind opened on files the test writes into a fresh folder.
template <typename Source>
class SourceFileTest : public testing::Test {
 protected:
  // Writes the bytes as the named file and opens it.
  int Open(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    return source_.Open(CPath(temp_.Engine() + name));
  }
  std::string ReadAll(std::size_t step = 1000) { return ReadAllPcm(source_, step); }

  TempFolder temp_;
  Source source_;
};
