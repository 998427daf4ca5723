// kerneltool: runs one kernel member (span, quad or transition) on one path over PNG pictures, to check a kernel
// from outside.
//
//   kerneltool <KernelName> --path plain|mmx|sse --src S.png --dst D.png [--x X --y Y] [--opacity O]
//              [--srcrect l,t,r,b] [--clip l,t,r,b] [--dstrect l,t,r,b] [--impl scalar|sse2|avx2]
//              [--quad x0,y0,x1,y1,x2,y2,x3,y3] [--texquad u0,v0,u1,v1,u2,v2,u3,v3] [--tint 0xAARRGGBB]
//              [--second M.png] [--offset dx,dy] [--softness K] [--progress P] [--invert 0|1] --out O.png
//
// Quad members draw the source onto the quad of destination corners --quad (pixels, in outline order), taking the
// texture corners --texquad (source pixels; default the whole source); the clip is --clip. Transition members
// take the second picture, or the grey mask, from --second, placed at --offset from the drawn source; the rule
// mask's edge width is --softness (default 1) and the progress --progress (default 0).
//
// Pictures are read with all four bytes as the PNG reader stores them; the member runs on the given path whatever
// the settings and the processor say, and the destination is written with all four bytes as an RGBA PNG. Options
// the member does not take are accepted and ignored. An unknown kernel or a path the member lacks ends with exit
// code 2, any other failure with 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/math/CRect.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/kernels/KernelDispatch.h"
#include "03-image/kernels/KernelImplementation.h"
#include "03-image/kernels/TransitionKernels.h"

namespace {

constexpr const char* kUsage =
    "usage: kerneltool <KernelName> --path plain|mmx|sse --src S.png --dst D.png [--x X --y Y] [--opacity O] "
    "[--srcrect l,t,r,b] [--clip l,t,r,b] [--dstrect l,t,r,b] [--impl scalar|sse2|avx2] "
    "[--quad x0,y0,x1,y1,x2,y2,x3,y3] [--texquad u0,v0,u1,v1,u2,v2,u3,v3] [--tint 0xAARRGGBB] "
    "[--second M.png] [--offset dx,dy] [--softness K] [--progress P] [--invert 0|1] --out O.png";

// A failure that ends the run with its message and exit code.
struct ToolError : std::runtime_error {
  ToolError(int code, const std::string& message) : std::runtime_error(message), exitCode(code) {}
  int exitCode;
};

const std::map<std::string, KernelPath> kPaths = {
    {"plain", KernelPath::kPlain}, {"mmx", KernelPath::kMmx}, {"sse", KernelPath::kSse}};

// Only a regular file is read: a FIFO or a device in its place would hold the tool for good or never end.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  bool notRegular = false;
  const std::optional<std::string> bytes = platform::ReadRegularHostFile(path, &notRegular);
  if (!bytes) {
    throw ToolError(1, (notRegular ? "not a regular file: " : "cannot read ") + path);
  }
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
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

std::vector<std::string> Split(const std::string& option, const std::string& text, std::size_t count,
                               const char* form) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) {
    parts.push_back(part);
  }
  if (parts.size() != count) {
    throw ToolError(1, option + ": expected " + form + ": " + text);
  }
  return parts;
}

std::vector<std::string> SplitFour(const std::string& option, const std::string& text) {
  return Split(option, text, 4, "l,t,r,b");
}

// Eight reals, as four corners in 16.16.
std::vector<std::int32_t> ParseCorners(const std::string& option, const std::string& text) {
  std::vector<std::int32_t> corners;
  for (const std::string& part : Split(option, text, 8, "eight numbers")) {
    const double value = ParseNumber(option, part) * 65536.0;
    if (!(value >= INT32_MIN && value <= INT32_MAX)) {
      throw ToolError(1, option + ": out of range: " + text);
    }
    corners.push_back(static_cast<std::int32_t>(value));
  }
  return corners;
}

std::uint32_t ParseColour(const std::string& option, const std::string& text) {
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used, 0);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || value > 0xFFFFFFFFul) {
    throw ToolError(1, option + ": not a colour: " + text);
  }
  return static_cast<std::uint32_t>(value);
}

using Options = std::map<std::string, std::string>;

int IntOption(const Options& options, const std::string& name, int fallback) {
  const auto found = options.find(name);
  return found != options.end() ? ParseInt(name, found->second) : fallback;
}

// The member of any family under the name, with its paths.
struct FoundKernel {
  const kernels::SpanKernelInfo* span = nullptr;
  const kernels::TransitionKernelInfo* transition = nullptr;
};

FoundKernel FindKernel(const std::string& name) {
  FoundKernel found;
  found.span = kernels::FindSpanKernel(name);
  if (found.span == nullptr) {
    found.span = kernels::FindQuadKernel(name);
  }
  if (found.span == nullptr) {
    found.transition = kernels::FindTransitionKernel(name);
  }
  return found;
}

