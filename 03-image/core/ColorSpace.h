#pragma once

// Integer conversions between RGB and cylindrical colour models, on channel values 0..255 with a hue of 0..255 for
// the full circle. The HSV pair serves the script's colour functions; the HLS family serves the Hue, Saturation,
// Color and Luminosity blend modes. Divisions truncate toward zero and >> is arithmetic.

// Hue of a grey colour in the HLS family.
inline constexpr int kGreyHue = -1000;

// Grey (max = min) gives h = 0.
void RgbToHsv(int r, int g, int b, int& h, int& s, int& v);
// A hue outside 0..255 writes nothing.
void HsvToRgb(int h, int s, int v, int& r, int& g, int& b);
// Grey gives h = kGreyHue and s = 0.
void RgbToHls(int r, int g, int b, int& h, int& l, int& s);
// Hue as RgbToHls, chroma = max - min, luma = (19595 r + 38470 g + 7471 b) >> 16.
void RgbToHueChromaLuma(int r, int g, int b, int& hue, int& chroma, int& luma);
// One channel of a hue in sixths of 1530 (x taken as an unsigned 16-bit value), between m1 and m2.
int HueToChannel(int x, int m1, int m2);
// The colour of that hue whose chroma and luma come closest to the given ones; each channel clamped to 0..255.
void HueChromaLumaToRgb(int hue, int chroma, int luma, int& r, int& g, int& b);
