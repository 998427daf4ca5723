#pragma once

class CBinaryStream;

// Base of every record that is saved: one Serialize lists the record's fields once and works in both directions,
// depending on whether the stream writes or reads.
class CSerializable {
 public:
  virtual ~CSerializable() = default;
  virtual void Serialize(CBinaryStream& stream) = 0;

 protected:
  CSerializable() = default;
  CSerializable(const CSerializable&) = default;
  CSerializable& operator=(const CSerializable&) = default;
};
