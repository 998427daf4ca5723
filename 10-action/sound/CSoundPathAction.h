#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "10-action/sound/CSoundAction.h"

class CSoundHandlerAction;

// The second statement of SoundLoad: loads the file into the channel (static when the buffer mode is "Static")
// and sets the channel's load volume. With overlap "Continue" (or "Auto" on a BGM channel) a channel that holds
// the file already keeps it, playing or not.
class CSoundPathAction final : public CSoundAction {
 public:
  CSoundPathAction(const CPath& file, std::int32_t overlapMode, std::int32_t bufferMode, double baseVolume = 1.0)
      : file_(file), overlapMode_(overlapMode), bufferMode_(bufferMode), baseVolume_(baseVolume) {}

  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundFile; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundPathAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override;
  void ApplyToChannel(CSoundChannel& channel) override;

  // The loading variant that a script host runs for a handler's SoundLoad, which can open its sound ahead.
  std::unique_ptr<CSoundHandlerAction> MakeHandlerAction() const;

  const CPath& GetFile() const { return file_; }

 private:
  CPath file_;
  std::int32_t overlapMode_;
  std::int32_t bufferMode_;
  double baseVolume_;
};

// Whether the channel has loaded that file.
bool HoldsFile(const CSoundChannel& channel, const CPath& file);
// Loads the file into the channel (the loader chooses the buffer unless static is forced): a file that cannot be
// opened shows the load-error box and the script goes on; any other failure ends the program.
void LoadIntoChannel(CSoundChannel& channel, const CPath& file, bool forceStatic, int line);
