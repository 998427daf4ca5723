/*
 * Checks easing curves against independent formulas, then the timer that applies them. The curve
 * tests look each curve up by name and by number and compare its values with a long double
 * reference. The progress tests build a CEasingProgress from a pitch, a total time and a curve,
 * set its elapsed time, and read back the fraction or a tweened value. They also write it to a
 * binary stream and read it again, including damaged data. Their fixture captures message boxes,
 * so a reported error can be inspected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "10-action/CEasingProgress.h"

namespace {

using Reference = std::function<long double(long double)>;

// The L suffix keeps the extra digits; a double constant would put its own rounding error into the
// reference values.
constexpr long double kLongPi = 3.141592653589793238462643383279L;

struct CurveCase {
  std::string name;
  std::int32_t id;
  Reference reference;
  // True when the curve needs only multiplication and addition, so its values at quarters can be
  // compared for equality. The sine and cosine curves get a tolerance instead.
  bool polynomial;
};

// The curves as written in their table, evaluated with pow in long double.
std::vector<CurveCase> Curves() {
  std::vector<CurveCase> curves = {
      {"Linear", 100, [](long double t) { return t; }, true},
      {"AccSin", 200, [](long double t) { return 1 - std::cos(t * kLongPi / 2); }, false},
      {"DecSin", 300, [](long double t) { return std::sin(t * kLongPi / 2); }, false},
      {"AccSig", 400, [](long double t) { return 0.5L - 0.5L * std::cos(t * kLongPi); }, false},
      {"DecSig", 500,
       [](long double t) { return t <= 0.5L ? 0.5L * std::sin(t * kLongPi) : 1 - 0.5L * std::sin(t * kLongPi); },
       false},
  };
  // Each power adds one curve to four families, numbered in step with n: Acc2 is 201 and Acc5 is
  // 204, DecAcc2 is 501 and DecAcc5 is 504.
  for (int n = 2; n <= 5; ++n) {
    const std::string suffix = std::to_string(n);
    curves.push_back({"Acc" + suffix, 199 + n, [n](long double t) { return std::pow(t, n); }, true});
    curves.push_back({"Dec" + suffix, 299 + n, [n](long double t) { return 1 - std::pow(1 - t, n); }, true});
    curves.push_back(
        {"AccDec" + suffix, 399 + n,
         [n](long double t) { return t <= 0.5L ? 0.5L * std::pow(2 * t, n) : 1 - 0.5L * std::pow(2 * (1 - t), n); },
         true});
    // Slows towards the middle and speeds up after it, the reverse of AccDec. At t = 0.25 with n =
    // 2 this gives 0.5 - 0.5 * 0.25 = 0.375, where AccDec2 gives 0.125.
    curves.push_back({"DecAcc" + suffix, 499 + n,
                      [n](long double t) {
                        return t <= 0.5L ? 0.5L - 0.5L * std::pow(2 * (0.5L - t), n)
                                         : 0.5L + 0.5L * std::pow(2 * (t - 0.5L), n);
                      },
                      true});
  }
  return curves;
}

TEST(EasingCurveTest, EveryCurveMatchesItsFormula) {
  const std::vector<CurveCase> curves = Curves();
  // Five fixed curves plus four families of four powers.
  ASSERT_EQ(curves.size(), 21u);
  for (const CurveCase& c : curves) {
    const EasingCurve curve = FindEasingCurve(c.name);
    // Must be an ASSERT: the pointer is called below, and a null one would crash the run.
    ASSERT_NE(curve, nullptr) << c.name;
    EXPECT_EQ(GetEasingName(curve), c.name);
    EXPECT_EQ(GetEasingId(curve), c.id);
    EXPECT_EQ(GetEasingCurve(c.id), curve);
    EXPECT_EQ(curve(0.0), 0.0) << c.name;
    EXPECT_NEAR(curve(1.0), 1.0, 1e-15) << c.name;
    for (double t : {0.25, 0.5, 0.75}) {
      const double expected = static_cast<double>(c.reference(t));
      if (c.polynomial) {
        EXPECT_EQ(curve(t), expected) << c.name << " at " << t;  // dyadic: exact
      } else {
        EXPECT_NEAR(curve(t), expected, 1e-15) << c.name << " at " << t;
      }
    }
    // Neither value has an exact binary form, so even the polynomial curves need the tolerance
    // here.
    for (double t : {0.1, 0.9}) {
      EXPECT_NEAR(curve(t), static_cast<double>(c.reference(t)), 1e-15) << c.name << " at " << t;
    }
  }
}

TEST(EasingCurveTest, LookupsOfUnknownCurvesAndTheMiddleOfDecSig) {
  // A null curve is named like Linear but numbered 0, not Linear's 100.
  EXPECT_EQ(GetEasingName(nullptr), "Linear");
  EXPECT_EQ(GetEasingId(nullptr), 0);
  EXPECT_EQ(GetEasingCurve(0), easing::Linear);
  // 205 is one past Acc5, the last of its family; unknown numbers fall back to Linear, while
  // unknown names give null.
  EXPECT_EQ(GetEasingCurve(205), easing::Linear);
  const EasingCurve stranger = [](double t) { return t * 0.5; };
  EXPECT_EQ(GetEasingName(stranger), "");
  EXPECT_EQ(GetEasingId(stranger), 0);
  EXPECT_EQ(FindEasingCurve("linear"), nullptr);  // case-sensitive
  EXPECT_EQ(FindEasingCurve(""), nullptr);
  EXPECT_EQ(easing::DecSig(0.5), 0.5);
  // Past the middle the second branch: close above 0.5, never below it.
  EXPECT_EQ(easing::DecSig(std::nextafter(0.5, 1.0)), 0.5);
  // The second branch gives 1 - 0.5 * sin(0.501 * pi), about 0.5000025, so both bounds hold.
  EXPECT_GT(easing::DecSig(0.501), 0.5);
  EXPECT_LT(easing::DecSig(0.501), 0.50001);
}

class EasingProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
  }
  void TearDown() override { ResetErrorReportsForTest(); }

  // Outlives TearDown, since the fixture's members are destroyed only after it has run.
  platform::ScopedHeadlessMessageBoxes boxes_;
};

TEST_F(EasingProgressTest, ProgressQuantisesByThePitch) {
  CEasingProgress progress(100, 1000, nullptr);
  progress.SetElapsed(250);
  // Elapsed time is cut down to a whole multiple of the pitch: 250 and 299 both count as 200 of
  // 1000.
  EXPECT_EQ(progress.GetProgress(), 0.2);
  progress.SetElapsed(299);
  EXPECT_EQ(progress.GetProgress(), 0.2);
  EXPECT_EQ(progress.TweenReal(0.0, 10.0), 2.0);

  CEasingProgress fine(1, 1000, easing::Linear);
  fine.SetElapsed(999);
  EXPECT_EQ(fine.GetProgress(), 0.999);
  // TweenInt takes the end value first and the start second, the opposite of TweenReal: 0 + 1000 *
  // 0.999 = 999.
  EXPECT_EQ(fine.TweenInt(1000, 0), 999);
  fine.AddElapsed(5);
  EXPECT_EQ(fine.GetElapsed(), 1000u);  // held at the total
  EXPECT_EQ(fine.GetProgress(), 1.0);
  EXPECT_TRUE(fine.IsOver());

  CEasingProgress zero(1, 0, easing::Acc2);
  // A total of zero counts as finished, so tweens give their end value at once.
  EXPECT_EQ(zero.GetProgress(), 1.0);
  EXPECT_EQ(zero.TweenInt(7, 3), 7);
  EXPECT_EQ(zero.TweenReal(0.1, 0.3), 0.3);
}

TEST_F(EasingProgressTest, IntegerTweensRoundHalfUp) {
  CEasingProgress progress(1, 100, nullptr);
  progress.SetElapsed(25);
  EXPECT_EQ(progress.TweenInt(10, 0), 3);
  // Going from 10 down to 0, a quarter of the way is 7.5, which rounds up to 8.
  EXPECT_EQ(progress.TweenInt(0, 10), 8);
  // The difference of extreme ends neither overflows nor wraps.
  progress.SetElapsed(50);
  // The exact midpoint is -0.5, and half up takes it to 0.
  EXPECT_EQ(progress.TweenInt(INT32_MAX, INT32_MIN), 0);
}

TEST_F(EasingProgressTest, SerialisesTheCurveByNumber) {
  CEasingProgress saved(4, 800, easing::AccDec3);
  saved.SetElapsed(120);
  CBinaryStream out(true);
  saved.Serialize(out);
  // Four little-endian 32-bit fields: total 800, elapsed 120, pitch 4, and curve number 146 + 256
  // = 402, which is AccDec3.
  const std::vector<std::uint8_t> expected = {0x20, 0x03, 0, 0, 120, 0, 0, 0, 4, 0, 0, 0, 146, 1, 0, 0};
  EXPECT_EQ(out.GetData(), expected);

  CBinaryStream in(false, &out.GetData());
  CEasingProgress loaded(1, 0, nullptr);
  loaded.Serialize(in);
  EXPECT_EQ(loaded.GetTotal(), 800u);
  EXPECT_EQ(loaded.GetElapsed(), 120u);
  EXPECT_EQ(loaded.GetPitch(), 4);
  EXPECT_EQ(loaded.GetCurve(), easing::AccDec3);

  CEasingProgress unnamed(1, 10, nullptr);
  CBinaryStream none(true);
  unnamed.Serialize(none);
  CBinaryStream back(false, &none.GetData());
  loaded.Serialize(back);
  // A null curve comes back as Linear, replacing the AccDec3 left by the earlier load.
  EXPECT_EQ(loaded.GetCurve(), easing::Linear);
}

TEST_F(EasingProgressTest, BadPitchesAndShortStreams) {
  for (std::int32_t pitch : {0, -5}) {
    // Clears the previous pitch's box, so that the count of one below covers this construction
    // alone.
    boxes_.Clear();
    EXPECT_THROW(CEasingProgress(pitch, 100, nullptr), CException_Abort);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].title, "Internal Error");
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 10344);
    EXPECT_EQ(boxes_.Boxes()[0].line, 56);
  }
  // A damaged record (pitch 0) and a cut one are read errors, and the record stays usable.
  std::vector<std::uint8_t> damaged = {10, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0};
  CBinaryStream in(false, &damaged);
  CEasingProgress loaded(1, 0, nullptr);
  EXPECT_THROW(loaded.Serialize(in), CException_IO);
  EXPECT_EQ(loaded.GetPitch(), 1);
  // Total and elapsed were taken from the record before the pitch was refused: 5 of 10 at the old
  // pitch of 1.
  EXPECT_EQ(loaded.GetProgress(), 0.5);
  // Ends two bytes into the elapsed field, after a complete total.
  std::vector<std::uint8_t> cut = {10, 0, 0, 0, 5, 0};
  CBinaryStream short_(false, &cut);
  EXPECT_THROW(loaded.Serialize(short_), CException_IO);
}

}  // namespace
