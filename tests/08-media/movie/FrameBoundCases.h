#pragma once

// The movie players' bound on frame sizes, the same for every kind of file: files of a few hundred bytes whose
// headers claim frames past it are refused before a picture of the claimed size is made, and files at it play.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "01-platform/VideoDecoder.h"
#include "02-base/errors/CException.h"
#include "02-base/path/CPath.h"
#include "08-media/movie/CMoviePlayer.h"
#include "support/AllocationMeter.h"
#include "tests/support/CorpusSeeds.h"

struct FrameBoundCase {
  std::string name;
  std::string bytes;
  int width = 0;  // 0: refused
  int height = 0;
};

// The claims of one small file (made to claim a size by claiming): 16000 a side, one side a pixel past the bound
// (both sides rounded up to `step`), and both sides at it, beyond its pixels.
inline std::vector<FrameBoundCase> ClaimsPastTheBound(const std::string& extension, int step,
                                                      const std::function<std::string(int, int)>& claiming) {
  const int past = (platform::kMaxVideoFrameSide + step) / step * step;
  const int side = platform::kMaxVideoFrameSide;
  return {{"claiming-16000-squared." + extension, claiming(16000, 16000)},
          {"claiming-a-wide-strip." + extension, claiming(past, 16)},
          {"claiming-a-tall-strip." + extension, claiming(16, past)},
          {"claiming-sides-at-the-bound." + extension, claiming(side, side)}};
}

// Each refused case (a seed of the fuzz target) costs the player a few megabytes at most; each other one opens at
// its size and `plays` checks its first pictures, the player holding at most 200 MB (the claims once cost a
// gigabyte).
inline void ExpectFrameBoundKept(CMoviePlayer& player, const std::vector<FrameBoundCase>& cases,
                                 const std::string& fuzzTarget,
                                 const std::function<CPath(const std::string&, const std::string&)>& write,
                                 const std::function<void(const FrameBoundCase&)>& plays) {
  for (const FrameBoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CPath path = write(c.name, c.bytes);
    const AllocationMeter meter;
    if (c.width == 0) {
      ASSERT_LT(c.bytes.size(), 400u);
      WriteCorpusSeed(fuzzTarget, c.name, c.bytes);
      EXPECT_THROW(player.Open(path), CException_Movie);
      EXPECT_LT(meter.PeakBytes(), std::size_t{16} << 20);
      continue;
    }
    ASSERT_EQ(player.Open(path), 0);
    int w = 0, h = 0;
    player.GetSize(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    ASSERT_EQ(player.Play(), 0);
    plays(c);
    EXPECT_LT(meter.PeakBytes(), std::size_t{200} << 20);
    player.Close();
  }
}
