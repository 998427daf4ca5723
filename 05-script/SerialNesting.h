#pragma once

class CBinaryStream;

// Bounds how deeply types and values read from a stream may nest, so that damaged data cannot exhaust the stack:
// reading beyond the bound is the stream's read error, as for data that ends too early.
class CSerialNesting {
 public:
  static constexpr int kMaxDepth = 256;

  explicit CSerialNesting(const CBinaryStream& stream);
  ~CSerialNesting();
  CSerialNesting(const CSerialNesting&) = delete;
  CSerialNesting& operator=(const CSerialNesting&) = delete;

 private:
  bool counted_;
};
