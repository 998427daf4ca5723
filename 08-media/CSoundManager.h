#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "07-app/MessageListener.h"
#include "08-media/channel/CSoundGroup.h"

class ISoundAction;

// The one tree of sound groups: its root holds the standard groups "SE", "BGM", "Voice" and "System". It resolves
// the channel specifications of script commands (a comma-separated list; "*" stands for the four standard groups in
// the order BGM, SE, Voice, System) and, on the main window's listener chain, mutes the standard groups while the
// window is inactive ("IsAutoMute") and follows the sound settings when they change. The scene manager owns it.
class CSoundManager final : public CMessageListener {
 public:
  CSoundManager();
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // Joins the main window's chain and makes the standard groups from the configuration.
  void CreateStandardGroups();
  // Empties the standard groups (a new story).
  void ResetStandardGroups();

  // Never consumes the message.
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  CSoundGroup& GetRoot() { return root_; }
  CSoundGroup* GetSEGroup() const { return root_.FindChildGroup("SE"); }
  CSoundGroup* GetBGMGroup() const { return root_.FindChildGroup("BGM"); }
  CSoundGroup* GetVoiceGroup() const { return root_.FindChildGroup("Voice"); }
  CSoundGroup* GetSystemGroup() const { return root_.FindChildGroup("System"); }
  // 2 SE, 3 BGM, 4 Voice, 5 System; null for another code.
  CSoundGroup* GetGroupByCode(int code) const;

  // One channelSpec naming one channel of a standard group (no paths or wildcards); null when there is none.
  CSoundChannel* FindChannelBySpec(const std::string& channelText) const;
  // Gives the action to what every channelSpec of the list selects; an empty list gives it to the root.
  // (Unavailable: nothing.)
  void AttachActionBySpec(const std::string& specList, ISoundAction& action);
  // (Unavailable: false, 0.)
  bool IsAnyPlaying(const std::string& specList, std::int32_t kind);
  std::uint32_t MaxRemaining(const std::string& specList, std::int32_t kind);

  // The main loop visits the root group once per pass; the active stage advances it with its time and installs its
  // use hook while it is active.
  void UpdateRootGroup() { root_.Update(); }
  void AdvanceTime(std::uint32_t ms) { root_.AdvanceTime(ms); }
  void SetUseHook(ISoundUseHook* hook) { root_.SetUseHook(hook); }
  void ClearUseHook() { root_.ClearUseHook(); }

  // The frame clock's reading of a synchronised channel: its elapsed time while its buffer plays.
  std::optional<std::uint32_t> GetPlayingPosition(const std::string& channelText) const;

 private:
  // Calls visit for every group the channelSpec's code selects, with the channel path; stops at -1.
  template <typename Visit>
  int ForEachSpecGroup(const std::string& specList, Visit visit);
  void MuteStandardGroups(bool se, bool bgm, bool voice, bool system);

  CSoundGroup root_{CSoundGroup::kRoot};
  bool listening_ = false;
};
