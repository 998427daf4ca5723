/*
 * Keeps a tree of groups with channels as its leaves, and passes time, mute and volume down
 * through it. A group's effective volume reaches its channels as their group factor and its child
 * groups as their parent factor, so a change at one level is carried on to everything below. Path
 * lists are resolved by ForEach, one path part per level, and attaching actions and asking for
 * activity or remaining time are built on it. Names are shared between channels and child groups,
 * so a name stands for one member only.
 */
#include "08-media/channel/CSoundGroup.h"

#include <algorithm>
#include <set>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "02-base/text/SjisString.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/SoundError.h"
#include "08-media/channel/ISoundAction.h"

namespace {

constexpr int kSoundGroupFileId = 20576;

double ClampFactor(double factor) { return std::clamp(factor, 0.0, 1.0); }

template <typename Map>
std::vector<std::string> NamesOf(const Map& map) {
  std::vector<std::string> names;
  names.reserve(map.size());
  for (const auto& entry : map) {
    names.push_back(entry.first);
  }
  return names;
}

}  // namespace

bool IsSoundAvailable() { return SoundAvailable; }

CSoundGroup::CSoundGroup(int typeCode) : typeCode_(typeCode) {}

CSoundGroup::~CSoundGroup() {
  controller_.reset();
  // Whether or not sound is available: a channel going away still reads its group's path.
  channels_.clear();
  DeleteChildGroups();
}

void CSoundGroup::Update() {
  if (!IsSoundAvailable()) {
    return;
  }
  for (auto& child : children_) {
    child.second->Update();
  }
}

// The group's controller steps before the channels, so a volume it sets is in place when their own
// actions run. Child groups follow last, each in the same order.
void CSoundGroup::AdvanceTime(std::uint32_t ms) {
  if (!IsSoundAvailable()) {
    return;
  }
  if (controller_ != nullptr && !controller_->StepOnGroup(*this, ms)) {
    controller_.reset();
  }
  for (auto& [name, entry] : channels_) {
    // The retrigger delay counts down and stops at 0: with steps of 16 ms a delay of 40 goes to
    // 24, 8 and 0.
    entry.delay = ms >= static_cast<std::uint32_t>(entry.delay) ? 0 : entry.delay - static_cast<int>(ms);
    entry.channel->StepActions(ms);
  }
  for (auto& child : children_) {
    child.second->AdvanceTime(ms);
  }
}

// Only channels are dropped; the child groups stay, emptied, and so do the controllers.
void CSoundGroup::Clear() {
  if (!IsSoundAvailable()) {
    return;
  }
  channels_.clear();
  for (auto& child : children_) {
    child.second->Clear();
  }
}

void CSoundGroup::Reset() {
  controller_.reset();
  Clear();
  DeleteChildGroups();
}

// The children are destroyed while this group still stands, because their channels may ask for a
// path that is built through the parents.
void CSoundGroup::DeleteChildGroups() {
  for (auto& child : children_) {
    child.second->Reset();
  }
  children_.clear();
}

void CSoundGroup::ReleaseOneShots() {
  // A one-shot is any channel whose buffer does not loop, whether it is playing at the moment or
  // not.
  std::erase_if(channels_, [](const auto& entry) { return !entry.second.channel->GetBuffer().IsLoop(); });
  for (auto& child : children_) {
    child.second->ReleaseOneShots();
  }
}

void CSoundGroup::StopOneShots() {
  for (auto& [name, entry] : channels_) {
    if (!entry.channel->GetBuffer().IsLoop()) {
      entry.channel->Stop();
    }
  }
  for (auto& child : children_) {
    child.second->StopOneShots();
  }
}

