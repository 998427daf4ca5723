#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCall.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptValue.h"
#include "15-game/story/CStoryInstruction.h"

class CScene;
class CStoryScreen;

// A statement that leaves the story screen for a while (a script screen, an adventure screen, a movie) or acts on
// the play (episode, game end). The story screen starts steps itself; looking ahead inside a returning adventure
// screen it asks them whether they continue there.
class CStoryStep : public CStoryInstruction {
 public:
  enum StepKind : std::int32_t {
    kScript = 0,
    kAdventure = 1,
    kMessage = 2,
    kMovie = 3,
    kEpisode = 4,
    kGameEnd = 5,
  };

  std::int32_t GetKind() const final { return kStep; }
  // Steps run only through Start and ContinueInScreen.
  void Execute(IStoryContext& context) const final;
  std::int32_t ExecuteAhead(IStoryContext& context) const final;

  virtual std::int32_t GetStepKind() const = 0;
  virtual void Start(CStoryScreen& story) const = 0;
  // By default the step waits for the returning screen to go: the story screen starts it afterwards.
  virtual std::int32_t ContinueInScreen(CStoryScreen& story, CScene& screen) const;
  virtual bool RunsScript() const { return false; }
};

// An engine page in a script screen ("HXM").
class CStoryScriptStep final : public CStoryStep {
 public:
  CStoryScriptStep(std::string name, CPath script, CScriptCommand call, bool skip, bool accel)
      : name_(std::move(name)), script_(std::move(script)), call_(std::move(call)), skip_(skip), accel_(accel) {}
  std::string GetName() const override { return name_; }
  std::int32_t GetStepKind() const override { return kScript; }
  void Start(CStoryScreen& story) const override;
  bool RunsScript() const override { return true; }
  std::string Describe() const override;

 private:
  std::string name_;
  CPath script_;
  CScriptCommand call_;
  bool skip_;
  bool accel_;
};

// An adventure step on the in-game screen: an engine page ("AdvHXM", mode 1) or an adventure script ("AdvMsg",
// mode 2, started at "Main").
class CStoryAdventureStep final : public CStoryStep {
 public:
  CStoryAdventureStep(std::int32_t stepKind, std::string name, CPath script, CScriptCommand call, bool fade)
      : stepKind_(stepKind), name_(std::move(name)), script_(std::move(script)), call_(std::move(call)), fade_(fade) {}
  std::string GetName() const override { return name_; }
  std::int32_t GetStepKind() const override { return stepKind_; }
  void Start(CStoryScreen& story) const override;
  std::int32_t ContinueInScreen(CStoryScreen& story, CScene& screen) const override;
  bool RunsScript() const override { return true; }
  std::string Describe() const override;

  // The in-game screen's adventure mode of the step: 1 engine page, 2 adventure script.
  std::int32_t GetAdventureMode() const { return stepKind_ == kAdventure ? 1 : 2; }

 private:
  // The command the screen starts: the step's call for an engine page, "Main" for an adventure script.
  CScriptCommand StartCommand() const;

  std::int32_t stepKind_;
  std::string name_;
  CPath script_;
  CScriptCommand call_;
  bool fade_;
  // The play position's flag the step stores; always 0.
  std::int32_t positionFlag_ = 0;
};

// The settings of a movie step, as its arguments give them.
struct CStoryMovieSettings {
  CPath movie;
  bool skip = true;
  bool autoScale = false;
  CScriptValue x, y, ox, oy;
  double scaleX = 1.0;
  double scaleY = 1.0;
  std::uint32_t back = 0xFF000000u;
};

// A movie in the movie scene ("Movie").
class CStoryMovieStep final : public CStoryStep {
 public:
  explicit CStoryMovieStep(CStoryMovieSettings settings) : settings_(std::move(settings)) {}
  std::int32_t GetStepKind() const override { return kMovie; }
  void Start(CStoryScreen& story) const override;
  std::string Describe() const override;

 private:
  CStoryMovieSettings settings_;
};

// The episode the play has reached ("episode"): its id in the position, its title in the back log.
class CStoryEpisodeStep final : public CStoryStep {
 public:
  explicit CStoryEpisodeStep(std::string storyId) : storyId_(std::move(storyId)) {}
  std::int32_t GetStepKind() const override { return kEpisode; }
  void Start(CStoryScreen& story) const override;
  std::int32_t ContinueInScreen(CStoryScreen& story, CScene& screen) const override;
  std::string Describe() const override { return "STEP episode " + storyId_; }

 private:
  std::string storyId_;
};

// The end of the game ("game_end"): the story screen returns "GameEnd" to the screen below.
class CStoryGameEndStep final : public CStoryStep {
 public:
  std::int32_t GetStepKind() const override { return kGameEnd; }
  void Start(CStoryScreen& story) const override;
  std::string Describe() const override { return "STEP game_end"; }
};

// A step whose arguments are known only when the story reaches it: built then, from the call record and the base
// path of its statement.
class CStoryDeferredStep final : public CStoryInstruction {
 public:
  CStoryDeferredStep(std::string name, CScriptCall call, std::string basePath)
      : name_(std::move(name)), call_(std::move(call)), basePath_(std::move(basePath)) {}
  std::int32_t GetKind() const override { return kDeferredStep; }
  std::string GetName() const override { return name_; }
  void Execute(IStoryContext& context) const override;
  std::int32_t ExecuteAhead(IStoryContext& context) const override;
  std::string Describe() const override;

  const CScriptCall& GetCall() const { return call_; }
  const std::string& GetBasePath() const { return basePath_; }

 private:
  std::string name_;
  CScriptCall call_;
  std::string basePath_;
};
