// Every shape with seed 7 at 300 x 180 and 50 x 200, without and with a tail at 30 degrees: the region's hash, its
// box and the drawing bounds, and at 300 x 180 with the tail the body picture's CRC for each rim effect. The table
// in golden/BalloonShapes.txt was written by this test (MQ_UPDATE_GOLDEN=1) and reviewed by eye; any change to a
// shape or a body shows up here.
#include <zlib.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "06-text/balloon/body/BalloonBody.h"
#include "tests/06-text/TextTestSupport.h"
#include "tests/06-text/balloon/BalloonTestSupport.h"
#include "tests/support/TestSourceDir.h"
#include "tests/support/UpdateRequested.h"

namespace {

class BalloonShowcaseTest : public TextTest {};

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char line[256];
  va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  return line;
}

std::string Rect(const CRect& r) { return Format("(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom); }

TEST_F(BalloonShowcaseTest, ShapesAndBodiesOfSeedSeven) {
  std::ostringstream table;
  const std::vector<std::string>& names = GetBalloonShapeNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (const auto& [w, h] : {std::pair{300, 180}, std::pair{50, 200}}) {
      for (const bool tail : {false, true}) {
        CRandom random;
        const BalloonShapeCase c{.name = names[i], .width = w, .height = h, .tail = tail};
        const CBalloonRegions regions = BuildShape(c, &random);
        table << Format("%-18s %3dx%-3d %s %016" PRIx64 " box %s bounds %s", names[i].c_str(), w, h,
                        tail ? "tail" : "none", RegionHash(regions.doubled), Rect(regions.pixels.GetBox()).c_str(),
                        Rect(regions.bounds).c_str());
        if (w == 300 && tail) {
          table << " body";
          for (std::int32_t rim = 1; rim <= 4; ++rim) {
            CRandom again;
            const CBalloonRegions rimRegions = BuildShape({.name = names[i], .tail = true, .rim = rim}, &again);
            CPixelBuffer picture;
            ASSERT_EQ(picture.CreateFilled(w, h, 0), 0);
            CBalloonBodyInput input;
            input.rimEffect = rim;
            input.shape = static_cast<std::int32_t>(i + 1);
            input.regions = &rimRegions;
            DrawBalloonBody(picture, input, again);
            table << Format(" %08x", static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(picture.GetPixels()),
                                                                 static_cast<uInt>(picture.GetPixelCount() * 4))));
          }
        }
        table << "\n";
      }
    }
  }
  const std::filesystem::path golden = TestSourceDir() / "06-text" / "balloon" / "golden" / "BalloonShapes.txt";
  if (UpdateRequested("MQ_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << table.str();
  }
  std::ifstream file(golden, std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(table.str(), expected);
}

}  // namespace
