/*
 * Builds the one-line text of a sound's settings, in a fixed order with single spaces: strings go
 * through QuoteField, the float settings through script values, and loop is written as a word.
 */
#include "game/adventure/actions/CAdvSoundAction.h"

#include "game/adventure/actions/AdvFieldText.h"
#include "script/runtime/CScriptValue.h"

std::string CAdvSound::Describe() const {
  return std::to_string(group) + " " + std::to_string(channel) + " " + QuoteField(id) + " " +
         QuoteField(file.GetRelativePath()) + " " + MakeFloatValue(volume).ToDebugString() + " " +
         MakeFloatValue(pan).ToDebugString() + " " + MakeFloatValue(frequency).ToDebugString() + " " +
         (loop ? "true " : "false ") + std::to_string(fadeTime);
}
