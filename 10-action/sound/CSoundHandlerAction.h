#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "09-scene/tasks/IPendingLoad.h"
#include "10-action/sound/CSoundAction.h"

// The SoundLoad of a script host's handler, which may open its sound ahead of time (Preload) into a channel of
// its own; when it runs, that channel takes the place of the target channel in its group. Without a preload it
// loads like SoundLoad, except that the load volume is left as it is.
class CSoundHandlerAction final : public CSoundAction, public IPendingLoad {
 public:
  CSoundHandlerAction(const CPath& file, std::int32_t overlapMode) : file_(file), overlapMode_(overlapMode) {}
  // A copy never carries the preloaded channel.
  CSoundHandlerAction(const CSoundHandlerAction& other) : file_(other.file_), overlapMode_(other.overlapMode_) {}
  ~CSoundHandlerAction() override;

  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundHandler; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundHandlerAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override;
  void ApplyToChannel(CSoundChannel& channel) override;

  // Opens the file into a channel of its own (nothing for an empty file, while sound is unavailable, or when done
  // already).
  void Preload();
  // Loading finishes inside Preload: the first poll preloads, and every poll answers 0 (loaded).
  std::int32_t PollLoad() override;

  bool HasPreloadedChannel() const { return preloaded_ != nullptr; }

 private:
  CPath file_;
  std::int32_t overlapMode_;
  std::unique_ptr<CSoundChannel> preloaded_;
  bool polled_ = false;
};
