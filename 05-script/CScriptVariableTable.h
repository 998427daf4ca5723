#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/OwnedList.h"

// One open block of script code: the depth tag the code gave it (-1 for the base block of a call level) and the
// locals declared in it.
class CScriptBlockScope : public CSerializable {
 public:
  explicit CScriptBlockScope(std::int32_t tag = -1) : tag_(tag) {}

  std::int32_t GetTag() const { return tag_; }
  CMemberMap& GetVariables() { return variables_; }
  const CMemberMap& GetVariables() const { return variables_; }

  // The tag (int32), then the variables as a member map: count, then name, declared type and value per variable
  // in ascending name order.
  void Serialize(CBinaryStream& stream) override;

 private:
  std::int32_t tag_;
  CMemberMap variables_;
};

// The blocks of one running function or label, innermost last.
class CScriptCallLevel : public CSerializable {
 public:
  CScriptCallLevel() = default;
  CScriptCallLevel(const CScriptCallLevel& other) { CopyOwnedList(blocks_, other.blocks_); }
  CScriptCallLevel& operator=(const CScriptCallLevel& other) {
    CopyOwnedList(blocks_, other.blocks_);
    return *this;
  }

  COwnedList<CScriptBlockScope>& GetBlocks() { return blocks_; }
  const COwnedList<CScriptBlockScope>& GetBlocks() const { return blocks_; }

  // The block count (int32), then each block in order. Reading replaces the blocks.
  void Serialize(CBinaryStream& stream) override;

 private:
  COwnedList<CScriptBlockScope> blocks_;
};

// The locals of the code a script context runs: a stack of call levels, each a stack of block scopes. Names are
// found from the innermost block outwards within the innermost call level only, so a callee never sees its caller's
// locals. Pointers handed out by Find stay valid until the block holding the variable is closed.
class CScriptVariableTable {
 public:
  CScriptVariableTable() = default;
  CScriptVariableTable(const CScriptVariableTable& other);
  CScriptVariableTable& operator=(const CScriptVariableTable& other);
  virtual ~CScriptVariableTable() = default;

  // Opens a call level with a base block (tag -1), unless a level was reserved: then only the reservation is used.
  void PushLevel();
  // Marks the innermost level as opened for the next PushLevel (a call declares its parameters in it first).
  void ReserveLevel();
  // Closes every block of the innermost level and removes the level.
  void PopLevel();
  // Opens a block with the depth tag in the innermost level.
  void PushBlock(std::int32_t tag);
  // Closes the innermost blocks while their tag is at least the given one.
  void PopBlocks(std::int32_t tag);
  // Stores a copy under the name in the innermost block; an existing variable of that name there is replaced.
  void Declare(const std::string& name, const CScriptTypedValue& value);
  void Declare(const std::string& name, CScriptTypedValue&& value);
  bool Contains(std::string_view name) const;
  CScriptTypedValue* Find(std::string_view name);
  int TopBlockSize() const;
  // Destroys every level and clears the reservation.
  void Clear();

  bool IsPending() const { return pending_; }
  COwnedList<CScriptCallLevel>& GetLevels() { return levels_; }
  const COwnedList<CScriptCallLevel>& GetLevels() const { return levels_; }

 private:
  CScriptBlockScope* InnermostBlock() const;

  COwnedList<CScriptCallLevel> levels_;
  bool pending_ = false;
};
