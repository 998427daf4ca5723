// The case values of a story switch: an equal earlier value is found by its hash bucket, with IsEqual's meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "05-script/CScriptCommand.h"
#include "15-game/story/CStoryCaseValues.h"

namespace {

// Builds a command value with the single argument "x", so that two results can share a name and
// differ in the argument's value alone.
CScriptValue Command(const std::string& name, std::int32_t x) {
  CScriptCommand command(name);
  command.AddValue("x", MakeIntValue(x));
  return MakeCommandValue(std::move(command));
}

}  // namespace

TEST(StoryCaseValuesTest, AnEarlierValueIsFoundExactlyWhenIsEqualHoldsForIt) {
  // NaN compares unequal to itself, so its row expects no match although both values come from the
  // same nan. The zero row is the reverse: 0.0 and -0.0 differ in their bits but compare equal, so
  // both must lead to the same hash bucket for the earlier one to be found.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    CScriptValue earlier;
    CScriptValue value;
    bool equal;
  } cases[] = {
      {"the same int", MakeIntValue(7), MakeIntValue(7), true},
      {"another int", MakeIntValue(7), MakeIntValue(8), false},
      {"an int and the float of its value", MakeIntValue(1), MakeFloatValue(1.0), false},
      {"zero and minus zero", MakeFloatValue(0.0), MakeFloatValue(-0.0), true},
      {"percents of one value", MakePercentValue(50.0), MakePercentValue(50.0), true},
      {"a float and the percent of its value", MakeFloatValue(50.0), MakePercentValue(50.0), false},
      {"NaN and NaN", MakeFloatValue(nan), MakeFloatValue(nan), false},
      {"the same text", MakeStringValue("Aoi"), MakeStringValue("Aoi"), true},
      {"texts that differ in case", MakeStringValue("Aoi"), MakeStringValue("aoi"), false},
      {"the same colour", MakeColorValue(0xFF102030u), MakeColorValue(0xFF102030u), true},
      {"true and false", MakeBoolValue(true), MakeBoolValue(false), false},
      {"equal commands", Command("Go", 1), Command("Go", 1), true},
      {"commands of one name with other arguments", Command("Go", 1), Command("Go", 2), false},
  };
  for (const auto& c : cases) {
    CStoryCaseValues values;
    // Each row starts with an empty set, which must answer false even where the row expects true
    // after Add.
    EXPECT_FALSE(values.ContainsEqual(c.value)) << c.what;
    values.Add(c.earlier);
    EXPECT_EQ(values.ContainsEqual(c.value), c.equal) << c.what;
  }
}

TEST(StoryCaseValuesTest, AmongManyValuesTheOneEqualIsFound) {
  CStoryCaseValues values;
  // Before pass i the set holds 2 * i values, so walking through the earlier ones on each look-up
  // would add up to about 10^10 comparisons. The ints are the multiples of 3 from 0 to 299997, the
  // texts run from "0" to "99999".
  for (std::int32_t i = 0; i < 100000; ++i) {
    ASSERT_FALSE(values.ContainsEqual(MakeIntValue(i * 3))) << i;
    values.Add(MakeIntValue(i * 3));
    values.Add(MakeStringValue(std::to_string(i)));
  }
  EXPECT_TRUE(values.ContainsEqual(MakeIntValue(0)));
  EXPECT_TRUE(values.ContainsEqual(MakeIntValue(299997)));
  EXPECT_FALSE(values.ContainsEqual(MakeIntValue(299998)));
  EXPECT_TRUE(values.ContainsEqual(MakeStringValue("99999")));
  EXPECT_FALSE(values.ContainsEqual(MakeStringValue("100000")));
}
