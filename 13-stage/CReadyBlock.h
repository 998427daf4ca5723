#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCompiledBlock;
class CScriptContext;
class CStatement;
class IPendingLoad;

// The statements of a `ready` section prepared ahead for the script host that owns the block: when the section
// opens, its statements are read through the owner's program counter, the nodes they create are built and the
// sounds they play opened at once; the prepared statements then run together as soon as everything has loaded or
// when the section's time is over, whichever comes first (in the first case the script still waits out the time).
class CReadyBlock {
 public:
  CReadyBlock();
  ~CReadyBlock();
  CReadyBlock(const CReadyBlock&) = delete;
  CReadyBlock& operator=(const CReadyBlock&) = delete;

  void SetOwner(CScriptContext* owner) { owner_ = owner; }

  // A ready section of ms opens. With readying on (configuration, a time, an owner that may ready) the section is
  // prepared now and one frame is given up; otherwise the section runs as ordinary statements and its end waits.
  // A negative time counts as 0. A section opened inside the section being prepared is ignored.
  void Reset(std::int32_t ms);
  // Back to idle with nothing prepared (the owner's script reset).
  void Clear();

  bool IsActive() const { return active_; }
  bool IsPreloadPending() const { return preloadPending_; }
  std::uint32_t GetDuration() const { return duration_; }
  std::uint32_t GetElapsed() const { return elapsed_; }
  // The section's end: outside a prefetch pass the owner waits the duration, which becomes 0; the pass ends.
  void EndSection();

  // The owner's input step: at most one pending load finishes per frame.
  void PollPreloads();
  // The owner's frame loop hands the time left in the frame; the block answers the step it may take.
  std::uint32_t Advance(std::uint32_t remaining);

 private:
  void Prefetch();
  // One statement of the context's code (the owner's, or a script object's constructor built ahead): flow and
  // script statements act on that context now; the others go to out, their targets below the prefix.
  void Prepare(CScriptContext& context, CCompiledBlock& out, const std::string& prefix, const CStatement& statement);
  void CollectPreloads();
  std::uint32_t Finish(std::uint32_t remaining);
  std::uint32_t RunEarly(std::uint32_t remaining);
  void RunPrepared();

  CScriptContext* owner_ = nullptr;
  bool preloadPending_ = false;
  std::vector<IPendingLoad*> preloads_;
  std::unique_ptr<CCompiledBlock> prepared_;
  bool active_ = false;
  bool prefetching_ = false;
  std::uint32_t duration_ = 0;
  std::uint32_t elapsed_ = 0;
};
