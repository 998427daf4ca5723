#pragma once

#include <cstdint>
#include <string>

#include "03-image/core/PixelBuffer.h"

// A picture being drawn for the demo: a pixel buffer with straight (not premultiplied) alpha and a few shapes with
// soft edges. Every shape is painted "over" what is there, with its coverage of each pixel from the shape's distance
// field, so edges are smooth at any size. Colours are 0xAARRGGBB.
class CCanvas {
 public:
  CCanvas(int width, int height, std::uint32_t fill = 0);

  int Width() const { return buffer_.GetWidth(); }
  int Height() const { return buffer_.GetHeight(); }
  const CPixelBuffer& Buffer() const { return buffer_; }

  // Paints the colour over the pixel with the coverage 0..1.
  void Blend(int x, int y, std::uint32_t colour, double coverage);
  // A vertical gradient from the top colour to the bottom colour over the rectangle.
  void VerticalGradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom);
  void Rect(int x, int y, int w, int h, std::uint32_t colour);
  // A rectangle with corners of the radius; a border of the thickness in the second colour when thick > 0.
  void RoundRect(double x, double y, double w, double h, double radius, std::uint32_t colour, double thick = 0,
                 std::uint32_t border = 0);
  void Ellipse(double cx, double cy, double rx, double ry, std::uint32_t colour);
  // A ring of the thickness around the ellipse's edge.
  void Ring(double cx, double cy, double r, double thick, std::uint32_t colour);
  // The disc minus a second disc: a crescent when they overlap.
  void Crescent(double cx, double cy, double r, double cutX, double cutY, double cutR, std::uint32_t colour);
  // A triangle through three points.
  void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, std::uint32_t colour);
  // Scatters small stars over the rectangle from a fixed seed.
  void Stars(int x, int y, int w, int h, int count, std::uint32_t seed);

  // Copies the pixels of the other canvas with their alpha into this one at (x, y).
  void Paste(const CCanvas& other, int x, int y);

  // The picture as PNG bytes; empty when the encoder fails.
  std::string Png() const;

 private:
  CPixelBuffer buffer_;
};

// The colour with its alpha replaced.
std::uint32_t WithAlpha(std::uint32_t colour, std::uint8_t alpha);
// The colour mixed toward the other by t (0..1), alpha included.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t);
