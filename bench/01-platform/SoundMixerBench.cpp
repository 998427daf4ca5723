// The software mixer: 32 voices of every format, each resampled to the 44.1 kHz output, for 60 s of output per
// iteration. "x_realtime" is how many times faster than playback the mix runs (the aim is 200 or more).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "01-platform/SoftwareMixer.h"
#include "01-platform/SoundOutput.h"
#include "support/RatioReporter.h"

namespace {

using namespace platform;

constexpr int kVoices = 32;
constexpr std::uint32_t kSeconds = 60;
constexpr std::uint32_t kChunkFrames = 1024;

// A device whose mixer the benchmark pulls directly, as the audio callback would.
class PulledOutput : public SoundOutput {
 public:
  std::string DriverName() const override { return "bench"; }
  void Pull(std::span<std::int16_t> stereo) { Mixer().Mix(stereo); }
};

void BM_Mix32VoicesResampled(benchmark::State& state) {
  PulledOutput device;
  std::vector<std::unique_ptr<SoundVoice>> voices;
  const std::uint32_t rates[] = {11025, 22050, 32000, 48000};
  std::uint32_t seed = 1;
  for (int i = 0; i < kVoices; ++i) {
    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = static_cast<std::uint16_t>(1 + i % 2);
    f.bitsPerSample = static_cast<std::uint16_t>(i % 4 < 2 ? 16 : 8);
    f.samplesPerSec = rates[i % 4];
    f.blockAlign = static_cast<std::uint16_t>(f.channels * f.bitsPerSample / 8);
    f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
    std::unique_ptr<SoundVoice> voice;
    const std::uint32_t bytes = f.avgBytesPerSec * 2;
    device.CreateVoice({kVoiceControlVolume | kVoiceControlPan | kVoiceControlFrequency, bytes, f}, voice);
    VoiceLock lock;
    voice->Lock(0, 0, kLockEntireBuffer, lock);
    for (std::uint8_t& b : lock.first) {
      seed = seed * 1664525u + 1013904223u;
      b = static_cast<std::uint8_t>(seed >> 24);
    }
    voice->Unlock(lock);
    voice->SetVolume(-600 - 50 * i);
    voice->SetPan(-5000 + 300 * i);
    // Off the format's rate by a few percent, so that no voice steps by whole frames.
    voice->SetFrequency(f.samplesPerSec + 37 * static_cast<std::uint32_t>(i + 1));
    voice->Play(kPlayLooping);
    voices.push_back(std::move(voice));
  }
  std::vector<std::int16_t> out(2 * kChunkFrames);
  for (auto _ : state) {
    for (std::uint32_t done = 0; done < kSeconds * SoundOutput::kOutputRate; done += kChunkFrames) {
      device.Pull(out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(kSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32VoicesResampled)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {}); }
