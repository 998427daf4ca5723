/*
 * Puts the manager, its idle cursor and its key listener on their listener chains at Start and
 * takes them off once, in EndAll or the destructor, with started_ as the guard.
 */
#include "07-app/game/SingleSceneManager.h"

#include "07-app/Application.h"

CSingleSceneManager::~CSingleSceneManager() { Detach(); }

void CSingleSceneManager::Start(std::unique_ptr<IGameScene> first) {
  AddMainWindowListener(this, 0);
  idleCursor_.Reset();
  Add(0, &idleCursor_);
  Add(0, &keyListener_);
  scene_ = std::move(first);
  started_ = true;
}

void CSingleSceneManager::EndAll() {
  scene_.reset();
  Detach();
}

void CSingleSceneManager::Detach() {
  if (!started_) {
    return;
  }
  // Cleared at once, so the destructor's Detach after an EndAll finds nothing to remove.
  started_ = false;
  Remove(&keyListener_);
  Remove(&idleCursor_);
  if (CWindow* window = GetCurrentWindow()) {
    window->GetListenerChain().Remove(this);
  }
}
