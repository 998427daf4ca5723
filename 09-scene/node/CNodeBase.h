#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"
#include "05-script/INodeListener.h"
#include "05-script/IScriptNode.h"

class CAction;
class CDirtyGrid;
class CNodeLinkSet;
class CPixelBuffer;
class CScriptCommand;
class CScriptContext;
class IBlendMode;
class IColor;
class IControl;
class IImage;
class ISampling;

// Redraw rectangles handed up by removed or moved descendants, in the receiving node's child space.
using CRectList = std::vector<CRect>;

// The abstract scene node. Every script-visible object of a stage (image, text, colour, window, control, effect,
// sub-stage, 3D object, plain group node) is one, in a tree owned by the stage. The base holds the placement with an
// origin, an optional effect transform, opacity, tempo, depth, hit mode, the children by name and in draw order,
// the links to the script hosts and the stage, the redraw bookkeeping and the listeners; it implements what is the
// same for every class (transforms, setters, the draw walk, hit testing, start and attach, subtree queries and the
// path operations). The plain node (CNode) gives the defaults of the operations marked "class".
//
// Matrices: "A then B" is the product A x B of the row-vector convention (a point goes through A first). A node
// receives its parent's matrix M; a child receives (local then M); the node paints through (content then M).
//
// The script run time reaches nodes through IScriptNode (decor values, engine functions).
class CNodeBase : public IScriptNode {
 public:
  // Hit modes.
  static constexpr std::int32_t kHitNone = 1;
  static constexpr std::int32_t kHitRect = 2;
  static constexpr std::int32_t kHitEllipse = 3;
  static constexpr std::int32_t kHitDetail = 4;
  // A pixel at least this opaque counts as a hit in the detail hit test.
  static constexpr std::int32_t kHitAlphaThreshold = 64;
  // Codes of GetRelative.
  static constexpr std::int32_t kRelativeSelf = 1;
  static constexpr std::int32_t kRelativeNearestHost = 2;
  static constexpr std::int32_t kRelativeOwnerHost = 3;
  static constexpr std::int32_t kRelativeStageRoot = 4;

  CNodeBase(std::int32_t x, std::int32_t y, std::int32_t depth);
  // The copy that Clone starts from: every field of the base (links, language level, flags, pending rectangles),
  // but no children, removed nodes or listeners.
  CNodeBase(const CNodeBase& other);
  CNodeBase& operator=(const CNodeBase&) = delete;
  // Finalises and destroys the whole subtree.
  virtual ~CNodeBase();

  // ---- The node interface, in the order of its table. ----

