/*
 * Builds the listing texts of backgrounds and characters, with the fields in declaration order and
 * single spaces between them.
 */
#include "15-game/adventure/actions/BackCharActions.h"

std::string CBackPicture::Describe() const {
  return picture.ToDebugString() + " " + x.ToDebugString() + " " + y.ToDebugString() + " " + originX.ToDebugString() +
         " " + originY.ToDebugString();
}

std::string CCharPicture::Describe() const {
  return "\"" + name + "\" \"" + id + "\" \"" + picture + "\" " + place.Describe();
}
