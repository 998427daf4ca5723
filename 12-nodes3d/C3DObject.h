#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/threads/CScriptObject.h"
#include "12-nodes3d/T3DNode.h"

// A 3D node that is an instance of a script class (type 2006, Create3DObject): the script object's requests,
// events and script run on a 3D node, whose frame is a plain frame; what the player sees are its 3D children.
class C3DObject : public T3DNode<CScriptObject> {
 public:
  static constexpr std::int32_t kTypeCode = 2006;

  C3DObject(CPath scriptPath, CScriptCommand creation)
      : T3DNode<CScriptObject>(0, 0, 0, std::move(scriptPath), std::move(creation)) {}
  C3DObject(const C3DObject& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DObject>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }

 protected:
  // The object's own 3D motions run in its 3D channels.
  void AddOwnAction(CAction& action) override {
    if (!AddAction3D(&action)) {
      CScriptObject::AddOwnAction(action);
    }
  }
};
