// The golden comparison of the text tests: only MQ_UPDATE_GOLDEN=1 rewrites a golden; any other value compares with
// it as when the variable is not set, fails on a picture that differs and leaves the golden as it was.
#include <gtest/gtest-spi.h>

#include <optional>
#include <string>

#include "tests/06-text/GoldenPicture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<std::uint8_t> PngOf(std::uint32_t colour) {
  CPixelBuffer picture;
  EXPECT_EQ(picture.CreateFilled(4, 3, colour), 0);
  picture.SetHasAlpha(false);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(EncodePng(picture, bytes), kPngWriteOk);
  return bytes;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GoldenPictureTest, OnlyTheValueOneRewritesTheGolden) {
  const std::vector<std::uint8_t> red = PngOf(0xFFFF0000u);
  const std::vector<std::uint8_t> blue = PngOf(0xFF0000FFu);
  CPixelBuffer drawn;
  ASSERT_EQ(drawn.CreateFilled(4, 3, 0xFF0000FFu), 0);
  const std::optional<std::string> values[] = {std::nullopt, "0", "", "yes", "true", " 1", "1"};
  for (const std::optional<std::string>& value : values) {
    SCOPED_TRACE(value ? "MQ_UPDATE_GOLDEN=\"" + *value + "\"" : "MQ_UPDATE_GOLDEN unset");
    TempFolder temp;
    const std::filesystem::path golden = temp.Host() / "golden" / "Red.png";
    std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary)
        .write(reinterpret_cast<const char*>(red.data()), static_cast<std::streamsize>(red.size()));
    ScopedEnvironment environment({{"MQ_UPDATE_GOLDEN", value}});
    if (value == "1") {
      ExpectGoldenPictureAt(drawn, golden, "Red");
      EXPECT_EQ(ReadBytes(golden), blue) << "the golden was not rewritten";
    } else {
      EXPECT_NONFATAL_FAILURE(ExpectGoldenPictureAt(drawn, golden, "Red"), "pixels differ from the golden picture");
      EXPECT_EQ(ReadBytes(golden), red) << "the golden was rewritten";
    }
  }
}

}  // namespace
