/*
 * Moves scenes between three holders: the current one, the stack suspended under it and the queue
 * of ended ones. A push parks the current scene on the stack, a change sends it to the queue, and
 * a pop sends it to the queue and takes the top of the stack back. EndScene only suspends and
 * detaches; a scene's End and its deletion wait for DeleteEndedScenes, so code of that scene still
 * on the call stack keeps its object. The old scene is suspended before the next one attaches or
 * resumes.
 */
#include "13-stage/CSceneManager.h"

#include "02-base/errors/ErrorReport.h"
#include "07-app/Application.h"
#include "07-app/game/GameClock.h"
#include "13-stage/ShareVariables.h"

namespace {

constexpr int kManagerFileId = 20662;
constexpr int kStartLine = 60;
constexpr int kPushSaveLine = 135;
constexpr int kChangeSaveLine = 164;
constexpr int kPopSaveLine = 196;

}  // namespace

CSceneManager::CSceneManager(std::unique_ptr<CSoundManager> sound) : sound_(std::move(sound)) {}

CSceneManager::~CSceneManager() {
  // A destructor cannot pass an error on. A box raised while the scenes end (a destroy label's recursion) has been
  // shown by then; the program is ending, and the rest of the scenes end without their scripts.
  try {
    Stop();
  } catch (...) {
    try {
      // The first call moved scenes out of the members before ending them, so this one finds only
      // what was not reached and still leaves the window's chain.
      Stop();
    } catch (...) {
    }
  }
}

void CSceneManager::Start(std::unique_ptr<IGameScene> first) {
  auto* scene = dynamic_cast<CScene*>(first.get());
  if (scene == nullptr) {
    RaiseInternalError(kManagerFileId, kStartLine);
  }
  // Ownership passes to the CScene pointer of the same object only after the check, so a refused
  // scene is still freed by first.
  static_cast<void>(first.release());
  StartScene(std::unique_ptr<CScene>(scene));
}

void CSceneManager::StartScene(std::unique_ptr<CScene> first) {
  AddMainWindowListener(this, 0);
  started_ = true;
  if (sound_ != nullptr) {
    sound_->CreateStandardGroups();
  }
  idleCursor_.Reset();
  Add(0, &idleCursor_);
  Add(0, &keyListener_);
  // Last, because attaching may start the scene's script, which then finds the sound groups and
  // listeners in place.
  Attach(std::move(first));
}

void CSceneManager::Attach(std::unique_ptr<CScene> scene) {
  current_ = std::move(scene);
  if (current_ != nullptr) {
    current_->Attach(*this);
  }
}

void CSceneManager::Stop() {
  if (current_ != nullptr) {
    EndScene(std::move(current_));
  }
  std::vector<std::unique_ptr<CScene>> suspended = std::move(suspended_);
  suspended_.clear();
  for (std::unique_ptr<CScene>& scene : suspended) {
    EndScene(std::move(scene));
  }
  DeleteEndedScenes();
  if (sound_ != nullptr) {
    sound_->ResetStandardGroups();
  }
  // EndAll and later the destructor may both come here; the flag keeps the unhooking to one time.
  if (started_) {
    started_ = false;
    Remove(&idleCursor_);
    Remove(&keyListener_);
    Clear();
    if (CWindow* window = GetCurrentWindow()) {
      window->GetListenerChain().Remove(this);
    }
  }
}

void CSceneManager::EndScene(std::unique_ptr<CScene> scene) {
  scene->Suspend();
  scene->Detach();
  ended_.push_back(std::move(scene));
}

void CSceneManager::DeleteEndedScenes() {
  // A scene's end may end further scenes: those wait for the next call.
  std::vector<std::unique_ptr<CScene>> ended = std::move(ended_);
  ended_.clear();
  for (std::unique_ptr<CScene>& scene : ended) {
    scene->End();
    scene.reset();
  }
}

void CSceneManager::SaveShareVariables(int line) {
  IShareVariables* share = GetShareVariables();
  if (share == nullptr) {
    return;
  }
  CPath path;
  const int result = share->SaveIfChanged(path);
  if (result != 0) {
    ReportSaveError(kManagerFileId, line, static_cast<std::uint32_t>(result), path);
  }
}

int CSceneManager::PushScene(std::unique_ptr<CScene> scene) {
  SaveShareVariables(kPushSaveLine);
  RequestTimeReset();
  if (current_ != nullptr) {
    current_->Suspend();
    suspended_.push_back(std::move(current_));
  }
  Attach(std::move(scene));
  return 0;
}

int CSceneManager::ChangeScene(std::unique_ptr<CScene> scene) {
  SaveShareVariables(kChangeSaveLine);
  RequestTimeReset();
  if (current_ != nullptr) {
    EndScene(std::move(current_));
  }
  Attach(std::move(scene));
  return 0;
}

int CSceneManager::PopScene(const std::string& argument) {
  if (suspended_.empty()) {
    return kPopEmpty;
  }
  RequestTimeReset();
  SaveShareVariables(kPopSaveLine);
  CScene& top = *suspended_.back();
  if (current_ != nullptr) {
    if (!top.CanReturnTo(*current_, argument)) {
      // A refusal leaves both scenes where they were, though the share variables have been saved
      // and the time reset requested by then.
      return kPopRefused;
    }
    // Both scenes are still whole here, so the returning one can take nodes back before the
    // leaving one is retired.
    top.BeforeReturn(*current_, argument);
    EndScene(std::move(current_));
  }
  current_ = std::move(suspended_.back());
  suspended_.pop_back();
  current_->Resume();
  current_->RefreshTransform();
  current_->AfterReturn(*current_, argument);
  return kPopDone;
}

void CSceneManager::UpdateSoundGroups() {
  if (sound_ != nullptr) {
    sound_->UpdateRootGroup();
  }
}

std::optional<std::uint32_t> CSceneManager::GetPlayingPosition(const std::string& channelSpec) {
  return sound_ != nullptr ? sound_->GetPlayingPosition(channelSpec) : std::nullopt;
}
