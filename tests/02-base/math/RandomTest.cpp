/*
 * Pins the random generators to fixed number sequences, so that a change in seeding or stepping
 * shows up.
 */
#include <gtest/gtest.h>

#include "02-base/math/CRandom.h"

namespace {

TEST(CRandomTest, UnseededGeneratorUsesTheDefaultSeed) {
  CRandom fresh;
  EXPECT_EQ(fresh.Next(), 719735491);
  EXPECT_EQ(fresh.Next(), 1585203162);
  EXPECT_EQ(fresh.Next(), 965640481);

  CRandom seeded;
  // 4357 is the seed that an unseeded generator falls back to, so both sequences must agree
  // throughout.
  seeded.Seed(4357);
  CRandom unseeded;
  for (int i = 0; i < 2000; ++i) {  // crosses several refills
    ASSERT_EQ(seeded.Next(), unseeded.Next()) << i;
  }
}

TEST(CRandomTest, SkipAdvancesByOneAndValuesStayNonNegative) {
  CRandom a;
  CRandom b;
  a.Seed(12345);
  b.Seed(12345);
  a.Skip();
  b.Next();
  EXPECT_EQ(a.Next(), b.Next());

  CRandom c;
  c.Skip();  // an unseeded generator seeds itself on Skip too
  CRandom d;
  d.Next();
  EXPECT_EQ(c.Next(), d.Next());

  CRandom e;
  // The largest 32-bit seed has its top bit set, which must not turn results negative.
  e.Seed(0xFFFFFFFFu);
  for (int i = 0; i < 1300; ++i) {
    ASSERT_GE(e.Next(), 0);
  }
}

TEST(CRuntimeRandomTest, FollowsTheCRuntimeSequence) {
  CRuntimeRandom r;
  EXPECT_EQ(r.Next(), 41);
  EXPECT_EQ(r.Next(), 18467);
  EXPECT_EQ(r.Next(), 6334);
  // Seeding with 1 gives the same start as not seeding.
  r.Seed(1);
  EXPECT_EQ(r.Next(), 41);

  RuntimeSrand(1);
  EXPECT_EQ(RuntimeRand(), 41);
}

}  // namespace
