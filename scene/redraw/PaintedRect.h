#pragma once

class CNodeBase;
class CTransform2D;

// A painting node's share of the redraw: its draw rectangle, mapped by the matrix it paints through (in its parent's
// child space), is united into its current rect.
void UnitePaintedRect(CNodeBase& node, const CTransform2D& paintMatrix);
