#include "app/game/StandInRuntime.h"

#include "app/Application.h"
#include "image/core/PixelBuffer.h"
#include "image/display/Display.h"

void CEmptyScene::Draw(CPixelBuffer& target, const CTransform2D& /*transform*/, const CRect& clip) {
  CRect area;
  if (CRect::Intersect(clip, target.GetBounds(), area)) {
    FillRectUnclipped(&area, 0xFF000000u, target);
  }
}

void CEmptyScene::Present(CDisplay& display) { display.PresentRect(nullptr); }

CStandInSceneManager::~CStandInSceneManager() { Detach(); }

void CStandInSceneManager::Start(std::unique_ptr<IGameScene> first) {
  AddMainWindowListener(this, 0);
  idleCursor_.Reset();
  Add(0, &idleCursor_);
  Add(0, &keyListener_);
  scene_ = std::move(first);
  started_ = true;
}

void CStandInSceneManager::EndAll() {
  scene_.reset();
  Detach();
}

void CStandInSceneManager::Detach() {
  if (!started_) {
    return;
  }
  started_ = false;
  Remove(&keyListener_);
  Remove(&idleCursor_);
  if (CWindow* window = GetCurrentWindow()) {
    window->GetListenerChain().Remove(this);
  }
}

std::unique_ptr<ISceneManager> CStandInRuntime::CreateSceneManager() {
  return std::make_unique<CStandInSceneManager>();
}
