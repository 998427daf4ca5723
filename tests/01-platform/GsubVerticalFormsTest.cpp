// The "vert" substitutions of OpenType GSUB tables built here byte by byte: both single-substitution formats, both
// coverage formats, extension lookups, lookup order, the "vrt2" fallback, and truncated tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/freetype/GsubVerticalForms.h"
#include "tests/support/CorpusSeeds.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// OpenType numbers are big-endian: 0x1234 becomes 12 34. Bits above the low sixteen are dropped,
// so values and offsets must stay below 65536.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Coverage format 1: a glyph's position in the list is its coverage index. The glyphs are written
// as given, so the caller passes them in ascending order.
Bytes CoverageList(const std::vector<std::uint16_t>& glyphs) {
  Bytes out;
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(glyphs.size()));
  for (std::uint16_t g : glyphs) {
    Put16(out, g);
  }
  return out;
}

// Coverage format 2: each range carries the coverage index of its first glyph. {110, 111} then {5,
// 5} get the start indexes 0 and 2.
Bytes CoverageRanges(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& ranges) {
  Bytes out;
  Put16(out, 2);
  Put16(out, static_cast<std::uint32_t>(ranges.size()));
  std::uint32_t index = 0;
  for (const auto& [first, last] : ranges) {
    Put16(out, first);
    Put16(out, last);
    Put16(out, index);
    // Both ends belong to the range, hence the extra one.
    index += last - first + 1u;
  }
  return out;
}

// Single substitution format 1. The coverage follows three 16-bit fields, so its offset is 6; a
// negative delta is stored as its two's complement.
Bytes SingleDelta(const Bytes& coverage, std::int16_t delta) {
  Bytes out;
  Put16(out, 1);
  Put16(out, 6);
  Put16(out, static_cast<std::uint16_t>(delta));
  Append(out, coverage);
  return out;
}

// Single substitution format 2: the substitute at position i replaces the glyph with coverage
// index i. Three substitutes put the coverage at 6 + 6 = 12.
Bytes SingleList(const Bytes& coverage, const std::vector<std::uint16_t>& substitutes) {
  Bytes out;
  Put16(out, 2);
  Put16(out, static_cast<std::uint32_t>(6 + 2 * substitutes.size()));
  Put16(out, static_cast<std::uint32_t>(substitutes.size()));
  for (std::uint16_t g : substitutes) {
    Put16(out, g);
  }
  Append(out, coverage);
  return out;
}

// Wraps a single substitution (type 1) behind a 32-bit offset of 8, the size of this header. The
// lookup holding it must have type 7.
Bytes Extension(const Bytes& inner) {
  Bytes out;
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, 8);
  Append(out, inner);
  return out;
}

struct Lookup {
  int type;
  std::vector<Bytes> subtables;
};

// Header, feature list (tag and lookup indexes per feature) and lookup list; no script list is needed.
Bytes Gsub(const std::vector<std::pair<std::string, std::vector<std::uint16_t>>>& features,
           const std::vector<Lookup>& lookups) {
  Bytes featureList;
  Put16(featureList, static_cast<std::uint32_t>(features.size()));
  Bytes featureTables;
  // Feature offsets count from the start of the feature list: two bytes of count, then six per
  // record. With two features the first table starts at 14.
  const std::size_t recordsEnd = 2 + 6 * features.size();
  for (const auto& [tag, indexes] : features) {
    // The tag is copied without padding, so it must have exactly four characters or the records
    // after it shift.
    featureList.insert(featureList.end(), tag.begin(), tag.end());
    // Taken before this feature's table is appended, so it points at that table's start.
    Put16(featureList, static_cast<std::uint32_t>(recordsEnd + featureTables.size()));
    Put16(featureTables, 0);
    Put16(featureTables, static_cast<std::uint32_t>(indexes.size()));
    for (std::uint16_t index : indexes) {
      Put16(featureTables, index);
    }
  }
  Append(featureList, featureTables);

  Bytes lookupList;
  Put16(lookupList, static_cast<std::uint32_t>(lookups.size()));
  Bytes lookupTables;
  const std::size_t lookupOffsetsEnd = 2 + 2 * lookups.size();
  for (const Lookup& lookup : lookups) {
    Put16(lookupList, static_cast<std::uint32_t>(lookupOffsetsEnd + lookupTables.size()));
    Bytes table;
    Put16(table, static_cast<std::uint32_t>(lookup.type));
    Put16(table, 0);
    Put16(table, static_cast<std::uint32_t>(lookup.subtables.size()));
    // Subtable offsets count from the start of the lookup table; a lone subtable begins at 6 + 2 =
    // 8.
    std::size_t at = 6 + 2 * lookup.subtables.size();
    for (const Bytes& subtable : lookup.subtables) {
      Put16(table, static_cast<std::uint32_t>(at));
      at += subtable.size();
    }
    for (const Bytes& subtable : lookup.subtables) {
      Append(table, subtable);
    }
    Append(lookupTables, table);
  }
  Append(lookupList, lookupTables);

  Bytes out;
  Put32(out, 0x00010000);
  Put16(out, 0);
  // The header is 10 bytes: a 32-bit version and three 16-bit offsets, for scripts (0 here),
  // features and lookups.
  Put16(out, 10);
  Put16(out, static_cast<std::uint32_t>(10 + featureList.size()));
  Append(out, featureList);
  Append(out, lookupList);
  return out;
}

