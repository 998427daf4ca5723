#pragma once

class C3DDrawItem;

// True when a is drawn before b: a painter's order, far before near.
//
// Items of one mesh go by their own depth. Items of different meshes go by a key, the depth of their mesh's sort
// group origin when it has one, else their own depth; on equal keys, items of two different groups go in the order
// of the groups in the frame walk (no group first), items of one group by their meshes' sort paths (a prefix
// first), and the rest by kind (faces, edges, points) and the order they were made in.
bool CompareDrawItems(const C3DDrawItem& a, const C3DDrawItem& b);
