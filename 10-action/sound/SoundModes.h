#pragma once

#include <cstdint>

class CBinaryStream;
class CSoundChannel;

// The mode codes the sound commands store. In every "Auto" case a channel of the "BGM" group behaves like code 2
// (repeat, keep playing), any other channel like code 1.
enum SoundRepeatMode : std::int32_t { kRepeatOnce = 1, kRepeatLoop = 2, kRepeatAuto = 3 };
// SoundPlay: 1 "Replay", 2 "Continue", 3 "Auto"; SoundLoad: 1 "Reload", 2 "Continue", 3 "Auto".
enum SoundOverlapMode : std::int32_t { kOverlapRestart = 1, kOverlapContinue = 2, kOverlapAuto = 3 };
enum SoundBufferMode : std::int32_t { kBufferStatic = 1, kBufferStream = 2, kBufferAuto = 3 };

// Code 1 or 2 for the channel; another code than 1 to 3 ends the program with the "Internal Error" box.
std::int32_t ResolveAutoMode(std::int32_t mode, const CSoundChannel& channel, int line);
// Whether the channel loops for the repeat mode.
bool IsRepeating(std::int32_t repeatMode, const CSoundChannel& channel);
// Whether a sound already there stays (overlap "Continue", or "Auto" on a BGM channel).
bool KeepsWhatPlays(std::int32_t overlapMode, const CSoundChannel& channel);

// A flag as one byte.
void TransferFlag(CBinaryStream& stream, bool& flag);

// Source id of the sound actions' internal errors.
inline constexpr int kSoundActionFileId = 20574;
