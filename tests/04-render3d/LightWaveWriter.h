#pragma once

// Builds LightWave object files for the tests: values big-endian, chunks and sub-chunks padded to even sizes.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lwo {

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

inline Bytes BigEndian(std::uint32_t value, int count) {
  Bytes out;
  for (int shift = (count - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  return out;
}

inline Bytes Id(const char (&tag)[5]) { return Bytes(tag, tag + 4); }
inline Bytes U1(std::uint32_t v) { return BigEndian(v, 1); }
inline Bytes U2(std::uint32_t v) { return BigEndian(v, 2); }
inline Bytes U4(std::uint32_t v) { return BigEndian(v, 4); }
inline Bytes I2(std::int32_t v) { return BigEndian(static_cast<std::uint32_t>(v) & 0xFFFF, 2); }
inline Bytes F4(float v) { return BigEndian(std::bit_cast<std::uint32_t>(v), 4); }
inline Bytes Vec(float x, float y, float z) { return F4(x) + F4(y) + F4(z); }
// The bytes and a NUL, padded to an even length.
inline Bytes S0(const std::string& text) {
  Bytes out(text.begin(), text.end());
  out.push_back(0);
  if (out.size() % 2 != 0) {
    out.push_back(0);
  }
  return out;
}
// Two bytes below 0xFF00, else four with 0xFF in the first.
inline Bytes VX(std::uint32_t index) { return index < 0xFF00 ? U2(index) : U4(0xFF000000u | index); }

inline Bytes Padded(Bytes head, const Bytes& body) {
  head = head + body;
  if (body.size() % 2 != 0) {
    head.push_back(0);
  }
  return head;
}
// Tag, U4 size, body, pad.
inline Bytes Chunk(const char (&tag)[5], const Bytes& body) {
  return Padded(Id(tag) + U4(static_cast<std::uint32_t>(body.size())), body);
}
// Tag, U2 size, body, pad.
inline Bytes Sub(const char (&tag)[5], const Bytes& body) {
  return Padded(Id(tag) + U2(static_cast<std::uint32_t>(body.size())), body);
}
inline Bytes Form(const char (&type)[5], std::initializer_list<Bytes> chunks) {
  return Chunk("FORM", Id(type) + Join(chunks));
}

struct Point {
  float x, y, z;
};

inline Bytes Points(std::initializer_list<Point> points) {
  Bytes body;
  for (const Point& p : points) {
    body = body + Vec(p.x, p.y, p.z);
  }
  return Chunk("PNTS", body);
}

// LWOB polygons: count, U2 indices, I2 surface number.
struct LwobPolygon {
  std::vector<std::uint32_t> points;
  std::int32_t surface;
};
inline Bytes LwobPolygons(std::initializer_list<LwobPolygon> polygons) {
  Bytes body;
  for (const LwobPolygon& p : polygons) {
    body = body + U2(static_cast<std::uint32_t>(p.points.size()));
    for (std::uint32_t index : p.points) {
      body = body + U2(index);
    }
    body = body + I2(p.surface);
  }
  return Chunk("POLS", body);
}

// LWO2 polygons of type FACE: count, VX indices.
inline Bytes FacePolygons(std::initializer_list<std::vector<std::uint32_t>> polygons, const char (&type)[5] = "FACE") {
  Bytes body = Id(type);
  for (const std::vector<std::uint32_t>& p : polygons) {
    body = body + U2(static_cast<std::uint32_t>(p.size()));
    for (std::uint32_t index : p) {
      body = body + VX(index);
    }
  }
  return Chunk("POLS", body);
}

inline Bytes Names(const char (&tag)[5], std::initializer_list<std::string> names) {
  Bytes body;
  for (const std::string& name : names) {
    body = body + S0(name);
  }
  return Chunk(tag, body);
}

// PTAG SURF: (polygon, tag) pairs.
inline Bytes SurfaceTags(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> tags) {
  Bytes body = Id("SURF");
  for (const auto& [polygon, tag] : tags) {
    body = body + VX(polygon) + U2(tag);
  }
  return Chunk("PTAG", body);
}

}  // namespace lwo
