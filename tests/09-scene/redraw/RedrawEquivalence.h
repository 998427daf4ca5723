#pragma once

// Partial redraw against a full one, shared by the scene's and the text nodes' tests: a seeded random tree of
// images, colour rectangles, groups, lines (and windows, layers, copies, nested stages, draw effects) that changes
// every frame, drawn with dirty runs and in full, compared after every frame. A test may mix nodes of its own in.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CCopyNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CImageNodeBase.h"
#include "09-scene/node/CLineNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/IColor.h"
#include "09-scene/node/ISampling.h"
#include "09-scene/node/LineSegments.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "10-action/decor/CBlurAction.h"
#include "10-action/transition/CTransformAction.h"
#include "10-action/transition/CTransitAction.h"
#include "10-action/transition/CUniversalTransitAction.h"
#include "13-stage/CSubStage.h"

namespace redrawtest {
constexpr int kWidth = 800;
constexpr int kHeight = 600;

inline std::unique_ptr<CPixelBuffer> Picture(int width, int height, bool alpha, std::uint32_t seed) {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = static_cast<std::uint32_t>(x * 73 + y * 151) + seed * 977u;
      v ^= v >> 7;
      v *= 0x2C1B3C6Du;
      const std::uint32_t a = alpha ? (x + y) * 255u / static_cast<std::uint32_t>(width + height) : 255u;
      picture->Row(y)[x] = (v & 0x00FFFFFFu) | (a << 24);
    }
  }
  picture->SetHasAlpha(alpha);
  return picture;
}

// What a random scene is built of.
enum class SceneKind {
  // Images, colour rectangles, groups and two lines.
  kPlain,
  // Also windows in groups, zoomed by unequal factors that are not whole.
  kWindows,
  // Also off-screen layers (buffer nodes), copies of other nodes, nested stages and lines of every shape.
  kEveryClass,
  // Every class, and pictures and layers mirrored either way and cut to source rectangles; windows made between
  // pixels, moved between pixels and zoomed.
  kMirrored,
  // All of that, with groups and windows inside layers (the groups zoomed), and draw effects on pictures and layers:
  // cross-fades to other pictures and layers (mirrored, cut) and under them as masks, transitions and blurs, stepped
  // on as the tree changes.
  kLayered,
};

inline const char* SceneKindName(SceneKind kind) {
  switch (kind) {
    case SceneKind::kPlain:
      return "Plain";
    case SceneKind::kWindows:
      return "Windows";
    case SceneKind::kEveryClass:
      return "EveryClass";
    case SceneKind::kMirrored:
      return "Mirrored";
    default:
      return "Layered";
  }
}

// The white screen under everything: the root of a tree whose host copies find their targets from. The tree goes
// before the host.
struct HostedScreen {
  HostedScreen() : root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1) {
    host.root = &root;
    root.SetStage(&host);
    root.SetNearestHost(&host);
    root.SetOwner(&host);
    root.Reset();
    root.Start();
  }
  HostedScreen(const HostedScreen&) = delete;
  HostedScreen& operator=(const HostedScreen&) = delete;
  ~HostedScreen() {
    root.RemoveAllChildren();
    root.DeleteRemoved();
  }

  scenetest::Host host;
  CColorNode root;
};

// Nodes of a test's own mixed into a random scene, drawing on the scene's random numbers.
class SceneExtras {
 public:
  virtual ~SceneExtras() = default;
  // A new node at (x, y) with the depth.
  virtual std::unique_ptr<CNodeBase> NewNode(std::mt19937& random, int x, int y, int depth) = 0;
  // Changes a node in a way of its own; false when the node is none of the test's.
  virtual bool Change(std::mt19937& random, CNodeBase& node) = 0;
};

class RandomScene {
 public:
  // With windows, groups hold windows and the windows hold the nodes added into them; groups and windows are zoomed
  // by unequal factors that are not whole.
  RandomScene(std::uint32_t seed, bool windows)
      : RandomScene(seed, windows ? SceneKind::kWindows : SceneKind::kPlain) {}
  // extras (may be null, else outliving the scene) adds a third of the new nodes and makes a quarter of the changes
  // to its own nodes.
  RandomScene(std::uint32_t seed, SceneKind kind, SceneExtras* extras = nullptr)
      : extras_(extras),
        random_(seed),
        windows_(kind != SceneKind::kPlain),
        everyClass_(kind == SceneKind::kEveryClass || kind == SceneKind::kMirrored || kind == SceneKind::kLayered),
        mirrored_(kind == SceneKind::kMirrored || kind == SceneKind::kLayered),
        layered_(kind == SceneKind::kLayered) {
    for (int i = 0; i < 40; ++i) {
      AddNode();
    }
    AddLine(line_segments::kLinear, false);
    AddLine(line_segments::kBezier, true);
  }