// Quad members: the corners of the options (the whole source by default) into the record.
struct QuadCorners {
  QuadPoint p[4];
  TexturePoint q[4];
};

void SetQuad(const Options& options, const CPixelBuffer& src, QuadCorners& corners, TexturedQuadDrawParams& quad) {
  const auto found = options.find("--quad");
  if (found == options.end()) {
    throw ToolError(1, "a quad member needs --quad\n" + std::string(kUsage));
  }
  const std::vector<std::int32_t> p = ParseCorners("--quad", found->second);
  std::vector<std::int32_t> q;
  if (const auto tex = options.find("--texquad"); tex != options.end()) {
    q = ParseCorners("--texquad", tex->second);
  } else {
    const std::int32_t right = src.GetWidth() * 65536 - 1;
    const std::int32_t bottom = src.GetHeight() * 65536 - 1;
    q = {0, 0, right, 0, right, bottom, 0, bottom};
  }
  for (int i = 0; i < 4; ++i) {
    corners.p[i] = QuadPoint{p[2 * i], p[2 * i + 1]};
    corners.q[i] = TexturePoint{q[2 * i], q[2 * i + 1]};
  }
  quad.p0 = &corners.p[0];
  quad.p1 = &corners.p[1];
  quad.p2 = &corners.p[2];
  quad.p3 = &corners.p[3];
  quad.q0 = &corners.q[0];
  quad.q1 = &corners.q[1];
  quad.q2 = &corners.q[2];
  quad.q3 = &corners.q[3];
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
  Options options;
  for (int i = 2; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option.rfind("--", 0) != 0 || i + 1 >= argc) {
      throw ToolError(1, kUsage);
    }
    options[option] = argv[i + 1];
  }
  const FoundKernel kernel = FindKernel(name);
  if (kernel.span == nullptr && kernel.transition == nullptr) {
    throw ToolError(2, "unknown kernel: " + name);
  }
  const auto pathText = options.find("--path");
  if (pathText == options.end() || kPaths.count(pathText->second) == 0) {
    throw ToolError(1, "--path must be plain, mmx or sse");
  }
  const KernelPath path = kPaths.at(pathText->second);
  if (kernel.span != nullptr ? !kernels::HasPath(kernel.span->paths, path)
                             : !kernels::HasPath(*kernel.transition, path)) {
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
  std::optional<CRect> srcRect;
  std::optional<CRect> clip;
  if (options.count("--srcrect") != 0) {
    srcRect = ParseRect("--srcrect", options["--srcrect"]);
  }
  if (options.count("--clip") != 0) {
    clip = ParseRect("--clip", options["--clip"]);
  }
  const int x = IntOption(options, "--x", 0);
  const int y = IntOption(options, "--y", 0);
  const int opacity = IntOption(options, "--opacity", 255);

  if (kernel.transition != nullptr) {
    if (options.count("--second") == 0) {
      throw ToolError(1, "a transition member needs --second\n" + std::string(kUsage));
    }
    const CPixelBuffer second = ReadPng(options["--second"]);
    kernels::TransitionKernelArgs args;
    args.dst = &dst;
    args.x = x;
    args.y = y;
    args.src = &src;
    args.srcRect = srcRect ? &*srcRect : nullptr;
    args.clip = clip ? &*clip : nullptr;
    args.second = &second;
    if (options.count("--offset") != 0) {
      const std::vector<std::string> offset = Split("--offset", options["--offset"], 2, "dx,dy");
      args.offsetX = ParseInt("--offset", offset[0]);
      args.offsetY = ParseInt("--offset", offset[1]);
    }
    args.softness = IntOption(options, "--softness", 1);
    args.opacity = opacity;
    args.invert = IntOption(options, "--invert", 0) != 0;
    args.progress = options.count("--progress") != 0 ? ParseNumber("--progress", options["--progress"]) : 0.0;
    kernels::RunTransitionKernel(*kernel.transition, path, args);
    WritePng(options["--out"], dst);
    return 0;
  }

  kernels::SpanKernelArgs args;
  args.dst = &dst;
  args.src = &src;
  args.x = x;
  args.y = y;
  args.opacity = opacity;
  args.srcRect = srcRect ? &*srcRect : nullptr;
  args.clip = clip ? &*clip : nullptr;
  std::optional<CRectF> dstRect;
  if (options.count("--dstrect") != 0) {
    dstRect = ParseRectF("--dstrect", options["--dstrect"]);
    args.dstRectF = &*dstRect;
  }
  if (options.count("--tint") != 0) {
    args.tint = ParseColour("--tint", options["--tint"]);
  }
  QuadCorners corners;
  TexturedQuadDrawParams quad;
  if (kernel.span->geometry == kernels::Geometry::kQuad || kernel.span->geometry == kernels::Geometry::kQuadBilinear) {
    SetQuad(options, src, corners, quad);
    quad.destination = &dst;
    quad.source = &src;
    quad.clip = args.clip;
    args.quad = &quad;
  }
  kernels::RunSpanKernel(*kernel.span, path, args);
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
