#pragma once

// The program-wide switch under which image, buffer and mask nodes read only the size of a picture and load its
// pixels when they are first drawn. Normally off; the adventure layer turns it on around some of its work.
bool IsDeferImageLoading();
void SetDeferImageLoading(bool defer);
