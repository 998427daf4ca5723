// kerneltool: runs one span kernel member on one path over two PNG pictures, to check a kernel from outside.
//
//   kerneltool <KernelName> --path plain|mmx|sse --src S.png --dst D.png [--x X --y Y] [--opacity O]
//              [--srcrect l,t,r,b] [--clip l,t,r,b] [--dstrect l,t,r,b] [--impl scalar|sse2|avx2] --out O.png
//
// Both pictures are read with all four bytes as the PNG reader stores them; the member runs on the given path
// whatever the settings and the processor say, and the destination is written with all four bytes as an RGBA PNG.
// Options the member does not take are accepted and ignored. An unknown kernel or a path the member lacks ends
// with exit code 2, any other failure with 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/math/CRect.h"
#include "image/codecs/PngCodec.h"
#include "image/core/PixelBuffer.h"
#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelImplementation.h"

namespace {

constexpr const char* kUsage =
    "usage: kerneltool <KernelName> --path plain|mmx|sse --src S.png --dst D.png [--x X --y Y] [--opacity O] "
    "[--srcrect l,t,r,b] [--clip l,t,r,b] [--dstrect l,t,r,b] [--impl scalar|sse2|avx2] --out O.png";

// A failure that ends the run with its message and exit code.
struct ToolError : std::runtime_error {
  ToolError(int code, const std::string& message) : std::runtime_error(message), exitCode(code) {}
  int exitCode;
};

const std::map<std::string, KernelPath> kPaths = {
    {"plain", KernelPath::kPlain}, {"mmx", KernelPath::kMmx}, {"sse", KernelPath::kSse}};

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw ToolError(1, "cannot read " + path);
  }
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CPixelBuffer ReadPng(const std::string& path) {
  CPixelBuffer picture;
  const int result = DecodePng(ReadWholeFile(path), picture);
  if (result != kPngOk) {
    throw ToolError(1, path + ": not a PNG picture we can read (code " + std::to_string(result) + ")");
  }
  return picture;
}

void WritePng(const std::string& path, CPixelBuffer& picture) {
  picture.SetHasAlpha(true);
  std::vector<std::uint8_t> bytes;
  const int result = EncodePng(picture, bytes);
  if (result != kPngWriteOk) {
    throw ToolError(1, "cannot encode the result (code " + std::to_string(result) + ")");
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    throw ToolError(1, "cannot write " + path);
  }
}

double ParseNumber(const std::string& option, const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (!in || !in.eof()) {
    throw ToolError(1, option + ": not a number: " + text);
  }
  return value;
}

int ParseInt(const std::string& option, const std::string& text) {
  const double value = ParseNumber(option, text);
  if (value != static_cast<double>(static_cast<long long>(value)) || value < INT32_MIN || value > INT32_MAX) {
    throw ToolError(1, option + ": not an integer: " + text);
  }
  return static_cast<int>(value);
}

std::vector<std::string> SplitFour(const std::string& option, const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) {
    parts.push_back(part);
  }
  if (parts.size() != 4) {
    throw ToolError(1, option + ": expected l,t,r,b: " + text);
  }
  return parts;
}

CRect ParseRect(const std::string& option, const std::string& text) {
  const std::vector<std::string> p = SplitFour(option, text);
  return CRect{ParseInt(option, p[0]), ParseInt(option, p[1]), ParseInt(option, p[2]), ParseInt(option, p[3])};
}

CRectF ParseRectF(const std::string& option, const std::string& text) {
  const std::vector<std::string> p = SplitFour(option, text);
  return CRectF{ParseNumber(option, p[0]), ParseNumber(option, p[1]), ParseNumber(option, p[2]),
                ParseNumber(option, p[3])};
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    throw ToolError(1, kUsage);
  }
  const std::string name = argv[1];
  std::map<std::string, std::string> options;
  for (int i = 2; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option.rfind("--", 0) != 0 || i + 1 >= argc) {
      throw ToolError(1, kUsage);
    }
    options[option] = argv[i + 1];
  }
  const kernels::SpanKernelInfo* kernel = kernels::FindSpanKernel(name);
  if (kernel == nullptr) {
    throw ToolError(2, "unknown kernel: " + name);
  }
  const auto pathText = options.find("--path");
  if (pathText == options.end() || kPaths.count(pathText->second) == 0) {
    throw ToolError(1, "--path must be plain, mmx or sse");
  }
  const KernelPath path = kPaths.at(pathText->second);
  if (!kernels::HasPath(kernel->paths, path)) {
    throw ToolError(2, name + " has no " + pathText->second + " path");
  }
  for (const char* required : {"--src", "--dst", "--out"}) {
    if (options.count(required) == 0) {
      throw ToolError(1, std::string(required) + " is missing\n" + kUsage);
    }
  }
  if (options.count("--impl") != 0) {
    KernelImplementation implementation;
    if (!ParseKernelImplementation(options["--impl"].c_str(), implementation)) {
      throw ToolError(1, "--impl must be scalar, sse2 or avx2");
    }
    SetKernelImplementation(implementation);
  }

  const CPixelBuffer src = ReadPng(options["--src"]);
  CPixelBuffer dst = ReadPng(options["--dst"]);
  kernels::SpanKernelArgs args;
  args.dst = &dst;
  args.src = &src;
  args.x = options.count("--x") != 0 ? ParseInt("--x", options["--x"]) : 0;
  args.y = options.count("--y") != 0 ? ParseInt("--y", options["--y"]) : 0;
  args.opacity = options.count("--opacity") != 0 ? ParseInt("--opacity", options["--opacity"]) : 255;
  std::optional<CRect> srcRect;
  std::optional<CRect> clip;
  std::optional<CRectF> dstRect;
  if (options.count("--srcrect") != 0) {
    srcRect = ParseRect("--srcrect", options["--srcrect"]);
    args.srcRect = &*srcRect;
  }
  if (options.count("--clip") != 0) {
    clip = ParseRect("--clip", options["--clip"]);
    args.clip = &*clip;
  }
  if (options.count("--dstrect") != 0) {
    dstRect = ParseRectF("--dstrect", options["--dstrect"]);
    args.dstRectF = &*dstRect;
  }
  kernels::RunSpanKernel(*kernel, path, args);
  WritePng(options["--out"], dst);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const ToolError& e) {
    std::fprintf(stderr, "kerneltool: %s\n", e.what());
    return e.exitCode;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kerneltool: %s\n", e.what());
    return 1;
  }
}
