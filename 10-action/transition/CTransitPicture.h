#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/draw/DrawPoint.h"
#include "05-script/CScriptValue.h"
#include "05-script/INodeListener.h"
#include "10-action/transition/RectPieces.h"

class CImageNodeBase;
class CNodeBase;
class CPixelBuffer;
class CTransform2D;

// The second picture of a cross-fade, or its mask, as a script gave it: a file (a string with "."), loaded through
// the image cache when the action starts; a node path; or a decor value. A node must carry a picture (image, movie,
// buffer, mask or snapshot node); the action then follows it, and forgets it when it is deleted. Placed at an offset
// in the local space of the node that runs the action.
class CTransitPicture final : private INodeListener {
 public:
  // The source-file id and the lines of the internal errors of the owning action: a path that leads to no node, a
  // value of another kind, a node without picture.
  struct ErrorLines {
    int fileId;
    int missingNode;
    int wrongKind;
    int notPicture;
  };

  CTransitPicture(CScriptValue argument, DrawPoint offset, const ErrorLines& lines);
  // The argument and the offset only: a copy starts unresolved.
  CTransitPicture(const CTransitPicture& other);
  CTransitPicture& operator=(const CTransitPicture&) = delete;
  ~CTransitPicture();

  // Resolves the argument for the node that runs the action, which is redrawn when a followed node goes away. A file
  // the cache cannot load shows the load-error box and leaves no picture.
  void Resolve(CNodeBase& target);
  // Lets a followed node prepare its current frame under the transform. True when what it shows may differ from the
  // last call: another picture, other bounds, a followed node marked changed (a snapshot retakes into the same
  // buffer) or one whose pixels were repainted (a layer's children moved). Nothing else tells the node that runs the
  // action.
  bool Prepare(const CTransform2D& transform);
  // Stops following the node, or gives the loaded picture back to the cache.
  void Release();

  // The picture now (a followed node's current one), or null.
  const CPixelBuffer* Get() const;
  // Whether a picture or a followed node is present.
  bool IsPresent() const { return node_ != nullptr || loaded_ != nullptr; }
  DrawPoint GetOffset() const { return offset_; }
  // The picture's bounds (cut by a followed node's own clip) moved by the offset; empty without a picture.
  CRect GetBounds() const;
  const CScriptValue& GetArgument() const { return argument_; }

 private:
  void OnNodeChanged(CNodeBase*) override {}
  void OnNodeDestroyed(CNodeBase* node) override;

  CScriptValue argument_;
  DrawPoint offset_;
  ErrorLines lines_;
  CNodeBase* target_ = nullptr;
  CImageNodeBase* node_ = nullptr;
  const CPixelBuffer* loaded_ = nullptr;
  // Set while the followed node prepares: a node that contains the target would come back here.
  bool preparing_ = false;
  // The picture and bounds of the last Prepare.
  const CPixelBuffer* shown_ = nullptr;
  CRect shownBounds_;
};
