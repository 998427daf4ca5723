/*
 * Gives the shell a minimal runtime: a black scene, a scene manager that hooks input listeners to
 * the main window, and forwarding to the shared image and text stores. The manager's Start
 * attaches the listeners, and EndAll or the destructor detaches them.
 */
#include "app/game/StandInRuntime.h"

#include "app/Application.h"
#include "base/system/SystemInfo.h"
#include "image/cache/ImageCache.h"
#include "image/core/PixelBuffer.h"
#include "image/core/QuadScan.h"
#include "image/display/Display.h"
#include "text/balloon/BalloonPaddingTable.h"
#include "text/fonts/FontList.h"
#include "text/glyph/GlyphCache.h"
#include "text/raster/RasterFont.h"
#include "text/style/TextStyleTable.h"

void CEmptyScene::Draw(CPixelBuffer& target, const CTransform2D& /*transform*/, const CRect& clip) {
  CRect area;
  // The fill does no clipping of its own, so the area must first be cut to the target's bounds. If
  // nothing overlaps, nothing is drawn.
  if (CRect::Intersect(clip, target.GetBounds(), area)) {
    FillRectUnclipped(&area, 0xFF000000u, target);
  }
}

void CEmptyScene::Present(CDisplay& display) { display.PresentRect(nullptr); }

// Detaching here takes the listeners off the chain before the members they refer to are destroyed.
CStandInSceneManager::~CStandInSceneManager() { Detach(); }

// Must not be called twice without EndAll in between, as it adds the listeners without checking
// started_.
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
  // Makes a second call harmless, as when EndAll is followed by the destructor.
  if (!started_) {
    return;
  }
  started_ = false;
  Remove(&keyListener_);
  Remove(&idleCursor_);
  // The window may already be gone, and then there is no chain to leave.
  if (CWindow* window = GetCurrentWindow()) {
    window->GetListenerChain().Remove(this);
  }
}

std::unique_ptr<ISceneManager> CStandInRuntime::CreateSceneManager() {
  return std::make_unique<CStandInSceneManager>();
}

void CStandInRuntime::TrimImageCache() { GetImageCache().Trim(); }

void CStandInRuntime::PurgeImageCache() { GetImageCache().PurgeUnreferenced(); }

// The global function is meant; the unqualified name would recurse.
void CStandInRuntime::EnsureScanlineBuffers(int lines) { ::EnsureScanlineBuffers(lines); }

void CStandInRuntime::ClearTextDefinition(TextDefinition table) {
  switch (table) {
    case TextDefinition::kBalloonPadding:
      ClearBalloonPaddings();
      break;
    case TextDefinition::kFontList:
      ClearFontList();
      break;
    case TextDefinition::kTextStyles:
      GetGlobalTextStyles().GetRegistry().Clear();
      break;
  }
}

void CStandInRuntime::LoadTextDefinition(TextDefinition table, const CPath& path) {
  switch (table) {
    case TextDefinition::kBalloonPadding:
      LoadBalloonPaddings(path);
      break;
    case TextDefinition::kFontList:
      LoadFontList(path);
      break;
    case TextDefinition::kTextStyles:
      GetGlobalTextStyles().Load(path);
      break;
  }
}

void CStandInRuntime::ClearFontCaches() {
  ClearRasterFonts();
  GetGlyphCache().Clear();
}

void CStandInRuntime::ProbePhysicalMemory() { QueryPhysicalMemory(); }
