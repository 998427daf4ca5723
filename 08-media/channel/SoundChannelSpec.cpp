/*
 * Splits a channel specification into a group code and the path or pattern to look up in that
 * group. The forms are tried in a fixed order: a lone star, a group with a slash, a whole-group
 * word, then a group with digits, and the first match decides. Text that fits none of them goes to
 * RaiseInternalError.
 */
#include "08-media/channel/SoundChannelSpec.h"

#include <string_view>

#include "02-base/errors/ErrorReport.h"

namespace {

constexpr int kSoundChannelSpecFileId = 20578;

// Empty text counts as a failure, so a bare "BGM" without a number is an error.
bool AllDigits(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

CSoundChannelSpec ParseSoundChannelSpec(const std::string& channelText) {
  if (channelText == "*") {
    return {kSoundGroupAll, "*"};
  }
  static constexpr struct {
    std::string_view prefix;
    int code;
  } kPaths[] = {
      {"BGM/", kSoundGroupBGM}, {"SE/", kSoundGroupSE}, {"Voice/", kSoundGroupVoice}, {"System/", kSoundGroupSystem}};
  for (const auto& form : kPaths) {
    if (channelText.starts_with(form.prefix)) {
      return {form.code, channelText.substr(form.prefix.size())};
    }
  }
  static constexpr struct {
    std::string_view whole;
    int code;
  } kWholeGroups[] = {
      {"BGM*", kSoundGroupBGM}, {"SE*", kSoundGroupSE}, {"VOICE*", kSoundGroupVoice}, {"SYSTEM*", kSoundGroupSystem}};
  for (const auto& form : kWholeGroups) {
    if (channelText == form.whole) {
      return {form.code, "*"};
    }
  }
  static constexpr struct {
    std::string_view prefix;
    int code;
    int line;
  } kNumbered[] = {{"BGM", kSoundGroupBGM, 339},
                   {"SE", kSoundGroupSE, 347},
                   {"VOICE", kSoundGroupVoice, 355},
                   {"SYSTEM", kSoundGroupSystem, 363}};
  // Must come last: "BGM/x" and "BGM*" also start with "BGM" and would fail the digit test here.
  // "SE01" gives the SE code and "01"; the digits stay text, so leading zeros are kept.
  for (const auto& form : kNumbered) {
    if (channelText.starts_with(form.prefix)) {
      const std::string digits = channelText.substr(form.prefix.size());
      if (!AllDigits(digits)) {
        RaiseInternalError(kSoundChannelSpecFileId, form.line);
      }
      return {form.code, digits};
    }
  }
  RaiseInternalError(kSoundChannelSpecFileId, 368);
}
