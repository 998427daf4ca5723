#pragma once

#include "02-base/math/CRect.h"

class CNodeBase;

// A rectangle of screen pixels brought into the node's own coordinates (through the inverse of its screen matrix),
// each side rounded to the nearest integer and grown by one pixel; empty stays empty. How 3D nodes and the 3D stage
// report the area the renderer painted for them.
CRect MapScreenRectToLocal(CNodeBase& node, const CRectF& screen);