  // Loads what the node draws; non-zero while it is still loading.
  virtual std::int32_t Refresh() = 0;
  virtual void Reset() = 0;
  // Leaves the owner host's registry, tells the listeners, finalises and removes the children. A protected node is
  // an internal error (after the listeners were told).
  virtual void Finalize();
  virtual void StopAllActions() = 0;
  virtual std::unique_ptr<CNodeBase> Clone() const = 0;
  // Deletes the children removed since the last call, then recurses.
  virtual void PurgeRemoved() = 0;
  // One frame of time.
  virtual void Update(std::uint32_t ms) = 0;
  // The per-frame pass before drawing.
  virtual void Prepare(const CTransform2D& parentMatrix) = 0;
  // Paints the subtree (nothing while not active): the node, then its children from the lowest depth up.
  virtual void Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags);
  // Paints the subtree inside one rectangle through a draw list.
  virtual void DrawRegion(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& rect,
                          std::int32_t flags);
  // A named request (a text node's "Erase"); nodes that know none ignore it.
  virtual void Request(const CScriptCommand& message) = 0;
  // Takes a timed or instant action; the node keeps a running copy of a timed one.
  virtual void AddAction(CAction* action) = 0;
  virtual void Suspend();
  virtual void Resume();
  virtual void Lock() {}
  virtual void Unlock() {}
  virtual std::int32_t GetTypeCode() const = 0;
  // 0 x 0 when the node has no size.
  void GetSize(std::int32_t* width, std::int32_t* height) override = 0;
  virtual void GetLocalRect(CRect* rect) = 0;
  // The rectangle the node paints, in its content space.
  virtual void GetDrawRect(CRect* rect) = 0;
  virtual bool IsVisibleUnder(const CTransform2D& parentMatrix) = 0;
  // The node covers its draw rectangle with opaque pixels.
  virtual bool IsOpaqueUnder(const CTransform2D& parentMatrix) = 0;
  // The same, for a caller that already holds the node's draw rectangle and PaintMatrix(parentMatrix).
  virtual bool IsOpaqueUnderPaint(const CTransform2D& parentMatrix, const CRect& /*draw*/,
                                  const CTransform2D& /*paint*/) {
    return IsOpaqueUnder(parentMatrix);
  }
  virtual bool IsHitEnabled(const CTransform2D& parentMatrix);
  // Whether the node or a node below it runs an action of the kind (1 any, 2 Move ... 7 Tempo); with
  // honourSilent a silent node answers false.
  virtual bool IsActingTree(std::int32_t kind, bool honourSilent);
  virtual bool TestActionFlagTree(std::int32_t kind, bool honourSilent);
  // The largest remaining time of the subtree's actions of the kind, compared unsigned (0xFFFFFFFF for an action
  // without end outranks everything); 0 for a silent node.
  virtual std::uint32_t GetRestActionTimeTree(std::int32_t kind);
  virtual bool IsActing(std::int32_t kind) = 0;
  virtual bool TestActionFlag(std::int32_t kind) = 0;
  virtual std::uint32_t GetRestActionTime(std::int32_t kind) = 0;
  // A hit on the node's own shape.
  virtual bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) = 0;
  // The topmost hit in the subtree (children first, from the top).
  virtual bool HitTest(double x, double y, const CTransform2D& parentMatrix, bool force);
  // As HitTest; path receives the topmost hit descendant's path relative to this node, empty for the node itself.
  virtual bool PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path);
  // The subtree's transforms changed: marks the subtree changed.
  virtual void UpdateTransform();
  virtual void CollectRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip, bool opaquePass);
  // Hands the node's last and pending areas (after its descendants') to the list, mapped by the matrix and cut
  // to the clip; with take, the node forgets them.
  virtual void AddRedrawRects(CRectList& list, const CTransform2D& parentMatrix, const CRect* clip, bool take);
  virtual void ClearDirty();
  virtual void CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip);
  // active = started and the parent active, passed down the subtree.
  virtual void UpdateActive(bool parentActive);
  // A class that clips its children answers true and the rectangle.
  virtual bool GetChildClip(CRect* /*rect*/) { return false; }
  virtual CTransform2D& GetLocalMatrix(CTransform2D& out);
  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnEnter(std::int32_t /*arg*/) {}
  virtual void OnEntered(std::int32_t /*arg*/) {}
  virtual void OnExit() {}
  virtual void OnExited() {}
  // Tells every listener that the node changed.
  virtual void NotifyListeners();
  virtual bool Is3D() const { return false; }
  virtual ISampling* GetSamplingInterface() { return nullptr; }
  virtual IBlendMode* GetBlendInterface() { return nullptr; }
  virtual IImage* GetImageInterface() { return nullptr; }
  virtual IColor* GetColorInterface() { return nullptr; }
  virtual IControl* GetControlInterface() { return nullptr; }
  // The matrix a child gets as parent matrix: (effect transform, when on) then placement; the identity when a
  // propagation flag is off.
  virtual CTransform2D& ComputeLocalMatrix(CTransform2D& out);
  // The matrix the node's own content is drawn with: (origin, when on) then (effect, when on) then placement.
  virtual CTransform2D& ComputeContentMatrix(CTransform2D& out);
  // Maps a point of the node's child space to global coordinates.
  virtual void LocalToGlobal(double& x, double& y, CNodeBase* child);
  virtual CTransform2D& GetGlobalMatrix(CTransform2D& out, CNodeBase* child);
  // The matrix from the node's child space to the pixels its children are painted into: those of the screen, or of
  // the picture of the layer they are rendered into.
  virtual CTransform2D& GetTargetMatrix(CTransform2D& out, CNodeBase* child);
  virtual void GetGlobalOpacity(double& inout, CNodeBase* child);
  // inout x= tempo, then the parent's when the node follows the tempo.
  virtual void GetGlobalTempo(double& inout);
  // The host in whose script the node was created.
  virtual void SetCreatorHost(CScriptContext* host) { creatorHost_ = host; }
  // The host that counts the node's time and registers it.
  virtual CScriptContext* GetOwnerHost() { return ownerHost_; }
  // The owner host of the children (a sub-stage gives its own).
  virtual CScriptContext* GetChildOwnerHost() { return ownerHost_; }
  // The nearest enclosing script host (a script object gives its own).
  virtual CScriptContext* GetNearestHost();
  virtual void OnAttach();
  virtual void OnDetach();
  virtual bool IsAncestorOf(const CNodeBase* node) const;
  // The last step of ResetState, for classes that must settle something once the node's state is fresh and before
  // a script class runs (3D nodes attach their frames here).
  virtual void OnStateReset() {}
  // Paints the node's own content through ComputeContentMatrix.
  virtual void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                        std::int32_t flags) = 0;
  virtual void UpdateActions(std::uint32_t ms) = 0;
  // Drawing classes unite their mapped draw rectangle into the current rect.
  virtual void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) = 0;
  virtual void CollectDirty(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip);
  virtual void CollectChildrenRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                                     bool opaquePass);
  // Hands the children's areas to this node's pending rects (before a change, so that the old area is redrawn).
  virtual void Invalidate(const CRect* clip, bool take);

  // ---- Names and path operations. ----

  // The name under the parent (empty without parent) and the path from the root (the root's own name is never
  // part of it).
  std::string GetName() const override;
  std::string GetPath() const override;
  // Path selections: "/" separated, with ".", "..", "*" patterns and "," alternatives.
  virtual void DeleteByPath(const std::string& path);
  CNodeBase* ResolvePath(const std::string& path) override;
  bool ExistsByPath(const std::string& path) override;
  virtual void AddActionByPath(const std::string& path, CAction* action);
  std::uint32_t GetRestActionTimeByPath(const std::string& path, std::int32_t kind) override;

  // ---- Listeners. ----

  CNodeBase* GetSceneNode() final { return this; }
  void AddListener(INodeListener* listener) final { listeners_.push_back(listener); }
  // Takes every entry of the listener out; allowed while the node is calling its listeners.
  void RemoveListener(INodeListener* listener) final {
    if (notifyingListeners_ > 0) {
      std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<INodeListener*>(nullptr));
    } else {
      std::erase(listeners_, listener);
    }
  }
  std::size_t GetListenerCount() const {
    return listeners_.size() - static_cast<std::size_t>(std::count(listeners_.begin(), listeners_.end(), nullptr));
  }

  // Stores the value and marks the node changed, only when it differs.
  template <class T>
  void SetMarking(T& field, const T& value) {
    if (!(field == value)) {
      field = value;
      changed_ = true;
    }
  }

  // ---- Fields. ----

  double GetPosX() const final { return placement_.GetX(); }
  double GetPosY() const final { return placement_.GetY(); }
  double GetScaleX() const final { return placement_.GetScaleX(); }
  double GetScaleY() const final { return placement_.GetScaleY(); }
  double GetAngle() const final { return placement_.GetAngle(); }
  double GetOpacity() const final { return placement_.GetOpacity(); }
  // The stored origin translation: the negated origin.
  double GetOriginTranslationX() const final { return origin_.GetX(); }
  double GetOriginTranslationY() const final { return origin_.GetY(); }
  bool IsOriginOn() const { return originOn_; }
  std::int32_t GetDepth() const final { return depth_; }
  double GetTempo() const final { return tempo_; }
  void SetTempo(double tempo) { tempo_ = tempo; }
  std::int32_t GetLanguageLevel() const { return languageLevel_; }
  void SetLanguageLevel(std::int32_t level) { languageLevel_ = level; }
  bool IsLive() const { return live_; }
  void SetLive(bool live) { live_ = live; }
  bool IsSuspended() const { return suspended_; }
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool IsStarted() const { return started_; }
  bool IsActive() const { return active_; }
  bool IsChanged() const { return changed_; }
  void SetChanged() { changed_ = true; }
  bool IsTransformChanged() const { return transformChanged_; }
  const CTransform2D& GetEffectTransform() const { return effectTransform_; }
  bool IsEffectTransformOn() const { return effectOn_; }
  bool GetPropagation(int index) const { return propagation_[static_cast<std::size_t>(index)]; }
  void SetPropagation(bool a, bool b, bool c, bool d) { propagation_ = {a, b, c, d}; }
  bool IsAllPropagation() const { return propagation_[0] && propagation_[1] && propagation_[2] && propagation_[3]; }
  bool IsFollowTempo() const { return followTempo_; }
  void SetFollowTempo(bool follow) { followTempo_ = follow; }
  std::int32_t GetHitMode() const { return hitMode_; }
  void SetHitMode(std::int32_t mode) { hitMode_ = mode; }
  double GetMoveDirection() const { return moveDirection_; }
  void SetMoveDirection(double degrees) { moveDirection_ = degrees; }
  bool IsExited() const { return exited_; }
  void SetExited(bool exited) { exited_ = exited; }
  bool IsSilent() const { return silent_; }
  void SetSilent(bool silent) { silent_ = silent; }
  bool IsTracked() const { return tracked_; }
  void SetTracked(bool tracked) { tracked_ = tracked; }
  bool IsProtected() const { return protected_; }
  void SetProtected(bool value) { protected_ = value; }
  const CRect& GetCurrentRect() const { return currentRect_; }
  void SetCurrentRect(const CRect& rect) { currentRect_ = rect; }
  const CRect& GetLastRect() const { return lastRect_; }
  CRectList& GetPendingRects() { return pendingRects_; }
  bool IsPendingGrown() const { return pendingGrown_; }
  bool IsChildRemoved() const { return childRemoved_; }
  CScriptContext* GetCreatorHost() const { return creatorHost_; }
  // The stage the subtree belongs to, through its host interface.
  CScriptContext* GetStage() const { return stage_; }
  CNodeBase* GetParent() const { return parent_; }

  // ---- Children. ----

  using ChildMap = std::map<std::string, std::unique_ptr<CNodeBase>, std::less<>>;
  // By name (byte order).
  const ChildMap& GetChildren() const { return children_; }
  // By depth, equal depths in insertion order.
  const std::vector<CNodeBase*>& GetDrawOrder() const { return drawOrder_; }
  bool HasChildren() const { return !children_.empty(); }
  std::size_t GetRemovedCount() const { return removed_.size(); }

  // ---- Setters: each compares first and asks for a redraw of the old area only on a real change. ----

  void SetPosition(double x, double y);
  // Below language level 500 a negative factor becomes 0; from 500 on it mirrors.
  void SetScale(double scaleX, double scaleY);
  void SetAngle(double degrees);
  // Held in 0..1.
  void SetOpacity(double opacity);
  // The children keep their place relative to the content when the first propagation flag is on.
  void SetOrigin(double originX, double originY);
  void SetEffectTransform(const CTransform2D& transform);
  void SetEffectTransformOn(bool on);

  // ---- Lifecycle. ----

  // The run-time state back to its start; registers the node with its owner host.
  void ResetState();
  // Shows the node once: the start and enter hooks run on the first call only.
  void Start();
  // Starts or stops the node without the enter hooks, and with recursive its whole subtree.
  void SetStarted(bool started, bool recursive);
  // Drops every child: each hands its areas up, goes to the removed set, is finalised and suspended.
  void RemoveAllChildren();
  // Deletes the removed set's nodes.
  void DeleteRemoved();

  // ---- Transforms, tempo and visibility. ----

  CTransform2D& ComputeGlobalMatrix(CTransform2D& out);
  CTransform2D& ComputeScreenMatrix(CTransform2D& out);
  // The matrix the node's content is painted with under the parent matrix: content then parentMatrix.
  CTransform2D PaintMatrix(const CTransform2D& parentMatrix);
  // While it lives, PaintMatrix asked with that very parent matrix object answers paint, which the caller worked out
  // already (the draw list hands each node the matrix the redraw walk found, for its visibility and its painting).
  class PaintInHand {
   public:
    PaintInHand(CNodeBase& node, const CTransform2D& parentMatrix, const CTransform2D& paint)
        : node_(node), parent_(node.paintParent_), paint_(node.paintInHand_) {
      node.paintParent_ = &parentMatrix;
      node.paintInHand_ = &paint;
    }
    ~PaintInHand() {
      node_.paintParent_ = parent_;
      node_.paintInHand_ = paint_;
    }
    PaintInHand(const PaintInHand&) = delete;
    PaintInHand& operator=(const PaintInHand&) = delete;

   private:
    CNodeBase& node_;
    const CTransform2D* parent_;
    const CTransform2D* paint_;
  };
  // tempo x the parent's global tempo, whatever the follow flags say.
  double GetGlobalTempo();
  // Active and the global opacity not below 2^-52.
  bool IsGloballyVisible();
  // The node's own time for the ms it receives: the owner host's override, else scaled by the tempo with the
  // fraction of a millisecond carried to the next frame.
  std::uint32_t ScaleElapsed(std::uint32_t ms);
  // The origin (0, 0) of the node's child space in global coordinates.
  void ToGlobal(double& x, double& y) final { LocalToGlobal(x, y, nullptr); }
  // 1 this node; 2 the node of the nearest host; 3 the node of the owner host; 4 the root of the owning stage
  // (null without a stage); any other code is an internal error.
  CNodeBase* GetRelative(std::int32_t code);

  // ---- Links to the hosts and the stage, set on the whole subtree. ----

  void SetOwner(CScriptContext* host);
  void SetNearestHost(CScriptContext* host);
  void SetStage(CScriptContext* stage);

  // ---- Subtree queries. ----

  // The extent of the subtree around the node's position (used to align a node by its contents).
  void GetSubtreeBounds(CRect* acc);
  void GetScreenBounds(const CTransform2D& parentMatrix, CRect* acc, bool force);
  void GetHitBounds(const CTransform2D& parentMatrix, CRect* acc);
  bool AnyVisibleUnder(const CTransform2D& parentMatrix);
  // Whether anything below the node changed since the last ClearDirty: pending rects, a child removed, a changed
  // descendant or one with a current rect.
  bool IsAnyChildDirty() const;

  // ---- Pieces of the redraw operations, for a walk that visits the children itself (the stage's frame walk,
  // CSceneRedraw). ----

  // Whether the class walks its subtree its own way: it overrides CollectRedraw, CollectChildrenRedraw,
  // CollectDrawList or ClearDirty. Such a node gets its whole subtree handed to those operations. Every class that
  // overrides one of them answers true.
  virtual bool HasOwnRedrawWalk() const { return false; }
  // CollectRedraw without the children and the opaque area: the node's old and new area when it changed, and its
  // pending rects.
  void CollectOwnRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip);
  // The node's own area under a parent matrix, as its entry of the draw list needs it.
  struct OwnArea {
    bool hasArea = false;  // the draw rect is not empty
    CRect painted;         // the draw rect mapped to the screen
    bool opaque = false;   // opaque under the matrix with its edges on whole pixels: hides what lies below it
    // PaintMatrix(parentMatrix), kept by the node until its next walk.
    const CTransform2D* paint = nullptr;
  };
  // The opaque area of CollectRedraw: when the node is opaque under the matrix, the pixels it surely covers hide the
  // changes below it. With area, also fills in the node's own area; the draw rectangle and the matrices it is
  // worked out from are then kept until the node or its parent matrix or the clip changes.
  void CollectOpaqueArea(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                         OwnArea* area = nullptr);
  // The node's own entry of the draw list, without its children.
  void CollectOwnDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip);
  // The same with the own area that CollectOpaqueArea gave under the same matrix in the same frame.
  void CollectOwnDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip, const OwnArea& area);
  // ClearDirty without the children.
  void ClearOwnDirty();

  // ---- Paths and tree operations. ----

  // Inserts the node under the path's parent part with the last component as its name; the node takes this
  // node's language level, hosts and stage. The caller then resets and starts it.
  void AddChildByPath(const std::string& path, std::unique_ptr<CNodeBase> node);
  // Takes the node out of the tree (not finalised) and hands it to the caller; null when the path names none.
  std::unique_ptr<CNodeBase> DetachByPath(const std::string& path);
  // Names only; no component is special.
  CNodeBase* FindByPath(const std::string& path);
  void RequestByPath(const std::string& path, const CScriptCommand& message);
  bool IsActingByPath(const std::string& path, std::int32_t kind, bool honourSilent);
  bool TestActionFlagByPath(const std::string& path, std::int32_t kind, bool honourSilent);
  // Both paths differ in their last component only.
  void RenameByPath(const std::string& oldPath, const std::string& newPath);
  void RenameChild(CNodeBase* child, const std::string& newName);
  // Moves a node to another parent and/or name; the new path is relative to this node.
  void MoveByPath(const std::string& oldPath, const std::string& newPath);
  // Depth and draw order among the siblings; setting the depth a node already has brings it on top of its
  // equal-depth siblings.
  void SetDepth(std::int32_t depth);
  // Moves the child directly below the sibling in draw order, with the sibling's depth.
  void PlaceBelowSibling(CNodeBase* node, CNodeBase* sibling);
  // Starts the node at the path without the enter hooks.
  void ActivateChildByPath(const std::string& path);
  // The name under which the child is stored; an internal error for a node that is no child.
  std::string GetChildName(const CNodeBase* child) const;
  // The path from the host's node (empty for that node itself).
  std::string GetPathFrom(CScriptContext* host) const;
  bool FindDescendantPath(const CNodeBase* node, std::string& out) const;
  // The matrix of a descendant's child space relative to this node's parent space.
  CTransform2D& GetMatrixToPath(const std::string& path, CTransform2D& out);
  // A descendant's position in this node's parent space.
  void GetPositionByPath(const std::string& path, double* x, double* y);

 protected:
  // The matrix a child receives, from the matrix of the node's child space (a class that places its children through
  // layers of its own gives the child's layer too).
  virtual CTransform2D ChildMatrix(const CNodeBase& /*child*/, const CTransform2D& childSpace) { return childSpace; }
  // PickNode's walk of the children, topmost first, each under the child matrix; the path gains the child's name.
  bool PickChild(double x, double y, const CTransform2D& childMatrix, bool force, std::string& path);
  // Takes the child out of the tree into the removed set, finalised and suspended; it is deleted at the next purge.
  void EraseChild(CNodeBase* child);
  // The child's areas go to this node's pending rects (cut to the child clip), and the node counts a child removed.
  void InvalidateChild(CNodeBase* child);
  // Walks the children in name order calling visit on each; a visit may erase, detach or add siblings: an erased
  // next sibling ends the walk, any other change finds the next sibling again by name.
  template <class Visit>
  void GuardedWalk(Visit visit) {
    GuardedWalkFrom(children_.begin(), visit);
  }
  // The same walk, from a vector of the children kept in name order: the map's links cost more to follow than most
  // visits. Should a visit change the children, the walk goes on as the guarded walk does from there.
  template <class Visit>
  void WalkByName(Visit visit);

 private:
  using TreeQuery = bool (CNodeBase::*)(std::int32_t kind, bool honourSilent);
  using ParentMatrix = CTransform2D& (CNodeBase::*)(CTransform2D& out, CNodeBase* child);
  // The local matrix, then the parent's matrix of the kind asked for this node (the identity at the root).
  CTransform2D& ThroughParent(CTransform2D& out, ParentMatrix parentMatrix);
  // GuardedWalk from the child at it.
  template <class Visit>
  void GuardedWalkFrom(ChildMap::iterator it, Visit visit);

  template <class Visit>
  bool VisitByPath(const std::string& path, Visit& visit);
  // A subtree query over the selected nodes, true at the first true answer.
  bool AnyTreeByPath(const std::string& path, TreeQuery query, std::int32_t kind, bool honourSilent);
  void MoveTo(CNodeBase* oldParent, const std::string& newPath);
  // The node becomes a child under the name, drawn above the siblings of its depth.
  void AttachChild(std::string name, std::unique_ptr<CNodeBase> node);
  static bool DrawsBefore(const CNodeBase* a, const CNodeBase* b);
  // The child's place in the draw order, or the end.
  std::vector<CNodeBase*>::iterator FindInDrawOrder(const CNodeBase* node);
  // After the siblings of the node's depth.
  void InsertInDrawOrder(CNodeBase* node);
  void RemoveFromDrawOrder(CNodeBase* node);
  // The draw keys again in draw order, after a node was put between two siblings.
  void RenumberDrawOrder();
  void CollectSubtreeBounds(CRect* acc, const CTransform2D& matrix);
  // The entries of the node's own area painted under the matrix, when it shows in the region; isOpaque() tells
  // whether it hides what lies below it, asked only then. paint, when given, is PaintMatrix(parentMatrix), which the
  // node keeps until the entries are painted.
  template <class IsOpaque>
  void AddOwnDrawEntries(const CTransform2D& parentMatrix, const CTransform2D* paint, CNodeLinkSet& set,
                         const CRect* clip, const CRect& painted, IsOpaque isOpaque);
  bool IsInRemovedSet(const CNodeBase* node) const;
  void CallListeners(bool finalised);

  std::int32_t languageLevel_ = 700;
  bool live_ = false;
  bool suspended_ = false;
  bool started_ = false;
  CPlacement2D placement_;
  CPlacement2D origin_;
  CTransform2D effectTransform_;
  bool effectOn_ = false;
  bool originOn_ = false;
  std::array<bool, 4> propagation_{true, true, true, true};
  bool followTempo_ = true;
  std::int32_t depth_;
  double tempo_ = 1.0;
  std::int32_t hitMode_ = kHitDetail;
  double tempoRemainder_ = 0.0;
  double moveDirection_ = 0.0;
  bool exited_ = false;
  bool active_ = false;
  bool changed_ = false;
  bool transformChanged_ = false;
  CRect currentRect_;
  CRect lastRect_;
  CRectList pendingRects_;
  // The geometry behind the last own area, for as long as nothing marked the node changed (ClearOwnDirty drops it)
  // and the parent matrix and the clip stay the same. Whether the node covers is asked again every frame.
  struct OwnGeometry {
    bool valid = false;
    bool hasClip = false;
    CRect clip;
    CTransform2D parentMatrix;
    CTransform2D paint;
    CRect draw;
    CRect painted;
    CRect covered;
    bool coversPixels = false;
  };
  OwnGeometry ownGeometry_;
  // PaintInHand's parent matrix object and paint matrix, or null.
  const CTransform2D* paintParent_ = nullptr;
  const CTransform2D* paintInHand_ = nullptr;
  bool pendingGrown_ = false;
  // A child left since the last ClearDirty. Its areas say where it was drawn here, which is nothing where the node
  // does not show (outside a window's or a layer's pixels, under a transparent parent), though a copy of the node
  // may show it elsewhere, and a line's shape follows its points, which paint nothing.
  bool childRemoved_ = false;
  CScriptContext* creatorHost_ = nullptr;
  CScriptContext* stage_ = nullptr;
  CScriptContext* ownerHost_ = nullptr;
  CScriptContext* nearestHost_ = nullptr;
  CNodeBase* parent_ = nullptr;
  // The key under which the parent stores the node; kept with the parent's map.
  std::string name_;
  // Taken out of the parent's tree into its removed set.
  bool erased_ = false;
  // Finalize ran: dropping the node with its parent's children does not finalise it again.
  bool finalized_ = false;
  ChildMap children_;
  std::vector<CNodeBase*> drawOrder_;
  // Orders the siblings of one depth in the draw order: the key the parent gave the node when it put it there, from
  // its nextDrawKey_.
  std::uint64_t drawKey_ = 0;
  std::uint64_t nextDrawKey_ = 0;
  std::vector<std::unique_ptr<CNodeBase>> removed_;
  // Bumped by every change of the children map, so that walks notice it.
  std::uint64_t childrenVersion_ = 0;
  // The children in name order with their names, as of childrenVersion_ == byNameVersion_. The names are copies: a
  // visit may delete the child, and the walk finds the next one again by its name.
  std::vector<std::pair<std::string, CNodeBase*>> byName_;
  std::uint64_t byNameVersion_ = 0;
  // Counts the walks begun by name: a walk that finds another begun during one of its visits leaves the rest to it.
  std::uint64_t byNameWalks_ = 0;
  bool byNameBuilt_ = false;
  bool silent_ = false;
  bool tracked_ = false;
  bool protected_ = false;
  std::vector<INodeListener*> listeners_;
  int notifyingListeners_ = 0;
};

