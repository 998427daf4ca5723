/*
 * Checks the speaker arguments of the text commands and turns them into the values their actions
 * take. Speaker ids are tested against the character table first, because voices, faces and name
 * images are then judged by how many speakers there are. `message` works with a list of ids, while
 * `text` and `balloon` pass a single id, which may be empty. File names are joined to the folder
 * of their kind: voices come back as paths relative in form or as CPath, images as full paths.
 * Anything that does not fit raises a fault with the caller's file id and a number from the list
 * below.
 */
#include "15-game/adventure/compiler/AdvSpeakerArgs.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/AdvVoiceTemplate.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"

namespace {

constexpr int kUnknownSpeakerLine = 4110;
constexpr int kVoiceWithoutSpeakerLine = 4112;
constexpr int kVoiceCountLine = 4114;
constexpr int kNameWithoutSpeakerLine = 4120;
constexpr int kNameWordLine = 4122;
constexpr int kFaceWithoutSpeakerLine = 4130;
constexpr int kFaceWordLine = 4132;
constexpr int kFaceClassLine = 4134;
constexpr int kVoiceFileWithoutIdLine = 4140;

// The two words that faces and name images accept even without a speaker.
bool IsDefaultOrNone(const std::string& word) { return word == "Default" || word == "None"; }

}  // namespace

std::vector<std::string> ReadSpeakerIds(const std::string& ids, int fileId) {
  std::vector<std::string> speakers;
  if (ids.empty()) {
    return speakers;
  }
  SplitString(ids, ',', speakers);
  for (const std::string& id : speakers) {
    // One unknown id faults the whole list, so callers can take the returned ids as known
    // characters.
    if (!IsCharacter(id)) {
      RaiseSintaxError(fileId, kUnknownSpeakerLine);
    }
  }
  return speakers;
}

// Voices and speakers are paired by position: for speakers "a,b" the voices "None,Auto" leave a
// silent and expand the template for b. The result is either empty or as long as the speaker list.
std::vector<std::string> ResolveVoiceList(CAdvCompiler& compiler, const std::string& voices, const std::string& pattern,
                                          const std::vector<std::string>& speakers, int fileId) {
  std::vector<std::string> resolved;
  // Tested before the counts are compared, so speakers without any voice argument are accepted.
  if (voices.empty()) {
    return resolved;
  }
  std::vector<std::string> pieces;
  SplitString(voices, ',', pieces);
  if (speakers.empty()) {
    RaiseSintaxError(fileId, kVoiceWithoutSpeakerLine);
  }
  if (pieces.size() != speakers.size()) {
    RaiseSintaxError(fileId, kVoiceCountLine);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // "None" keeps its place in the list; dropping it would shift the later voices to the wrong
    // speakers.
    if (pieces[i] == "None") {
      resolved.push_back("None");
    } else if (pieces[i] == "Auto") {
      resolved.push_back(ExpandVoiceTemplate(compiler, pattern, speakers[i], fileId).GetRelativePath());
    } else {
      resolved.push_back(MakeResourcePath(compiler.GetBasePathVoice(), pieces[i]).GetRelativePath());
    }
  }
  return resolved;
}

std::string ResolveNameImageList(const std::string& name, const std::vector<std::string>& speakers,
                                 const std::string& folder, int fileId) {
  // Comes before the file test, so without a speaker even a file name is refused and only the two
  // words pass.
  if (speakers.empty() && !IsDefaultOrNone(name)) {
    RaiseSintaxError(fileId, kNameWithoutSpeakerLine);
  }
  if (IsFileName(name)) {
    return MakeResourcePath(folder, name).GetFullPath();
  }
  // Several speakers have no one name image of their own.
  if (speakers.size() >= 2 ? name != "None" : !IsDefaultOrNone(name)) {
    // With two speakers "Default" ends here, with one speaker it passes. "None" passes in both
    // cases.
    RaiseSintaxError(fileId, kNameWordLine);
  }
  return name;
}

std::string ResolveFace(const CAdvCompiler& compiler, const std::vector<std::string>& speakers, const std::string& face,
                        int fileId) {
  if (speakers.empty() && !IsDefaultOrNone(face)) {
    RaiseSintaxError(fileId, kFaceWithoutSpeakerLine);
  }
  if (IsFileName(face)) {
    return MakeResourcePath(compiler.GetBasePathFace(), face).GetFullPath();
  }
  // Unlike the name images, a face may be "Default" with several speakers too.
  if (IsDefaultOrNone(face)) {
    return face;
  }
  if (speakers.size() >= 2) {
    RaiseSintaxError(fileId, kFaceWordLine);
  }
  // Exactly one speaker is left at this point: none was refused at the top and several just above,
  // so front() has an element.
  if (GetClassRegistry().FindFaceClass(speakers.front(), face) == nullptr) {
    RaiseSintaxError(fileId, kFaceClassLine);
  }
  return face;
}

void CheckSpeakerId(const std::string& id, int fileId) {
  if (!id.empty() && !IsCharacter(id)) {
    RaiseSintaxError(fileId, kUnknownSpeakerLine);
  }
}

CPath ResolveVoice(CAdvCompiler& compiler, const std::string& voice, const std::string& pattern, const std::string& id,
                   int fileId) {
  // "Auto" is tested before the id, so an empty id also reaches the template expansion; only a
  // voice file needs a speaker here.
  if (voice == "Auto") {
    return ExpandVoiceTemplate(compiler, pattern, id, fileId);
  }
  if (voice.empty()) {
    return CPath();
  }
  if (id.empty()) {
    RaiseSintaxError(fileId, kVoiceFileWithoutIdLine);
  }
  return MakeResourcePath(compiler.GetBasePathVoice(), voice);
}

std::string ResolveLogName(const CAdvCompiler& compiler, const std::string& logName, const std::string& id,
                           int fileId) {
  // The single speaker's form of the name-image rules.
  const std::vector<std::string> speakers = id.empty() ? std::vector<std::string>{} : std::vector<std::string>{id};
  // The list holds at most one id, so "Default" is accepted here and the rule for several speakers
  // does not apply.
  return ResolveNameImageList(logName, speakers, compiler.GetBasePathLogName(), fileId);
}

bool IsCharacter(const std::string& id) { return GetGameDatabase().GetTables().GetCharacterTable().contains(id); }
