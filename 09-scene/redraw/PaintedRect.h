#pragma once

class CNodeBase;
class CTransform2D;
struct CRect;

// A painting node's share of the redraw: its draw rectangle, mapped by the matrix it paints through (in its parent's
// child space), is united into its current rect.
void UnitePaintedRect(CNodeBase& node, const CTransform2D& paintMatrix);

// The pixels wholly inside a draw rectangle mapped by the paint matrix (false when there are none). Pixels its
// edges only cross show what lies below them too.
bool CoveredPixels(const CRect& draw, const CTransform2D& paint, CRect& out);
