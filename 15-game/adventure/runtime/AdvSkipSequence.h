#pragma once

class CAdventureView;
class CCompiledBlock;
class CScriptCommand;

// Source-file id of the action-block bracket's faults.
inline constexpr int kAdvActionBracketFileId = 38068;

// Appends the far calls that bring running effects to their end when the player skips: "SkipBegin", the skip
// effect, "SkipEnd". A skip effect the script defined gets "skip" = "Space/SnapshotSkip" and then the effect
// command's own arguments; an undefined one must be "Fade" (the helper script's "SkipEffect"), any other name
// stops the program (fileId).
void AppendSkipSequence(CAdventureView& view, CCompiledBlock& page, const CScriptCommand& skipEffect, int fileId);
