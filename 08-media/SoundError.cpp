/*
 * Hands sound failures to the fatal error report under one shared message, converted once on the
 * first call.
 */
#include "08-media/SoundError.h"

#include "01-platform/CodePage.h"
#include "02-base/errors/ErrorReport.h"

const std::string& SoundErrorMessage() {
  static const std::string text = platform::Utf8ToCp932("サウンド処理中に不正な処理を行いました");
  return text;
}

void RaiseSoundError(int fileId, int line, std::uint32_t systemError) {
  RaiseFatalError(SoundErrorMessage(), fileId, line, systemError, kSoundErrorTitle);
}
