#include "03-image/codecs/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>

#include "03-image/core/PixelBuffer.h"

// libjpeg reports errors through the error manager's error_exit, which here prints the library's message and jumps
// back to the setjmp of the function that called the library. Those functions hold only plain values; objects with
// destructors live in their callers, whose frames a jump never crosses.

namespace {

constexpr std::size_t kSourceBufferBytes = 10240;
// Pixels that a Huffman-coded picture whose data ended early may still be missing and have the library fill in (a
// cut-off photo's last rows); a larger remainder is no picture of the file's but a damaged size over a few bytes.
constexpr std::uint64_t kLargestMissingPixels = std::uint64_t{2048} * 2048;
// Any picture of up to this many pixels may code in next to nothing: an arithmetic-coded flat picture does, and a
// picture of several scans may skip runs of blocks in each. It is taken whatever the file's size (filling it costs
// 64 MB, its coefficients at most 100 MB more); past it the file's bytes pay for the rest.
constexpr std::uint64_t kAnySizePixels = std::uint64_t{4096} * 4096;
// A picture of several scans is kept as coefficients (two bytes a pixel and component) until its last scan: past
// kAnySizePixels at most this much, or kCoefficientBytesPerFileByte times the file (each 8 x 8 block of a scan
// takes at least one bit of a coded file), so that a small file cannot ask for gigabytes.
constexpr long kSmallestCoefficientLimit = 16L << 20;
constexpr std::uint64_t kCoefficientBytesPerFileByte = 4096;
// Every scan of a picture of several scans visits the blocks of its components. A real progression visits the
// picture's blocks a few times over (libjpeg's own about five times); visits past kFreeScanPasses times are paid
// for by the file, kScanBlocksPerFileByte a byte, so that a small file repeating a scan cannot keep the decoder busy
// for seconds.
constexpr std::uint64_t kFreeScanPasses = 16;
constexpr std::uint64_t kScanBlocksPerFileByte = 64;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void ExitToCaller(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// The JPEG data in memory, handed to the library in pieces of up to 10240 bytes. Past the end of the data the
// source supplies an end-of-image marker, so a short file ends the picture instead of failing in the source.
struct MemorySource {
  jpeg_source_mgr pub;
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
  bool startOfFile;
  // The library asked for more after the data's end and got the end marker.
  bool ended;
  JOCTET* buffer;
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<MemorySource*>(cinfo->src)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
  std::size_t count = std::min(kSourceBufferBytes, source->size - source->position);
  if (count == 0) {
    if (source->startOfFile) {
      return FALSE;
    }
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
    source->ended = true;
  } else {
    std::memcpy(source->buffer, source->data + source->position, count);
    source->position += count;
  }
  source->startOfFile = false;
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = count;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) {
    return;
  }
  auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
  auto skip = static_cast<std::size_t>(count);
  if (skip <= source->pub.bytes_in_buffer) {
    source->pub.next_input_byte += skip;
    source->pub.bytes_in_buffer -= skip;
    return;
  }
  // Skip the rest of the buffer and then the data itself, stopping at its end; the next fill gives the marker.
  skip -= source->pub.bytes_in_buffer;
  source->position += std::min(skip, source->size - source->position);
  source->pub.bytes_in_buffer = 0;
}

void TermSource(j_decompress_ptr) {}

void UseMemorySource(j_decompress_ptr cinfo, std::span<const std::uint8_t> file) {
  auto* source = static_cast<MemorySource*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
  source->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferBytes));
  source->data = file.data();
  source->size = file.size();
  source->position = 0;
  source->startOfFile = true;
  source->ended = false;
  source->pub.init_source = &InitSource;
  source->pub.fill_input_buffer = &FillInputBuffer;
  source->pub.skip_input_data = &SkipInputData;
  source->pub.resync_to_restart = &jpeg_resync_to_restart;
  source->pub.term_source = &TermSource;
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  cinfo->src = &source->pub;
}

std::size_t SourceSize(const jpeg_decompress_struct& cinfo) { return reinterpret_cast<MemorySource*>(cinfo.src)->size; }

// Whether the coded data has ended: the source ran dry, or the decoder met a marker other than a restart inside the
// data. From such a marker on both decoders feed themselves zeros without reading further (the arithmetic one by its
// standard's rule, the Huffman one with a warning), so the source alone never sees the end of a file that has one.
bool DataEnded(const jpeg_decompress_struct& cinfo) {
  const int marker = cinfo.unread_marker;
  const bool restart = marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7;
  return reinterpret_cast<MemorySource*>(cinfo.src)->ended || (marker != 0 && !restart);
}

