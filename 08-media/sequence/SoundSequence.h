#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A sound sequence: the jumps inside one sound that a sequence buffer's refill follows, in file order.

class CSoundSequenceItem {
 public:
  virtual ~CSoundSequenceItem();
  virtual int GetKind() const = 0;
};

// When playback reaches frame from, it goes on at frame to (sample frames of the named sound).
class CSoundJump : public CSoundSequenceItem {
 public:
  static constexpr int kKind = 1;

  CSoundJump(std::uint64_t from, std::uint64_t to) : from_(from), to_(to) {}
  int GetKind() const override { return kKind; }
  std::uint64_t GetFrom() const { return from_; }
  std::uint64_t GetTo() const { return to_; }

 private:
  std::uint64_t from_;
  std::uint64_t to_;
};

class CSoundSequence {
 public:
  void Append(std::unique_ptr<CSoundSequenceItem> item) { items_.push_back(std::move(item)); }
  const std::vector<std::unique_ptr<CSoundSequenceItem>>& GetItems() const { return items_; }

  // The jump to watch for at frame v: from the last item to the first, the first jump whose from frame is at or
  // after v; null when none is. (With jumps in ascending order of their from frames: the last one at or after v.)
  const CSoundJump* FindJump(std::uint64_t frame) const;

 private:
  std::vector<std::unique_ptr<CSoundSequenceItem>> items_;
};