// A group that already has the wanted state returns at once, and its subtree is not visited.
// Otherwise the value overwrites the mute flag of every channel here, including one set on a
// channel by itself.
void CSoundGroup::SetMute(bool mute) {
  if (!IsSoundAvailable() || mute == mute_) {
    return;
  }
  mute_ = mute;
  for (auto& [name, entry] : channels_) {
    // SetMute on a channel only stores the flag; ApplyVolume carries it to the buffer.
    entry.channel->SetMute(mute);
    entry.channel->ApplyVolume();
  }
  for (auto& child : children_) {
    child.second->SetMute(mute);
  }
}

// Same walk as SetMute, but the channels go through the buffer's restarting mute. Both share
// mute_, so calling one after the other with the same value does nothing.
void CSoundGroup::SetMuteNow(bool mute) {
  if (!IsSoundAvailable() || mute == mute_) {
    return;
  }
  mute_ = mute;
  for (auto& [name, entry] : channels_) {
    entry.channel->ApplyMuteNow(mute);
  }
  for (auto& child : children_) {
    child.second->SetMuteNow(mute);
  }
}

void CSoundGroup::SetVolume(double volume) {
  if (!IsSoundAvailable() || volume == volume_) {
    return;
  }
  volume_ = volume;
  ApplyVolume();
}

void CSoundGroup::SetParentFactor(double factor) {
  if (!IsSoundAvailable() || factor == parentFactor_) {
    return;
  }
  parentFactor_ = factor;
  ApplyVolume();
}

// The value is clamped for channels only: an effective volume of 1.5 gives them 1.0, while child
// groups receive 1.5 and may bring it back into range with their own volume. A child whose parent
// factor is already equal is left out with its subtree, since nothing changes there.
void CSoundGroup::ApplyVolume() {
  const double effective = EffectiveVolume();
  for (auto& [name, entry] : channels_) {
    entry.channel->SetGroupFactor(ClampFactor(effective));
  }
  for (auto& child : children_) {
    CSoundGroup& group = *child.second;
    if (group.parentFactor_ != effective && IsSoundAvailable()) {
      group.parentFactor_ = effective;
      group.ApplyVolume();
    }
  }
}

bool CSoundGroup::HasChannelImpl(const std::string& name) const {
  return IsSoundAvailable() && channels_.contains(name);
}

bool CSoundGroup::HasChannel(const std::string& name) const { return HasChannelImpl(name); }

CSoundChannel* CSoundGroup::FindChannel(const std::string& name) const {
  if (!IsSoundAvailable()) {
    return nullptr;
  }
  auto found = channels_.find(name);
  return found != channels_.end() ? found->second.channel.get() : nullptr;
}

CSoundGroup* CSoundGroup::FindChildGroup(const std::string& name) const {
  auto found = children_.find(name);
  return found != children_.end() ? found->second.get() : nullptr;
}

// Gives a channel its place in this group. The mute is applied explicitly because SetGroupFactor
// does nothing when the factor is the same as before. A group that is not muted leaves the
// channel's own mute alone. Clearing the delay lets the channel be played at once.
void CSoundGroup::Adopt(ChannelEntry& entry, const std::string& name) {
  CSoundChannel& channel = *entry.channel;
  channel.SetGroup(this);
  channel.SetName(name);
  if (mute_) {
    channel.SetMute(true);
    channel.ApplyVolume();
  }
  channel.SetGroupFactor(ClampFactor(EffectiveVolume()));
  entry.delay = 0;
}

// Both checks come before the lookup with [], which inserts an entry when the name is new. The
// caller passes the source codes for its own errors.
CSoundGroup::ChannelEntry& CSoundGroup::ObtainChannel(const std::string& name, int emptyLine, int groupLine) {
  if (name.empty()) {
    RaiseInternalError(kSoundGroupFileId, emptyLine);
  }
  if (children_.contains(name)) {
    RaiseInternalError(kSoundGroupFileId, groupLine);
  }
  ChannelEntry& entry = channels_[name];
  if (entry.channel == nullptr) {
    entry.channel = std::make_unique<CSoundChannel>();
  }
  return entry;
}

