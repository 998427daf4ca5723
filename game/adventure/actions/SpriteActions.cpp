/*
 * Writes a sprite picture as one line: quoted name and picture, then position and origin.
 */
#include "game/adventure/actions/SpriteActions.h"

std::string CSpritePicture::Describe() const {
  return "\"" + name + "\" \"" + picture + "\" " + x.ToDebugString() + " " + y.ToDebugString() + " " +
         z.ToDebugString() + " " + originX.ToDebugString() + " " + originY.ToDebugString();
}