  CColorNode& Root() { return root_; }

  // A node of the test's own under the root, kept out of the random changes (and of the nodes copied or shown):
  // the scene stays what its seed makes of it, with the node drawn among it.
  void AddSteady(const std::string& name, std::unique_ptr<CNodeBase> node) {
    CNodeBase* added = node.get();
    root_.AddChildByPath(name, std::move(node));
    added->Reset();
    added->Start();
    steady_.push_back(added);
  }

  // The screen area, this frame, of the nodes that show other nodes: the copies, and the pictures and layers whose
  // draw effects show another one. Such a node repaints all it shows whenever anything in what it shows changes.
  std::int64_t ShowingArea() {
    std::vector<CNodeBase*> nodes;
    CollectChanging(nodes);
    std::int64_t area = 0;
    for (CNodeBase* node : nodes) {
      if (node->IsActive() && (node->GetTypeCode() == CCopyNode::kTypeCode || ShowsAnother(*node, nodes))) {
        area += ScreenArea(*node);
      }
    }
    return area;
  }

  // A handful of random changes.
  void Change() {
    root_.PurgeRemoved();
    const int count = Uniform(1, 6);
    for (int i = 0; i < count; ++i) {
      // The root stays as it is: it is the white screen under everything.
      std::vector<CNodeBase*> nodes;
      CollectChanging(nodes);
      if (nodes.empty()) {
        AddNode();
        continue;
      }
      CNodeBase* node = nodes[static_cast<std::size_t>(Uniform(0, static_cast<int>(nodes.size()) - 1))];
      if (extras_ != nullptr && Uniform(0, 3) == 0 && extras_->Change(random_, *node)) {
        continue;
      }
      // The other kinds keep the random numbers they always drew: their seeds show the scenes they showed.
      switch (Uniform(0, layered_ ? 18 : mirrored_ ? 15 : 12)) {
        case 16:
        case 17:
          if (auto* image = dynamic_cast<CImageNodeBase*>(node)) {
            AddEffect(*image);
          }
          break;
        case 18:
          // The effects step on.
          if (auto* image = dynamic_cast<CImageNodeBase*>(node); image != nullptr && image->GetEffectAction()) {
            image->UpdateActions(static_cast<std::uint32_t>(Uniform(1, 40)));
          }
          break;
        case 13:
        case 14:
          if (auto* image = dynamic_cast<CImageNodeBase*>(node)) {
            Mirror(*image);
          } else if (node->GetTypeCode() == CWindowNode::kTypeCode) {
            node->SetPosition(node->GetPosX() + 0.5 * Uniform(-3, 3), node->GetPosY() + 0.25 * Uniform(-3, 3));
          }
          break;
        case 15:
          if (auto* image = dynamic_cast<CImageNodeBase*>(node)) {
            CutSource(*image);
          } else if (node->GetTypeCode() == CWindowNode::kTypeCode) {
            static const double kZooms[] = {1.0, 0.5, 1.5, 0.75, 2.0, 1.25};
            node->SetScale(kZooms[Uniform(0, 5)], kZooms[Uniform(0, 5)]);
          }
          break;
        case 0:
        case 1:
          node->SetPosition(Coordinate(kWidth), Coordinate(kHeight));
          break;
        case 2:
          node->SetPosition(node->GetPosX() + Uniform(-12, 12), node->GetPosY() + Uniform(-12, 12));
          break;
        case 3: {
          static const double kOpacities[] = {0.0, 1.0, 1.0, 0.5, 0.25, 0.9};
          node->SetOpacity(kOpacities[Uniform(0, 5)]);
          break;
        }
        case 4:
          if (node->GetTypeCode() != CNode::kTypeCode) {
            node->GetParent()->DeleteByPath(node->GetName());
          }
          break;
        case 5:
          node->SetDepth(Uniform(0, 9));
          break;
        case 6:
          AddNode();
          break;
        case 7:
          if (node->GetParent()->GetTypeCode() != CLineNode::kTypeCode) {
            node->SetStarted(!node->IsStarted(), false);
          }
          break;
        case 8: {
          static const double kScales[] = {1.0, 1.0, 2.0, 0.5, 1.5, 0.75};
          static const double kUnequal[] = {0.6, 1.4, 0.35, 1.15, 2.3, 0.85};
          if (!HoldsLine(*node)) {
            const double scale = kScales[Uniform(0, 5)];
            if (windows_ && Uniform(0, 1) == 0) {
              node->SetScale(kUnequal[Uniform(0, 5)], kUnequal[Uniform(0, 5)]);
            } else {
              node->SetScale(scale, Uniform(0, 3) == 0 ? 1.0 : scale);
            }
          }
          break;
        }
        case 9:
          if (!HoldsLine(*node) && Uniform(0, 2) == 0) {
            node->SetAngle(Uniform(0, 1) == 0 ? 0.0 : Uniform(-40, 40));
          }
          break;
        case 10:
          if (IBlendMode* blend = node->GetBlendInterface()) {
            static const int kModes[] = {1, 1, 2, 4, 5, 18};
            blend->SetBlendMode(kModes[Uniform(0, 5)]);
          }
          break;
        case 11:
          if (IColor* colour = node->GetColorInterface()) {
            colour->SetColor(Colour());
          }
          break;
        default:
          if (ISampling* sampling = node->GetSamplingInterface()) {
            sampling->SetSampling(sampling->GetSampling() ^ 1u);
          }
          break;
      }
    }
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Mostly whole pixels, sometimes between them; partly off the screen.
  double Coordinate(int extent) {
    const double whole = Uniform(-80, extent + 20);
    return Uniform(0, 3) == 0 ? whole + Uniform(1, 3) * 0.25 : whole;
  }
  std::uint32_t Colour() {
    static const std::uint32_t kAlphas[] = {0x00, 0x80, 0xFF, 0xFF};
    return (kAlphas[Uniform(0, 3)] << 24) | static_cast<std::uint32_t>(Uniform(0, 0xFFFFFF));
  }

  // Mirrors a picture or layer one way, the other, both or neither.
  void Mirror(CImageNodeBase& image) {
    const int flips = Uniform(0, 3);
    image.SetFlipH((flips & 1) != 0);
    image.SetFlipV((flips & 2) != 0);
  }
  // Cuts a picture or layer to a source rectangle, or shows it whole again.
  void CutSource(CImageNodeBase& image) {
    if (Uniform(0, 3) == 0) {
      image.SetSourceRectValues(MakePercentValue(0.0), MakePercentValue(0.0), MakePercentValue(100.0),
                                MakePercentValue(100.0));
      return;
    }
    image.SetSourceRectValues(MakeIntValue(Uniform(0, 40)), MakeIntValue(Uniform(0, 30)),
                              MakeIntValue(Uniform(10, 200)), MakeIntValue(Uniform(10, 150)));
  }

  static bool HoldsLine(const CNodeBase& node) {
    if (node.GetTypeCode() == CLineNode::kTypeCode) {
      return true;
    }
    for (const CNodeBase* child : node.GetDrawOrder()) {
      if (HoldsLine(*child)) {
        return true;
      }
    }
    return node.GetParent()->GetTypeCode() == CLineNode::kTypeCode;
  }

  // A draw effect on a picture or layer, stepped to a random point: a cross-fade to another picture or layer (or to
  // nothing), one under a mask, a transition that keeps its pixels from frame to frame, or a blur.
  void AddEffect(CImageNodeBase& image) {
    static const char* const kTransitions[] = {"LinearUp", "CircleCenter", "TurnH",       "FatV",
                                               "Wave",     "Mosaic",       "TensileLeft", "BlindSlant"};
    std::unique_ptr<CDrawEffectAction> effect;
    switch (Uniform(0, 4)) {
      case 0:
      case 1:
        effect = std::make_unique<CTransitAction>(100, PictureFor(image), Uniform(-30, 30), Uniform(-30, 30), 0.0, 1.0,
                                                  nullptr);
        break;
      case 2:
        effect = std::make_unique<CUniversalTransitAction>(100, PictureFor(image), Uniform(-30, 30), Uniform(-30, 30),
                                                           PictureFor(image), Uniform(-20, 20), Uniform(-20, 20), 0.0,
                                                           1.0, nullptr, Uniform(1, 255));
        break;
      case 3:
        effect = std::make_unique<CTransformAction>(kTransitions[Uniform(0, 7)], 100, 0.0, Uniform(0, 1) * 0.5 + 0.5,
                                                    nullptr);
        break;
      default:
        effect = std::make_unique<CBlurAction>(100, CBlurAction::kBox, Uniform(0, 1) == 0, 0, 0, Uniform(1, 6),
                                               Uniform(1, 6), 0.0, 1.0, nullptr);
        break;
    }
    image.AddAction(effect.get());
    image.UpdateActions(static_cast<std::uint32_t>(Uniform(0, 100)));
  }
  // Another picture or layer of the scene, mostly a layer, neither the node nor above or below it; or none. A layer
  // whose picture already shows one that holds the node is left out: a layer's picture is rendered once a frame, so
  // two layers showing each other's pictures in a ring see one of them a frame late.
  CScriptValue PictureFor(CImageNodeBase& image) {
    std::vector<CNodeBase*> nodes;
    CollectChanging(nodes);
    std::vector<CNodeBase*> layers;
    std::vector<CNodeBase*> pictures;
    for (CNodeBase* node : nodes) {
      if (node == &image || node->IsAncestorOf(&image) || image.IsAncestorOf(node)) {
        continue;
      }
      if (node->GetTypeCode() == CBufferNode::kTypeCode) {
        if (!ShowsLayerAbove(*node, image, nodes)) {
          layers.push_back(node);
        }
      } else if (node->GetTypeCode() == CImageNode::kTypeCode) {
        pictures.push_back(node);
      }
    }
    const std::vector<CNodeBase*>& from = !layers.empty() && Uniform(0, 3) != 0 ? layers : pictures;
    CScriptValue value = MakeStringValue("");
    if (!from.empty() && Uniform(0, 5) != 0) {
      CNodeBase* shown = from[static_cast<std::size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
      value.SetDecor(CDecorRef(shown));
      shows_.push_back({&image, image.GetName(), shown, shown->GetName()});
    }
    return value;
  }

  // Whether the picture of the layer shows, through the effects of the nodes in it and at any remove, the picture
  // of a layer that holds the image. nodes: the scene's nodes now (a node of a record that is gone counts no more).
  bool ShowsLayerAbove(CNodeBase& layer, const CNodeBase& image, const std::vector<CNodeBase*>& nodes) const {
    const auto alive = [&nodes](const CNodeBase* node, const std::string& name) { return Alive(nodes, node, name); };
    std::vector<CNodeBase*> pending{&layer};
    std::vector<CNodeBase*> seen;
    while (!pending.empty()) {
      CNodeBase* showing = pending.back();
      pending.pop_back();
      if (std::find(seen.begin(), seen.end(), showing) != seen.end()) {
        continue;
      }
      seen.push_back(showing);
      for (const auto& [follower, followerName, shown, shownName] : shows_) {
        if (alive(follower, followerName) && alive(shown, shownName) &&
            (follower == showing || showing->IsAncestorOf(follower)) && follower->GetEffectAction() != nullptr &&
            shown->GetTypeCode() == CBufferNode::kTypeCode) {
          if (shown->IsAncestorOf(&image)) {
            return true;
          }
          pending.push_back(shown);
        }
      }
    }
    return false;
  }

  // Whether the node's draw effect shows another node of the scene. nodes: the scene's nodes now.
  bool ShowsAnother(const CNodeBase& node, const std::vector<CNodeBase*>& nodes) const {
    for (const auto& [follower, followerName, shown, shownName] : shows_) {
      if (follower == &node && Alive(nodes, follower, followerName) && Alive(nodes, shown, shownName) &&
          follower->GetEffectAction() != nullptr) {
        return true;
      }
    }
    return false;
  }
  // Whether the node of a record is still the one recorded (by name too: names are never given again, addresses
  // are). nodes: the scene's nodes now.
  static bool Alive(const std::vector<CNodeBase*>& nodes, const CNodeBase* node, const std::string& name) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end() && node->GetName() == name;
  }
  // The area of the screen the node paints, as far as its matrix to the screen tells (inside a layer: the layer's
  // picture).
  static std::int64_t ScreenArea(CNodeBase& node) {
    CRect rect;
    node.GetDrawRect(&rect);
    CTransform2D matrix;
    node.ComputeScreenMatrix(matrix);
    TransformRect(rect, matrix);
    CRect shown;
    if (!CRect::Intersect(rect, CRect{0, 0, kWidth, kHeight}, shown)) {
      return 0;
    }
    return std::int64_t{shown.right - shown.left} * (shown.bottom - shown.top);
  }

  // The nodes the random changes may pick: all but the root and the steady nodes with what they hold.
  void CollectChanging(std::vector<CNodeBase*>& out) {
    for (CNodeBase* child : root_.GetDrawOrder()) {
      if (std::find(steady_.begin(), steady_.end(), child) == steady_.end()) {
        Collect(*child, out);
      }
    }
  }

  static void Collect(CNodeBase& node, std::vector<CNodeBase*>& out) {
    out.push_back(&node);
    for (CNodeBase* child : node.GetDrawOrder()) {
      Collect(*child, out);
    }
  }

  static bool HoldsChildren(const CNodeBase& node) {
    switch (node.GetTypeCode()) {
      case CNode::kTypeCode:
      case CWindowNode::kTypeCode:
      case CBufferNode::kTypeCode:
      case CSubStage::kTypeCode:
        return true;
      default:
        return false;
    }
  }

  // The nodes that hold others, from the root down to depth levels below it.
  static void CollectHolders(CNodeBase& node, int depth, std::vector<CNodeBase*>& out) {
    for (CNodeBase* child : node.GetDrawOrder()) {
      if (HoldsChildren(*child)) {
        out.push_back(child);
        if (depth > 1) {
          CollectHolders(*child, depth - 1, out);
        }
      }
    }
  }

  // A new image, colour rectangle or group under the root or a group (or a window, or a window in a group; or a
  // layer or nested stage; or, in layered scenes, a group or window inside a layer, a window in such a group).
  void AddNode() {
    std::vector<CNodeBase*> groups{&root_};
    if (layered_) {
      CollectHolders(root_, 3, groups);
    } else {
      for (CNodeBase* child : root_.GetDrawOrder()) {
        if (HoldsChildren(*child)) {
          groups.push_back(child);
          for (CNodeBase* inner : child->GetDrawOrder()) {
            if (inner->GetTypeCode() == CWindowNode::kTypeCode) {
              groups.push_back(inner);
            }
          }
        }
      }
    }
    CNodeBase* parent = groups[static_cast<std::size_t>(Uniform(0, static_cast<int>(groups.size()) - 1))];
    const std::string name = "n" + std::to_string(next_++);
    const int x = Uniform(-40, kWidth);
    const int y = Uniform(-40, kHeight);
    const int depth = Uniform(0, 9);
    std::unique_ptr<CNodeBase> node;
    if (extras_ != nullptr && Uniform(0, 2) == 0) {
      node = extras_->NewNode(random_, x, y, depth);
    }
    switch (node != nullptr ? -1 : Uniform(0, everyClass_ ? 10 : 5)) {
      case -1:
        break;
      case 0:
      case 1: {
        auto image = std::make_unique<CImageNode>(x, y, depth, 1, static_cast<std::uint8_t>(Uniform(0, 1)));
        image->SetImage(Picture(64, 64, false, next_));
        node = std::move(image);
        break;
      }
      case 2: {
        auto image = std::make_unique<CImageNode>(x, y, depth, 1, 0);
        image->SetImage(Picture(Uniform(20, 90), Uniform(20, 90), true, next_));
        node = std::move(image);
        break;
      }
      case 3:
      case 4:
        node = std::make_unique<CColorNode>(x, y, depth, Uniform(10, 200), Uniform(10, 150), Colour(), 1);
        break;
      case 6:
        node = std::make_unique<CBufferNode>(x, y, depth, Uniform(20, 260), Uniform(20, 200),
                                             static_cast<std::uint8_t>(Uniform(0, 1)), Colour(), 1);
        break;
      case 7:
        node = std::make_unique<CSubStage>(x, y, depth, Uniform(20, 300), Uniform(20, 240), CPath(), CScriptCommand());
        break;
      case 8:
        if (parent == &root_) {
          node = NewCopy(x, y, depth);
          if (node != nullptr) {
            break;
          }
        }
        [[fallthrough]];
      case 9: {
        static const std::int32_t kShapes[] = {line_segments::kPoint, line_segments::kLinear, line_segments::kBezier,
                                               line_segments::kBSpline};
        AddLine(kShapes[Uniform(0, 3)], Uniform(0, 1) == 0, Uniform(line_segments::kNormal, line_segments::kBreak));
        return;
      }
      default:
        if (windows_ && parent->GetTypeCode() != CWindowNode::kTypeCode && Uniform(0, 1) == 0) {
          node = std::make_unique<CWindowNode>(x / 2, y / 2, depth, Uniform(30, 300), Uniform(30, 250));
        } else if (parent == &root_ || (layered_ && parent->GetTypeCode() == CBufferNode::kTypeCode)) {
          node = std::make_unique<CNode>(x, y, depth);
        } else {
          node = std::make_unique<CColorNode>(x, y, depth, 40, 40, 0xFF0000FFu, 1);
        }
        break;
    }
    CNodeBase* added = node.get();
    parent->AddChildByPath(name, std::move(node));
    added->Reset();
    added->Start();
    if (mirrored_) {
      if (auto* image = dynamic_cast<CImageNodeBase*>(added)) {
        Mirror(*image);
        if (Uniform(0, 1) == 0) {
          CutSource(*image);
        }
      } else if (added->GetTypeCode() == CWindowNode::kTypeCode) {
        added->SetPosition(added->GetPosX() + 0.5, added->GetPosY() + 0.25 * Uniform(0, 3));
      }
    }
    // Layers and the groups in them zoomed from the start, by factors that are not whole.
    static const double kFactors[] = {1.0, 0.6, 1.4, 0.75, 2.0, 1.25};
    if (layered_ && (added->GetTypeCode() == CBufferNode::kTypeCode ||
                     (added->GetTypeCode() == CNode::kTypeCode && parent != &root_))) {
      added->SetScale(kFactors[Uniform(0, 5)], kFactors[Uniform(0, 5)]);
    }
    // A group in a layer holds a window between pixels, which holds a colour rectangle reaching past its edges.
    if (layered_ && added->GetTypeCode() == CNode::kTypeCode && parent != &root_) {
      auto window = std::make_unique<CWindowNode>(Uniform(-20, 60), Uniform(-20, 60), Uniform(0, 9), Uniform(20, 120),
                                                  Uniform(20, 100));
      window->SetPosition(window->GetPosX() + 0.25 * Uniform(0, 3), window->GetPosY() + 0.25 * Uniform(0, 3));
      CNodeBase* inner = window.get();
      added->AddChildByPath("w" + std::to_string(next_++), std::move(window));
      inner->Reset();
      inner->Start();
      auto colour = std::make_unique<CColorNode>(Uniform(-20, 40), Uniform(-20, 40), 0, Uniform(20, 90),
                                                 Uniform(20, 90), Colour(), 1);
      CNodeBase* painted = colour.get();
      inner->AddChildByPath("c" + std::to_string(next_++), std::move(colour));
      painted->Reset();
      painted->Start();
    }
  }

  // A copy of a node that holds no copy (copies are made under the root only, so none shows itself); none when there
  // is no such node yet.
  std::unique_ptr<CNodeBase> NewCopy(int x, int y, int depth) {
    std::vector<CNodeBase*> targets;
    for (CNodeBase* child : root_.GetDrawOrder()) {
      if (child->GetTypeCode() != CCopyNode::kTypeCode &&
          std::find(steady_.begin(), steady_.end(), child) == steady_.end()) {
        Collect(*child, targets);
      }
    }
    if (targets.empty()) {
      return nullptr;
    }
    CNodeBase* target = targets[static_cast<std::size_t>(Uniform(0, static_cast<int>(targets.size()) - 1))];
    return std::make_unique<CCopyNode>(x, y, depth, target->GetPath());
  }

  void AddLine(std::int32_t shape, bool fine, std::int32_t connect = line_segments::kNormal) {
    const std::string name = "line" + std::to_string(next_++);
    auto owned = std::make_unique<CLineNode>(0, 0, 5, shape, connect, 0xFF20A040u, fine, 1);
    CLineNode* line = owned.get();
    root_.AddChildByPath(name, std::move(owned));
    line->Reset();
    line->Start();
    for (int i = 0; i < 4; ++i) {
      auto point = std::make_unique<CNode>(Uniform(0, kWidth), Uniform(0, kHeight), i);
      if (everyClass_ && Uniform(0, 3) == 0) {
        point->SetPosition(point->GetPosX() + 0.25 * Uniform(1, 3), point->GetPosY() + 0.25 * Uniform(1, 3));
      }
      CNodeBase* added = point.get();
      line->AddChildByPath("p" + std::to_string(i), std::move(point));
      added->Reset();
      added->Start();
    }
  }

  SceneExtras* extras_;
  std::mt19937 random_;
  // The copies find their targets from the host; the nested stages and copies leave it on their way out.
  HostedScreen screen_;
  CColorNode& root_ = screen_.root;
  bool windows_;
  bool everyClass_;
  bool mirrored_;
  bool layered_;
  int next_ = 0;
  // The pictures and layers the effects given to images show, as (image, shown).
  struct Shows {
    CImageNodeBase* follower;
    std::string followerName;
    CNodeBase* shown;
    std::string shownName;
  };
  std::vector<Shows> shows_;
  std::vector<CNodeBase*> steady_;
};

// The first pixel whose colour differs. A screen buffer carries no alpha (its alpha bytes are undefined): an
// opaque node keeps the alpha byte of what lies below it, which the partial redraw never paints.
inline std::string FirstDifference(const CPixelBuffer& a, const CPixelBuffer& b) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (((a.Row(y)[x] ^ b.Row(y)[x]) & 0x00FFFFFFu) != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %08X instead of %08X", x, y, a.Row(y)[x], b.Row(y)[x]);
        return text;
      }
    }
  }
  return "none";
}

