/*
 * Renders the fields of the two sound statements as text, with files shown by relative path and
 * the sound group as its number.
 */
#include "15-game/adventure/actions/SoundStatementActions.h"

#include "15-game/adventure/actions/AdvFieldText.h"

std::string CAdvSoundLoadAction::DescribeFields() const {
  return std::to_string(group_) + " " + std::to_string(channel_) + " " + QuoteField(soundId_) + " " +
         QuoteField(file_.GetRelativePath());
}

std::string CPlayVoiceAction::DescribeFields() const {
  return std::to_string(channel_) + " " + QuoteField(characterId_) + " " + QuoteField(voice_.GetRelativePath());
}
