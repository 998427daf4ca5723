#pragma once

#include <deque>
#include <list>
#include <set>
#include <string>
#include <string_view>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"
#include "05-script/IScriptMethodTarget.h"

// What the element containers of the script values (vector, list, set) share: an element type (kind 0 when not
// fixed), the elements in the container's order, their comparison, their text and their serial form. Each
// container adds its own operations and methods.
template <typename Container>
class CScriptElements : public CSerializable, public IScriptMethodTarget {
 public:
  CScriptElements(const CScriptElements& other) = default;
  CScriptElements& operator=(const CScriptElements&) = delete;
  ~CScriptElements() override = default;

  // Replaces the elements by copies of the source's; the element type stays.
  void Assign(const CScriptElements& source);

  const CScriptType& GetDeclaredElementType() const { return elementType_; }
  // The declared element type, or the one type all elements share, else variant.
  CScriptType GetElementType() const;

  int Size() const { return static_cast<int>(elements_.size()); }
  void Clear() { elements_.clear(); }

  static bool IsEqual(const CScriptElements& a, const CScriptElements& b);
  static bool Less(const CScriptElements& a, const CScriptElements& b);
  static bool LessOrEqual(const CScriptElements& a, const CScriptElements& b);

  // The element count (int32), then each element as a whole value, in order. Reading replaces the elements (in a
  // set, an element equivalent to one already read is dropped).
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

 protected:
  explicit CScriptElements(CScriptType elementType) : elementType_(std::move(elementType)) {}

  // "<kind><type>{a, b}".
  std::string ElementsText(std::string_view kind) const;

  CScriptType elementType_;
  Container elements_;
};

extern template class CScriptElements<std::deque<CScriptValue>>;
extern template class CScriptElements<std::list<CScriptValue>>;
extern template class CScriptElements<std::set<CScriptValue, CValueLess>>;
