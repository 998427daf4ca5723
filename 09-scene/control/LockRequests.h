#pragma once

class CScriptCommand;
class CScriptObject;

// The first step of every control's and hit area's requests: "#Lock" and "#Unlock" go to the script object. True
// when the message was one of them, or when the object is locked, so that the caller's own requests stop there.
bool TakeLockRequest(CScriptObject& object, const CScriptCommand& message);
