#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

// The vertical-writing alternates of an OpenType face: the single substitutions (lookup type 1, also inside
// extension lookups, type 7) of the GSUB table's "vert" feature ("vrt2" when the face has no "vert"), applied in
// lookup order. Damaged tables give fewer substitutions, never a read outside the table.
class CGsubVerticalForms {
 public:
  CGsubVerticalForms() = default;
  explicit CGsubVerticalForms(std::span<const std::uint8_t> gsub);

  // The glyph that the vertical form of glyph is drawn with (glyph itself when the face has none).
  std::uint16_t Substitute(std::uint16_t glyph) const;
  bool IsEmpty() const { return lookups_.empty(); }

 private:
  std::vector<std::unordered_map<std::uint16_t, std::uint16_t>> lookups_;
};

}  // namespace platform
