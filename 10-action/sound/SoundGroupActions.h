#pragma once

#include <memory>
#include <string>

#include "10-action/sound/CSoundAction.h"

// The sound actions that build the tree; both run on the root group (their statements have an empty
// channelSpec) or on a group a channelSpec selects.

// The first statement of SoundLoad: creates the empty channel the path names. From the root the path starts with
// a standard group in channelSpec form ("BGM/title", "SE3"); from another group it is walked from there.
// Groups along the path must exist.
class CSoundLoadAction final : public CSoundAction {
 public:
  explicit CSoundLoadAction(std::string channelPath) : channelPath_(std::move(channelPath)) {}
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundLoad; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundLoadAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override { return "\"" + channelPath_ + "\""; }
  void ApplyToGroup(CSoundGroup& group) override;

 private:
  std::string channelPath_;
};

// SoundCreateGroup: a child group at the end of the path (walked from the group), not muted, at the volume.
class CSoundCreateGroupAction final : public CSoundAction {
 public:
  CSoundCreateGroupAction(std::string groupPath, double volume) : groupPath_(std::move(groupPath)), volume_(volume) {}
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundCreateGroup; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundCreateGroupAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override;
  void ApplyToGroup(CSoundGroup& group) override;

 private:
  std::string groupPath_;
  double volume_;
};
