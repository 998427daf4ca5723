#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundTarget.h"
#include "08-media/channel/ISoundUseHook.h"

class CPath;
class ISoundAction;

// A named group of sound channels and child groups. It passes its mute state and its volume down the tree (a
// channel's group factor is the group's volume times its parent's effective volume, clamped to 0..1), can run one
// volume action of its own, and tells a use hook of every sound its channels start. Channels and child groups are
// kept in byte-wise name order; a name is either a channel or a child group, never both.
//
// While sound output is unavailable the operations that say so do nothing and the queries answer nothing.
class CSoundGroup final : public CSoundTarget {
 public:
  // Type codes.
  enum : int { kRoot = 0, kSE = 2, kBGM = 3, kVoice = 4, kSystem = 5 };
  static constexpr int kRetriggerIntervalMs = 17;

  // Called with a visited target, its name in the walk and the path left below it; -1 ends the walk.
  using Visitor = std::function<int(CSoundTarget& target, const std::string& name, const std::string& rest)>;

  explicit CSoundGroup(int typeCode);
  ~CSoundGroup() override;
  CSoundGroup(const CSoundGroup&) = delete;
  CSoundGroup& operator=(const CSoundGroup&) = delete;

  bool IsGroup() const override { return true; }

  // The main loop's visit of every frame: walks the tree and changes nothing. (Unavailable: nothing.)
  void Update();
  // Steps the group's action, counts the retrigger delays down and steps every channel's actions, child groups
  // after. (Unavailable: nothing.)
  void AdvanceTime(std::uint32_t ms);
  // Deletes every channel here and below; the child groups stay. (Unavailable: nothing.)
  void Clear();
  // Deletes the group's action, its channels and its child groups.
  void Reset();
  void DeleteChildGroups();
  // Deletes, or stops, every channel here and below whose sound does not loop.
  void ReleaseOneShots();
  void StopOneShots();

  // (Unavailable: nothing.)
  void SetMute(bool mute);
  // SetMute through each channel's restarting mute. (Unavailable: nothing.)
  void SetMuteNow(bool mute);
  void SetVolume(double volume);
  void SetParentFactor(double factor);
  void ApplyVolume();

  // (Unavailable: false, null.)
  bool HasChannel(const std::string& name) const;
  CSoundChannel* FindChannel(const std::string& name) const;
  CSoundGroup* FindChildGroup(const std::string& name) const;
  // Creates an empty channel unless one of that name exists. (Unavailable: nothing.)
  void AddChannel(const std::string& name);
  // Creates the channel when needed and loads the file into it. (Unavailable: nothing.)
  void LoadChannel(const std::string& name, const CPath& path);
  // Starts the channel unless it was started less than the retrigger interval ago. (Unavailable: nothing.)
  void PlayChannel(const std::string& name, bool loop, double volume, double pan, double frequency);
  void StopChannel(const std::string& name);
  void DeleteChannel(const std::string& name);
  // Takes a channel made elsewhere under the name (the one there is deleted); deleted at once while unavailable.
  void AttachChannel(const std::string& name, std::unique_ptr<CSoundChannel> channel);
  // The two entries exchange their channels; a single one moves to the other name.
  void SwapChannels(const std::string& a, const std::string& b);
  CSoundGroup& CreateChildGroup(const std::string& name, bool mute, int typeCode, double volume);

  void SetUseHook(ISoundUseHook* hook);
  void ClearUseHook() { SetUseHook(nullptr); }
  ISoundUseHook* GetUseHook() const { return hook_; }

  // "" for the root; the names from below the root joined by "/".
  std::string GetPath() const;
  // Visits the members a comma-separated list of "/"-paths selects; "*" in a name matches any run of characters,
  // "." is the group itself and ".." its parent. -1 when a visitor ended the walk.
  int ForEach(const std::string& pathList, const Visitor& visitor);
  // Gives the action to every channel and group the list selects.
  void ForEachPath(const std::string& pathList, ISoundAction& action);

  // Whether a member the list selects is active in the kind; the longest remaining time of those members.
  bool IsAnyActive(const std::string& pathList, int kind);
  std::uint32_t GetMaxRemaining(const std::string& pathList, int kind);
  // An instant action applies to the group; a volume action becomes its controller.
  void AttachAction(ISoundAction& action);
  bool IsActive(int kind);
  std::uint32_t GetRemaining(int kind);

  int GetTypeCode() const { return typeCode_; }
  double GetVolume() const { return volume_; }
  bool GetMute() const { return mute_; }
  CSoundGroup* GetParent() const { return parent_; }
  const std::string& GetName() const { return name_; }
  ISoundAction* GetController() const { return controller_.get(); }

 private:
  struct ChannelEntry {
    std::unique_ptr<CSoundChannel> channel;
    // Milliseconds before the channel may be started again.
    int delay = 0;
  };

  bool HasChannelImpl(const std::string& name) const;
  // The channel of that name, made and joined to the group when missing; the lines of the name errors.
  ChannelEntry& ObtainChannel(const std::string& name, int emptyLine, int groupLine);
  // Puts the channel into the entry under the name with the group's mute and volume.
  void Adopt(ChannelEntry& entry, const std::string& name);
  double EffectiveVolume() const { return volume_ * parentFactor_; }

  std::map<std::string, ChannelEntry> channels_;
  std::map<std::string, std::unique_ptr<CSoundGroup>> children_;
  int retriggerInterval_ = kRetriggerIntervalMs;
  double volume_ = 1;
  double parentFactor_ = 1;
  bool mute_ = false;
  int typeCode_;
  ISoundUseHook* hook_ = nullptr;
  CSoundGroup* parent_ = nullptr;
  std::string name_;
  std::unique_ptr<ISoundAction> controller_;
};

// Whether sound output works (the device started and "IsUseSound" is set).
bool IsSoundAvailable();
