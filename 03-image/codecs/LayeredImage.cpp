#include "03-image/codecs/LayeredImage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"

namespace {

constexpr char kLayeredImageMagic[8] = {'P', 'S', 'X', 'I', 'm', 'a', 'g', 'e'};
constexpr int kLayeredImageFileId = 10069;

enum : int {
  kParseOk = 0,
  kParseBadMagic = 1,
  kParseBadVersion = 2,
  kParseBadPictureSize = 3,
  kParseBadLayerRect = 4,
  kParseFoldersTooDeep = 5,
};

// The extent of a layer's rectangle in 64 bits, where no pair of int32 edges overflows.
std::int64_t Extent(std::int32_t from, std::int32_t to) { return std::int64_t{to} - std::int64_t{from}; }

// How deep the folders nest for a reader that walks the records from the last to the first, as the image node
// does: a folder record opens one level, an end-of-folder record closes the innermost open one.
std::size_t FolderDepth(const std::vector<std::unique_ptr<CLayeredImageLayer>>& layers) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if ((*layer)->kind == CLayeredImageLayer::kFolder) {
      deepest = std::max(deepest, ++depth);
    } else if ((*layer)->kind == CLayeredImageLayer::kFolderEnd && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The pixels a picture layer's node takes beyond those its file holds: the rectangle gives the node its size and the
// picture is copied in, so a rectangle larger than its picture is blank space that no byte of the file pays for.
std::uint64_t BlankPixels(const CLayeredImageLayer& layer, std::int64_t width, std::int64_t height) {
  const auto rectPixels = static_cast<std::uint64_t>(Extent(layer.rect.left, layer.rect.right)) *
                          static_cast<std::uint64_t>(Extent(layer.rect.top, layer.rect.bottom));
  const auto picturePixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  return rectPixels > picturePixels ? rectPixels - picturePixels : 0;
}

// Transfers one layer record in either direction. Reading a picture checks its size against the bytes that remain
// and its rectangle against the blank pixels the file may still ask for (blankLeft, reduced by this layer's) before
// anything is allocated: 0 or a parse code.
int TransferLayer(CBinaryStream& stream, CLayeredImageLayer& layer, std::uint64_t& blankLeft) {
  stream.Transfer(layer.kind);
  stream.TransferString(layer.name);
  stream.Transfer(layer.rect);
  stream.Transfer(layer.reserved);
  stream.Transfer(layer.visible);
  stream.Transfer(layer.opacity);
  stream.Transfer(layer.blendMode);
  if (layer.kind != CLayeredImageLayer::kPicture) {
    return kParseOk;
  }
  const CPixelBuffer* picture = layer.picture.get();
  std::int32_t width = picture != nullptr ? picture->GetWidth() : 0;
  std::int32_t height = picture != nullptr ? picture->GetHeight() : 0;
  std::uint8_t alpha = picture != nullptr && picture->HasAlpha() ? 1 : 0;
  stream.Transfer(width);
  stream.Transfer(height);
  stream.Transfer(alpha);
  if (stream.IsWriting()) {
    if (picture != nullptr) {
      stream.WriteBytes(picture->GetPixels(), picture->GetPixelCount() * 4);
    }
    return kParseOk;
  }
  if (!CPixelBuffer::IsAllowedSize(width, height)) {
    return kParseBadPictureSize;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (stream.GetData().size() - stream.GetReadPosition() < bytes) {
    stream.RaiseReadError();
  }
  // The layer's node takes the rectangle's size, which may differ from the picture's: it must be a size a picture
  // can have, and the blank pixels of all layers together stay within the bound.
  const std::int64_t rectWidth = Extent(layer.rect.left, layer.rect.right);
  const std::int64_t rectHeight = Extent(layer.rect.top, layer.rect.bottom);
  if (rectWidth != width || rectHeight != height) {
    if (rectWidth > CLayeredImage::kMaxLayerSide || rectHeight > CLayeredImage::kMaxLayerSide ||
        !CPixelBuffer::IsAllowedSize(rectWidth, rectHeight)) {
      return kParseBadLayerRect;
    }
    const std::uint64_t blank = BlankPixels(layer, width, height);
    if (blank > blankLeft) {
      return kParseBadLayerRect;
    }
    blankLeft -= blank;
  }
  layer.picture = std::make_unique<CPixelBuffer>();
  layer.picture->Create(width, height);
  layer.picture->SetHasAlpha(alpha != 0);
  stream.TransferBytes(layer.picture->GetPixels(), layer.picture->GetPixelCount() * 4);
  return kParseOk;
}

}  // namespace

int CLayeredImage::Load(const CPath& path) {
  Clear();
  std::vector<std::uint8_t> bytes;
  if (const int code = LoadFile(path, bytes, false); code != 0) {
    ReportLoadError(kLayeredImageFileId, 63, static_cast<std::uint32_t>(code));
    return kReadFailed;
  }
  if (const int code = Parse(bytes, &path); code != kParseOk) {
    ReportLoadError(kLayeredImageFileId, 72, static_cast<std::uint32_t>(code));
    return kNotLayeredImage;
  }
  return kLoaded;
}

int CLayeredImage::Parse(std::vector<std::uint8_t>& bytes, const CPath* file) {
  Clear();
  CBinaryStream stream(false, &bytes);
  stream.SetFile(file);
  char magic[8];
  stream.TransferBytes(magic, sizeof magic);
  if (std::memcmp(magic, kLayeredImageMagic, sizeof magic) != 0) {
    return kParseBadMagic;
  }
  stream.Transfer(version);
  if (version != kVersion) {
    return kParseBadVersion;
  }
  stream.Transfer(headerA);
  stream.Transfer(headerB);
  std::uint32_t count = 0;
  stream.Transfer(count);
  // Every record takes bytes, so a count beyond the data ends in the stream's read error. Only whole records stay
  // in the list.
  std::uint64_t blankLeft = kBlankLayerPixels + bytes.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto layer = std::make_unique<CLayeredImageLayer>();
    if (const int code = TransferLayer(stream, *layer, blankLeft); code != kParseOk) {
      return code;
    }
    layers.push_back(std::move(layer));
  }
  if (FolderDepth(layers) > kMaxFolderDepth) {
    return kParseFoldersTooDeep;
  }
  return kParseOk;
}

void CLayeredImage::Clear() {
  layers.clear();
  version = 0;
  headerA = 0;
  headerB = 0;
}

std::vector<std::uint8_t> CLayeredImage::Encode() const {
  CBinaryStream stream(true);
  char magic[8];
  std::memcpy(magic, kLayeredImageMagic, sizeof magic);
  stream.TransferBytes(magic, sizeof magic);
  std::int32_t values[3] = {version, headerA, headerB};
  stream.Transfer(values);
  auto count = static_cast<std::uint32_t>(layers.size());
  stream.Transfer(count);
  std::uint64_t unbounded = std::numeric_limits<std::uint64_t>::max();
  for (const auto& layer : layers) {
    TransferLayer(stream, *layer, unbounded);
  }
  return std::move(stream.GetData());
}
