/*
 * Passes lock requests on to the script object and tells the caller whether to stop.
 */
#include "09-scene/control/LockRequests.h"

#include "09-scene/threads/CScriptObject.h"

bool TakeLockRequest(CScriptObject& object, const CScriptCommand& message) {
  const std::string& name = message.GetName();
  if (name == CScriptObject::kLockRequest || name == CScriptObject::kUnlockRequest) {
    // The qualified call skips virtual dispatch, so a derived Request that begins with this
    // function is not entered again.
    object.CScriptObject::Request(message);
    return true;
  }
  return object.IsLocked();
}
