#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/AdvPlacement.h"
#include "15-game/adventure/actions/AdvTransition.h"
#include "15-game/screens/CDecorNameSets.h"

class CAdventureView;
class CCompiledBlock;
class CNodeBase;

// The statements and node steps the scene actions share: how a new node is put in place, how an effect thread
// crosses from an old node to a new one, and how the screen learns the name of a node on the field. Paths are
// relative to the view.

// Appends: create the node at path, then for that target set its origin and move it to (x, y) at once.
// treeBounds: the position words measure the node with its subtree.
void AppendPlacedCreate(CCompiledBlock& page, const std::string& path, std::unique_ptr<CNodeBase> node,
                        const CScriptValue& originX, const CScriptValue& originY, const CScriptValue& x,
                        const CScriptValue& y, bool treeBounds);

// Hands the node a set-origin and a move action of no time, which take effect at once.
void PlaceNow(CNodeBase& node, const CScriptValue& originX, const CScriptValue& originY, const CScriptValue& x,
              const CScriptValue& y, bool treeBounds);

// Adds the node below the view at path, resets and starts it; the node stays where it was put.
CNodeBase& AddStarted(CAdventureView& view, const std::string& path, std::unique_ptr<CNodeBase> node);

// Appends the effect thread "@Action-" + path: without a definition of the effect's name the helper script's
// "ActionEffect" with "old", "new", "time" and "step"; with one, the definition's command with those four merged
// in and then the effect command's own arguments, called in the definition's script (also with time 0).
void AppendActionEffect(CAdventureView& view, CCompiledBlock& page, const std::string& path, const std::string& oldPath,
                        const std::string& newPath, const CAdvTransition& transition);

// Appends the System statement that tells the screen about a new node: the event with "name" = the view's full
// path + "/" + path.
void AppendAnnouncement(CAdventureView& view, CCompiledBlock& page, const char* event, const std::string& path);

// Enters the view's full path + "/" + path into the screen's name set of the kind (no screen, nothing).
void RecordFieldName(CAdventureView& view, CDecorNameSets::Kind kind, const std::string& path);

// The old node's running entrance or exit ends where it stands (the effect starts from a still picture).
void DropRunningEffect(CNodeBase& node);

// What differs between characters and sprites when an object of the field changes.
struct CFieldObjectKind {
  const char* tempPrefix;  // the new picture's name while an effect replaces the old one, before the object's name
  const char* tempPath;    // its name during an instant change
  const char* event;       // the announcement of the effect form
  CDecorNameSets::Kind names;
  int depthFileId;           // a depth of another kind than void or int (instant form)
  int effectDepthFileId;     // the same in the effect form
  bool treeBoundsReplacing;  // whether the position words measure the subtree while replacing an object
  bool treeBoundsNew;        // the same for a new object
};

// The instant change: a new node takes the old one's position, then its place in the drawing order (a void z) or
// the depth z, and the old node goes; without an old node z must be an int. The node gets its origin and place at
// once and the screen records the path.
void ChangeFieldObjectNow(CAdventureView& view, const std::string& name, std::unique_ptr<CNodeBase> node,
                          CNodeBase* old, const CAdvPlacement& place, const CFieldObjectKind& kind);

// The change through an effect, as a work page: with an old node the new one is created under the temporary name
// at the old one's position (drawn right after it for a void z, else at depth z), announced, and the effect thread
// crosses from the old path to the temporary one; without, it is created under its own name and the effect gets
// "old" = "".
void AppendFieldObjectEffect(CAdventureView& view, const std::string& name, std::unique_ptr<CNodeBase> node,
                             CNodeBase* old, const CAdvPlacement& place, const CAdvTransition& transition,
                             const CFieldObjectKind& kind);
