#pragma once

#include <cstdint>
#include <string>

class CCanvas;

// Writes a line of text into a picture with the desktop's Japanese faces (the IPA fonts): drawn at four times the
// size and counted down into 16 levels of coverage, then painted in the colour, centred on (cx, cy). face is "G"
// (Gothic) or "M" (Mincho); text is UTF-8.
void Letter(CCanvas& canvas, const std::string& text, const char* face, int size, std::uint32_t colour, double cx,
            double cy);
