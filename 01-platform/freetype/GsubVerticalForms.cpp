/*
 * Reads the big-endian GSUB table once and keeps one glyph map for each lookup that yields
 * substitutions. Construction goes from the feature list to lookup indexes, then through each
 * lookup's subtables to their coverage. Reads are bounds-checked, and one that fails ends or skips
 * just the part being read. Substitution afterwards uses only the maps, not the table bytes.
 */
#include "01-platform/freetype/GsubVerticalForms.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// Coverage entries a table may contribute in all: a damaged range table cannot make the reader loop for long.
constexpr std::size_t kMaxCoverageGlyphs = std::size_t{1} << 20;

class TableReader {
 public:
  explicit TableReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint16_t> U16(std::size_t at) const {
    // The size is compared first so that the subtraction cannot wrap around for an offset past the
    // end.
    if (at > bytes_.size() || bytes_.size() - at < 2) {
      return std::nullopt;
    }
    // The high byte comes first: 0x01 0x2C is 300.
    return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
  }
  std::optional<std::uint32_t> U32(std::size_t at) const {
    const auto high = U16(at);
    const auto low = U16(at + 2);
    if (!high || !low) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(*high) << 16 | *low;
  }
  bool TagAt(std::size_t at, std::string_view tag) const {
    if (at > bytes_.size() || bytes_.size() - at < 4) {
      return false;
    }
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + at), 4) == tag;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The glyphs of a coverage table in coverage-index order.
std::vector<std::uint16_t> ReadCoverage(const TableReader& table, std::size_t at, std::size_t& budget) {
  // The budget is the caller's counter and shrinks with each glyph, so it limits all coverage
  // tables together.
  std::vector<std::uint16_t> glyphs;
  const auto format = table.U16(at);
  const auto count = table.U16(at + 2);
  if (!format || !count) {
    return glyphs;
  }
  if (*format == 1) {
    for (std::size_t i = 0; i < *count && budget > 0; ++i, --budget) {
      const auto glyph = table.U16(at + 4 + 2 * i);
      if (!glyph) {
        break;
      }
      glyphs.push_back(*glyph);
    }
  } else if (*format == 2) {
    for (std::size_t i = 0; i < *count; ++i) {
      const std::size_t record = at + 4 + 6 * i;
      const auto start = table.U16(record);
      const auto end = table.U16(record + 2);
      if (!start || !end) {
        break;
      }
      // The counter is wider than a glyph id: a 16-bit one would wrap after 65535 and never pass a
      // range ending there.
      for (std::uint32_t glyph = *start; glyph <= *end && budget > 0; ++glyph, --budget) {
        glyphs.push_back(static_cast<std::uint16_t>(glyph));
      }
    }
  }
  return glyphs;
}

// Adds one subtable's pairs to the lookup's map. emplace keeps an existing entry, so the first
// subtable that covers a glyph wins, as OpenType requires.
void ReadSingleSubstitution(const TableReader& table, std::size_t at, std::size_t& budget,
                            std::unordered_map<std::uint16_t, std::uint16_t>& map) {
  const auto format = table.U16(at);
  const auto coverageOffset = table.U16(at + 2);
  if (!format || !coverageOffset) {
    return;
  }
  const std::vector<std::uint16_t> covered = ReadCoverage(table, at + *coverageOffset, budget);
  if (*format == 1) {
    const auto delta = table.U16(at + 4);
    if (!delta) {
      return;
    }
    for (std::uint16_t glyph : covered) {
      // The sum wraps at 16 bits, which makes negative deltas work: 100 + 65535 gives 99.
      map.emplace(glyph, static_cast<std::uint16_t>(glyph + *delta));
    }
  } else if (*format == 2) {
    const auto count = table.U16(at + 4);
    if (!count) {
      return;
    }
    // Substitutes are paired with covered glyphs by position, up to the shorter of the two lists.
    for (std::size_t i = 0; i < covered.size() && i < *count; ++i) {
      const auto substitute = table.U16(at + 6 + 2 * i);
      if (!substitute) {
        break;
      }
      map.emplace(covered[i], *substitute);
    }
  }
}