// The first pixel where a shown layer of the tree, repainted where its children changed, differs from its children
// drawn afresh into a clear picture; "none". (Both redraws of the screen show the layer's one picture: a pixel the
// layer failed to repaint shows in both.)
inline std::string FirstStaleLayerPixel(CNodeBase& node) {
  auto* layer = dynamic_cast<CBufferNode*>(&node);
  // A hidden layer keeps the picture it last showed.
  if (layer != nullptr && layer->GetTypeCode() == CBufferNode::kTypeCode &&
      layer->GetMode() == CBufferNode::kModeLayer && layer->IsActive()) {
    const CPixelBuffer* picture = layer->GetImage();
    CPixelBuffer fresh;
    if (picture != nullptr && fresh.CreateFilled(picture->GetWidth(), picture->GetHeight(), 0u) == 0) {
      fresh.SetHasAlpha(true);
      const CRect bounds = fresh.GetBounds();
      for (CNodeBase* child : layer->GetDrawOrder()) {
        child->Draw(fresh, CTransform2D(), bounds, 4);
      }
      for (int y = 0; y < fresh.GetHeight(); ++y) {
        for (int x = 0; x < fresh.GetWidth(); ++x) {
          if (picture->Row(y)[x] != fresh.Row(y)[x]) {
            char text[128];
            std::snprintf(text, sizeof text, "layer '%s' (%d, %d): %08X instead of %08X", layer->GetPath().c_str(), x,
                          y, picture->Row(y)[x], fresh.Row(y)[x]);
            return text;
          }
        }
      }
    }
  }
  for (CNodeBase* child : node.GetDrawOrder()) {
    const std::string inner = FirstStaleLayerPixel(*child);
    if (inner != "none") {
      return inner;
    }
  }
  return "none";
}

