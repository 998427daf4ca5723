#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "08-media/channel/CSoundTarget.h"
#include "08-media/sound/CSound.h"

class ISoundAction;
class CSoundGroup;

// A named channel of a sound group: one sound with the channel's volume, pan and frequency as factors, its playing
// and mute flags, and one running timed sound action per category (play, volume, pan, frequency). The buffer's
// volume is the product of the channel's volume, load volume and fade factor and its group's effective volume.
class CSoundChannel final : public CSoundTarget {
 public:
  CSoundChannel();
  ~CSoundChannel() override;

  bool IsGroup() const override { return false; }

  // Loads the file (the load-error box for a file that cannot be opened; 3 when the player goes on). The file the
  // channel already holds is not loaded again: a static sound is stopped, a stream that has not started is left,
  // and volume, pan and frequency go back to full, centre and the file's rate.
  int Load(const CPath& path, bool forceStatic);
  void Unload();
  // Nothing while playing. A synchronised play (only while "IsSyncable" is set) makes the channel the one whose
  // elapsed time drives the frame clock.
  void Play(bool sync);
  void Stop();

  // Factors, clamped to their ranges; a change reaches the buffer. The device's result (0 for no change).
  int SetVolume(double volume);
  int SetLoadVolume(double volume);
  int SetFadeFactor(double factor);
  int SetGroupFactor(double factor);
  int SetPan(double pan);
  // -1 without a source.
  int SetFrequency(double factor);
  int ApplyVolume();
  // Sets the channel's mute and applies it through the buffer's restarting mute.
  int ApplyMuteNow(bool mute);

  // Instant actions apply now; a timed one replaces the running action of its category.
  void AttachAction(ISoundAction& action);
  void StepActions(std::uint32_t ms);
  bool IsActive(int kind) const;
  // kSoundOpenEnded while the sound plays, for the kinds that count it.
  std::uint32_t GetRemaining(int kind) const;

  void StartSync();
  // After a stop or a new load: ends the synchronised state when this is the synchronised channel.
  void CheckMarked();

  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // The group's path, "/" and the name.
  std::string GetFullPath() const;
  CSoundGroup* GetGroup() const { return group_; }
  void SetGroup(CSoundGroup* group) { group_ = group; }

  double GetVolume() const { return volume_; }
  double GetLoadVolume() const { return loadVolume_; }
  double GetFadeFactor() const { return fadeFactor_; }
  double GetGroupFactor() const { return groupFactor_; }
  double GetPan() const { return pan_; }
  double GetFrequency() const { return frequency_; }
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool playing) { playing_ = playing; }
  bool GetMute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  void SetStartPosition(std::int32_t ms) { startPosition_ = ms; }
  CSound& GetSound() { return sound_; }
  const CSound& GetSound() const { return sound_; }
  CSoundBuffer& GetBuffer() const { return sound_.GetBuffer(); }
  // The running action of a category (18 to 21), or null.
  ISoundAction* GetAction(int category) const;

 private:
  std::unique_ptr<ISoundAction>& Slot(int category);
  // The buffer's mute and volume from the factors, the mute set through SetMuteRestart or SetMute.
  int ApplyVolumeThrough(bool restartingMute);

  double pan_ = 0;
  double frequency_ = 1;
  double volume_ = 1;
  double loadVolume_ = 1;
  double fadeFactor_ = 1;
  double groupFactor_ = 1;
  bool playing_ = false;
  bool mute_ = false;
  std::int32_t startPosition_ = 0;
  CSound sound_;
  // Categories 21, 18, 19 and 20, the order in which they are stepped.
  std::array<std::unique_ptr<ISoundAction>, 4> actions_;
  std::string name_;
  CSoundGroup* group_ = nullptr;
};
