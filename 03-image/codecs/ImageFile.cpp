// The file side of the picture formats: readers take the bytes from the file layer (the folder's pack), writers
// hand them to the atomic file writer, so a failed save leaves the previous file intact.
#include <cstddef>
#include <span>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "03-image/codecs/BmpCodec.h"
#include "03-image/codecs/ImageFormat.h"
#include "03-image/codecs/JpegCodec.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"

namespace {

// Reader result when the file cannot be had, the same for every format.
constexpr int kFileMissing = 1;

ImageFormat FormatOf(const CPath& path) { return ImageFormatFromExtension(path.GetExtension()); }

int ReadFile(ImageFormat format, const CPath& path, CPixelBuffer& buffer) {
  CFile file;
  if (file.Load(path, false) != 0) {
    return kFileMissing;
  }
  return DecodeImage(format, std::span(file.GetContent(), file.GetSize()), buffer);
}

// The header readers of BMP and PNG stream the first bytes; TGA and JPEG load the file.
int ReadFileHeader(ImageFormat format, const CPath& path, int& width, int& height) {
  CFile file;
  if (format == ImageFormat::kBmp || format == ImageFormat::kPng) {
    if (file.Open("rb", path, false) != 0) {
      return kFileMissing;
    }
    if (format == ImageFormat::kBmp) {
      std::vector<std::uint8_t> head(kBmpSizeHeadBytes);
      head.resize(file.Read(head.size(), head.data()));
      return ReadBmpSize(head, width, height);
    }
    return ReadPngSize([&file](std::uint8_t* out, std::size_t size) { return file.Read(size, out); }, width, height);
  }
  if (file.Load(path, false) != 0) {
    return kFileMissing;
  }
  return ReadImageSize(format, std::span(file.GetContent(), file.GetSize()), width, height);
}

// Result codes of each writer for a file that cannot be created and for one whose writing failed.
struct WriteFailureCodes {
  int cannotOpen;
  int writeFailed;
};

WriteFailureCodes FailureCodes(ImageFormat format) {
  switch (format) {
    case ImageFormat::kBmp:
      return {1, 2};
    case ImageFormat::kPng:
      return {5, kPngWriteLibraryError};
    default:
      return {1, kJpegLibraryError};
  }
}

}  // namespace

int CPixelBuffer::LoadFile(const CPath& path, CPixelBuffer& buffer) {
  buffer.Destroy();
  const ImageFormat format = FormatOf(path);
  if (format == ImageFormat::kUnknown) {
    return 1;
  }
  return ReadFile(format, path, buffer) == 0 ? 0 : 2;
}

int CPixelBuffer::ReadFileSize(const CPath& path, CPixelBuffer& buffer) {
  buffer.Destroy();
  const ImageFormat format = FormatOf(path);
  if (format == ImageFormat::kUnknown) {
    return 1;
  }
  int width = 0;
  int height = 0;
  if (ReadFileHeader(format, path, width, height) != 0) {
    return 2;
  }
  buffer.SetSizeWithoutPixels(width, height);
  return 0;
}

int CPixelBuffer::SaveFile(const CPath& path, const CPixelBuffer& buffer) {
  const ImageFormat format = FormatOf(path);
  if (format != ImageFormat::kBmp && format != ImageFormat::kPng && format != ImageFormat::kJpeg) {
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  if (const int result = EncodeImage(format, buffer, bytes); result != 0) {
    return result;
  }
  const platform::AtomicWriteOutcome outcome =
      platform::WriteFileAtomically(path.GetFullPath(), std::as_bytes(std::span(bytes)));
  switch (outcome.result) {
    case platform::AtomicWriteResult::kOk:
      return 0;
    case platform::AtomicWriteResult::kCannotOpen:
      return FailureCodes(format).cannotOpen;
    default:
      return FailureCodes(format).writeFailed;
  }
}
