/*
 * Builds, prints, compares and stores script types, which form a tree: a container's type holds
 * the types of its elements, and printing, comparing and serializing recurse down it. IsSame asks
 * for identity, while Accepts is a one-way test that lets a declared variant stand for other kinds
 * at any depth. Write and the reading half of Serialize must keep the same field order, since the
 * kind read first decides what follows.
 */
#include "05-script/CScriptType.h"

#include "02-base/serial/CBinaryStream.h"
#include "05-script/SerialNesting.h"

CScriptType CScriptType::MakeContainer(std::int32_t containerKind, std::int32_t elementKind) {
  CScriptType type(containerKind);
  // Element kind 0 still adds an entry, so Count gives 1 even while the element type is open.
  type.elements_.emplace_back(elementKind);
  return type;
}

CScriptType CScriptType::MakeMap(const CScriptType& keyType, const CScriptType& valueType) {
  CScriptType type(kKindMap);
  type.elements_ = {keyType, valueType};
  return type;
}

CScriptType CScriptType::MakeStruct(std::string structName) {
  CScriptType type(kKindStruct);
  type.structName_ = std::move(structName);
  return type;
}

const CScriptType& CScriptType::GetElementType(int index) const {
  // A static object, so the reference returned for an index out of range stays valid after the
  // call.
  static const CScriptType empty;
  if (index < 0 || index >= Count()) {
    return empty;
  }
  return elements_[static_cast<std::size_t>(index)];
}

std::string CScriptType::KindName(std::int32_t kind) {
  switch (kind) {
    case kKindBool:
      return "bool";
    case kKindInt:
      return "int";
    case kKindFloat:
      return "float";
    case kKindPercent:
      return "percent";
    case kKindColor:
      return "color";
    case kKindString:
      return "string";
    case kKindCommand:
      return "command";
    case kKindStruct:
      return "struct";
    case kKindDecor:
      return "decor";
    case kKindVector:
      return "vector";
    case kKindList:
      return "list";
    case kKindSet:
      return "set";
    case kKindMap:
      return "map";
    case kKindVoid:
      return "void";
    case kKindVariant:
      return "variant";
    default:
      return "unknown";
  }
}

std::string CScriptType::ToString() const {
  std::string text = KindName(kind_);
  if (!elements_.empty()) {
    text += '<';
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      text += elements_[i].ToString();
    }
    text += '>';
  }
  if (reference_) {
    text += '*';
  }
  return text;
}

bool CScriptType::IsSame(const CScriptType& a, const CScriptType& b) {
  // The size test keeps the loop within both lists. It also makes a vector with no element type
  // differ from one whose element is of kind 0.
  if (a.kind_ != b.kind_ || a.elements_.size() != b.elements_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.elements_.size(); ++i) {
    if (!IsSame(a.elements_[i], b.elements_[i])) {
      return false;
    }
  }
  return a.kind_ != kKindStruct || a.structName_ == b.structName_;
}

bool CScriptType::Accepts(const CScriptType& declared, const CScriptType& actual) {
  switch (declared.kind_) {
    case kKindStruct:
      return actual.kind_ == kKindStruct && declared.structName_ == actual.structName_;
    case kKindVector:
    case kKindList:
    case kKindSet:
      // Declared vector<variant> takes vector<int>: both kinds are 200, then variant takes 2
      // because it is not 1000. The reverse fails, as 2 against 1001 goes to IsSame.
      return actual.kind_ == declared.kind_ && Accepts(declared.GetElementType(0), actual.GetElementType(0));
    case kKindMap:
      return actual.kind_ == kKindMap && Accepts(declared.GetElementType(0), actual.GetElementType(0)) &&
             Accepts(declared.GetElementType(1), actual.GetElementType(1));
    case kKindVariant:
      return actual.kind_ != kKindVoid;
    default:
      return IsSame(declared, actual);
  }
}

void CScriptType::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  const CSerialNesting nesting(stream);
  // The object may have held another type, and the incoming layout need not mention these fields,
  // so they are cleared first.
  reference_ = false;
  structName_.clear();
  elements_.clear();
  stream.Transfer(kind_);
  if (kind_ == kKindStruct) {
    stream.TransferString(structName_);
  } else if (IsContainerKind(kind_)) {
    std::int32_t count = 0;
    stream.Transfer(count);
    // A zero or negative count reads no element types.
    for (std::int32_t i = 0; i < count; ++i) {
      CScriptType element;
      element.Serialize(stream);
      elements_.push_back(std::move(element));
    }
  }
}

void CScriptType::Write(CBinaryStream& stream) const {
  // The stream's transfer calls can also read into their argument, so this const method passes
  // copies. A vector<int> goes out as 200, 1, 2.
  std::int32_t kind = kind_;
  stream.Transfer(kind);
  if (kind_ == kKindStruct) {
    std::string name = structName_;
    stream.TransferString(name);
  } else if (IsContainerKind(kind_)) {
    auto count = static_cast<std::int32_t>(elements_.size());
    stream.Transfer(count);
    for (const CScriptType& element : elements_) {
      element.Write(stream);
    }
  }
}
