/*
 * Writes a sound's settings as one line of listing text.
 */
#include "15-game/adventure/actions/CAdvSoundAction.h"

#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/AdvFieldText.h"

std::string CAdvSound::Describe() const {
  // The three floats go through script values to print as script floats do; the loop words bring
  // their own trailing space.
  return std::to_string(group) + " " + std::to_string(channel) + " " + QuoteField(id) + " " +
         QuoteField(file.GetRelativePath()) + " " + MakeFloatValue(volume).ToDebugString() + " " +
         MakeFloatValue(pan).ToDebugString() + " " + MakeFloatValue(frequency).ToDebugString() + " " +
         (loop ? "true " : "false ") + std::to_string(fadeTime);
}