// The blocks the scans read so far have visited, against what the picture and its file allow. The library calls the
// monitor before each piece of input it reads, so each scan is counted as it begins.
struct ScanWork {
  jpeg_progress_mgr pub;
  int scan;
  std::uint64_t visited;
  std::uint64_t allowed;
};

void CountScanWork(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* work = reinterpret_cast<ScanWork*>(cinfo->progress);
  if (cinfo->input_scan_number == work->scan) {
    return;
  }
  work->scan = cinfo->input_scan_number;
  for (int i = 0; i < cinfo->comps_in_scan; ++i) {
    work->visited +=
        std::uint64_t{cinfo->cur_comp_info[i]->width_in_blocks} * cinfo->cur_comp_info[i]->height_in_blocks;
  }
  if (work->visited > work->allowed) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
  }
}

// Watches the scans of a picture of several scans (CountScanWork).
void WatchScanWork(jpeg_decompress_struct& cinfo) {
  auto* work = static_cast<ScanWork*>(
      (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, sizeof(ScanWork)));
  std::uint64_t blocks = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    blocks += std::uint64_t{cinfo.comp_info[i].width_in_blocks} * cinfo.comp_info[i].height_in_blocks;
  }
  work->pub = {};
  work->pub.progress_monitor = &CountScanWork;
  work->scan = 0;
  work->visited = 0;
  work->allowed = blocks * kFreeScanPasses + std::uint64_t{SourceSize(cinfo)} * kScanBlocksPerFileByte;
  cinfo.progress = &work->pub;
}

// Creates the decompressor over the file and reads its header: true when a picture header was read.
bool StartReading(jpeg_decompress_struct& cinfo, std::span<const std::uint8_t> file) {
  jpeg_create_decompress(&cinfo);
  UseMemorySource(&cinfo, file);
  return jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
}

// A decoded row into the picture: B, G, R, X samples with the filler turned into alpha 0, or grey samples widened.
void StoreRow(const JSAMPLE* samples, std::uint32_t* row, JDIMENSION width, bool grey) {
  if (grey) {
    for (JDIMENSION x = 0; x < width; ++x) {
      row[x] = samples[x] * 0x010101u;
    }
    return;
  }
  std::memcpy(row, samples, std::size_t{width} * 4);
  for (JDIMENSION x = 0; x < width; ++x) {
    row[x] &= 0x00FFFFFFu;
  }
}

// The picture's rows, after the header: 0 or a reader result. Runs under the caller's jump buffer.
int ReadPixels(jpeg_decompress_struct& cinfo, CPixelBuffer& buffer) {
  // Colour (three components) or grey (one); CMYK and pictures of other component counts are refused before their
  // scans are read.
  if (cinfo.out_color_space != JCS_RGB && cinfo.out_color_space != JCS_GRAYSCALE) {
    return kJpegLibraryError;
  }
  if (!CPixelBuffer::IsAllowedSize(cinfo.image_width, cinfo.image_height)) {
    return kJpegNoMemory;
  }
  // Colour rows come out as B, G, R, X (the library's extension of its RGB output, same values), grey rows as one
  // sample per pixel.
  const bool grey = cinfo.out_color_space == JCS_GRAYSCALE;
  if (!grey) {
    cinfo.out_color_space = JCS_EXT_BGRX;
  }
  const bool singleScan = !jpeg_has_multiple_scans(&cinfo);
  // A Huffman-coded scan spends at least two bits (a DC code and an end-of-block code) on every 8 x 8 block of its
  // full-resolution component, a byte for 256 pixels: a file far shorter than that for its size is mostly missing.
  // An arithmetic-coded scan has no such floor (a flat picture codes in next to nothing): any picture up to
  // kAnySizePixels is taken, and past it the file pays for the rest at the Huffman floor's rate.
  const bool huffman = cinfo.arith_code == FALSE;
  const std::uint64_t pixels = std::uint64_t{cinfo.image_width} * cinfo.image_height;
  const std::uint64_t paidFor = std::uint64_t{SourceSize(cinfo)} * 256;
  if (singleScan && pixels > (huffman ? kLargestMissingPixels : kAnySizePixels) + paidFor) {
    return kJpegLibraryError;
  }
  if (!singleScan) {
    WatchScanWork(cinfo);
  }
  if (!singleScan && pixels > kAnySizePixels) {
    // The library fails when the coefficients need more; it has no other store to fall back on.
    const std::uint64_t tied = std::uint64_t{SourceSize(cinfo)} * kCoefficientBytesPerFileByte;
    cinfo.mem->max_memory_to_use =
        static_cast<long>(std::clamp<std::uint64_t>(tied, kSmallestCoefficientLimit, std::numeric_limits<long>::max()));
  }
  jpeg_start_decompress(&cinfo);
  // One row of samples from the library's image pool.
  JSAMPARRAY rowBuffer =
      (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4, 1);
  if (rowBuffer == nullptr || cinfo.output_components != (grey ? 1 : 4) ||
      buffer.Create(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)) != 0) {
    return kJpegNoMemory;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const JDIMENSION y = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, rowBuffer, 1) != 1) {
      return kJpegLibraryError;
    }
    StoreRow(rowBuffer[0], buffer.Row(static_cast<int>(y)), cinfo.output_width, grey);
    // Huffman-coded rows past the data's end come from nothing; a few are a cut-off picture's, millions a damaged
    // size's. Arithmetic-coded data may end before its picture by the standard's rule (the rest decodes from zeros).
    const std::uint64_t missing =
        std::uint64_t{cinfo.output_height - cinfo.output_scanline} * std::uint64_t{cinfo.output_width};
    if (singleScan && huffman && DataEnded(cinfo) && missing > kLargestMissingPixels) {
      return kJpegLibraryError;
    }
  }
  jpeg_finish_decompress(&cinfo);
  return kJpegOk;
}

