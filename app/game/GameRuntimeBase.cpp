/*
 * Supplies the runtime services that need no knowledge of a particular game, by forwarding to the
 * process-wide image, text and font stores. It keeps no state of its own in these methods, so what
 * one call clears or loads is seen by every user of those stores.
 */
#include "app/game/GameRuntimeBase.h"

#include "app/game/SingleSceneManager.h"
#include "base/system/SystemInfo.h"
#include "image/cache/ImageCache.h"
#include "image/core/QuadScan.h"
#include "text/balloon/BalloonPaddingTable.h"
#include "text/fonts/FontList.h"
#include "text/glyph/GlyphCache.h"
#include "text/raster/RasterFont.h"
#include "text/style/TextStyleTable.h"

std::unique_ptr<ISceneManager> CGameRuntimeBase::CreateSceneManager() {
  return std::make_unique<CSingleSceneManager>();
}

void CGameRuntimeBase::TrimImageCache() { GetImageCache().Trim(); }

void CGameRuntimeBase::PurgeImageCache() { GetImageCache().PurgeUnreferenced(); }

// The leading colons are essential: without them the method would call itself without end.
void CGameRuntimeBase::EnsureScanlineBuffers(int lines) { ::EnsureScanlineBuffers(lines); }

void CGameRuntimeBase::ClearTextDefinition(TextDefinition table) {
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

// Clears nothing itself; emptying a table is the separate job of ClearTextDefinition.
void CGameRuntimeBase::LoadTextDefinition(TextDefinition table, const CPath& path) {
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

// Raster fonts and glyphs are dropped together, so neither cache is left filled alone.
void CGameRuntimeBase::ClearFontCaches() {
  ClearRasterFonts();
  GetGlyphCache().Clear();
}

void CGameRuntimeBase::ProbePhysicalMemory() { QueryPhysicalMemory(); }
