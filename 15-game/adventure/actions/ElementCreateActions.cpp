/*
 * Renders the fields of the element create statements as one line of text; names and ids go
 * through QuoteField, while a background's picture, positions and origins print through their own
 * script values.
 */
#include "15-game/adventure/actions/ElementCreateActions.h"

#include "15-game/adventure/actions/AdvFieldText.h"

namespace {

const char* FlagText(bool flag) { return flag ? "true" : "false"; }

}  // namespace

std::string CBackElement::Describe() const {
  return QuoteField(name) + " " + picture.ToDebugString() + " " + x.ToDebugString() + " " + y.ToDebugString() + " " +
         originX.ToDebugString() + " " + originY.ToDebugString() + " " + FlagText(regist);
}

std::string CPoseElement::Describe() const {
  return QuoteField(name) + " " + QuoteField(id) + " " + QuoteField(picture) + " " + place.Describe() + " " +
         FlagText(regist);
}
