/*
 * Supplies the helpers that screens pushed over another one share: leaving, backdrop, Ctrl
 * speed-up and exit keys. The functions keep no state of their own; each works on the screen or
 * values passed in. A screen's state change goes through EnterPushedScreenState, which pops the
 * screen when the leaving state comes up.
 */
#include "15-game/screens/ScreenReturn.h"

#include <limits>
#include <string>
#include <utility>

#include "01-platform/WindowMessages.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/ScriptEngineServices.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "15-game/screens/CScreen.h"

namespace {

constexpr std::int32_t kBackdropDepth = 1000;
constexpr std::int32_t kBackdropWidth = 800;
constexpr std::int32_t kBackdropHeight = 600;
constexpr const char* kBackdropName = "OldVision";

}  // namespace

void ReturnToPreviousScreen(CScreen& screen) {
  const std::string argument;
  if (screen.GetSceneManager() != nullptr) {
    screen.PopScene(argument);
  }
}

std::int32_t EnterPushedScreenState(CScreen& screen, std::int32_t state) {
  if (state == kScreenLeaving) {
    ReturnToPreviousScreen(screen);
  }
  // The state is handed back unchanged even after the pop, so the caller still sees 102 as the
  // state entered.
  return state;
}

void AddOldVision(CScreen& screen, std::unique_ptr<CPixelBuffer> snapshot, std::uint32_t colour) {
  // The snapshot's ownership moves into the image node; both branches insert under the same name
  // and depth.
  if (snapshot != nullptr) {
    auto image = std::make_unique<CImageNode>(0, 0, kBackdropDepth, 1, 0);
    image->SetImage(std::move(snapshot));
    screen.InsertNode(kBackdropName, std::move(image));
    return;
  }
  screen.InsertNode(kBackdropName,
                    std::make_unique<CColorNode>(0, 0, kBackdropDepth, kBackdropWidth, kBackdropHeight, colour, 1));
}

std::uint32_t CtrlScaledTime(std::uint32_t ms, bool allowed) {
  if (!allowed || !GetScriptEngineServices().IsAsyncKeyDown(platform::VK_CONTROL)) {
    return ms;
  }
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  // Dividing first avoids wrap-around: 16 ms becomes 512, while 134217728 ms times 32 would be
  // 2^32 and wrap to 0, so anything above 134217727 gives the maximum.
  return ms > kMax / kCtrlTimeFactor ? kMax : ms * kCtrlTimeFactor;
}

bool IsWayOutKey(platform::WPARAM key) {
  switch (key) {
    case platform::VK_BACK:
    case platform::VK_ESCAPE:
    case platform::VK_END:
    case platform::VK_HOME:
    case platform::VK_INSERT:
    case platform::VK_DELETE:
    case platform::VK_APPS:
      return true;
    default:
      return key >= platform::VK_F1 && key <= platform::VK_F12;
  }
}
