/*
 * Gives script lists their methods through one table that pairs a name with an argument shape, a
 * result kind and the code to run. CallMethod runs calls from that table and GetMethodType types
 * them from the same one, so a new method is added in a single place. Positional reads pass
 * through CheckedIndex, while removals test their own bounds and ignore a bad position.
 */
#include "05-script/CScriptList.h"

#include <iterator>

#include "02-base/errors/CException.h"
#include "05-script/ContainerSupport.h"

namespace {

using A = MethodArgs;
using R = MethodResult;
using L = CScriptList;

// Lists are reached by position by walking from the first element.
std::list<CScriptValue>::const_iterator ElementAt(const L& list, const CScriptValue& index) {
  // The index is checked against the size before the walk, since std::next past the end is
  // undefined. The cost grows with the index: position 3 takes three steps from the first element.
  return std::next(list.Elements().begin(), static_cast<std::ptrdiff_t>(CheckedIndex(index, list.Elements().size())));
}

const CScriptValue& FrontOrBack(const L& list, bool back) {
  // front and back of an empty std::list are undefined, so this case throws before either is
  // reached.
  if (list.Elements().empty()) {
    throw CException_Operate();
  }
  return back ? list.Elements().back() : list.Elements().front();
}

const CMethodTable<L>& ListMethods() {
  // Built once, on the first call, and shared by later ones; the language makes this
  // initialization thread-safe.
  static const CMethodTable<L> table = {
      {"size",
       ContainerMethod<A::None, R::Int, L>([](CScriptValue& r, L& l, MethodArgValues) { r = MakeIntValue(l.Size()); })},
      {"push_front", ContainerMethod<A::First, R::Void, L>([](CScriptValue& r, L& l, MethodArgValues args) {
         l.PushFront(args[0]);
         r = MakeVoidValue();
       })},
      {"push_back", ContainerMethod<A::First, R::Void, L>([](CScriptValue& r, L& l, MethodArgValues args) {
         l.PushBack(args[0]);
         r = MakeVoidValue();
       })},
      {"pop_front", ContainerMethod<A::None, R::Void, L>([](CScriptValue& r, L& l, MethodArgValues) {
         l.PopFront();
         r = MakeVoidValue();
       })},
      {"pop_back", ContainerMethod<A::None, R::Void, L>([](CScriptValue& r, L& l, MethodArgValues) {
         l.PopBack();
         r = MakeVoidValue();
       })},
      {"at", ContainerMethod<A::Index, R::First, L>(
                 [](CScriptValue& r, L& l, MethodArgValues args) { r = *ElementAt(l, args[0]); })},
      {"front", ContainerMethod<A::None, R::First, L>(
                    [](CScriptValue& r, L& l, MethodArgValues) { r = FrontOrBack(l, false); })},
      {"back",
       ContainerMethod<A::None, R::First, L>([](CScriptValue& r, L& l, MethodArgValues) { r = FrontOrBack(l, true); })},
      {"erace", ContainerMethod<A::Index, R::Void, L>([](CScriptValue& r, L& l, MethodArgValues args) {
         // The raw index goes to Erase, not through CheckedIndex: on a list of 3 elements,
         // position 3 removes nothing.
         l.Erase(args[0].GetInt());
         r = MakeVoidValue();
       })},
      {"clear", ContainerMethod<A::None, R::Void, L>([](CScriptValue& r, L& l, MethodArgValues) {
         l.Clear();
         r = MakeVoidValue();
       })},
  };
  return table;
}

}  // namespace

void CScriptList::PopFront() {
  // pop_front on an empty std::list is undefined, hence the test; PopBack needs it for the same
  // reason.
  if (!elements_.empty()) {
    elements_.pop_front();
  }
}

void CScriptList::PopBack() {
  if (!elements_.empty()) {
    elements_.pop_back();
  }
}

void CScriptList::Erase(int index) {
  // Size() itself is excluded because it would reach end(), which must not be erased.
  if (index >= 0 && index < Size()) {
    elements_.erase(std::next(elements_.begin(), index));
  }
}

std::string CScriptList::ToDebugString() const { return ElementsText("list"); }

void CScriptList::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, ListMethods(), result);
}

CScriptType CScriptList::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                       const CScriptType& containerType) {
  return InvokeMethodByName(name, ListMethods(), argTypes, containerType);
}
