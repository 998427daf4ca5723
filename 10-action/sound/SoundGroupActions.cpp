/*
 * Grows the tree of sound groups by one channel or one child group. Both actions give their stored
 * path to WalkToLast, which descends through existing groups and returns the parent together with
 * the last name, and then create that last part there. A load on the root first picks a standard
 * group from the parsed channel spec, while a load on another group walks its path as it stands. A
 * group not found on the way raises an internal error, so parents have to exist before their
 * children.
 */
#include "10-action/sound/SoundGroupActions.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/SjisString.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/SoundChannelSpec.h"
#include "10-action/sound/SoundModes.h"

namespace {

// The group the path's head names below group, for every "/"-part but the last, which is returned in last.
CSoundGroup& WalkToLast(CSoundGroup& group, const std::string& path, std::string& last, int missingLine) {
  CSoundGroup* current = &group;
  std::string folder;
  // With "a/b/c", last becomes "c" and the loop enters "a" and then "b". A path of one part skips
  // the loop and gives back the starting group itself.
  SplitLastPathPart(path, folder, last);
  std::string rest = folder;
  while (!rest.empty()) {
    std::string head;
    std::string tail;
    SplitFirstPathPart(rest, head, tail);
    current = current->FindChildGroup(head);
    if (current == nullptr) {
      RaiseInternalError(kSoundActionFileId, missingLine);
    }
    rest = tail;
  }
  return *current;
}

const char* StandardGroupName(int code) {
  switch (code) {
    case kSoundGroupSE:
      return "SE";
    case kSoundGroupBGM:
      return "BGM";
    case kSoundGroupVoice:
      return "Voice";
    case kSoundGroupSystem:
      return "System";
    default:
      return nullptr;
  }
}

}  // namespace

void CSoundLoadAction::Bind(CBinaryStream& stream) { stream.TransferString(channelPath_); }

void CSoundLoadAction::ApplyToGroup(CSoundGroup& group) {
  CSoundGroup* start = &group;
  std::string path = channelPath_;
  // A group without a parent is the root, where the stored path is a channel spec. An unknown
  // group code and an absent standard group both end in the same error.
  if (group.GetParent() == nullptr) {
    const CSoundChannelSpec parsed = ParseSoundChannelSpec(channelPath_);
    const char* name = StandardGroupName(parsed.groupCode);
    start = name != nullptr ? group.FindChildGroup(name) : nullptr;
    if (start == nullptr) {
      RaiseInternalError(kSoundActionFileId, 240);
    }
    path = parsed.channelPath;
  }
  std::string channel;
  WalkToLast(*start, path, channel, 250).AddChannel(channel);
}

void CSoundCreateGroupAction::Bind(CBinaryStream& stream) {
  stream.TransferString(groupPath_);
  stream.Transfer(volume_);
}

std::string CSoundCreateGroupAction::DescribeFields() const {
  return FormatString("\"%s\" volume=%g", groupPath_.c_str(), volume_);
}

void CSoundCreateGroupAction::ApplyToGroup(CSoundGroup& group) {
  std::string name;
  WalkToLast(group, groupPath_, name, 280).CreateChildGroup(name, false, 0, volume_);
}
