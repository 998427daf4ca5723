#pragma once

#include <cstdint>

class CScriptContext;
class CScriptValue;

// What the decor waits ask of their target (a node path string from the context's root, or decor values): the
// largest rest time of its timed actions of the kind, and whether any of them still runs. A target of another
// kind is an internal error.
std::uint32_t GetDecorRestTime(CScriptContext& context, const CScriptValue& target, std::int32_t kind);
bool IsDecorActing(CScriptContext& context, const CScriptValue& target, std::int32_t kind);