// A tree drawn frame by frame through its dirty runs into a back buffer that keeps what earlier frames painted, as a
// stage draws its screen.
class DirtyRunDrawing {
 public:
  DirtyRunDrawing() {
    redraw_.Init(kWidth, kHeight);
    redraw_.MarkAllDirty();
    EXPECT_EQ(back_.CreateFilled(kWidth, kHeight, 0xDEADBEEFu), 0);
  }

  // One frame: the tree prepared, drawn in full into full when given, then through its dirty runs.
  void Draw(CNodeBase& root, CPixelBuffer* full = nullptr) {
    const CRect screen{0, 0, kWidth, kHeight};
    const CTransform2D identity;
    root.Prepare(identity);
    if (full != nullptr) {
      root.Draw(*full, identity, screen, 1);
    }
    redraw_.Draw(root, back_, screen);
    ++frames_;
    cleanFrames_ += redraw_.IsClean() ? 1 : 0;
    redraw_.ForEachDirtyRun(
        [&](const CRect& run) { repainted_ += std::int64_t{run.right - run.left} * (run.bottom - run.top); });
  }

  const CPixelBuffer& Screen() const { return back_; }
  // What the runs repainted so far, in pixels.
  std::int64_t Repainted() const { return repainted_; }
  int Frames() const { return frames_; }
  int CleanFrames() const { return cleanFrames_; }

