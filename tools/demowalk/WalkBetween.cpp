/*
 * Tests whether one picture is a blend of two others of the same size, pixel by pixel within a
 * clipped rectangle. A single scan serves both questions: a colour outside the range of the two
 * ends stops it at once with the place, while two flags gather whether the picture ever left
 * either end. The flags are read only after the whole area has passed.
 */
#include "tools/demowalk/WalkBetween.h"

#include <algorithm>
#include <cstdint>

#include "03-image/core/PixelBuffer.h"

namespace {

// A blend rounds each colour to a whole step.
constexpr int kRounding = 1;

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }

}  // namespace

std::optional<std::string> CheckBetween(const CPixelBuffer& picture, const CPixelBuffer& first,
                                        const std::string& firstName, const CPixelBuffer& second,
                                        const std::string& secondName, const std::array<int, 4>& area) {
  const int width = picture.GetWidth();
  const int height = picture.GetHeight();
  if (first.GetWidth() != width || first.GetHeight() != height || second.GetWidth() != width ||
      second.GetHeight() != height) {
    return "the shots " + firstName + " and " + secondName + " are not of the picture's size";
  }
  // Clipped to the picture, so the loops stay within the rows: in a picture 800 wide, left 700 and
  // width 200 give right 800. An area wholly outside becomes empty, and the answer is then that
  // the picture shows the first.
  const int left = std::clamp(area[0], 0, width);
  const int top = std::clamp(area[1], 0, height);
  const int right = std::clamp(area[0] + area[2], left, width);
  const int bottom = std::clamp(area[1] + area[3], top, height);
  bool differsFromFirst = false;
  bool differsFromSecond = false;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* row = picture.Row(y);
    const std::uint32_t* firstRow = first.Row(y);
    const std::uint32_t* secondRow = second.Row(y);
    for (int x = left; x < right; ++x) {
      // Colours only: what the screen shows is opaque.
      for (const int shift : {0, 8, 16}) {
        const int value = Channel(row[x], shift);
        const int a = Channel(firstRow[x], shift);
        const int b = Channel(secondRow[x], shift);
        // With ends 10 and 200 the values 9 to 201 pass; with both ends at 50, 49 to 51 pass.
        if (value < std::min(a, b) - kRounding || value > std::max(a, b) + kRounding) {
          return "the picture at " + std::to_string(x) + ", " + std::to_string(y) + " is not between " + firstName +
                 " and " + secondName;
        }
        // Exact, without the rounding step: one colour off by 1 anywhere in the area counts as a
        // difference.
        differsFromFirst = differsFromFirst || value != a;
        differsFromSecond = differsFromSecond || value != b;
      }
    }
  }
  if (!differsFromFirst) {
    return "the picture shows " + firstName;
  }
  if (!differsFromSecond) {
    return "the picture shows " + secondName;
  }
  return std::nullopt;
}
