/*
 * Keeps the local variables of running script code as a stack of call levels, each a stack of
 * blocks with named values. Declare writes to the innermost block, Find searches outwards through
 * the innermost level, and closing a block or level destroys its variables. To have parameters in
 * place before the code runs, a caller opens a level, declares them and reserves it, so the next
 * PushLevel adds nothing. Changes that need an open level raise an internal error without one,
 * while lookups just find nothing.
 */
#include "05-script/CScriptVariableTable.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"

namespace {
constexpr int kScriptVariableTableFileId = 20734;
}

void CScriptBlockScope::Serialize(CBinaryStream& stream) {
  stream.Transfer(tag_);
  SerializeMemberMap(stream, variables_);
}

void CScriptCallLevel::Serialize(CBinaryStream& stream) {
  SerializeOwnedList(stream, blocks_, [] { return std::make_unique<CScriptBlockScope>(); });
}

CScriptVariableTable::CScriptVariableTable(const CScriptVariableTable& other) : pending_(other.pending_) {
  CopyOwnedList(levels_, other.levels_);
}

CScriptVariableTable& CScriptVariableTable::operator=(const CScriptVariableTable& other) {
  // Self-assignment leaves the levels untouched, so pointers from Find stay valid.
  if (this != &other) {
    CopyOwnedList(levels_, other.levels_);
    pending_ = other.pending_;
  }
  return *this;
}

void CScriptVariableTable::PushLevel() {
  // PushLevel, Declare, ReserveLevel, PushLevel opens one level, not two, so a single PopLevel
  // undoes it.
  if (pending_) {
    pending_ = false;
    return;
  }
  auto level = std::make_unique<CScriptCallLevel>();
  level->GetBlocks().push_back(std::make_unique<CScriptBlockScope>(-1));
  levels_.push_back(std::move(level));
}

void CScriptVariableTable::ReserveLevel() {
  if (pending_) {
    RaiseInternalError(kScriptVariableTableFileId, 199);
  }
  pending_ = true;
}

void CScriptVariableTable::PopLevel() {
  if (levels_.empty()) {
    RaiseInternalError(kScriptVariableTableFileId, 131);
  }
  // Blocks close innermost first, as PopBlocks (-1) would close them.
  COwnedList<CScriptBlockScope>& blocks = levels_.back()->GetBlocks();
  while (!blocks.empty()) {
    blocks.pop_back();
  }
  levels_.pop_back();
}

void CScriptVariableTable::PushBlock(std::int32_t tag) {
  if (levels_.empty()) {
    RaiseInternalError(kScriptVariableTableFileId, 146);
  }
  levels_.back()->GetBlocks().push_back(std::make_unique<CScriptBlockScope>(tag));
}

void CScriptVariableTable::PopBlocks(std::int32_t tag) {
  if (levels_.empty()) {
    RaiseInternalError(kScriptVariableTableFileId, 161);
  }
  COwnedList<CScriptBlockScope>& blocks = levels_.back()->GetBlocks();
  if (blocks.empty()) {
    RaiseInternalError(kScriptVariableTableFileId, 168);
  }
  // With tags -1, 0, 1, 2 from the outside in, PopBlocks(1) closes 2 and 1 and stops at 0. A tag
  // of -1 closes the base block too; the level then stays open without blocks.
  while (!blocks.empty() && blocks.back()->GetTag() >= tag) {
    blocks.pop_back();
  }
}

void CScriptVariableTable::Declare(const std::string& name, const CScriptTypedValue& value) {
  Declare(name, CScriptTypedValue(value));
}

void CScriptVariableTable::Declare(const std::string& name, CScriptTypedValue&& value) {
  if (levels_.empty()) {
    RaiseInternalError(kScriptVariableTableFileId, 61);
  }
  // In a level whose blocks are all closed, the value is dropped without an error.
  if (CScriptBlockScope* block = InnermostBlock()) {
    block->GetVariables().insert_or_assign(name, std::move(value));
  }
}

bool CScriptVariableTable::Contains(std::string_view name) const {
  // Only the innermost block counts: a name declared further out gives false here although Find
  // returns it.
  const CScriptBlockScope* block = InnermostBlock();
  return block != nullptr && block->GetVariables().find(name) != block->GetVariables().end();
}

CScriptTypedValue* CScriptVariableTable::Find(std::string_view name) {
  if (levels_.empty()) {
    return nullptr;
  }
  COwnedList<CScriptBlockScope>& blocks = levels_.back()->GetBlocks();
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
    CMemberMap& variables = (*block)->GetVariables();
    if (auto found = variables.find(name); found != variables.end()) {
      return &found->second;
    }
  }
  return nullptr;
}

int CScriptVariableTable::TopBlockSize() const {
  const CScriptBlockScope* block = InnermostBlock();
  return block != nullptr ? static_cast<int>(block->GetVariables().size()) : 0;
}

void CScriptVariableTable::Clear() {
  levels_.clear();
  // A reservation left standing would make the next PushLevel open nothing, with no level there to
  // use.
  pending_ = false;
}

CScriptBlockScope* CScriptVariableTable::InnermostBlock() const {
  if (levels_.empty() || levels_.back()->GetBlocks().empty()) {
    return nullptr;
  }
  return levels_.back()->GetBlocks().back().get();
}
