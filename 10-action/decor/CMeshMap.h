#pragma once

#include <cstdint>
#include <vector>

class CPath;
class CTokenizer;

// A mesh map: a grid of columns x rows points (each side at least 2), each point an offset in pixels from its
// regular place in a picture divided evenly by the grid. The file is script text:
//   map <columns> , <rows> { (x, y) (x, y) ... }
// with rows of `columns` entries, `rows` of them, and nothing after the closing brace.
struct CMeshMap {
  struct Offset {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };

  std::int32_t columns = 0;
  std::int32_t rows = 0;
  // Row after row.
  std::vector<Offset> offsets;

  const Offset& At(std::int32_t column, std::int32_t row) const {
    const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
    return offsets[index + static_cast<std::size_t>(column)];
  }
};

// Reads the map from its file. A file that cannot be read ends the run with the load-error box; text that breaks the
// format (a grid below 2 x 2 included) with "Sintax Error"; any other failure with "Script Error".
CMeshMap LoadMeshMap(const CPath& path);
// The format alone, over tokens: "Sintax Error" for text that breaks it.
void ParseMeshMap(CTokenizer& tokens, CMeshMap& map);
