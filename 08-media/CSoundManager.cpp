/*
 * Connects the tree of sound groups with the sound settings, the main window and the channel
 * specifications of scripts. CreateStandardGroups must run before the standard groups can be
 * found; the methods that look them up skip a null group. Window messages then adjust mute and
 * volume on those groups. The methods that take a specification list share ForEachSpecGroup, which
 * parses each part and passes the selected groups to a callback that can end the walk with -1.
 */
#include "08-media/CSoundManager.h"

#include <vector>

#include "01-platform/WindowMessages.h"
#include "02-base/text/SjisString.h"
#include "07-app/Application.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "08-media/channel/ISoundAction.h"
#include "08-media/channel/SoundChannelSpec.h"

namespace {

// The standard groups that a code-1 channelSpec ("*") visits, in this order.
constexpr int kAllGroupCodes[] = {kSoundGroupBGM, kSoundGroupSE, kSoundGroupVoice, kSoundGroupSystem};

// Turns a percent setting into the factor a group takes: 80 becomes 0.8.
constexpr double kPercent = 0.01;

}  // namespace

CSoundManager::CSoundManager() = default;

// Leaves the listener chain, which would otherwise keep a pointer to a destroyed object. The
// window may already be gone, and then there is no chain to leave.
CSoundManager::~CSoundManager() {
  if (listening_) {
    if (CWindow* window = GetCurrentWindow()) {
      window->GetListenerChain().Remove(this);
    }
  }
}

// The settings say whether a group plays while the groups take a mute flag, hence the negations.
// Setting listening_ tells the destructor that there is a chain to leave.
void CSoundManager::CreateStandardGroups() {
  AddMainWindowListener(this, 0);
  listening_ = true;
  const CSystemConfig& config = GetSystemConfig();
  root_.CreateChildGroup("SE", !config.IsPlaySE, CSoundGroup::kSE, config.SEVolume * kPercent);
  root_.CreateChildGroup("BGM", !config.IsPlayBGM, CSoundGroup::kBGM, config.BGMVolume * kPercent);
  root_.CreateChildGroup("Voice", !config.IsPlayVoice, CSoundGroup::kVoice, config.VoiceVolume * kPercent);
  root_.CreateChildGroup("System", !config.IsPlaySystem, CSoundGroup::kSystem, config.SystemVolume * kPercent);
}

void CSoundManager::ResetStandardGroups() {
  for (CSoundGroup* group : {GetSEGroup(), GetBGMGroup(), GetVoiceGroup(), GetSystemGroup()}) {
    if (group != nullptr) {
      group->Reset();
    }
  }
}

CSoundGroup* CSoundManager::GetGroupByCode(int code) const {
  switch (code) {
    case kSoundGroupSE:
      return GetSEGroup();
    case kSoundGroupBGM:
      return GetBGMGroup();
    case kSoundGroupVoice:
      return GetVoiceGroup();
    case kSoundGroupSystem:
      return GetSystemGroup();
    default:
      return nullptr;
  }
}

void CSoundManager::MuteStandardGroups(bool se, bool bgm, bool voice, bool system) {
  const struct {
    CSoundGroup* group;
    bool mute;
  } groups[] = {{GetSEGroup(), se}, {GetBGMGroup(), bgm}, {GetVoiceGroup(), voice}, {GetSystemGroup(), system}};
  for (const auto& entry : groups) {
    if (entry.group != nullptr) {
      entry.group->SetMute(entry.mute);
    }
  }
}

int CSoundManager::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) {
  const CSystemConfig& config = GetSystemConfig();
  if (message == platform::WM_ACTIVATE) {
    if (!config.IsAutoMute) {
      return 0;
    }
    // The low word of wParam is 1 or 2 for an activation (2 by mouse click) and 0 for a
    // deactivation; the high word is non-zero for a minimized window. So 0x00010001, an activation
    // while minimized, still mutes.
    const unsigned state = wParam & 0xFFFF;
    const unsigned minimized = (wParam >> 16) & 0xFFFF;
    if (minimized == 0 && (state == 1 || state == 2)) {
      // Goes back to the settings instead of unmuting everything, so a group the player turned off
      // stays silent.
      MuteStandardGroups(!config.IsPlaySE, !config.IsPlayBGM, !config.IsPlayVoice, !config.IsPlaySystem);
    } else {
      MuteStandardGroups(true, true, true, true);
    }
    return 0;
  }
  if (message != kMsgConfigChanged) {
    return 0;
  }
  // The same lParam is an on/off flag or a percentage depending on the change id; both readings
  // are prepared and the id decides below which one applies.
  const bool off = lParam == 0;
  const double volume = static_cast<double>(lParam) * kPercent;
  CSoundGroup* group = nullptr;
  switch (static_cast<int>(wParam)) {
    case kChangePlaySE:
    case kChangeSEVolume:
      group = GetSEGroup();
      break;
    case kChangePlayVoice:
    case kChangeVoiceVolume:
      group = GetVoiceGroup();
      break;
    case kChangePlayBGM:
    case kChangeBGMVolume:
      group = GetBGMGroup();
      break;
    case kChangePlaySystem:
    case kChangeSystemVolume:
      group = GetSystemGroup();
      break;
    default:
      return 0;
  }
  if (group == nullptr) {
    return 0;
  }
  // Relies on the ids of the volume changes starting at kChangeSEVolume and those of the play
  // switches lying below it; a new id must keep to that order. kChangeBGMVolume with 50 sets the
  // volume to 0.5, while kChangePlayBGM with 0 mutes the group.
  if (wParam >= static_cast<platform::WPARAM>(kChangeSEVolume)) {
    group->SetVolume(volume);
  } else {
    group->SetMute(off);
  }
  return 0;
}

