#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class CPath;

// One symmetric stream for saved state: in write mode every transfer appends bytes to a byte vector, in read mode
// the same transfer copies the next bytes out of it. Values travel as their bytes in memory order (little-endian).
// A read past the end throws CException_IO naming the stream's file.
class CBinaryStream {
 public:
  // Writes to or reads from the external vector when given (not copied, must outlive the stream), else the own one.
  explicit CBinaryStream(bool writing, std::vector<std::uint8_t>* external = nullptr);
  virtual ~CBinaryStream() = default;
  CBinaryStream(const CBinaryStream&) = delete;
  CBinaryStream& operator=(const CBinaryStream&) = delete;

  bool IsWriting() const { return writing_; }
  // The file the bytes belong to, named in the read-error message; not owned.
  void SetFile(const CPath* file) { file_ = file; }
  const CPath* GetFile() const { return file_; }
  std::vector<std::uint8_t>& GetData() { return *data_; }
  const std::vector<std::uint8_t>& GetData() const { return *data_; }
  std::size_t GetReadPosition() const { return readPosition_; }
  // Releases the own vector's storage and rewinds the read position.
  void Reset();

  // Write: appends count bytes from address. Read: copies the next count bytes to address, or throws when fewer
  // remain (nothing is copied then).
  void TransferBytes(void* address, std::size_t count);
  // Records that only write: in read mode this is an internal error (a fatal box).
  void WriteBytes(const void* address, std::size_t count);
  // Write: the bytes and one 0 byte. Read: the bytes up to the next 0 byte, which is consumed.
  void TransferString(std::string& text);

  // Plain values (integers, floats, fixed records) by their bytes.
  template <typename T>
  void Transfer(T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values travel by their bytes");
    TransferBytes(&value, sizeof value);
  }

  [[noreturn]] void RaiseReadError() const;

 private:
  const CPath* file_ = nullptr;
  std::vector<std::uint8_t>* data_;
  std::vector<std::uint8_t> ownData_;
  bool writing_;
  std::size_t readPosition_ = 0;
};
