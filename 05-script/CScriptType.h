#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "02-base/serial/CSerializable.h"

// Kind codes of script types. A kind outside this list reads and prints as "unknown".
inline constexpr std::int32_t kKindNone = 0;
inline constexpr std::int32_t kKindBool = 1;
inline constexpr std::int32_t kKindInt = 2;
inline constexpr std::int32_t kKindFloat = 3;
inline constexpr std::int32_t kKindPercent = 4;
inline constexpr std::int32_t kKindColor = 5;
inline constexpr std::int32_t kKindString = 6;
inline constexpr std::int32_t kKindCommand = 100;
inline constexpr std::int32_t kKindStruct = 101;
inline constexpr std::int32_t kKindDecor = 102;
inline constexpr std::int32_t kKindVector = 200;
inline constexpr std::int32_t kKindList = 201;
inline constexpr std::int32_t kKindSet = 202;
inline constexpr std::int32_t kKindMap = 203;
inline constexpr std::int32_t kKindVoid = 1000;
inline constexpr std::int32_t kKindVariant = 1001;

inline bool IsContainerKind(std::int32_t kind) { return kind >= kKindVector && kind <= kKindMap; }

// The kinds whose values hold something: all but the empty, void, variant and unknown kinds.
inline bool IsValueKind(std::int32_t kind) {
  return (kind >= kKindBool && kind <= kKindString) || (kind >= kKindCommand && kind <= kKindDecor) ||
         IsContainerKind(kind);
}

// The static type of a script value, variable, argument or expression: a kind, the element types of a container
// (one for vector, list and set; key then value for map; an element of kind 0 is not fixed yet) and the name of a
// struct type. The reference flag marks the type of an expression that names a storage place; it is printed as
// "*" but neither compared nor stored.
class CScriptType : public CSerializable {
 public:
  CScriptType() = default;
  explicit CScriptType(std::int32_t kind) : kind_(kind) {}
  // Most types are plain kinds without element types or a struct name: their copy leaves the two empty members as
  // they were built rather than copying nothing through the library.
  CScriptType(const CScriptType& other) : CSerializable(other), reference_(other.reference_), kind_(other.kind_) {
    if (!other.elements_.empty()) {
      elements_ = other.elements_;
    }
    if (!other.structName_.empty()) {
      structName_ = other.structName_;
    }
  }
  CScriptType(CScriptType&&) noexcept = default;
  CScriptType& operator=(const CScriptType&) = default;
  CScriptType& operator=(CScriptType&&) noexcept = default;
  ~CScriptType() override = default;

  // (200, 102) gives vector<decor>.
  static CScriptType MakeContainer(std::int32_t containerKind, std::int32_t elementKind);
  static CScriptType MakeMap(const CScriptType& keyType, const CScriptType& valueType);
  static CScriptType MakeStruct(std::string structName);

  void Assign(const CScriptType& other) { *this = other; }
  // Back to a plain type of the kind (the empty type by default), keeping the storage already held.
  void Reset(std::int32_t kind = kKindNone) {
    reference_ = false;
    kind_ = kind;
    elements_.clear();
    structName_.clear();
  }

  std::int32_t GetKind() const { return kind_; }
  bool IsReference() const { return reference_; }
  void SetReference(bool reference) { reference_ = reference; }

  int Count() const { return static_cast<int>(elements_.size()); }
  // The element type at the index, or the empty type when there is none.
  const CScriptType& GetElementType(int index) const;
  void AddElementType(const CScriptType& type) { elements_.push_back(type); }

  const std::string& GetStructName() const { return structName_; }

  static std::string KindName(std::int32_t kind);
  // "map<string,vector<int>>"; a struct type prints as "struct".
  std::string ToString() const;

  // Exact equality of kind, element types (recursively) and, for structs, the struct name.
  static bool IsSame(const CScriptType& a, const CScriptType& b);
  // Whether a value of type actual may be stored under type declared.
  static bool Accepts(const CScriptType& declared, const CScriptType& actual);

  // Kind (int32); for a struct its name and a 0 byte; for a container the count of element types (int32) and each
  // element type in this layout. The reference flag is not stored; reading clears it.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

 private:
  bool reference_ = false;
  std::int32_t kind_ = kKindNone;
  std::vector<CScriptType> elements_;
  std::string structName_;
};
