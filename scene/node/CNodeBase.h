#pragma once

#include <cstdint>
#include <string>

#include "scene/node/INodeListener.h"

class CAction;

// The abstract scene node, as far as script values reach it. Decor values hold weak references to nodes and read
// their placement and identity; everything here is virtual so that the script run time needs no link to the scene
// graph, which fills in the rest of the node.
class CNodeBase {
 public:
  virtual ~CNodeBase() = default;

  // Listener list: AddListener appends; RemoveListener takes every entry of that listener out (also allowed while
  // the node is calling its listeners). Finalisation calls OnNodeDestroyed on every listener, then empties the list.
  virtual void AddListener(INodeListener* listener) = 0;
  virtual void RemoveListener(INodeListener* listener) = 0;

  // The name under the parent (empty without parent) and the full path: the parent's path, "/", the name.
  virtual std::string GetName() const = 0;
  virtual std::string GetPath() const = 0;

  // Placement in the parent's child space: position, scale (1.0 = 100 %), angle in degrees, opacity 0..1.
  virtual double GetPosX() const = 0;
  virtual double GetPosY() const = 0;
  virtual double GetScaleX() const = 0;
  virtual double GetScaleY() const = 0;
  virtual double GetAngle() const = 0;
  virtual double GetOpacity() const = 0;
  // The stored origin translation: the negated origin.
  virtual double GetOriginTranslationX() const = 0;
  virtual double GetOriginTranslationY() const = 0;
  virtual std::int32_t GetDepth() const = 0;
  virtual double GetTempo() const = 0;

  // 0 x 0 when the node has no size.
  virtual void GetSize(std::int32_t* width, std::int32_t* height) = 0;

  // What the foundation's shared routines drive on the nodes a script value refers to, and on the nodes that depend
  // on a shared value.
  // A named request (a text node's "Erase"); a node that knows none ignores it.
  virtual void Request(const std::string& message) = 0;
  // Hands the node a timed or instant action.
  virtual void AddAction(CAction* action) = 0;
  // Whether the node or a node below it runs an action of that kind; a silent node answers false when
  // honourSilent is set.
  virtual bool IsActingTree(std::int32_t kind, bool honourSilent) = 0;
  // The remaining time in ms of the subtree's actions of that kind, the largest compared unsigned, so 0xFFFFFFFF
  // (an action without end) outranks every other answer; 0 for a silent node.
  virtual std::uint32_t GetRestActionTimeTree(std::int32_t kind) = 0;
  // Recomputes the transform after something it depends on has changed.
  virtual void UpdateTransform() = 0;
  // Deletes the nodes the path selects; the empty path removes the node itself from its parent (a node without
  // parent stays).
  virtual void DeleteByPath(const std::string& path) = 0;

  // Path queries of the statement runner and the engine functions, resolved from this node ("/" paths with ".",
  // ".." and "*").
  // The node the path names, or null.
  virtual CNodeBase* ResolvePath(const std::string& path) = 0;
  // Whether the path selects at least one node; the empty path selects this node.
  virtual bool ExistsByPath(const std::string& path) = 0;
  // Hands the action to every node the path selects (the empty path: this node); selecting nothing does nothing.
  virtual void AddActionByPath(const std::string& path, CAction* action) = 0;
  // The largest remaining time in ms of the running actions of that kind on the nodes the path selects (kind 1:
  // any action).
  virtual std::uint32_t GetRestActionTimeByPath(const std::string& path, std::int32_t kind) = 0;
  // Maps a point of the node's own space to global coordinates.
  virtual void ToGlobal(double& x, double& y) = 0;
};
