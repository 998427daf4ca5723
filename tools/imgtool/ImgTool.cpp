// imgtool: the game's picture readers and writers on loose files (not through packs).
//
//   imgtool info <file>                       width height hasAlpha crc32 of the decoded B, G, R, A bytes
//   imgtool convert <in> <out>                decode with our readers, write with our writers (bmp, png, jpg)
//   imgtool psx <folder-of-pngs> <out.psx>    one picture layer per PNG of the folder, in name order
//   imgtool layers <file.psx>                 one line per layer record
//
// Formats are chosen by the extension, as the game chooses them. A file that cannot be read ends the run with a
// non-zero status and the reader's result code in the message.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "02-base/errors/CException.h"
#include "03-image/codecs/ImageFormat.h"
#include "03-image/codecs/LayeredImage.h"
#include "03-image/core/PixelBuffer.h"

namespace fs = std::filesystem;

namespace {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: imgtool info <file> | convert <in> <out> | psx <folder-of-pngs> <out.psx> | layers <file.psx>";

// Only a regular file is read: a FIFO or a device in its place would hold the tool for good or never end.
std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
  bool notRegular = false;
  const std::optional<std::string> bytes = platform::ReadRegularHostFile(path.string(), &notRegular);
  if (!bytes) {
    throw ToolError((notRegular ? "not a regular file: " : "cannot read ") + path.string());
  }
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void WriteWholeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    throw ToolError("cannot write " + path.string());
  }
}

ImageFormat FormatOf(const fs::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) {
    extension.erase(0, 1);
  }
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return ImageFormatFromExtension(extension);
}

CPixelBuffer Decode(const fs::path& path) {
  const ImageFormat format = FormatOf(path);
  if (format == ImageFormat::kUnknown) {
    throw ToolError("unknown picture format: " + path.string());
  }
  CPixelBuffer buffer;
  const int result = DecodeImage(format, ReadWholeFile(path), buffer);
  if (result != 0) {
    throw ToolError("cannot decode " + path.string() + ": reader result " + std::to_string(result));
  }
  return buffer;
}

int Info(const fs::path& path) {
  const CPixelBuffer buffer = Decode(path);
  const auto* bytes = reinterpret_cast<const Bytef*>(buffer.GetPixels());
  uLong crc = crc32(0, nullptr, 0);
  // zlib takes at most 4 GiB per call; pictures stay below 1 GiB.
  crc = crc32(crc, bytes, static_cast<uInt>(buffer.GetPixelCount() * 4));
  std::printf("%d %d %d %08lx\n", buffer.GetWidth(), buffer.GetHeight(), buffer.HasAlpha() ? 1 : 0, crc);
  return 0;
}

int Convert(const fs::path& in, const fs::path& out) {
  const CPixelBuffer buffer = Decode(in);
  const ImageFormat format = FormatOf(out);
  if (format != ImageFormat::kBmp && format != ImageFormat::kPng && format != ImageFormat::kJpeg) {
    throw ToolError("cannot write this format: " + out.string());
  }
  std::vector<std::uint8_t> bytes;
  if (const int result = EncodeImage(format, buffer, bytes); result != 0) {
    throw ToolError("cannot encode " + out.string() + ": writer result " + std::to_string(result));
  }
  WriteWholeFile(out, bytes);
  return 0;
}

std::string ToEngineName(const std::string& utf8) {
  const std::optional<std::string> sjis = platform::Utf8ToCp932Checked(utf8);
  if (!sjis) {
    throw ToolError("name has no CP932 form: " + utf8);
  }
  return *sjis;
}

int MakeLayered(const fs::path& folder, const fs::path& out) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && FormatOf(entry.path()) == ImageFormat::kPng) {
      files.push_back(entry.path());
    }
  }
  if (error) {
    throw ToolError("cannot list " + folder.string());
  }
  std::sort(files.begin(), files.end());
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  for (const fs::path& file : files) {
    auto layer = std::make_unique<CLayeredImageLayer>();
    layer->picture = std::make_unique<CPixelBuffer>(Decode(file));
    layer->name = ToEngineName(file.stem().string());
    layer->rect = {0, 0, layer->picture->GetWidth(), layer->picture->GetHeight()};
    // The header values hold the canvas size: the largest layer.
    image.headerA = std::max(image.headerA, layer->rect.right);
    image.headerB = std::max(image.headerB, layer->rect.bottom);
    image.layers.push_back(std::move(layer));
  }
  WriteWholeFile(out, image.Encode());
  return 0;
}

int ListLayers(const fs::path& path) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  CLayeredImage image;
  int result = 0;
  try {
    result = image.Parse(bytes, nullptr);
  } catch (const CException_IO&) {
    throw ToolError("cannot read " + path.string() + ": the file ends inside a record");
  }
  if (result != 0) {
    throw ToolError("cannot read " + path.string() + ": parse result " + std::to_string(result));
  }
  std::printf("version %d header %d %d layers %zu\n", image.version, image.headerA, image.headerB, image.layers.size());
  for (const auto& layer : image.layers) {
    std::printf("%d \"%s\" %d %d %d %d visible %d opacity %d blend %d", layer->kind,
                platform::Cp932ToUtf8(layer->name).c_str(), layer->rect.left, layer->rect.top, layer->rect.right,
                layer->rect.bottom, layer->visible, layer->opacity, layer->blendMode);
    if (layer->picture) {
      std::printf(" picture %d %d alpha %d", layer->picture->GetWidth(), layer->picture->GetHeight(),
                  layer->picture->HasAlpha() ? 1 : 0);
    }
    std::printf("\n");
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "info") {
    return Info(args[1]);
  }
  if (args.size() == 3 && args[0] == "convert") {
    return Convert(args[1], args[2]);
  }
  if (args.size() == 3 && args[0] == "psx") {
    return MakeLayered(args[1], args[2]);
  }
  if (args.size() == 2 && args[0] == "layers") {
    return ListLayers(args[1]);
  }
  throw ToolError(kUsage);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ToolError& e) {
    std::fprintf(stderr, "imgtool: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "imgtool: %s\n", e.what());
  }
  return 1;
}
