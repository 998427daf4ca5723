#include "10-action/flow/CJumpToIndexAction.h"

#include "09-scene/threads/CHandlerRef.h"

void CJumpToIndexAction::Execute(CHandlerRef& position) const { position.Jump(jump_, relative_); }

void CJumpToIndexAction::ComputeJump(CScriptContext& /*context*/, std::int32_t& index) const {
  // Wrapping arithmetic: a jump never overflows into undefined behaviour, it only lands outside the body.
  index = relative_ ? static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + static_cast<std::uint32_t>(jump_))
                    : jump_;
}

std::string CJumpToIndexAction::DescribeFields() const {
  return (relative_ ? "relative " : "absolute ") + std::to_string(jump_);
}