 private:
  CSceneRedraw redraw_;
  CPixelBuffer back_;
  std::int64_t repainted_ = 0;
  int frames_ = 0;
  int cleanFrames_ = 0;
};

// The partial redraw of a tree checked against a full one, frame by frame.
class FrameCheck {
 public:
  static constexpr std::int64_t kScreen = std::int64_t{kWidth} * kHeight;

  FrameCheck() { EXPECT_EQ(full_.Create(kWidth, kHeight), 0); }

  // One frame of the tree: "none", or where the dirty runs left the screen other than a full redraw paints it, or a
  // shown layer's picture other than its children drawn afresh.
  std::string Frame(CNodeBase& root) {
    drawing_.Draw(root, &full_);
    budget_ += kScreen * 3 / 5;
    const std::string difference = FirstDifference(drawing_.Screen(), full_);
    return difference != "none" ? difference : FirstStaleLayerPixel(root);
  }
  // The frame's repaint budget grows by the area of what repaints whole by design (what shows other nodes), up to
  // the whole screen.
  void Allow(std::int64_t area) { budget_ += std::clamp<std::int64_t>(area, 0, kScreen * 2 / 5); }

  // The runs repainted far less than whole screens, and something: a frame repaints at most three fifths of the
  // screen, more where nodes show others. (A copy of a large group repaints all it shows whenever anything below its
  // target changes or leaves, as in EveryClass seed 426, and so does a picture whose cross-fade shows a layer; text
  // seed Mirrored 611 shows two copies of a nested stage of typing texts, 77 % of the screen a frame.)
  void ExpectPartialRepaints() const {
    EXPECT_LT(drawing_.Repainted(), budget_);
    EXPECT_LT(drawing_.CleanFrames(), drawing_.Frames());
  }