// The header, and the pixels too when a buffer is given.
int ReadUnderJump(std::span<const std::uint8_t> file, CPixelBuffer* buffer, int& width, int& height) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = &ExitToCaller;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return kJpegLibraryError;
  }
  int result = kJpegLibraryError;
  if (StartReading(cinfo, file)) {
    if (buffer != nullptr) {
      result = ReadPixels(cinfo, *buffer);
    } else if (CPixelBuffer::IsAllowedSize(cinfo.image_width, cinfo.image_height)) {
      width = static_cast<int>(cinfo.image_width);
      height = static_cast<int>(cinfo.image_height);
      result = kJpegOk;
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return result;
}

// Collects the compressed bytes in a vector.
struct VectorDestination {
  jpeg_destination_mgr pub;
  std::vector<std::uint8_t>* out;
  JOCTET buffer[4096];
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = sizeof(dest->buffer);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->insert(dest->out->end(), dest->buffer, dest->buffer + sizeof(dest->buffer));
  InitDestination(cinfo);
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->insert(dest->out->end(), dest->buffer, dest->buffer + sizeof(dest->buffer) - dest->pub.free_in_buffer);
}

int EncodeUnderJump(const CPixelBuffer& buffer, int quality, std::vector<std::uint8_t>& out,
                    std::vector<JSAMPLE>& row) {
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  VectorDestination dest;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = &ExitToCaller;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return kJpegLibraryError;
  }
  jpeg_create_compress(&cinfo);
  cinfo.image_width = static_cast<JDIMENSION>(buffer.GetWidth());
  cinfo.image_height = static_cast<JDIMENSION>(buffer.GetHeight());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  dest.out = &out;
  dest.pub.init_destination = &InitDestination;
  dest.pub.empty_output_buffer = &EmptyOutputBuffer;
  dest.pub.term_destination = &TermDestination;
  cinfo.dest = &dest.pub;
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  row.resize(static_cast<std::size_t>(cinfo.image_width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint32_t* pixels = buffer.Row(static_cast<int>(cinfo.next_scanline));
    for (JDIMENSION x = 0; x < cinfo.image_width; ++x) {
      row[x * 3] = static_cast<JSAMPLE>(pixels[x] >> 16);
      row[x * 3 + 1] = static_cast<JSAMPLE>(pixels[x] >> 8);
      row[x * 3 + 2] = static_cast<JSAMPLE>(pixels[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return kJpegOk;
}

}  // namespace

int DecodeJpeg(std::span<const std::uint8_t> file, CPixelBuffer& buffer) {
  buffer.Destroy();
  int width = 0;
  int height = 0;
  const int result = ReadUnderJump(file, &buffer, width, height);
  // No half picture stays behind a failure.
  if (result != kJpegOk) {
    buffer.Destroy();
  }
  return result;
}

int ReadJpegSize(std::span<const std::uint8_t> file, int& width, int& height) {
  return ReadUnderJump(file, nullptr, width, height);
}

int EncodeJpeg(const CPixelBuffer& buffer, int quality, std::vector<std::uint8_t>& out) {
  out.clear();
  if (buffer.GetPixels() == nullptr) {
    return kJpegLibraryError;
  }
  std::vector<JSAMPLE> row;
  const int result = EncodeUnderJump(buffer, quality, out, row);
  if (result != kJpegOk) {
    out.clear();
  }
  return result;
}
