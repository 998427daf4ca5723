#pragma once

#include <string>
#include <vector>

class CGameScreen;
class CScriptContext;

// The voices of a spoken message: two parallel lists, the speaking characters' ids and their voice files (empty or
// "None": that character says nothing aloud). Channel i of the "Voice/System" group plays the i-th voice.

// The character's voice volume: its unit's volume, with the settings applied times the unit's "Voice_" value and
// its group's volume ("VoiceMale", "VoiceFemale", "VoiceOther"). An id the tables do not define ends the run.
double CharacterVoiceVolume(const std::string& characterId, bool applySettings);

// Plays the voices of a message on the stage's system-voice channels and answers the length (ms) of the longest
// one started, 0 when none was. With a game screen the screen's skip, auto mode and the "VoicePlay" setting decide
// first; a message that has no voice leaves the previous message's voices playing. Without one (a voice replayed
// from the back log) a message the current tables cannot voice (lists of unequal length, a character no longer
// defined) plays nothing.
int PlayCharacterVoice(CScriptContext& stage, CGameScreen* screen, const std::vector<std::string>& characterIds,
                       const std::vector<std::string>& voiceFiles);

// Whether a back-log message has a voice to replay: sound works, and a voice file is named for a character the
// tables define.
bool HasPlayableVoice(const std::vector<std::string>& characterIds, const std::vector<std::string>& voiceFiles);
