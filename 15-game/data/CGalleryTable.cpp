/*
 * Answers whether an image or sound path is registered, comparing lower-case relative forms.
 */
#include "15-game/data/CGalleryTable.h"

void CGalleryTable::Clear() {
  graphics_.clear();
  music_.clear();
  scenes_.clear();
  imagePaths_.clear();
  graphicNames_.clear();
  soundPaths_.clear();
  sceneNames_.clear();
}

bool CGalleryTable::IsRegisteredImage(const CPath& path) const {
  // The empty test spares building that form when nothing is registered.
  return !imagePaths_.empty() && imagePaths_.count(path.GetLowerRelativePath()) != 0;
}

bool CGalleryTable::IsRegisteredSound(const CPath& path) const {
  return !soundPaths_.empty() && soundPaths_.count(path.GetLowerRelativePath()) != 0;
}
