// The demo's sounds, synthesised: a music loop of soft plucked chords (Ogg Vorbis through the reference encoder),
// a click and a chime, and a short voiced phrase for the speaking heroine (16-bit PCM WAVE).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tests/08-media/SoundFixtures.h"
#include "tools/demoart/DemoFiles.h"

namespace {

constexpr long kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A plucked tone: a few partials under a fast attack and an exponential decay.
double Pluck(double t, double hz, double decay) {
  if (t < 0) {
    return 0;
  }
  const double attack = std::min(1.0, t / 0.01);
  return attack * std::exp(-t * decay) *
         (std::sin(kTau * hz * t) + 0.35 * std::sin(kTau * 2 * hz * t) + 0.12 * std::sin(kTau * 3 * hz * t));
}

std::string Wave(const std::vector<double>& samples) {
  std::string data;
  data.reserve(samples.size() * 2);
  for (double s : samples) {
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000.0));
    data += Le16(static_cast<std::uint16_t>(v));
  }
  return Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, kRate, 16)), Chunk("data", data)});
}

// Eight bars of four beats at 96 beats a minute over Am - F - C - G; every note has faded out before the loop
// starts again, so the loop joins without a click.
std::string Theme() {
  constexpr double kBeat = 60.0 / 96.0;
  const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}};
  const int melody[16] = {12, 10, 7, 10, 8, 7, 3, 5, 7, 5, 3, 2, 5, 7, 10, 7};
  const int frames = static_cast<int>(kBeat * 32 * kRate);
  std::vector<float> left(static_cast<std::size_t>(frames));
  std::vector<float> right(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / kRate;
    double l = 0;
    double r = 0;
    for (int beat = 0; beat < 32; ++beat) {
      const double start = beat * kBeat;
      if (t < start || t > start + 1.6) {
        continue;
      }
      const int* chord = chords[(beat / 8) % 4];
      const int note = chord[beat % 3] - 12;
      const double tone = Pluck(t - start, NoteHz(note), 3.0) * 0.18;
      l += tone * (beat % 2 == 0 ? 0.8 : 0.5);
      r += tone * (beat % 2 == 0 ? 0.5 : 0.8);
      if (beat % 2 == 0) {
        const double lead = Pluck(t - start, NoteHz(melody[beat / 2]), 2.2) * 0.16;
        l += lead * 0.6;
        r += lead * 0.6;
      }
    }
    // Fade the last tenth of a second to silence so that the tail of the last notes does not cut.
    const double tail = std::min(1.0, (frames - f) / (0.1 * kRate));
    left[static_cast<std::size_t>(f)] = static_cast<float>(l * tail);
    right[static_cast<std::size_t>(f)] = static_cast<float>(r * tail);
  }
  return EncodeVorbis(2, kRate, frames, [&](int frame, int channel) {
    return (channel == 0 ? left : right)[static_cast<std::size_t>(frame)];
  });
}

std::string Click() {
  std::vector<double> s(static_cast<std::size_t>(kRate * 0.08));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = 0.5 * std::exp(-t * 60) * std::sin(kTau * 1760 * t);
  }
  return Wave(s);
}

std::string Chime() {
  std::vector<double> s(static_cast<std::size_t>(kRate * 1.2));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = 0.3 * (Pluck(t, NoteHz(15), 3.5) + 0.7 * Pluck(t - 0.12, NoteHz(22), 3.5));
  }
  return Wave(s);
}

// A hummed phrase: a glottal pulse train through two resonances that glide as vowels would, under a pitch contour
// that rises and falls like a short sentence.
// The phrase's length, its base pitch and how many syllables a second give each speaker and line a voice of its own.
struct VoiceShape {
  double seconds = 1.4;
  double pitch = 230;
  double syllables = 4.2;
};

std::string Voice(const VoiceShape& shape) {
  const double seconds = shape.seconds;
  std::vector<double> s(static_cast<std::size_t>(kRate * seconds));
  double phase = 0;
  double y1a = 0, y2a = 0, y1b = 0, y2b = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double pitch = shape.pitch + 40 * std::sin(kTau * t / seconds * 0.8) + 15 * std::sin(kTau * 5 * t);
    phase += pitch / kRate;
    const double pulse = phase - std::floor(phase) < 0.12 ? 1.0 : 0.0;
    const double syllable = std::pow(std::sin(std::numbers::pi * std::fmod(t * shape.syllables, 1.0)), 0.6);
    const double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (seconds - t) / 0.15) * syllable;
    auto resonate = [](double in, double hz, double& y1, double& y2) {
      const double r = 0.97;
      const double c = 2 * r * std::cos(kTau * hz / kRate);
      const double y = in + c * y1 - r * r * y2;
      y2 = y1;
      y1 = y;
      return y;
    };
    const double f1 = 500 + 250 * std::sin(kTau * t * 2.1);
    const double f2 = 1500 + 600 * std::sin(kTau * t * 1.3 + 1.0);
    const double out = resonate(pulse, f1, y1a, y2a) * 0.02 + resonate(pulse, f2, y1b, y2b) * 0.012;
    s[i] = out * envelope;
  }
  return Wave(s);
}

}  // namespace

void SynthesiseSounds(DemoFiles& files) {
  files["BGM/Theme.ogg"] = Theme();
  files["SE/Click.wav"] = Click();
  files["SE/Chime.wav"] = Chime();
  files["Voice/Mione0001.wav"] = Voice({});
  // The favors' voiced lines: Mione again, and Towara lower and Elsia higher.
  files["Voice/Mione0002.wav"] = Voice({1.2, 240, 4.6});
  files["Voice/Towara0001.wav"] = Voice({1.3, 200, 3.8});
  files["Voice/Elsia0001.wav"] = Voice({1.5, 270, 4.4});
  files["Voice/Towara0002.wav"] = Voice({1.1, 210, 5.0});
}
