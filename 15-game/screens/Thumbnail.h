#pragma once

class CNodeBase;
class CPixelBuffer;

// The picture of a save: the node drawn on opaque white at 800 by 600, then halved twice and scaled onto the
// picture, made width by height, with bilinear filtering.
void MakeThumbnail(CNodeBase& node, CPixelBuffer& picture, int width, int height);
