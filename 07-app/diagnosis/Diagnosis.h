#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "07-app/diagnosis/DiagnosisFacts.h"

// Whether sound output works, decided once at start-up by the environment check or the sound probe; false until
// then. The sound side and the script function IsValidSound read it.
extern bool SoundAvailable;

// One line of the check's log as the screen shows it: left edge, top, colour (0x00BBGGRR) and text.
struct PlacedDiagnosisLine {
  int x = 0;
  int y = 0;
  std::uint32_t colour = 0;
  std::string text;
};

// The start-up check of the computer: a log of findings drawn line by line, newest at the bottom, with pauses so
// that the player can read the warnings.
class CDiagnosis {
 public:
  enum Kind : int { kHeader = 1, kText = 2, kError = 3, kWarning = 4 };
  struct Line {
    int kind = kText;
    std::string text;
  };

  CDiagnosis() = default;
  virtual ~CDiagnosis() = default;
  CDiagnosis(const CDiagnosis&) = delete;
  CDiagnosis& operator=(const CDiagnosis&) = delete;

  // Append a line of that kind and redraw at once.
  void AddHeaderLine(const std::string& text);
  void AddTextLine(const std::string& text);
  void AddErrorLine(const std::string& text);
  void AddWarningLine(const std::string& text);

  // The newest lines that fit 600 pixels (18 per line, 26 per header), placed; while the picture exists they are
  // drawn on it (black, the lines in the default 16-pixel font over it) and the picture is presented in the main
  // window.
  void RedrawDiagnosis();

  // The 800x600 picture the log is drawn on: made black by RunDiagnosis for the time of the check.
  void CreatePicture();
  void DestroyPicture() { picture_.Destroy(); }
  const CPixelBuffer& Picture() const { return picture_; }

  const std::vector<Line>& Log() const { return log_; }
  // Index of the first line shown; nonzero once the log no longer fits.
  int FirstVisibleLine() const { return firstVisible_; }
  // The lines placed by the last redraw.
  const std::vector<PlacedDiagnosisLine>& Screen() const { return screen_; }

  // The facts the check and the report read; gathered by the first that needs them.
  const DiagnosisFacts& Facts();
  void SetFacts(const DiagnosisFacts& facts);

  // The pauses that let the player read the log (on unless nobody can read it: a run without a display).
  void SetReadingPauses(bool on) { readingPauses_ = on; }
  void Pause(std::uint32_t ms) const;

 private:
  void AddLine(int kind, const std::string& text);

  std::vector<Line> log_;
  int firstVisible_ = 0;
  std::vector<PlacedDiagnosisLine> screen_;
  CPixelBuffer picture_;
  DiagnosisFacts facts_;
  bool factsGathered_ = false;
  bool readingPauses_ = true;
};

// The on-screen check: processor, memory, operating system, media layer, display and (with IsUseSound) sound,
// then a summary of the settings that matter; decides SoundAvailable. Always true: findings never stop the start.
bool RunDiagnosis(CDiagnosis& diagnosis);

// Decides SoundAvailable without showing anything. Always true.
bool ProbeSound();
