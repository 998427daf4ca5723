// LZSS expansion against zlib's inflate on the same script-like text, and the cost of one pack lookup.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/pack/Lzss.h"
#include "02-base/pack/PackTable.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/CPath.h"
#include "support/RatioReporter.h"

namespace {

constexpr std::size_t kTextSize = 1 << 20;

const std::vector<std::uint8_t>& ScriptText() {
  static const std::vector<std::uint8_t> text = [] {
    static const char* const kLines[] = {"CreateImage name=\"bg\" file=\"bg01.png\" x=0 y=", "Move target=\"chara\" x=",
                                         "Wait time=", "SoundPlay channel=\"se\" file=\"se.ogg\" volume=", "Text \""};
    // The fixed seed gives the same text on every run, so sizes and times can be compared between
    // runs.
    std::mt19937 random(1);
    std::string text;
    while (text.size() < kTextSize) {
      text += kLines[random() % 5];
      text += std::to_string(random() % 1000) + "\r\n";
    }
    // The last line may run past the limit; the cut makes the text exactly kTextSize, the size of
    // both decoders' output buffers.
    text.resize(kTextSize);
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }();
  return text;
}

void BM_LzssDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> packed = LzssEncode(ScriptText());
  std::vector<std::uint8_t> out(kTextSize);
  for (auto _ : state) {
    LzssDecode(out, packed);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
  // Packed size in percent of the text: 262144 bytes for the 1048576 of text would show as 25.
  state.counters["ratio%"] = 100.0 * static_cast<double>(packed.size()) / kTextSize;
}
BENCHMARK(BM_LzssDecode);

void BM_ZlibInflate(benchmark::State& state) {
  const std::vector<std::uint8_t>& text = ScriptText();
  // compressBound gives the worst case for the buffer; compress2 then overwrites packedSize with
  // the length really used. The vector keeps its larger size, so packedSize and not packed.size()
  // is the input length from here on.
  uLongf packedSize = compressBound(text.size());
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, text.data(), text.size(), Z_BEST_COMPRESSION);
  std::vector<std::uint8_t> out(kTextSize);
  for (auto _ : state) {
    // uncompress takes the capacity from outSize and writes the expanded length back, so it is set
    // anew for each call.
    uLongf outSize = out.size();
    uncompress(out.data(), &outSize, packed.data(), packedSize);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
  state.counters["ratio%"] = 100.0 * static_cast<double>(packedSize) / kTextSize;
}
BENCHMARK(BM_ZlibInflate);

// One lookup in a loaded pack of 2,000 entries, from a new path object: locating the pack, the key's MD5 and the
// two map searches.
void BM_PackLookup(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mq-bench-pack";
  std::filesystem::create_directories(folder);
  {
    // The inner scope destroys the stream, which flushes and closes the pack before the table
    // reads it.
    std::ofstream out(folder / "img.dat", std::ios::binary | std::ios::trunc);
    CPackWriter writer(out);
    constexpr int kEntries = 2000;
    writer.Begin("img.dat", kEntries);
    for (int i = 0; i < kEntries; ++i) {
      writer.Add("image" + std::to_string(i) + ".png", std::vector<std::uint8_t>(4, 0), true);
    }
    writer.Finish();
  }
  const std::string path = platform::ToEnginePath(folder.string()).value() + "\\img\\Image1234.png";
  CPackTable table;
  // Checked once outside the timed loop. After SkipWithError the loop does not run, but the folder
  // is still removed below.
  if (table.FindPackedFile(CPath(path)) != 0) {
    state.SkipWithError("pack not found");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.FindPackedFile(CPath(path)));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PackLookup);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {{"BM_LzssDecode", "BM_ZlibInflate"}}); }
