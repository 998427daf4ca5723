/*
 * Supplies the runtime with what the image and text layers offer by themselves, each method
 * passing its call to a shared cache, table or system query. The two text-definition methods pick
 * the table by the same enum, so a new table needs a case in both.
 */
#include "07-app/game/GameRuntimeBase.h"

#include "02-base/system/SystemInfo.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/QuadScan.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/fonts/FontList.h"
#include "06-text/glyph/GlyphCache.h"
#include "06-text/raster/RasterFont.h"
#include "06-text/style/TextStyleTable.h"
#include "07-app/game/SingleSceneManager.h"

std::unique_ptr<ISceneManager> CGameRuntimeBase::CreateSceneManager() {
  return std::make_unique<CSingleSceneManager>();
}

void CGameRuntimeBase::TrimImageCache() { GetImageCache().Trim(); }

void CGameRuntimeBase::PurgeImageCache() { GetImageCache().PurgeUnreferenced(); }

// The leading :: selects the free function; without it the name would find this method, which
// would call itself without end.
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

void CGameRuntimeBase::ClearFontCaches() {
  ClearRasterFonts();
  GetGlyphCache().Clear();
}

// The result is dropped here: the call is made for the query itself.
void CGameRuntimeBase::ProbePhysicalMemory() { QueryPhysicalMemory(); }
