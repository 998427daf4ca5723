#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/tasks/CAction.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/adventure/actions/AdvFieldText.h"

class CAdventurePageHost;

// The two adventure statements of the engine scripts that mode 1 plays: LogBorder writes the back log, WaitVoice
// ends the voices after a wait. The page host runs them at once when its stage hands them over.
class CAdvStatementAction : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const final { return CloneSelf(); }
  int GetCategory() const final { return kActionCategoryAdventureStatement; }
  virtual std::unique_ptr<CAdvStatementAction> CloneSelf() const = 0;
  virtual void Execute(CAdventurePageHost& host) = 0;

 protected:
  CAdvStatementAction() = default;
  CAdvStatementAction(const CAdvStatementAction&) = default;
  CAdvStatementAction& operator=(const CAdvStatementAction&) = default;
};

// A back-log entry by kind: 100 an episode title (text: the story id), 101 a scene border, 102 plain text, 103 a
// spoken line of the speaker.
class CLogBorderAction final : public CAdvStatementAction {
 public:
  // Another kind stops the program with this file id.
  static constexpr int kFileId = 38051;
  static constexpr std::int32_t kEpisodeTitle = 100;
  static constexpr std::int32_t kSceneBorder = 101;
  static constexpr std::int32_t kPlainText = 102;
  static constexpr std::int32_t kSpokenText = 103;

  CLogBorderAction(std::int32_t kind, std::string text, std::string speaker)
      : kind_(kind), text_(std::move(text)), speaker_(std::move(speaker)) {}
  int GetTypeCode() const override { return kAdvStatementLogBorder; }
  std::unique_ptr<CAdvStatementAction> CloneSelf() const override { return std::make_unique<CLogBorderAction>(*this); }
  std::string DescribeFields() const override {
    return std::to_string(kind_) + " " + QuoteField(text_) + " " + QuoteField(speaker_);
  }

  void Execute(CAdventurePageHost& host) override;

  std::int32_t GetKind() const { return kind_; }
  const std::string& GetText() const { return text_; }

 private:
  std::int32_t kind_;
  std::string text_;
  std::string speaker_;
};

// Stops every voice unless the player keeps voices running into the next line.
class CWaitVoiceAction final : public CAdvStatementAction {
 public:
  int GetTypeCode() const override { return kAdvStatementWaitVoice; }
  std::unique_ptr<CAdvStatementAction> CloneSelf() const override { return std::make_unique<CWaitVoiceAction>(*this); }
  void Execute(CAdventurePageHost& host) override;
};