// The feature names its lookups as 2, 1, yet they apply in lookup list order. Glyph 10 becomes 110
// in lookup 1 and 200 in lookup 2; in the feature's order it would stop at 110. Glyphs no lookup
// covers, such as 30, come back unchanged.
TEST(GsubVerticalFormsTest, SubstitutionsOfTheVerticalFeatureInLookupOrder) {
  const Bytes table =
      Gsub({{"liga", {0}}, {"vert", {2, 1}}},
           {
               {1, {SingleDelta(CoverageList({10, 20}), 500)}},  // only for "liga"
               {1, {SingleDelta(CoverageList({10, 20}), 100)}},  // 10 -> 110, 20 -> 120
               {7, {Extension(SingleList(CoverageRanges({{110, 111}, {5, 5}}), {200, 201, 55}))}},  // 110 -> 200
           });
  WriteCorpusSeed("GsubVerticalForms", "lookup-order", table);
  const platform::CGsubVerticalForms forms(table);
  const struct {
    std::uint16_t glyph;
    std::uint16_t vertical;
  } cases[] = {{10, 200}, {20, 120}, {111, 201}, {5, 55}, {30, 30}, {0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(forms.Substitute(c.glyph), c.vertical) << c.glyph;
  }
}

// A table with only "vrt2" still substitutes, while one with neither vertical feature counts as
// empty even though it holds a usable lookup.
TEST(GsubVerticalFormsTest, SecondVerticalFeatureServesFacesWithoutTheFirst) {
  const Bytes table = Gsub({{"vrt2", {0}}}, {{1, {SingleList(CoverageList({7}), {8})}}});
  WriteCorpusSeed("GsubVerticalForms", "vrt2", table);
  EXPECT_EQ(platform::CGsubVerticalForms(table).Substitute(7), 8);
  const Bytes none = Gsub({{"liga", {0}}}, {{1, {SingleList(CoverageList({7}), {8})}}});
  EXPECT_TRUE(platform::CGsubVerticalForms(none).IsEmpty());
}

TEST(GsubVerticalFormsTest, DamagedTablesGiveFewerSubstitutionsWithoutReadingOutside) {
  Bytes table = Gsub({{"vert", {0, 1, 9}}}, {{1, {SingleDelta(CoverageRanges({{1, 2000}}), 1)}},
                                             {7, {Extension(SingleList(CoverageList({3, 4}), {30, 40}))}}});
  // The feature's index 9 names no lookup and is passed over. Glyph 3 becomes 4 by the delta, and
  // 4 is second in the extension's list, giving 40.
  EXPECT_EQ(platform::CGsubVerticalForms(table).Substitute(3), 40);
  WriteCorpusSeed("GsubVerticalForms", "ranges-extension", table);
  for (std::size_t size = 0; size < table.size(); ++size) {
    // Each cut is a vector of exactly that size, from empty to one byte short, so a memory checker
    // can notice a read past its end. The result is not compared, as it depends on what survived.
    const Bytes cut(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size));
    platform::CGsubVerticalForms forms(cut);
    forms.Substitute(3);
  }
  // Offsets pointing far outside the table.
  for (std::size_t at = 0; at + 1 < table.size(); at += 2) {
    Bytes bad = table;
    // Overwrites the high byte of one 16-bit field in a fresh copy, so each pass damages one
    // place: an offset of 10 turns into 0xFF0A, or 65290, far beyond the table.
    bad[at] = 0xFF;
    platform::CGsubVerticalForms forms(bad);
    forms.Substitute(4);
  }
}

}  // namespace
