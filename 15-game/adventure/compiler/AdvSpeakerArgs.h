#pragma once

#include <string>
#include <vector>

#include "02-base/path/CPath.h"

class CAdvCompiler;

// The speakers of `message`, `text` and `balloon` and what hangs on them: voices, faces and name images. "Default"
// takes the character's own, "None" gives nothing, a value with "." names a file under the kind's folder. Every
// fault is a "Sintax Error" of the file id the handler gives.

// `message`: the ids of "a, b, ...", each a character of the character table; none for the empty text.
std::vector<std::string> ReadSpeakerIds(const std::string& ids, int fileId);
// `message`: one voice per speaker, "None", "Auto" (from the template) or a file; relative paths.
std::vector<std::string> ResolveVoiceList(CAdvCompiler& compiler, const std::string& voices, const std::string& pattern,
                                          const std::vector<std::string>& speakers, int fileId);
// `message`: the face of a single speaker: "Default", "None", a face class of the speaker or a file (full path).
std::string ResolveFace(const CAdvCompiler& compiler, const std::vector<std::string>& speakers, const std::string& face,
                        int fileId);
// `message`: a name image ("log_name", "message_name"): "Default" or "None" for one speaker, "None" for several,
// or a file under the folder (full path).
std::string ResolveNameImageList(const std::string& name, const std::vector<std::string>& speakers,
                                 const std::string& folder, int fileId);

// `text` and `balloon`: one speaker or none.
void CheckSpeakerId(const std::string& id, int fileId);
// "Auto" (from the template), a file (needs a speaker) or nothing (the empty path).
CPath ResolveVoice(CAdvCompiler& compiler, const std::string& voice, const std::string& pattern, const std::string& id,
                   int fileId);
// "Default" or "None", or with a speaker a file under the log-name folder (full path).
std::string ResolveLogName(const CAdvCompiler& compiler, const std::string& logName, const std::string& id, int fileId);

// An id of the game database's character table.
bool IsCharacter(const std::string& id);