  const CPixelBuffer& Screen() const { return drawing_.Screen(); }

 private:
  DirtyRunDrawing drawing_;
  CPixelBuffer full_;
  std::int64_t budget_ = 0;
};

// Frames of changes; each frame the partial redraw must equal a full one, and every layer's picture its children
// drawn afresh. change(frame) changes the tree before every frame but the first.
template <class Change>
void ExpectPartialEqualsFull(CNodeBase& root, int frames, Change change) {
  FrameCheck check;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame > 0) {
      change(frame);
    }
    ASSERT_EQ(check.Frame(root), "none") << "frame " << frame;
  }
  check.ExpectPartialRepaints();
}

// Frames of random changes.
inline void ExpectPartialEqualsFull(RandomScene& scene, int frames) {
  ExpectPartialEqualsFull(scene.Root(), frames, [&scene](int) { scene.Change(); });
}

// While it lives, every fresh pixel buffer is filled with the pattern; afterwards fresh pixels are left as the
// allocator gives them.
class FreshPixels {
 public:
  explicit FreshPixels(std::uint32_t pattern) { CPixelBuffer::SetFreshPattern(pattern); }
  FreshPixels(const FreshPixels&) = delete;
  FreshPixels& operator=(const FreshPixels&) = delete;
  ~FreshPixels() { CPixelBuffer::SetFreshPattern(std::nullopt); }
};

