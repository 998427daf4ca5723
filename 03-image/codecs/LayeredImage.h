#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "03-image/core/PixelBuffer.h"

class CPath;

// One record of a layered ("PSXImage") file.
struct CLayeredImageLayer {
  enum Kind : std::int32_t { kPicture = 1, kFolder = 2, kFolderEnd = 3 };

  // Any other kind is kept and has no picture.
  std::int32_t kind = kPicture;
  // Shift-JIS.
  std::string name;
  // Where the layer lies in the picture.
  CRect rect;
  std::array<std::uint8_t, 8> reserved{};
  std::uint8_t visible = 1;
  std::uint8_t opacity = 255;
  std::int32_t blendMode = 1;
  // Kind 1 only: the layer's own picture, its alpha flag from the file.
  std::unique_ptr<CPixelBuffer> picture;
};

// A picture composed of named layers and folder markers, in file order. A folder is stored as its end record, the
// folder's layers, then the folder record, so readers walking from the last record to the first meet the folder
// before its content.
class CLayeredImage {
 public:
  enum : int { kLoaded = 0, kReadFailed = 1, kNotLayeredImage = 2 };
  static constexpr std::int32_t kVersion = 100;
  // Folders nest at most this deep (the node that shows the file builds a node per level; drawing tools nest a
  // handful).
  static constexpr std::size_t kMaxFolderDepth = 64;
  // A picture layer's node takes its rectangle's size and has the picture copied in, so a rectangle may differ from
  // its picture's size. Such a rectangle has sides of at most kMaxLayerSide, and the blank pixels the rectangles add
  // beyond their pictures number at most kBlankLayerPixels and one for each byte of the file, all layers together:
  // a file of a few hundred bytes cannot ask for hundreds of megabytes of blank layers.
  static constexpr std::int64_t kMaxLayerSide = 16384;
  static constexpr std::uint64_t kBlankLayerPixels = std::uint64_t{2048} * 2048;

  CLayeredImage() = default;
  ~CLayeredImage() = default;
  CLayeredImage(const CLayeredImage&) = delete;
  CLayeredImage& operator=(const CLayeredImage&) = delete;
  CLayeredImage(CLayeredImage&&) = default;
  CLayeredImage& operator=(CLayeredImage&&) = default;

  // The file from its folder's pack. kReadFailed when it cannot be read and kNotLayeredImage when it is not a
  // version-100 layered image (or holds a picture of an unusable size, a layer rectangle past the bounds above, or
  // folders nested deeper than kMaxFolderDepth), each after the continuable load-error box; the whole records read
  // before a failure stay. A file that ends inside a record throws the binary stream's read error (CException_IO).
  int Load(const CPath& path);
  // Parses the bytes of a file: 0, or the parse code of the load-error box (1 magic, 2 version, 3 picture size,
  // 4 a layer rectangle past its bounds, 5 folders too deep). The file, when given, is named in the read error.
  int Parse(std::vector<std::uint8_t>& bytes, const CPath* file);
  // Deletes every layer; version and header values become 0.
  void Clear();
  // The file's bytes.
  std::vector<std::uint8_t> Encode() const;

  std::int32_t version = 0;
  // Kept as read; the system does not use them.
  std::int32_t headerA = 0;
  std::int32_t headerB = 0;
  std::vector<std::unique_ptr<CLayeredImageLayer>> layers;
};
