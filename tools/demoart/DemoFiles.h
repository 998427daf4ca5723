#pragma once

#include <map>
#include <string>

// The generated files of the demo tree: "Folder/Name" -> bytes.
using DemoFiles = std::map<std::string, std::string>;

// Every picture of the demo: backgrounds, character silhouettes and name plates, four-state buttons, frames, the
// logo, the map marks and the wait icon.
void DrawPictures(DemoFiles& files);
// The music loop (Ogg Vorbis), the two sound effects and the voice (WAVE).
void SynthesiseSounds(DemoFiles& files);