void CSoundGroup::AddChannel(const std::string& name) {
  if (!IsSoundAvailable()) {
    return;
  }
  // This must be read before ObtainChannel, which creates the entry. A channel that existed keeps
  // its state and its delay.
  const bool existed = channels_.contains(name);
  ChannelEntry& entry = ObtainChannel(name, 484, 486);
  if (!existed) {
    Adopt(entry, name);
  }
}

void CSoundGroup::LoadChannel(const std::string& name, const CPath& path) {
  if (!IsSoundAvailable()) {
    return;
  }
  ChannelEntry& entry = ObtainChannel(name, 516, 518);
  // Adoption comes before loading, so that the mute and the group factor are already set when Load
  // applies the volume to the new buffer.
  Adopt(entry, name);
  const int result = entry.channel->Load(path, false);
  // A file that cannot be opened is reported on its own path; any other failure is raised with its
  // result code.
  if (result == CSound::kOpenFailed) {
    ReportLoadError(kSoundGroupFileId, 553, CSound::kOpenFailed);
  } else if (result != CSound::kLoaded) {
    RaiseLoadError(kSoundGroupFileId, 557, static_cast<std::uint32_t>(result));
  }
}

// Playing an unknown name is an error, but a play that comes too soon is dropped quietly, before
// the volume, pan, loop or frequency are touched. With a retrigger interval of 100 ms, a second
// play 60 ms after the first finds 40 ms left and does nothing.
void CSoundGroup::PlayChannel(const std::string& name, bool loop, double volume, double pan, double frequency) {
  if (!IsSoundAvailable()) {
    return;
  }
  auto found = channels_.find(name);
  if (found == channels_.end()) {
    RaiseSoundError(kSoundGroupFileId, 586, 0);
  }
  ChannelEntry& entry = found->second;
  if (entry.delay != 0) {
    return;
  }
  CSoundChannel& channel = *entry.channel;
  channel.SetVolume(volume);
  channel.SetPan(pan);
  if (channel.GetBuffer().IsLoop() != loop) {
    channel.GetBuffer().SetLoop(loop);
  }
  channel.SetFrequency(frequency);
  channel.Play(false);
  // The delay starts anew even when the channel was still playing and Play did nothing.
  entry.delay = retriggerInterval_;
}

void CSoundGroup::StopChannel(const std::string& name) {
  if (CSoundChannel* channel = FindChannel(name)) {
    channel->Stop();
  }
}

void CSoundGroup::DeleteChannel(const std::string& name) {
  if (IsSoundAvailable()) {
    channels_.erase(name);
  }
}

void CSoundGroup::AttachChannel(const std::string& name, std::unique_ptr<CSoundChannel> channel) {
  if (!IsSoundAvailable() || channel == nullptr) {
    return;
  }
  // A channel already held under this name is destroyed when the new one takes its place.
  ChannelEntry& entry = channels_[name];
  entry.channel = std::move(channel);
  Adopt(entry, name);
}

void CSoundGroup::SwapChannels(const std::string& a, const std::string& b) {
  if (a == b) {
    return;
  }
  auto first = channels_.find(a);
  auto second = channels_.find(b);
  if (first != channels_.end() && second != channels_.end()) {
    // Only the channels change places here: the retrigger delays stay with the names.
    std::swap(first->second.channel, second->second.channel);
    first->second.channel->SetName(a);
    second->second.channel->SetName(b);
  } else if (first != channels_.end() || second != channels_.end()) {
    auto node = channels_.extract(first != channels_.end() ? first : second);
    node.key() = first != channels_.end() ? b : a;
    node.mapped().channel->SetName(node.key());
    channels_.insert(std::move(node));
  }
}

