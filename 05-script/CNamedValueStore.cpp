/*
 * Keeps script values in a name-ordered map and moves them through a binary stream. Reading must
 * take count, names and values in the order Write puts them.
 */
#include "05-script/CNamedValueStore.h"

#include "02-base/serial/CBinaryStream.h"
#include "05-script/ContainerSupport.h"

void CNamedValueStore::Set(const std::string& name, const CScriptValue& value) {
  // try_emplace leaves an existing entry untouched, so a repeated name needs the separate Assign.
  const auto [it, inserted] = entries_.try_emplace(name, value);
  if (!inserted) {
    it->second.Assign(value);
  }
}

const CScriptValue* CNamedValueStore::Find(std::string_view name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

void CNamedValueStore::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  entries_.clear();
  const std::int32_t count = ReadCount(stream);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name;
    stream.TransferString(name);
    CScriptValue value;
    value.Serialize(stream);
    // Going through Set lets a repeated name replace the earlier value.
    Set(name, value);
  }
}

void CNamedValueStore::Write(CBinaryStream& stream) const {
  WriteCount(stream, entries_.size());
  for (const auto& [name, value] : entries_) {
    // TransferString also fills strings when reading, so it gets a modifiable copy, not the map's
    // key.
    std::string text = name;
    stream.TransferString(text);
    value.Write(stream);
  }
}
