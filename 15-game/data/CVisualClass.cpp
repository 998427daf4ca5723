/*
 * Builds the scene node for a class definition, choosing the node type by the kind the definition
 * reports and passing the definition's fields on to it.
 */
#include "15-game/data/CVisualClass.h"

#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CFrameNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/threads/CScriptObject.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/save/CShareData.h"

namespace {

// A frame class draws its rim on all four sides, plainly, without adapting to the picture.
constexpr std::int32_t kFrameAllSides = 15;
constexpr int kFrameRimBlend = 1;
constexpr std::uint8_t kFrameRimSampling = 0;

// Serves frames as well, since CFrameClass derives from CImageClass.
std::uint8_t Sampling(const CImageClass& picture) { return picture.bilinear ? 1 : 0; }

}  // namespace

std::unique_ptr<CNodeBase> CVisualClass::CreateNode(CClassRegistry& registry, bool markImageUsed) const {
  // The casts below are unchecked and rely on each subclass returning its own kind. A new kind
  // needs both a subclass and a case here.
  switch (GetKind()) {
    case kObject: {
      const auto& object = static_cast<const CObjectClass&>(*this);
      auto node = std::make_unique<CScriptObject>(0, 0, 0, object.modulePath, object.classCommand);
      node->FixModuleSet(&registry.GetClassScripts());
      return node;
    }
    case kColor: {
      const auto& colour = static_cast<const CColorClass&>(*this);
      return std::make_unique<CColorNode>(0, 0, 0, colour.w, colour.h, colour.color, colour.blend);
    }
    case kImage: {
      const auto& picture = static_cast<const CImageClass&>(*this);
      if (markImageUsed) {
        GetShareData().MarkImageUsed(picture.imagePath);
      }
      auto node = std::make_unique<CImageNode>(0, 0, 0, picture.blend, Sampling(picture));
      node->SetFilePath(picture.imagePath);
      node->SetStaticTint(picture.staticColor, picture.staticBlend);
      return node;
    }
    // A frame is also a CImageClass but reports its own kind, so it never reaches the image case;
    // the picture steps are therefore repeated here.
    case kFrame: {
      const auto& frame = static_cast<const CFrameClass&>(*this);
      if (markImageUsed) {
        GetShareData().MarkImageUsed(frame.imagePath);
      }
      auto node =
          std::make_unique<CFrameNode>(0, 0, 0, frame.blend, Sampling(frame),
                                       CFrameNode::Outline{frame.shape, frame.color, frame.thick, kFrameAllSides,
                                                           kFrameRimBlend, kFrameRimSampling, false});
      node->SetFilePath(frame.imagePath);
      node->SetStaticTint(frame.staticColor, frame.staticBlend);
      return node;
    }
  }
  // Reached only when GetKind returns a value outside the four cases, so callers must be ready for
  // null.
  return nullptr;
}
