#pragma once

#include <string>

// Group codes of channel specifications.
enum SoundGroupCode : int {
  kSoundGroupAll = 1,  // BGM, SE, Voice and System, in this order
  kSoundGroupSE = 2,
  kSoundGroupBGM = 3,
  kSoundGroupVoice = 4,
  kSoundGroupSystem = 5,
};

struct CSoundChannelSpec {
  int groupCode = 0;
  std::string channelPath;
};

// "*"; "BGM/", "SE/", "Voice/", "System/" and a path; "BGM*", "SE*", "VOICE*", "SYSTEM*" for every member of a
// group; "BGM", "SE", "VOICE", "SYSTEM" and digits for the channel named by the digits. Case-sensitive. Anything
// else ends the program with the "Internal Error" box.
CSoundChannelSpec ParseSoundChannelSpec(const std::string& channelText);
