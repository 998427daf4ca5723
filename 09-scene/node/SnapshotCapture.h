#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"

class CNodeBase;
class CNodeLinkSet;

// The shared steps of the snapshot nodes' captures (the 2D snapshot and the 3D one).

// The request's rectangle (x, y, x + w, y + h), its right and bottom sides held inside the int range.
CRect CaptureRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// Prepares the source with the identity and makes the picture (0, 0, width, height) the set's region; returns the
// translation that brings the rectangle's corner to the picture's origin.
CTransform2D BeginCapture(CNodeBase& source, const CRect& rect, CNodeLinkSet& set);
// The source and its subtree into the set through the translation; in the source's own space (its placement undone)
// when ownSpace.
void CollectCaptureSource(CNodeBase& source, const CTransform2D& translation, bool ownSpace, CNodeLinkSet& set);