// The name must be new among both groups and channels. A type code of 0 takes over this group's
// own. The mute comes from the argument and not from this group, while the hook and the effective
// volume are handed down.
CSoundGroup& CSoundGroup::CreateChildGroup(const std::string& name, bool mute, int typeCode, double volume) {
  if (name.empty()) {
    RaiseInternalError(kSoundGroupFileId, 802);
  }
  if (children_.contains(name)) {
    RaiseInternalError(kSoundGroupFileId, 804);
  }
  if (channels_.contains(name)) {
    RaiseInternalError(kSoundGroupFileId, 806);
  }
  auto group = std::make_unique<CSoundGroup>(typeCode != 0 ? typeCode : typeCode_);
  group->name_ = name;
  group->SetVolume(volume);
  group->SetMute(mute);
  group->SetUseHook(hook_);
  group->SetParentFactor(EffectiveVolume());
  group->parent_ = this;
  return *children_.emplace(name, std::move(group)).first->second;
}

void CSoundGroup::SetUseHook(ISoundUseHook* hook) {
  hook_ = hook;
  for (auto& child : children_) {
    child.second->SetUseHook(hook);
  }
}

// The root adds nothing, so group "b" inside "a" inside the root gives "a/b".
std::string CSoundGroup::GetPath() const {
  if (parent_ == nullptr) {
    return "";
  }
  const std::string parentPath = parent_->GetPath();
  return parentPath.empty() ? name_ : parentPath + "/" + name_;
}

// Calls the visitor with each member that the list names, the member's name and the part of the
// path still to be resolved. A visitor returning -1 ends the walk, and ForEach then returns -1 as
// well. The list "*" takes the short way: child groups first, then channels, each with nothing
// left to resolve.
int CSoundGroup::ForEach(const std::string& pathList, const Visitor& visitor) {
  // Names are looked up again as they are visited: a visitor may delete a channel or add members.
  if (pathList == "*") {
    for (const std::string& name : NamesOf(children_)) {
      if (CSoundGroup* group = FindChildGroup(name); group != nullptr && visitor(*group, name, "") == -1) {
        return -1;
      }
    }
    for (const std::string& name : NamesOf(channels_)) {
      auto found = channels_.find(name);
      if (found != channels_.end() && visitor(*found->second.channel, name, "") == -1) {
        return -1;
      }
    }
    return 0;
  }
  // Gathering by first part means that each member is visited once, in name order, however many
  // paths lead to it: "a/x,b,a/y" visits "a" with "x,y" left and then "b" with nothing left.
  std::map<std::string, std::set<std::string>> rests;
  std::vector<std::string> paths;
  SplitString(pathList, ',', paths);
  for (const std::string& path : paths) {
    std::string head;
    std::string rest;
    SplitFirstPathPart(path, head, rest);
    if (head.find('*') == std::string::npos) {
      // A plain name is kept without checking that it exists; one that matches nothing finds no
      // target below and is passed over.
      rests[head].insert(rest);
      continue;
    }
    for (const auto& child : children_) {
      if (MatchWildcard(head, child.first)) {
        rests[child.first].insert(rest);
      }
    }
    for (const auto& entry : channels_) {
      if (MatchWildcard(head, entry.first)) {
        rests[entry.first].insert(rest);
      }
    }
  }
  for (const auto& [name, restSet] : rests) {
    const std::string rest = JoinStrings(std::vector<std::string>(restSet.begin(), restSet.end()), ",");
    CSoundTarget* target = nullptr;
    if (name.empty() || name == ".") {
      target = this;
    } else if (name == "..") {
      // The root has no parent, so ".." gives null there and is passed over too.
      target = parent_;
    } else if (CSoundGroup* group = FindChildGroup(name)) {
      target = group;
    } else if (auto found = channels_.find(name); found != channels_.end()) {
      target = found->second.channel.get();
    }
    if (target != nullptr && visitor(*target, name, rest) == -1) {
      return -1;
    }
  }
  return 0;
}

