#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "09-scene/animation/CAnimationFrame.h"

// A picture of an animation definition: its file and the point of it (from its top-left corner) that the node
// places at its own origin.
struct CAnimationImage {
  CPath path;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
};

// A named sequence: its frames, the milliseconds per frame and whether it loops.
struct CAnimationAction {
  bool repeat = false;
  double interval = 100.0;
  std::vector<std::unique_ptr<CAnimationFrame>> frames;
};

// The parsed form of one animation definition file: pictures and actions by name (case-sensitive). Never changed
// once loaded; the animation nodes share it through the definition cache.
class CAnimationDef {
 public:
  using ImageMap = std::map<std::string, std::unique_ptr<CAnimationImage>, std::less<>>;
  using ActionMap = std::map<std::string, std::unique_ptr<CAnimationAction>, std::less<>>;

  // Empties both maps and reads the file; a file that cannot be read ends the run with the load-error box, text
  // that breaks the format with "Sintax Error" followed by "Script Error".
  void Load(const CPath& path, std::int32_t level);
  void Clear();

  const CAnimationImage* FindImage(const std::string& name) const;
  const CAnimationAction* FindAction(const std::string& name) const;

  ImageMap& GetImages() { return images_; }
  ActionMap& GetActions() { return actions_; }
  const ImageMap& GetImages() const { return images_; }
  const ActionMap& GetActions() const { return actions_; }

 private:
  ImageMap images_;
  ActionMap actions_;
};
