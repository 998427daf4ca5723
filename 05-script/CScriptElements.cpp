/*
 * Backs the deque, list and set containers with one shared body of code. Comparison, text and the
 * serial form are handed to the Values helpers, which work on the raw container; this class adds
 * the element type and the choice between reading and writing. The text shows the type
 * GetElementType reports, not the declared one alone.
 */
#include "05-script/CScriptElements.h"

#include "05-script/ContainerSupport.h"

template <typename Container>
void CScriptElements<Container>::Assign(const CScriptElements& source) {
  if (this != &source) {
    elements_ = source.elements_;
  }
}

template <typename Container>
CScriptType CScriptElements<Container>::GetElementType() const {
  return ValuesElementType(elementType_, elements_);
}

template <typename Container>
bool CScriptElements<Container>::IsEqual(const CScriptElements& a, const CScriptElements& b) {
  return ValuesEqual(a.elements_, b.elements_);
}

template <typename Container>
bool CScriptElements<Container>::Less(const CScriptElements& a, const CScriptElements& b) {
  return ValuesLess(a.elements_, b.elements_, false);
}

template <typename Container>
bool CScriptElements<Container>::LessOrEqual(const CScriptElements& a, const CScriptElements& b) {
  return ValuesLess(a.elements_, b.elements_, true);
}

template <typename Container>
std::string CScriptElements<Container>::ElementsText(std::string_view kind) const {
  return ValuesText(kind, GetElementType(), elements_);
}

template <typename Container>
void CScriptElements<Container>::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  // Reading adds to the container, so old elements have to go first or they would mix with the
  // read ones.
  elements_.clear();
  // At the end of a sequence; a set places the value by its order and drops an equivalent one.
  ReadValues(stream, [this](CScriptValue&& value) { elements_.insert(elements_.end(), std::move(value)); });
}

template <typename Container>
void CScriptElements<Container>::Write(CBinaryStream& stream) const {
  WriteValues(stream, elements_);
}

// The member bodies are visible only here, so a further container type needs its own line here and
// a matching extern declaration in the header, or it will not link.
template class CScriptElements<std::deque<CScriptValue>>;
template class CScriptElements<std::list<CScriptValue>>;
template class CScriptElements<std::set<CScriptValue, CValueLess>>;
