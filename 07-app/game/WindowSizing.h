#pragma once

#include <functional>

#include "01-platform/WindowMessages.h"

// The arithmetic of keeping the client area at 4:3 while the player drags a window edge: the proposed outer
// rectangle is measured for its client area, the client side the edge does not drive follows the driven one
// (height = truncate(width x 0.75), width = truncate(height x 4/3)), and the edge opposite the fixed corner moves.
// Left, right and the bottom corners move the bottom edge; top and bottom move the right edge; the top corners
// move the top edge.
using ClientOfOuter = std::function<platform::ScreenRect(const platform::ScreenRect& outer)>;
using OuterOfClient = std::function<platform::ScreenRect(int clientWidth, int clientHeight)>;

platform::ScreenRect KeepClientAt4x3(const platform::ScreenRect& proposed, int edge, const ClientOfOuter& clientOf,
                                     const OuterOfClient& outerOf);

// Whether a client size is at 4:3 as the rule gives it from either side: the height from the width or the width from
// the height. A desktop that keeps the aspect itself while it sizes a window takes one side or the other.
bool IsClientAt4x3(int width, int height);

// The edge a finished resize stands for: the bottom edge when only the height changed, else the right edge.
int EdgeOfResize(int oldWidth, int oldHeight, int newWidth, int newHeight);