CSoundChannel* CSoundManager::FindChannelBySpec(const std::string& channelText) const {
  const CSoundChannelSpec parsed = ParseSoundChannelSpec(channelText);
  // "*" selects several groups and so cannot name one channel.
  if (parsed.channelPath.empty() || parsed.groupCode == kSoundGroupAll || !IsSoundAvailable()) {
    return nullptr;
  }
  CSoundGroup* group = GetGroupByCode(parsed.groupCode);
  return group != nullptr ? group->FindChannel(parsed.channelPath) : nullptr;
}

// Visits the list's parts from left to right, so a group named in two parts is visited twice.
// Returns -1 if a visit ended the walk, otherwise 0.
template <typename Visit>
int CSoundManager::ForEachSpecGroup(const std::string& specList, Visit visit) {
  std::vector<std::string> specs;
  SplitString(specList, ',', specs);
  for (const std::string& channelText : specs) {
    const CSoundChannelSpec parsed = ParseSoundChannelSpec(channelText);
    for (int code : kAllGroupCodes) {
      // Filtering the fixed list serves both cases: "*" passes all four codes in their order, a
      // single group passes its own, and an unknown code passes none.
      if (parsed.groupCode != kSoundGroupAll && parsed.groupCode != code) {
        continue;
      }
      CSoundGroup* group = GetGroupByCode(code);
      if (group != nullptr && visit(*group, parsed.channelPath) == -1) {
        return -1;
      }
    }
  }
  return 0;
}

// The same action object is handed to each selected group in turn; the callback returns 0 so that
// the walk never stops early.
void CSoundManager::AttachActionBySpec(const std::string& specList, ISoundAction& action) {
  if (!IsSoundAvailable()) {
    return;
  }
  if (specList.empty()) {
    root_.AttachAction(action);
    return;
  }
  ForEachSpecGroup(specList, [&action](CSoundGroup& group, const std::string& path) {
    group.ForEachPath(path, action);
    return 0;
  });
}

bool CSoundManager::IsAnyPlaying(const std::string& specList, std::int32_t kind) {
  if (!IsSoundAvailable()) {
    return false;
  }
  // The callback's -1 means a match, so the walk ends at the first one and its result is the
  // answer.
  return ForEachSpecGroup(specList, [kind](CSoundGroup& group, const std::string& path) {
           return group.IsAnyActive(path, kind) ? -1 : 0;
         }) == -1;
}

// Takes the longest time over the selected groups: 1200 and 3400 give 3400.
std::uint32_t CSoundManager::MaxRemaining(const std::string& specList, std::int32_t kind) {
  if (!IsSoundAvailable()) {
    return 0;
  }
  std::uint32_t longest = 0;
  ForEachSpecGroup(specList, [kind, &longest](CSoundGroup& group, const std::string& path) {
    longest = std::max(longest, group.GetMaxRemaining(path, kind));
    // An open-ended sound settles the answer, so the remaining groups need no visit.
    return longest == kSoundOpenEnded ? -1 : 0;
  });
  return longest;
}

// No value means that the channel is missing or its buffer is not playing, which a caller can tell
// from an elapsed time of 0.
std::optional<std::uint32_t> CSoundManager::GetPlayingPosition(const std::string& channelText) const {
  const CSoundChannel* channel = FindChannelBySpec(channelText);
  if (channel == nullptr || !channel->GetBuffer().IsPlaying()) {
    return std::nullopt;
  }
  return channel->GetBuffer().GetElapsed();
}
