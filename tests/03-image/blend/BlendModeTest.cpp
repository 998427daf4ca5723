/*
 * Checks the lookup of blend modes by name, the two tests on a blend colour, and the refusal of
 * modes and draw kinds outside the known range. The first three tests are plain tables of input
 * and expected answer. The last one provokes fatal errors, so it captures the message boxes and
 * resets the error reports around each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"

namespace {

TEST(BlendModeTest, NamesMapToIdsExactly) {
  // The order is the numbering: a name's position plus one must be its id, so a name inserted in
  // the middle would shift the expected ids after it.
  const char* names[] = {"Normal",      "Add",        "Sub",         "Multiply", "Screen",     "Overlay", "SoftLight",
                         "HardLight",   "VividLight", "LinearLight", "PinLight", "Dodge",      "Dodge5",  "LinearDodge",
                         "Burn",        "Burn5",      "LinearBurn",  "Darken",   "Lighten",    "HardMix", "Difference",
                         "Difference5", "Exclusion",  "Dissolve",    "Hue",      "Saturation", "Color",   "Luminosity"};
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(GetBlendModeId(names[i]), i + 1) << names[i];
  }
  EXPECT_EQ(GetBlendModeId("normal"), 0);  // case matters
  EXPECT_EQ(GetBlendModeId("Burn5"), 16);
  EXPECT_EQ(GetBlendModeId(""), 0);
  EXPECT_EQ(GetBlendModeId("Normal "), 0);
  // The length 7 puts a zero byte inside the string; the lookup must compare the whole string and
  // not stop at that byte as a C string comparison would.
  EXPECT_EQ(GetBlendModeId(std::string("Dodge5\0", 7)), 0);
}

TEST(BlendModeTest, EffectiveColourTable) {
  struct Case {
    int mode;
    std::uint32_t colour;
    bool effective;
  };
  // The colour without effect depends on the mode: white for Multiply and Darken, black for Add
  // and Exclusion, 0x808080 for Overlay. One step in a single channel is enough to count, as
  // 0xFFFFFFFE and 0x80000001 show. Normal looks at the alpha instead, so even black at alpha 1 is
  // effective.
  const Case cases[] = {
      {kBlendNormal, 0x00FF0000u, false},    {kBlendNormal, 0x01000000u, true},   {kBlendMultiply, 0xFFFFFFFFu, false},
      {kBlendMultiply, 0xFFFFFFFEu, true},   {kBlendAdd, 0x80000000u, false},     {kBlendAdd, 0x80000001u, true},
      {kBlendExclusion, 0xFF000000u, false}, {kBlendDarken, 0x10FFFFFFu, false},  {kBlendOverlay, 0xFF808080u, false},
      {kBlendPinLight, 0xFF808081u, true},   {kBlendDissolve, 0x01000000u, true}, {kBlendLuminosity, 0xFF808080u, true},
      {kBlendHue, 0x00808080u, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBlendColorEffective(c.mode, c.colour), c.effective) << c.mode << " " << std::hex << c.colour;
  }
}

TEST(BlendModeTest, CoveringColourTable) {
  struct Case {
    int mode;
    std::uint32_t colour;
    bool covering;
  };
  // The covering rows all have alpha 0xFF; 0xFE already fails for Normal. The mode then decides
  // which colour qualifies: black for Multiply, since any value times 0 is 0, and white for Sub,
  // since subtracting 255 leaves 0 from any value.
  const Case cases[] = {
      {kBlendNormal, 0xFF123456u, true},      {kBlendNormal, 0xFE123456u, false},
      {kBlendDissolve, 0xFF000000u, true},    {kBlendSub, 0xFFFFFFFFu, true},
      {kBlendSub, 0xFF000000u, false},        {kBlendHardMix, 0xFFFFFFFFu, true},
      {kBlendMultiply, 0xFF000000u, true},    {kBlendMultiply, 0xFFFFFFFFu, false},
      {kBlendPinLight, 0xFFFFFFFFu, true},    {kBlendLuminosity, 0xFF000000u, true},
      {kBlendLuminosity, 0xFF808080u, false}, {kBlendOverlay, 0xFFFFFFFFu, false},
      {kBlendHue, 0xFF000000u, false},        {kBlendExclusion, 0xFFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBlendColorCovering(c.mode, c.colour), c.covering) << c.mode << " " << std::hex << c.colour;
  }
}

TEST(BlendModeTest, OutOfRangeModesAreFatalInternalErrors) {
  struct Case {
    // The source line that the error report must carry. It tells the checks apart, and it has to
    // be updated here whenever the reported number changes.
    int line;
    void (*call)();
  };
  // Valid modes are 1 to 28, so 0, -1 and 29 probe both sides. The two operator lookups report the
  // same line for a bad mode; the last case has a valid mode but an unknown draw kind.
  const Case cases[] = {
      {139, [] { IsBlendColorEffective(0, 0xFFFFFFFFu); }},
      {139, [] { IsBlendColorEffective(29, 0xFFFFFFFFu); }},
      {221, [] { IsBlendColorCovering(-1, 0xFFFFFFFFu); }},
      {348, [] { GetBlendOperator(29, 0); }},
      {348, [] { GetBlendOperatorForTarget(kDrawKindKernels, 0); }},
      {374, [] { GetBlendOperatorForTarget(5, kBlendNormal); }},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the count of one box below belongs to this case alone.
    platform::ScopedHeadlessMessageBoxes boxes;
    boxes.SetEcho(false);
    ResetErrorReportsForTest();
    EXPECT_THROW(c.call(), CException_Abort);
    // Stops the test here if no box was captured, because the next lines index the first one.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
    EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10093);
    EXPECT_EQ(boxes.Boxes()[0].line, c.line);
    ResetErrorReportsForTest();
  }
}

}  // namespace
