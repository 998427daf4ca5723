#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

namespace advtest {

// A small opaque picture as PNG file bytes.
inline std::string PictureFile(std::int32_t width, std::int32_t height) {
  CPixelBuffer picture;
  picture.CreateFilled(width, height, 0xFF336699u);
  std::vector<std::uint8_t> png;
  EncodePng(picture, png);
  return std::string(png.begin(), png.end());
}

// The adventure tests' tree with the four class-definition files and their pictures: backgrounds "Room" (origin
// "Left", "Top") and "Night" (a colour); poses "Default" and "Smile" (origin x 30) of Hinata and "Default" of
// Kaede; faces "Default" and "Smile" (origin y "Top") of Hinata only; the sprite "Star".
inline DataTree SceneDataTree(const std::string& adventure) {
  DataTree tree = AdventureDataTree(adventure);
  tree["VPSystem/FilePath.txt"] +=
      "\"ResourceBack\", \"ClassBack.txt\"\n\"ResourceChar\", \"ClassChar.txt\"\n"
      "\"ResourceFace\", \"ClassFace.txt\"\n\"ResourceSprite\", \"ClassSprite.txt\"\n";
  tree["VPSystem/ClassBack.txt"] =
      "image Room { image = \"../Image/room.png\", ox = \"Left\", oy = \"Top\" }\n"
      "color Night { color = #000040 }\n";
  tree["VPSystem/ClassChar.txt"] =
      "char Hinata { image Default { image = \"../Image/pose.png\" } image Smile { image = \"../Image/pose.png\", "
      "ox = 30 } }\n"
      "char Kaede { image Default { image = \"../Image/pose.png\" } }\n";
  tree["VPSystem/ClassFace.txt"] =
      "char Hinata { image Default { image = \"../Image/face.png\" } image Smile { image = \"../Image/face.png\", "
      "oy = \"Top\" } }\n";
  tree["VPSystem/ClassSprite.txt"] = "image Star { image = \"../Image/star.png\" }\n";
  for (const char* name : {"Image/room.png", "Image/pose.png", "Image/face.png", "Image/star.png"}) {
    tree[name] = PictureFile(8, 6);
  }
  // The flip effects trace their arguments; "Busy" keeps a thread running for a second.
  std::string& helper = tree["ZAZazadoz/Script/AdventureSub.txt"];
  for (const char* label : {"FlipEffect", "FlipEffectLow"}) {
    const std::string plain =
        std::string("motion ") + label + "() { System(order = @Trace(label = \"" + label + "\")); }\n";
    const std::size_t line = helper.find(plain);
    if (line != std::string::npos) {
      helper.erase(line, plain.size());
    }
  }
  helper +=
      "motion FlipEffect(int $time = -1, string $effect = \"\", string $universal_mask = \"?\", "
      "int $universal_fade = -9, string $step = \"\") {\n"
      "  System(order = @Trace(label = \"FlipEffect\", time = $time, effect = $effect, universal_mask = "
      "$universal_mask, universal_fade = $universal_fade, step = $step));\n"
      "}\n"
      "motion FlipEffectLow(int $time = -1) { System(order = @Trace(label = \"FlipEffectLow\", time = $time)); }\n"
      "motion Busy() { wait 1000; }\n";
  // A defined effect's label, for flips and for action blocks.
  tree["Script/Effect.txt"] =
      "motion Sweep(string $old = \"\", string $new = \"\", int $time = 0, string $step = \"\", int $edge = 0) {\n"
      "  System(order = @Trace(label = \"Sweep\", old = $old, new = $new, time = $time, step = $step, edge = "
      "$edge));\n"
      "}\n";
  return tree;
}

// A script value's text form, for comparing placements.
inline std::string Text(const CScriptValue& value) { return value.ToDebugString(); }

}  // namespace advtest