// Groups resolve what is left of the path among their own members. A channel has no members, so a
// path that goes on beyond one reaches nothing.
void CSoundGroup::ForEachPath(const std::string& pathList, ISoundAction& action) {
  ForEach(pathList, [&action](CSoundTarget& target, const std::string&, const std::string& rest) {
    if (target.IsGroup()) {
      auto& group = static_cast<CSoundGroup&>(target);
      if (rest.empty()) {
        group.AttachAction(action);
      } else {
        group.ForEachPath(rest, action);
      }
    } else if (rest.empty()) {
      static_cast<CSoundChannel&>(target).AttachAction(action);
    }
    return 0;
  });
}

bool CSoundGroup::IsAnyActive(const std::string& pathList, int kind) {
  bool active = false;
  ForEach(pathList, [&active, kind](CSoundTarget& target, const std::string&, const std::string& rest) {
    if (target.IsGroup()) {
      auto& group = static_cast<CSoundGroup&>(target);
      // Overwriting the result on each visit loses nothing, because the walk ends the first time
      // it becomes true.
      active = rest.empty() ? group.IsActive(kind) : group.IsAnyActive(rest, kind);
    } else if (rest.empty()) {
      active = static_cast<CSoundChannel&>(target).IsActive(kind);
    }
    return active ? -1 : 0;
  });
  return active;
}

std::uint32_t CSoundGroup::GetMaxRemaining(const std::string& pathList, int kind) {
  std::uint32_t longest = 0;
  ForEach(pathList, [&longest, kind](CSoundTarget& target, const std::string&, const std::string& rest) {
    std::uint32_t remaining = 0;
    if (target.IsGroup()) {
      auto& group = static_cast<CSoundGroup&>(target);
      remaining = rest.empty() ? group.GetRemaining(kind) : group.GetMaxRemaining(rest, kind);
    } else if (rest.empty()) {
      remaining = static_cast<CSoundChannel&>(target).GetRemaining(kind);
    }
    longest = std::max(longest, remaining);
    // An open-ended member settles the answer, so the remaining ones need not be asked.
    return remaining == kSoundOpenEnded ? -1 : 0;
  });
  return longest;
}

// A group takes instant actions and timed volume actions; timed play, pan and frequency actions
// have no effect on it. The volume action replaces the running controller with a copy of its own,
// and the step of 0 ms applies its starting state, as for a channel.
void CSoundGroup::AttachAction(ISoundAction& action) {
  const int category = action.GetSoundCategory();
  if (category == kSoundCategoryInstant) {
    action.ApplyToGroup(*this);
  } else if (category == kSoundCategoryVolume) {
    controller_.reset();
    controller_ = action.CopySoundAction();
    controller_->BeginOnGroup(*this);
    if (!controller_->StepOnGroup(*this, 0)) {
      controller_.reset();
    }
  }
}

// Members are asked first, and child groups among them answer through this same method, so the
// whole subtree counts. The controller only ever holds a volume action and therefore matters for
// the volume and "all" kinds alone.
bool CSoundGroup::IsActive(int kind) {
  if (IsAnyActive("*", kind)) {
    return true;
  }
  switch (kind) {
    case kSoundActivityAll:
    case kSoundActivityVolume:
      return controller_ != nullptr && controller_->GetRestTime() != 0;
    case kSoundActivityPlay:
    case kSoundActivityPan:
    case kSoundActivityFrequency:
      return false;
    default:
      RaiseInternalError(kSoundGroupFileId, 942);
  }
}

std::uint32_t CSoundGroup::GetRemaining(int kind) {
  const std::uint32_t members = GetMaxRemaining("*", kind);
  switch (kind) {
    case kSoundActivityAll:
    case kSoundActivityVolume:
      if (members == kSoundOpenEnded) {
        return members;
      }
      // Members with 400 ms left and a controller with 900 ms give 900; asked for pan, the same
      // group would answer from its members only.
      return std::max(members, controller_ != nullptr ? controller_->GetRestTime() : 0u);
    case kSoundActivityPlay:
    case kSoundActivityPan:
    case kSoundActivityFrequency:
      return members;
    default:
      RaiseInternalError(kSoundGroupFileId, 909);
  }
}