// The fillings of fresh pixel buffers in the two drawings of a seed: they differ in every bit.
inline constexpr std::uint32_t kFreshPatterns[2] = {0x5AA5C33Cu, 0xA55A3CC3u};

// A seed's scene made twice by make() (a std::unique_ptr to a scene with Root(), Change() and ShowingArea(), as a
// RandomScene has), the two changed alike frame by frame: the first checked as ExpectPartialEqualsFull checks (its
// repaint budget grown by what shows other nodes), the second drawn through its dirty runs with its fresh pixel
// buffers filled the other way. The second's screen must equal the first's after every frame: a picture showing
// pixels no one wrote shows them differently in the two, which the first's comparison cannot see (its two redraws
// read the same bytes). Afterwards expectAfter(first scene) adds the test's own checks.
template <class Make, class ExpectAfter>
void ExpectSeedRepaintsLikeAFullRedraw(Make make, int frames, ExpectAfter expectAfter) {
  auto first = [&] {
    FreshPixels fresh(kFreshPatterns[0]);
    return make();
  }();
  auto second = [&] {
    FreshPixels fresh(kFreshPatterns[1]);
    return make();
  }();
  FrameCheck check;
  DirtyRunDrawing other;
  for (int frame = 0; frame < frames; ++frame) {
    {
      FreshPixels fresh(kFreshPatterns[0]);
      if (frame > 0) {
        first->Change();
      }
      ASSERT_EQ(check.Frame(first->Root()), "none") << "frame " << frame;
      check.Allow(first->ShowingArea());
    }
    {
      FreshPixels fresh(kFreshPatterns[1]);
      if (frame > 0) {
        second->Change();
      }
      other.Draw(second->Root());
    }
    ASSERT_EQ(FirstDifference(other.Screen(), check.Screen()), "none")
        << "frame " << frame << ", fresh pixels filled the other way";
  }
  check.ExpectPartialRepaints();
  expectAfter(*first);
}

