#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "02-base/serial/CSerializable.h"
#include "02-base/startup/CGlobalInit.h"
#include "05-script/CScriptType.h"

class CDecorRef;
class CScriptCommand;
class CScriptList;
class CScriptMap;
class CScriptSet;
class CScriptStruct;
class CScriptVector;
class IScriptMethodTarget;

// The one value of the script language: a type and the payload its kind calls for. Values are plain data: a copy
// copies the whole payload, and no two values share a payload object (a decor value's node is the one weak link).
//
// C++ copy and assignment copy any value. Assign is the script assignment, which refuses a source of a kind that
// holds no value (empty, variant, unknown) as an internal error.
class CScriptValue : public CSerializable {
 public:
  CScriptValue();
  // The default payload of the type's kind: false, 0, 0.0, empty string, empty command, struct or container.
  explicit CScriptValue(const CScriptType& type);
  CScriptValue(const CScriptValue& other);
  CScriptValue(CScriptValue&& other) noexcept;
  CScriptValue& operator=(const CScriptValue& other);
  CScriptValue& operator=(CScriptValue&& other) noexcept;
  ~CScriptValue() override;

  const CScriptType& GetType() const { return type_; }
  std::int32_t GetKind() const { return type_.GetKind(); }
  bool IsEmpty() const { return type_.GetKind() == kKindNone; }

  // Destroys the payload; the value becomes the empty value.
  void Clear();

  void SetBool(bool value);
  void SetInt(std::int32_t value);
  void SetFloat(double value);
  // The number of percent: 50 means 50 %.
  void SetPercent(double value);
  void SetColor(std::uint32_t argb);
  void SetString(std::string value);
  void SetVoid();
  void SetCommand(const CScriptCommand& command);
  void SetCommand(CScriptCommand&& command);
  void SetDecor(const CDecorRef& decor);
  void SetStruct(std::string structName, const CScriptStruct& members);
  // An element type of kind 0 takes the payload's own (GetElementType).
  void SetVector(const CScriptType& elementType, const CScriptVector& vector);

  // Script assignment; self-assignment changes nothing.
  const CScriptValue& Assign(const CScriptValue& source);

  // Payload readers: the payload of the value's kind, or false / 0 / 0.0 / "" / null for a value of another kind.
  bool GetBool() const;
  std::int32_t GetInt() const;
  // The double of a float or a percent value.
  double GetFloat() const;
  std::uint32_t GetColor() const;
  const std::string& GetString() const;
  CScriptCommand* GetCommand();
  const CScriptCommand* GetCommand() const;
  CScriptStruct* GetStruct();
  const CScriptStruct* GetStruct() const;
  CDecorRef* GetDecor();
  const CDecorRef* GetDecor() const;
  CScriptVector* GetVector();
  const CScriptVector* GetVector() const;
  CScriptList* GetList();
  const CScriptList* GetList() const;
  CScriptSet* GetSet();
  const CScriptSet* GetSet() const;
  CScriptMap* GetMap();
  const CScriptMap* GetMap() const;

  // Structural equality; values of different types are never equal.
  bool IsEqual(const CScriptValue& other) const;
  // The total order of set elements and map keys: kind codes first, then the payloads.
  static bool Less(const CScriptValue& a, const CScriptValue& b);
  static bool LessOrEqual(const CScriptValue& a, const CScriptValue& b);

  // The text form: 12, 2.125, 12.5%, "text", RGBA(255,0,0,128), list<int>{1, 2}, ...
  std::string ToDebugString() const;

  // The type, then the payload of its kind (bool 1 byte, int 4, float and percent 8, colour 4, string and 0 byte,
  // command, struct, containers). Decor, void and variant values cannot be stored: writing or reading one is an
  // internal error.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  // The receiver of method calls on this value: command, decor and containers; null for other kinds.
  IScriptMethodTarget* GetMethodTarget();

 private:
  using Payload = std::variant<std::monostate, bool, std::int32_t, double, std::uint32_t, std::string,
                               std::unique_ptr<CScriptCommand>, std::unique_ptr<CScriptStruct>,
                               std::unique_ptr<CDecorRef>, std::unique_ptr<CScriptVector>, std::unique_ptr<CScriptList>,
                               std::unique_ptr<CScriptSet>, std::unique_ptr<CScriptMap>>;

  static Payload ClonePayload(const Payload& payload);
  void SetKind(std::int32_t kind);
  void Read(CBinaryStream& stream);

  CScriptType type_;
  Payload payload_;
};

// The value order as a comparator: set elements and map keys.
struct CValueLess {
  bool operator()(const CScriptValue& a, const CScriptValue& b) const { return CScriptValue::Less(a, b); }
};

CScriptValue MakeVoidValue();
CScriptValue MakeBoolValue(bool value);
CScriptValue MakeIntValue(std::int32_t value);
CScriptValue MakeFloatValue(double value);
CScriptValue MakePercentValue(double value);
CScriptValue MakeStringValue(std::string value);
CScriptValue MakeColorValue(std::uint32_t argb);

// The strings a script makes (joined, replaced, converted) hold at most this many bytes. A game's longest strings, a
// message text built up piece by piece or a chapter's text kept in a variable, stay far below it; a script that
// lengthens a string without end meets it after a few frames and stops with a "Script Error" box instead of taking
// the computer's memory. Strings read whole from files (literals, saved values) are as long as the file makes them,
// and an operation that makes nothing longer passes them on: only growth past the bound is refused.
inline constexpr std::size_t kMaxScriptStringBytes = std::size_t{1} << 20;
// The fatal "Script Error" box (20738) when a result of this many bytes passes kMaxScriptStringBytes and is longer
// than the longest string it was made from (longestSource).
void RequireScriptStringLength(std::size_t bytes, std::size_t longestSource);
// MakeStringValue for a string a script made from strings of at most longestSource bytes: RequireScriptStringLength
// first.
CScriptValue MakeScriptStringValue(std::string text, std::size_t longestSource);

// A string value that is this word (argument words such as "Auto" or "None").
inline bool IsWord(const CScriptValue& value, std::string_view word) {
  return value.GetKind() == kKindString && value.GetString() == word;
}

// The start-up row of the empty text that GetString returns for a value holding no text.
extern const CGlobalInit kEmptyTextGlobal;
