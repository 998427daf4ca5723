/*
 * Puts a hook in front of the sound update of the game's scene manager. The runtime lets its base
 * class build the manager, takes it over as a CSceneManager and wraps it in a forwarding object
 * that owns it. Calls go straight through, except that the sound update first hands the inner
 * manager to the hook.
 */
#include "tools/demowalk/WalkRuntime.h"

#include "02-base/errors/CException.h"
#include "13-stage/CSceneManager.h"

namespace {

// The game's scene manager, passed through, with the hook before each pass's sound update.
class CPassHookSceneManager : public ISceneManager {
 public:
  CPassHookSceneManager(std::unique_ptr<CSceneManager> scenes, CWalkRuntime::PassHook hook)
      : scenes_(std::move(scenes)), hook_(std::move(hook)) {}

  void Start(std::unique_ptr<IGameScene> first) override { scenes_->Start(std::move(first)); }
  void EndAll() override { scenes_->EndAll(); }
  IGameScene* GetCurrentScene() override { return scenes_->GetCurrentScene(); }
  void PerformDeferredDeletions() override { scenes_->PerformDeferredDeletions(); }
  void UpdateSoundGroups() override {
    hook_(*scenes_);
    scenes_->UpdateSoundGroups();
  }
  std::optional<std::uint32_t> GetPlayingPosition(const std::string& channelSpec) override {
    return scenes_->GetPlayingPosition(channelSpec);
  }
  CIdleCursor& GetIdleCursor() override { return scenes_->GetIdleCursor(); }

 private:
  std::unique_ptr<CSceneManager> scenes_;
  CWalkRuntime::PassHook hook_;
};

}  // namespace

std::unique_ptr<ISceneManager> CWalkRuntime::CreateSceneManager() {
  std::unique_ptr<ISceneManager> made = CGameDataRuntime::CreateSceneManager();
  auto* scenes = dynamic_cast<CSceneManager*>(made.get());
  if (scenes == nullptr) {
    // The stage runtime always makes the stages' manager; anything else cannot be walked.
    throw CException_Abort();
  }
  // Ownership moves from one pointer type to the other here. Before this line a failed cast still
  // leaves the object with `made`, which frees it on the throw.
  made.release();
  return std::make_unique<CPassHookSceneManager>(std::unique_ptr<CSceneManager>(scenes), hook_);
}
