/*
 * Renders a sprite's fields as text for both sprite actions.
 */
#include "15-game/adventure/actions/SpriteActions.h"

std::string CSpritePicture::Describe() const { return "\"" + name + "\" \"" + picture + "\" " + place.Describe(); }