// Collects the lookups of all features with the tag, whatever script or language they serve, so an
// index can occur more than once.
std::vector<std::uint16_t> FeatureLookups(const TableReader& table, std::size_t featureList, std::string_view tag) {
  std::vector<std::uint16_t> indexes;
  const auto count = table.U16(featureList);
  for (std::size_t i = 0; count && i < *count; ++i) {
    const std::size_t record = featureList + 2 + 6 * i;
    const auto offset = table.U16(record + 4);
    if (!offset) {
      break;
    }
    if (!table.TagAt(record, tag)) {
      continue;
    }
    // Feature offsets count from the start of the feature list, not from the record.
    const std::size_t feature = featureList + *offset;
    const auto lookupCount = table.U16(feature + 2);
    for (std::size_t j = 0; lookupCount && j < *lookupCount; ++j) {
      const auto index = table.U16(feature + 4 + 2 * j);
      if (!index) {
        break;
      }
      indexes.push_back(*index);
    }
  }
  return indexes;
}

}  // namespace

CGsubVerticalForms::CGsubVerticalForms(std::span<const std::uint8_t> gsub) {
  const TableReader table(gsub);
  const auto featureListOffset = table.U16(6);
  const auto lookupListOffset = table.U16(8);
  if (!featureListOffset || !lookupListOffset) {
    return;
  }
  std::vector<std::uint16_t> indexes = FeatureLookups(table, *featureListOffset, "vert");
  if (indexes.empty()) {
    indexes = FeatureLookups(table, *featureListOffset, "vrt2");
  }
  // OpenType applies lookups in the order of the lookup list, not of the feature. Duplicates are
  // removed so that no lookup runs twice.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  const std::size_t lookupList = *lookupListOffset;
  const auto lookupCount = table.U16(lookupList);
  std::size_t budget = kMaxCoverageGlyphs;
  for (std::uint16_t index : indexes) {
    if (!lookupCount || index >= *lookupCount) {
      continue;
    }
    const auto lookupOffset = table.U16(lookupList + 2 + 2 * std::size_t{index});
    if (!lookupOffset) {
      continue;
    }
    const std::size_t lookup = lookupList + *lookupOffset;
    const auto type = table.U16(lookup);
    const auto subtableCount = table.U16(lookup + 4);
    if (!type || !subtableCount) {
      continue;
    }
    // Each lookup has its own map because a later lookup works on the output of an earlier one.
    std::unordered_map<std::uint16_t, std::uint16_t> map;
    for (std::size_t i = 0; i < *subtableCount; ++i) {
      const auto subtableOffset = table.U16(lookup + 6 + 2 * i);
      if (!subtableOffset) {
        break;
      }
      std::size_t subtable = lookup + *subtableOffset;
      // An extension subtable holds the real lookup type and a 32-bit offset, counted from its own
      // start, to the actual subtable.
      if (*type == 7) {
        const auto extensionType = table.U16(subtable + 2);
        const auto extensionOffset = table.U32(subtable + 4);
        if (!extensionType || !extensionOffset || *extensionType != 1) {
          continue;
        }
        subtable += *extensionOffset;
      } else if (*type != 1) {
        continue;
      }
      ReadSingleSubstitution(table, subtable, budget, map);
    }
    if (!map.empty()) {
      lookups_.push_back(std::move(map));
    }
  }
}

// Passes the glyph through the maps in turn: with 10 to 20 in the first and 20 to 30 in the
// second, 10 becomes 30.
std::uint16_t CGsubVerticalForms::Substitute(std::uint16_t glyph) const {
  for (const auto& lookup : lookups_) {
    const auto found = lookup.find(glyph);
    if (found != lookup.end()) {
      glyph = found->second;
    }
  }
  return glyph;
}

}  // namespace platform
