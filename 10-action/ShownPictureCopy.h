#pragma once

#include "09-scene/tasks/CDrawEffectAction.h"

class CPixelBuffer;

// Copies the picture as its node shows it into `out`, at the size of the source rectangle: the rectangle's part,
// mirrored by the flips. Where the rectangle reaches past the picture nothing shows: those pixels are clear, and
// `out` then carries alpha (the picture's own pixels stay opaque when it has none). False, with `out` untouched, when
// the rectangle is empty or `out` cannot take its size.
bool CopyShownPicture(const CShownPicture& shown, CPixelBuffer& out);