// a then b: the matrix that maps a point through a first, then through b.
inline CTransform2D ThenTransform(const CTransform2D& a, const CTransform2D& b) {
  CTransform2D result = b;
  result.Compose(a);
  return result;
}

// The inverse of a node's placement matrix that undoes its geometry but not its opacity.
inline CTransform2D UndoPlacement(const CTransform2D& placement) {
  CTransform2D inverse;
  placement.GetInverse(inverse);
  inverse.opacity = 1.0;
  inverse.translationOnly = placement.translationOnly;
  return inverse;
}

template <class Visit>
void CNodeBase::WalkByName(Visit visit) {
  if (!byNameBuilt_ || byNameVersion_ != childrenVersion_) {
    byName_.clear();
    for (const auto& [name, child] : children_) {
      byName_.emplace_back(name, child.get());
    }
    byNameVersion_ = childrenVersion_;
    byNameBuilt_ = true;
  }
  const std::uint64_t version = childrenVersion_;
  const std::uint64_t walk = ++byNameWalks_;
  for (std::size_t i = 0; i < byName_.size(); ++i) {
    visit(byName_[i].second);
    if (version != childrenVersion_) {
      // The vector is stale: the next sibling, unless it was taken out, is found again by its name. A walk of these
      // children started meanwhile (the visit came back to this node) has visited the rest itself.
      if (walk == byNameWalks_ && i + 1 < byName_.size() && !IsInRemovedSet(byName_[i + 1].second)) {
        GuardedWalkFrom(children_.find(byName_[i + 1].first), visit);
      }
      return;
    }
  }
}

template <class Visit>
void CNodeBase::GuardedWalkFrom(ChildMap::iterator it, Visit visit) {
  std::string nextName;
  while (it != children_.end()) {
    auto next = std::next(it);
    CNodeBase* nextNode = next != children_.end() ? next->second.get() : nullptr;
    if (nextNode != nullptr) {
      nextName.assign(next->first);
    }
    const std::uint64_t version = childrenVersion_;
    visit(it->second.get());
    if (version != childrenVersion_) {
      if (nextNode == nullptr || IsInRemovedSet(nextNode)) {
        return;
      }
      next = children_.find(nextName);
    }
    it = next;
  }
}
