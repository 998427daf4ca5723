// Decoding an 800x600 PNG and JPEG with our readers against bare libpng and libjpeg-turbo on the same files. The
// bare loops decode into one reused buffer with the same libpng transforms (B, G, R, filler) and libjpeg's default
// RGB rows; ours also create the picture each time and, for JPEG, turn rows into pixels.
#include <benchmark/benchmark.h>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "03-image/codecs/JpegCodec.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "support/RatioReporter.h"

namespace {

// Builds one synthetic picture, encodes it once as PNG and once as JPEG, and times decoding those
// bytes through our readers and through the bare libraries. The encoded files live in
// function-local statics, so both sides of a comparison read identical data. Our loops keep one
// picture buffer across iterations, while the bare loops keep a preallocated pixel array and set
// up a new library decoder each time. At the end, main pairs each of our benchmarks with its bare
// counterpart.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A screen-like picture: smooth gradients with some noise and hard-edged blocks.
CPixelBuffer MakePicture() {
  CPixelBuffer picture;
  picture.Create(kWidth, kHeight);
  // The fixed seed gives the same noise on every run, so the encoded files do not vary between
  // runs through their input.
  std::mt19937 random(42);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t noise = random() & 0x0F;
      std::uint32_t r = (x * 255 / kWidth) ^ noise;
      // Unlike red, where the XOR only alters the low four bits, this sum can pass 255: at y = 599
      // the gradient is 254, and noise 15 makes 269. The mask below turns that into 13 and keeps
      // the carry out of the red byte.
      std::uint32_t g = (y * 255 / kHeight) + noise;
      // Blocks are 50 pixels square and alternate like a chessboard: (0, 0) gives 40, (50, 0)
      // gives 200 and (50, 50) gives 40 again.
      std::uint32_t b = ((x / 50 + y / 50) & 1) ? 200 : 40;
      picture.Row(y)[x] = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | b;
    }
  }
  return picture;
}

const std::vector<std::uint8_t>& PngFile() {
  static const std::vector<std::uint8_t> file = [] {
    std::vector<std::uint8_t> out;
    EncodePng(MakePicture(), out);
    return out;
  }();
  return file;
}

const std::vector<std::uint8_t>& JpegFile() {
  static const std::vector<std::uint8_t> file = [] {
    std::vector<std::uint8_t> out;
    EncodeJpeg(MakePicture(), 90, out);
    return out;
  }();
  return file;
}

void BM_OurPngDecode(benchmark::State& state) {
  CPixelBuffer buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodePng(PngFile(), buffer));
  }
}
BENCHMARK(BM_OurPngDecode)->Unit(benchmark::kMillisecond);

struct MemoryInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t size) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap. With 100 bytes in all and 96
  // consumed, a request for 8 exceeds the 4 left. png_error does not return; it jumps to the
  // setjmp point of the decoding loop.
  if (size > in->size - in->position) {
    png_error(png, "short");
  }
  std::memcpy(out, in->data + in->position, size);
  in->position += size;
}

void BM_BareLibpngDecode(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  std::vector<png_bytep> rows(kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // libpng writes through row pointers, so each one is set 800 four-byte pixels after the last.
    // They stay valid because pixels is never resized.
    rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * kWidth);
  }
  for (auto _ : state) {
    MemoryInput in{PngFile().data(), PngFile().size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp, so this point must be set before the reading calls below.
    // A jump lands here with a nonzero result; the structures are then released and the loop is
    // left, as SkipWithError does not end it by itself.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      state.SkipWithError("libpng failed");
      break;
    }
    png_set_read_fn(png, &in, &ReadMemory);
    png_read_info(png, info);
    // Transforms must be requested after the header is read and before the rows are. The filler
    // adds a fourth byte to RGB pixels, which the 3,200-byte row spacing relies on.
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_BareLibpngDecode)->Unit(benchmark::kMillisecond);

void BM_OurJpegDecode(benchmark::State& state) {
  CPixelBuffer buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeJpeg(JpegFile(), buffer));
  }
}
BENCHMARK(BM_OurJpegDecode)->Unit(benchmark::kMillisecond);

void BM_BareLibjpegDecode(benchmark::State& state) {
  std::vector<JSAMPLE> image(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    // The error manager must be in place before the decompressor is created, because creation can
    // already report errors through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, JpegFile().data(), static_cast<unsigned long>(JpegFile().size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // jpeg_read_scanlines advances output_scanline by the rows it delivers, which both ends the
    // loop and selects the next target row. Row 2 starts at byte 2 * 800 * 3 = 4,800.
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = image.data() + static_cast<std::size_t>(cinfo.output_scanline) * kWidth * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_BareLibjpegDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(
      argc, argv, {{"BM_OurPngDecode", "BM_BareLibpngDecode"}, {"BM_OurJpegDecode", "BM_BareLibjpegDecode"}});
}