template <class Make>
void ExpectSeedRepaintsLikeAFullRedraw(Make make, int frames) {
  ExpectSeedRepaintsLikeAFullRedraw(make, frames, [](const auto&) {});
}

// The failures of the running test so far.
inline int FailureCount() {
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  for (int i = 0; i < result->total_part_count(); ++i) {
    failures += result->GetTestPartResult(i).failed() ? 1 : 0;
  }
  return failures;
}

// check(seed) on every seed of the block (seeds per block from 1 + block x seeds on), each failure traced to its
// seed; a failing seed does not stop the block, which fails at the end naming every seed that failed.
template <class Check>
void ExpectEverySeedOfBlock(const char* kind, int block, int seeds, Check check) {
  std::string failing;
  for (int i = 0; i < seeds; ++i) {
    const auto seed = static_cast<std::uint32_t>(1 + block * seeds + i);
    const int before = FailureCount();
    {
      SCOPED_TRACE(std::string(kind) + " seed " + std::to_string(seed));
      check(seed);
    }
    if (FailureCount() > before) {
      failing += " " + std::to_string(seed);
    }
  }
  if (!failing.empty()) {
    ADD_FAILURE() << "failing seeds: " << kind << failing;
  }
}

// The blocks of seeds of each kind the seed tests run: the usual count from the first, or what MQ_REDRAW_SEED_BLOCKS
// names (the long run outside the suite sets it): "N", the first N blocks, or "A-B", blocks A to B, both included, so
// that a run can go on where another stopped. Each block is a test case of its own, so that shards share them out.
inline auto SeedBlocks(int usual) {
  constexpr int kMostBlocks = 1000000;
  const auto whole = [](std::string_view text, int& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && stop == end && number >= 0 && number < kMostBlocks;
  };
  int first = 0;
  int last = usual - 1;
  if (const char* value = std::getenv("MQ_REDRAW_SEED_BLOCKS")) {
    const std::string_view text(value);
    const std::size_t dash = text.find('-');
    int a = 0;
    int b = 0;
    if (dash == std::string_view::npos) {
      if (whole(text, a) && a > 0) {
        last = a - 1;
      }
    } else if (whole(text.substr(0, dash), a) && whole(text.substr(dash + 1), b) && a <= b) {
      first = a;
      last = b;
    }
  }
  return testing::Range(first, last + 1);
}

}  // namespace redrawtest
