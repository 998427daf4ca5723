#pragma once

#include "base/math/CRect.h"
#include "image/core/Transform2D.h"

class CNodeBase;
class CNodeLinkSet;

// The shared steps of the snapshot nodes' captures (the 2D snapshot and the 3D one).

// Prepares the source with the identity and makes the picture (0, 0, width, height) the set's region; returns the
// translation that brings the rectangle's corner to the picture's origin.
CTransform2D BeginCapture(CNodeBase& source, const CRect& rect, CNodeLinkSet& set);
// The source and its subtree into the set through the translation; in the source's own space (its placement undone)
// when ownSpace.
void CollectCaptureSource(CNodeBase& source, const CTransform2D& translation, bool ownSpace, CNodeLinkSet& set);
