/*
 * Carries out story steps: Start opens a screen through the installed makers or acts on the play,
 * while ContinueInScreen lets a step run inside a screen that was about to return and answers with
 * stop, stay or continue. Two one-time marks on the story screen link the steps. Script and
 * adventure steps clear the fresh-start mark, and an adventure step also uses up the resuming
 * mark, so each must be read before it is cleared. Describe gives the one-line text of a step for
 * listings.
 */
#include "15-game/story/CStoryStep.h"

#include <cstdio>

#include "02-base/errors/ErrorReport.h"
#include "13-stage/CSceneManager.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/story/CStoryScreen.h"
#include "15-game/story/StoryErrors.h"
#include "15-game/story/StoryScreenMakers.h"

namespace {

std::string BoolText(bool value) { return value ? "true" : "false"; }

// "Name(a=1, b=true)": a command as the listing shows it.
std::string CommandText(const CScriptCommand& command) {
  std::string text = command.GetName() + "(";
  for (int i = 0; i < command.GetArgCount(); ++i) {
    const CScriptArg& arg = *command.GetArgAt(i);
    text += (i == 0 ? "" : ", ") + arg.GetName() + "=" + arg.GetValue().ToDebugString();
  }
  return text + ")";
}

}  // namespace

void CStoryStep::Execute(IStoryContext&) const { RaiseInternalError(kStoryInstructionFileId, 28); }

std::int32_t CStoryStep::ExecuteAhead(IStoryContext&) const { RaiseInternalError(kStoryInstructionFileId, 30); }

std::int32_t CStoryStep::ContinueInScreen(CStoryScreen&, CScene&) const { return kResultStop; }

// ---- Script step. ----

void CStoryScriptStep::Start(CStoryScreen& story) const {
  std::unique_ptr<CScene> screen = GetStoryScreenMakers().MakeScriptScreen(script_, call_, skip_, accel_);
  // The script screen is not told about the mark, but it has to go here too, or a later adventure
  // step would launch as a first run.
  story.ClearFreshStart();
  story.PushScene(std::move(screen));
}

std::string CStoryScriptStep::Describe() const {
  return "STEP HXM " + name_ + " script=" + script_.GetText() + " call=" + CommandText(call_) +
         " skip=" + BoolText(skip_) + " accel=" + BoolText(accel_);
}

// ---- Adventure steps. ----

CScriptCommand CStoryAdventureStep::StartCommand() const {
  // A message step ignores its stored call, which is why Describe lists the call for engine pages
  // only.
  return stepKind_ == kAdventure ? call_ : CScriptCommand("Main");
}

void CStoryAdventureStep::Start(CStoryScreen& story) const {
  CStoryAdventureLaunch launch;
  launch.mode = GetAdventureMode();
  launch.script = script_;
  launch.command = StartCommand();
  launch.fade = fade_;
  // Read before the next line clears it; the other order would make firstRun false every time.
  launch.firstRun = story.IsFreshStart();
  story.ClearFreshStart();
  if (story.IsResuming()) {
    // A loaded play continues the adventure where it was saved.
    story.ClearResuming();
    // Only a pointer into the play data, so the position must stay in place until the maker has
    // used it below. BeginStoryScript is skipped on this path, leaving the saved position as it
    // was loaded.
    launch.resume = &GetPlayData().GetPosition();
  } else {
    story.BeginStoryScript(name_, positionFlag_);
  }
  story.PushScene(GetStoryScreenMakers().MakeAdventureScreen(launch));
}

std::int32_t CStoryAdventureStep::ContinueInScreen(CStoryScreen& story, CScene& screen) const {
  // The resuming mark is not looked at here, and launch.resume and launch.firstRun keep their
  // defaults of null and false: an adventure reached from a running screen begins anew.
  story.BeginStoryScript(name_, positionFlag_);
  story.ClearFreshStart();
  CStoryAdventureLaunch launch;
  launch.mode = GetAdventureMode();
  launch.script = script_;
  launch.command = StartCommand();
  launch.fade = fade_;
  GetStoryScreenMakers().ContinueAdventure(screen, launch);
  return kResultStay;
}

std::string CStoryAdventureStep::Describe() const {
  std::string text =
      std::string("STEP ") + (stepKind_ == kAdventure ? "AdvHXM " : "AdvMsg ") + name_ + " script=" + script_.GetText();
  if (stepKind_ == kAdventure) {
    text += " call=" + CommandText(call_);
  }
  return text + " fade=" + BoolText(fade_);
}

// ---- Movie, episode, game end. ----

void CStoryMovieStep::Start(CStoryScreen& story) const {
  // Without an owner the step does nothing. The movie goes straight to the scene manager, and
  // neither one-time mark is touched.
  if (CSceneManager* manager = story.GetOwner()) {
    manager->PushScene(GetStoryScreenMakers().MakeMovieScene(settings_));
  }
}

std::string CStoryMovieStep::Describe() const {
  char scale[64];
  // Four significant digits keep each scale within 11 characters, so even the longest text, 46
  // characters, fits the buffer. The defaults give " sx=1 sy=1 back=0xFF000000".
  std::snprintf(scale, sizeof scale, " sx=%.4g sy=%.4g back=0x%08X", settings_.scaleX, settings_.scaleY,
                static_cast<unsigned>(settings_.back));
  return "STEP Movie movie=" + settings_.movie.GetText() + " skip=" + BoolText(settings_.skip) +
         " auto_scale=" + BoolText(settings_.autoScale) + " x=" + settings_.x.ToDebugString() +
         " y=" + settings_.y.ToDebugString() + " ox=" + settings_.ox.ToDebugString() +
         " oy=" + settings_.oy.ToDebugString() + scale;
}

void CStoryEpisodeStep::Start(CStoryScreen&) const {
  CPlayData& play = GetPlayData();
  play.GetPosition().episode = storyId_;
  play.GetBackLog().AddEpisodeTitle(storyId_);
}

std::int32_t CStoryEpisodeStep::ContinueInScreen(CStoryScreen& story, CScene&) const {
  // The step opens no screen and only writes play data, so it can run in full here and let the
  // look-ahead go on to the next statement.
  Start(story);
  return kResultContinue;
}

void CStoryGameEndStep::Start(CStoryScreen& story) const {
  if (CSceneManager* manager = story.GetOwner()) {
    manager->PopScene("GameEnd");
  }
}

// ---- Deferred step. ----

void CStoryDeferredStep::Execute(IStoryContext&) const { RaiseInternalError(kStoryInstructionFileId, 134); }

std::int32_t CStoryDeferredStep::ExecuteAhead(IStoryContext&) const {
  RaiseInternalError(kStoryInstructionFileId, 137);
}

std::string CStoryDeferredStep::Describe() const {
  // A nameless step shows "-", which keeps the name's place in the line filled.
  return "DEFER " + (name_.empty() ? std::string("-") : name_) + " " + call_.ToSource();
}
