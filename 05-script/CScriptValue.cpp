/*
 * Implements the script value: a type paired with a payload variant that holds scalars and strings
 * directly and the larger kinds through owning pointers. The kind decides which payload
 * alternative is held; the constructor and setters keep the two in step, and comparison, printing
 * and writing switch on the kind and rely on that match. Copies are deep, and a moved-from value
 * becomes empty. Assign is a copy that first checks the kind. The stored form is the type followed
 * by the payload, so Read builds a default value of the type and then fills it.
 */
#include "05-script/CScriptValue.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptSet.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptVector.h"
#include "05-script/SerialNesting.h"

namespace {

constexpr int kScriptValueFileId = 20738;
constexpr int kStringBoundLine = 1540;

// Texts of numbers, colours and strings are formatted into a buffer of this size and cut to fit.
constexpr std::size_t kTextBufferSize = 1024;

// Null in two cases: the variant holds another alternative, or the slot's own pointer is null.
template <class T>
T* PayloadOf(const std::unique_ptr<T>* slot) {
  return slot != nullptr ? slot->get() : nullptr;
}

template <class T>
std::unique_ptr<T> CloneOf(const std::unique_ptr<T>& source) {
  return source ? std::make_unique<T>(*source) : nullptr;
}

// Decimals of a float text: counted on the magnitude, one to eight, until the scaled value has no fraction.
int CountDecimals(double value) {
  double t = std::fabs(value) * 10.0;
  int n = 1;
  // For 0.25, t is 2.5 with n 1, then 25 with n 2, where the loop ends: two decimals. A whole
  // number stops at once with one decimal, and 1/3 runs to the bound of eight. NaN and infinity
  // fail the comparison and give one.
  while (t > std::trunc(t) && n < 8) {
    t *= 10.0;
    ++n;
  }
  return n;
}

std::string NumberText(double value) {
  char buffer[kTextBufferSize];
  FormatText(buffer, sizeof buffer, "%.*f", CountDecimals(value), value);
  return buffer;
}

// Script assignment takes every value but the empty, variant and unknown ones.
bool IsAssignableKind(std::int32_t kind) { return IsValueKind(kind) || kind == kKindVoid; }

// The empty value and every kind that holds a value can be stored, but for decor (checked first).
bool IsStorableKind(std::int32_t kind) { return kind == kKindNone || IsValueKind(kind); }

}  // namespace

CScriptValue::CScriptValue() = default;

// Keeps the whole type, element types and struct name included, and gives the payload the default
// of its kind. Empty, void, variant and unknown kinds get no payload.
CScriptValue::CScriptValue(const CScriptType& type) : type_(type) {
  switch (type.GetKind()) {
    case kKindBool:
      payload_.emplace<bool>(false);
      break;
    case kKindInt:
      payload_.emplace<std::int32_t>(0);
      break;
    case kKindFloat:
    // Percent shares the double payload with float; the kind alone tells them apart.
    case kKindPercent:
      payload_.emplace<double>(0.0);
      break;
    case kKindColor:
      payload_.emplace<std::uint32_t>(0u);
      break;
    case kKindString:
      payload_.emplace<std::string>();
      break;
    case kKindCommand:
      payload_ = std::make_unique<CScriptCommand>();
      break;
    case kKindStruct:
      // Starts without members: the type carries the struct's name but no member list.
      payload_ = std::make_unique<CScriptStruct>();
      break;
    case kKindDecor:
      payload_ = std::make_unique<CDecorRef>();
      break;
    case kKindVector:
      payload_ = std::make_unique<CScriptVector>(type.GetElementType(0));
      break;
    case kKindList:
      payload_ = std::make_unique<CScriptList>(type.GetElementType(0));
      break;
    case kKindSet:
      payload_ = std::make_unique<CScriptSet>(type.GetElementType(0));
      break;
    case kKindMap:
      payload_ = std::make_unique<CScriptMap>(type.GetElementType(0), type.GetElementType(1));
      break;
    default:
      break;
  }
}

CScriptValue::CScriptValue(const CScriptValue& other) : type_(other.type_), payload_(ClonePayload(other.payload_)) {}

CScriptValue::CScriptValue(CScriptValue&& other) noexcept
    : type_(std::move(other.type_)), payload_(std::move(other.payload_)) {
  // Moving out leaves the kind code in other.type_ and, for an owning payload, a null pointer.
  // Clear makes the two agree again; otherwise a later comparison would dereference null.
  other.Clear();
}

CScriptValue& CScriptValue::operator=(const CScriptValue& other) {
  if (this != &other) {
    // The copy is complete before anything here is released, so other may lie inside this value's
    // own payload, such as an element of this vector. A copy that throws leaves this value
    // unchanged.
    CScriptValue copy(other);
    *this = std::move(copy);
  }
  return *this;
}

CScriptValue& CScriptValue::operator=(CScriptValue&& other) noexcept {
  if (this != &other) {
    type_ = std::move(other.type_);
    payload_ = std::move(other.payload_);
    other.Clear();
  }
  return *this;
}

// Defined where the payload classes are complete, which deleting them requires. CScriptStruct
// contains values through its members, so the value's header cannot have its full definition.
CScriptValue::~CScriptValue() = default;

CScriptValue::Payload CScriptValue::ClonePayload(const Payload& payload) {
  return std::visit(
      [](const auto& held) -> Payload {
        using T = std::decay_t<decltype(held)>;
        // A unique_ptr cannot be copied, so owning alternatives are cloned and the others returned
        // by value. A new owning payload must join this list, or the else branch will not compile.
        if constexpr (std::is_same_v<T, std::unique_ptr<CScriptCommand>> ||
                      std::is_same_v<T, std::unique_ptr<CScriptStruct>> ||
                      std::is_same_v<T, std::unique_ptr<CDecorRef>> ||
                      std::is_same_v<T, std::unique_ptr<CScriptVector>> ||
                      std::is_same_v<T, std::unique_ptr<CScriptList>> ||
                      std::is_same_v<T, std::unique_ptr<CScriptSet>> ||
                      std::is_same_v<T, std::unique_ptr<CScriptMap>>) {
          return CloneOf(held);
        } else {
          return held;
        }
      },
      payload);
}

void CScriptValue::Clear() {
  payload_.emplace<std::monostate>();
  type_.Reset();
}

// Also drops element types and struct name. The payload is left empty, so a setter must place the
// matching alternative right after; void needs none.
void CScriptValue::SetKind(std::int32_t kind) {
  payload_.emplace<std::monostate>();
  type_.Reset(kind);
}

void CScriptValue::SetBool(bool value) {
  SetKind(kKindBool);
  payload_.emplace<bool>(value);
}

void CScriptValue::SetInt(std::int32_t value) {
  SetKind(kKindInt);
  payload_.emplace<std::int32_t>(value);
}

void CScriptValue::SetFloat(double value) {
  SetKind(kKindFloat);
  payload_.emplace<double>(value);
}

void CScriptValue::SetPercent(double value) {
  SetKind(kKindPercent);
  payload_.emplace<double>(value);
}

void CScriptValue::SetColor(std::uint32_t argb) {
  SetKind(kKindColor);
  payload_.emplace<std::uint32_t>(argb);
}

// Taken by value, so the text may come from this value's own GetString: it is copied before
// SetKind destroys the old payload.
void CScriptValue::SetString(std::string value) {
  SetKind(kKindString);
  payload_.emplace<std::string>(std::move(value));
}

void CScriptValue::SetVoid() { SetKind(kKindVoid); }

// The setters copy their argument before clearing, as it may be this value's own payload.
void CScriptValue::SetCommand(const CScriptCommand& command) {
  auto copy = std::make_unique<CScriptCommand>(command);
  SetKind(kKindCommand);
  payload_ = std::move(copy);
}

void CScriptValue::SetCommand(CScriptCommand&& command) {
  auto moved = std::make_unique<CScriptCommand>(std::move(command));
  SetKind(kKindCommand);
  payload_ = std::move(moved);
}

void CScriptValue::SetDecor(const CDecorRef& decor) {
  auto copy = std::make_unique<CDecorRef>(decor);
  SetKind(kKindDecor);
  payload_ = std::move(copy);
}

void CScriptValue::SetStruct(std::string structName, const CScriptStruct& members) {
  auto copy = std::make_unique<CScriptStruct>(members);
  // structName is already a separate string, so it may have come from this value's own type.
  Clear();
  type_ = CScriptType::MakeStruct(std::move(structName));
  payload_ = std::move(copy);
}

void CScriptValue::SetVector(const CScriptType& elementType, const CScriptVector& vector) {
  auto copy = std::make_unique<CScriptVector>(vector);
  CScriptType type(kKindVector);
  // Element kind 0 counts as not given, and the vector's own element type is used. The type is
  // built before Clear because elementType may refer into type_.
  type.AddElementType(elementType.GetKind() != kKindNone ? elementType : vector.GetElementType());
  Clear();
  type_ = std::move(type);
  payload_ = std::move(copy);
}

const CScriptValue& CScriptValue::Assign(const CScriptValue& source) {
  if (this == &source) {
    return *this;
  }
  // This check is the difference from operator=, which copies a value of whatever kind.
  // Self-assignment has already returned, so an empty value assigned to itself raises nothing.
  if (!IsAssignableKind(source.GetKind())) {
    RaiseInternalError(kScriptValueFileId, 1493);
  }
  *this = source;
  return *this;
}

// The scalar getters look at the payload and convert nothing: for an int 3, GetBool gives false
// and GetFloat gives 0.0.
bool CScriptValue::GetBool() const {
  const bool* p = std::get_if<bool>(&payload_);
  return p != nullptr && *p;
}

std::int32_t CScriptValue::GetInt() const {
  const std::int32_t* p = std::get_if<std::int32_t>(&payload_);
  return p != nullptr ? *p : 0;
}

double CScriptValue::GetFloat() const {
  const double* p = std::get_if<double>(&payload_);
  return p != nullptr ? *p : 0.0;
}

std::uint32_t CScriptValue::GetColor() const {
  const std::uint32_t* p = std::get_if<std::uint32_t>(&payload_);
  return p != nullptr ? *p : 0u;
}

namespace {

constinit CGlobalSlot<std::string> gEmptyText;

}  // namespace

constinit const CGlobalInit kEmptyTextGlobal = GlobalSlotInit<gEmptyText>("empty text");

// For a string value the reference points into the payload and holds only until the value is set,
// cleared or assigned.
const std::string& CScriptValue::GetString() const {
  const std::string* p = std::get_if<std::string>(&payload_);
  return p != nullptr ? *p : gEmptyText.Get();
}

// The payload getters return null when the value is of another kind. The value keeps ownership, so
// the pointer must not be used after the value is set, cleared, assigned or destroyed.
CScriptCommand* CScriptValue::GetCommand() {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptCommand>>(&payload_));
}
const CScriptCommand* CScriptValue::GetCommand() const {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptCommand>>(&payload_));
}
CScriptStruct* CScriptValue::GetStruct() { return PayloadOf(std::get_if<std::unique_ptr<CScriptStruct>>(&payload_)); }
const CScriptStruct* CScriptValue::GetStruct() const {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptStruct>>(&payload_));
}
CDecorRef* CScriptValue::GetDecor() { return PayloadOf(std::get_if<std::unique_ptr<CDecorRef>>(&payload_)); }
const CDecorRef* CScriptValue::GetDecor() const {
  return PayloadOf(std::get_if<std::unique_ptr<CDecorRef>>(&payload_));
}
CScriptVector* CScriptValue::GetVector() { return PayloadOf(std::get_if<std::unique_ptr<CScriptVector>>(&payload_)); }
const CScriptVector* CScriptValue::GetVector() const {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptVector>>(&payload_));
}
CScriptList* CScriptValue::GetList() { return PayloadOf(std::get_if<std::unique_ptr<CScriptList>>(&payload_)); }
const CScriptList* CScriptValue::GetList() const {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptList>>(&payload_));
}
CScriptSet* CScriptValue::GetSet() { return PayloadOf(std::get_if<std::unique_ptr<CScriptSet>>(&payload_)); }
const CScriptSet* CScriptValue::GetSet() const {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptSet>>(&payload_));
}
CScriptMap* CScriptValue::GetMap() { return PayloadOf(std::get_if<std::unique_ptr<CScriptMap>>(&payload_)); }
const CScriptMap* CScriptValue::GetMap() const {
  return PayloadOf(std::get_if<std::unique_ptr<CScriptMap>>(&payload_));
}

bool CScriptValue::IsEqual(const CScriptValue& other) const {
  // The same object equals itself without a look inside, so even a NaN float or an empty value
  // gives true here.
  if (this == &other) {
    return true;
  }
  // Types must match in full: int 1 differs from float 1.0, and an empty vector<int> from an empty
  // vector<float>. Past this test both sides hold the same payload alternative, which the
  // dereferences below need.
  if (!CScriptType::IsSame(type_, other.type_)) {
    return false;
  }
  switch (GetKind()) {
    case kKindBool:
      return GetBool() == other.GetBool();
    case kKindInt:
      return GetInt() == other.GetInt();
    case kKindFloat:
    case kKindPercent:
      return GetFloat() == other.GetFloat();
    case kKindColor:
      return GetColor() == other.GetColor();
    case kKindString:
      return GetString() == other.GetString();
    case kKindCommand:
      return CScriptCommand::IsEqual(*GetCommand(), *other.GetCommand());
    case kKindDecor:
      return CDecorRef::IsEqual(*GetDecor(), *other.GetDecor());
    case kKindVector:
      return CScriptVector::IsEqual(*GetVector(), *other.GetVector());
    case kKindList:
      return CScriptList::IsEqual(*GetList(), *other.GetList());
    case kKindSet:
      return CScriptSet::IsEqual(*GetSet(), *other.GetSet());
    case kKindMap:
      return CScriptMap::IsEqual(*GetMap(), *other.GetMap());
    default:
      RaiseInternalError(kScriptValueFileId, 818);
  }
}

namespace {

// One comparison of the order: orEqual selects "<=" over "<".
bool CompareValues(const CScriptValue& a, const CScriptValue& b, bool orEqual) {
  // Different kinds order by kind code, so an int 9 (code 2) sorts before a float 1.0 (code 3).
  // The codes are known to differ here, so "<" serves for "<=" as well.
  if (a.GetKind() != b.GetKind()) {
    return a.GetKind() < b.GetKind();
  }
  // Neither operator is derived from the other: with a NaN float both give false, which negating
  // the reversed "<" would not.
  auto compare = [orEqual](const auto& x, const auto& y) { return orEqual ? x <= y : x < y; };
  switch (a.GetKind()) {
    case kKindBool:
      return compare(a.GetBool(), b.GetBool());
    case kKindInt:
      return compare(a.GetInt(), b.GetInt());
    case kKindFloat:
    case kKindPercent:
      return compare(a.GetFloat(), b.GetFloat());
    case kKindColor:
      return compare(a.GetColor(), b.GetColor());
    case kKindString:
      // Byte order, not alphabet: "Z" (0x5A) sorts before "a" (0x61), and a prefix before the
      // longer text.
      return compare(a.GetString(), b.GetString());
    case kKindCommand:
      return orEqual ? CScriptCommand::LessOrEqual(*a.GetCommand(), *b.GetCommand())
                     : CScriptCommand::Less(*a.GetCommand(), *b.GetCommand());
    case kKindDecor:
      return orEqual ? CDecorRef::LessOrEqual(*a.GetDecor(), *b.GetDecor())
                     : CDecorRef::Less(*a.GetDecor(), *b.GetDecor());
    case kKindVector:
      return orEqual ? CScriptVector::LessOrEqual(*a.GetVector(), *b.GetVector())
                     : CScriptVector::Less(*a.GetVector(), *b.GetVector());
    case kKindList:
      return orEqual ? CScriptList::LessOrEqual(*a.GetList(), *b.GetList())
                     : CScriptList::Less(*a.GetList(), *b.GetList());
    case kKindSet:
      return orEqual ? CScriptSet::LessOrEqual(*a.GetSet(), *b.GetSet()) : CScriptSet::Less(*a.GetSet(), *b.GetSet());
    case kKindMap:
      return orEqual ? CScriptMap::LessOrEqual(*a.GetMap(), *b.GetMap()) : CScriptMap::Less(*a.GetMap(), *b.GetMap());
    default:
      RaiseInternalError(kScriptValueFileId, orEqual ? 157 : 130);
  }
}

}  // namespace

bool CScriptValue::Less(const CScriptValue& a, const CScriptValue& b) { return CompareValues(a, b, false); }

bool CScriptValue::LessOrEqual(const CScriptValue& a, const CScriptValue& b) { return CompareValues(a, b, true); }

std::string CScriptValue::ToDebugString() const {
  char buffer[kTextBufferSize];
  switch (GetKind()) {
    case kKindBool:
      return GetBool() ? "true" : "false";
    case kKindInt:
      FormatText(buffer, sizeof buffer, "%d", GetInt());
      return buffer;
    case kKindFloat:
      return NumberText(GetFloat());
    case kKindPercent: {
      std::string text = NumberText(GetFloat());
      text += '%';
      // Keeps the text to the 1023 characters that a buffer of 1024 holds beside its terminator,
      // the percent sign included.
      return text.substr(0, kTextBufferSize - 1);
    }
    case kKindColor: {
      const std::uint32_t c = GetColor();
      // The top byte is alpha but is printed last: 0x80FF4000 gives RGBA(255,64,0,128).
      FormatText(buffer, sizeof buffer, "RGBA(%u,%u,%u,%u)", (c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu, c >> 24);
      return buffer;
    }
    case kKindString:
      FormatText(buffer, sizeof buffer, "\"%s\"", GetString().c_str());
      return buffer;
    case kKindCommand:
      return GetCommand()->ToSource();
    case kKindStruct: {
      // A struct Point with x 1 and y 2 gives Point{x=1, y=2}, and one without members Point{}.
      // Members recurse, and the joined text is not cut to the buffer size.
      std::string text = type_.GetStructName() + "{";
      bool first = true;
      for (const auto& [name, member] : GetStruct()->GetMembers()) {
        text += first ? "" : ", ";
        first = false;
        text += name + "=" + member.GetValue().ToDebugString();
      }
      return text + "}";
    }
    case kKindDecor: {
      const IScriptNode* node = GetDecor()->GetScriptNode();
      return "decor{" + (node != nullptr ? node->GetPath() : std::string()) + "}";
    }
    case kKindVector:
      return GetVector()->ToDebugString();
    case kKindList:
      return GetList()->ToDebugString();
    case kKindSet:
      return GetSet()->ToDebugString();
    case kKindMap:
      return GetMap()->ToDebugString();
    default:
      return "?";
  }
}

// Hands out the payload itself, not a copy, so work done through the pointer acts on this value.
// Null means the kind offers no methods this way, as for numbers, strings and structs.
IScriptMethodTarget* CScriptValue::GetMethodTarget() {
  switch (GetKind()) {
    case kKindCommand:
      return GetCommand();
    case kKindDecor:
      return GetDecor();
    case kKindVector:
      return GetVector();
    case kKindList:
      return GetList();
    case kKindSet:
      return GetSet();
    case kKindMap:
      return GetMap();
    default:
      return nullptr;
  }
}

// A void value is not the empty value: Assign takes void but Write refuses it, and for the empty
// value it is the other way round.
CScriptValue MakeVoidValue() {
  CScriptValue value;
  value.SetVoid();
  return value;
}

CScriptValue MakeBoolValue(bool b) {
  CScriptValue value;
  value.SetBool(b);
  return value;
}

CScriptValue MakeIntValue(std::int32_t n) {
  CScriptValue value;
  value.SetInt(n);
  return value;
}

CScriptValue MakeFloatValue(double x) {
  CScriptValue value;
  value.SetFloat(x);
  return value;
}

CScriptValue MakePercentValue(double x) {
  CScriptValue value;
  value.SetPercent(x);
  return value;
}

CScriptValue MakeStringValue(std::string text) {
  CScriptValue value;
  value.SetString(std::move(text));
  return value;
}

void RequireScriptStringLength(std::size_t bytes, std::size_t longestSource) {
  // A string already over the limit may be kept or shortened but not grown. With a limit of 10,
  // for example, 12 bytes pass when the longest source had 15 and raise an error when it had 8.
  if (bytes > kMaxScriptStringBytes && bytes > longestSource) {
    RaiseScriptError(kScriptValueFileId, kStringBoundLine);
  }
}

CScriptValue MakeScriptStringValue(std::string text, std::size_t longestSource) {
  RequireScriptStringLength(text.size(), longestSource);
  return MakeStringValue(std::move(text));
}

CScriptValue MakeColorValue(std::uint32_t argb) {
  CScriptValue value;
  value.SetColor(argb);
  return value;
}

void CScriptValue::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
  } else {
    Read(stream);
  }
}

void CScriptValue::Write(CBinaryStream& stream) const {
  const std::int32_t kind = GetKind();
  // Decor counts as a value kind, so IsStorableKind would let it pass; it needs its own test. Both
  // tests run before any output, so a refused value puts nothing of its own on the stream.
  if (kind == kKindDecor) {
    RaiseInternalError(kScriptValueFileId, 281);
  }
  if (!IsStorableKind(kind)) {
    RaiseInternalError(kScriptValueFileId, 285);
  }
  // The type goes first because Read needs it to build the payload. An int 7 goes out as 2, 7; a
  // percent 7 as kind 4 and then a double.
  type_.Write(stream);
  switch (kind) {
    case kKindBool: {
      std::uint8_t b = GetBool() ? 1 : 0;
      stream.Transfer(b);
      break;
    }
    case kKindInt: {
      std::int32_t n = GetInt();
      stream.Transfer(n);
      break;
    }
    case kKindFloat:
    case kKindPercent: {
      double x = GetFloat();
      stream.Transfer(x);
      break;
    }
    case kKindColor: {
      std::uint32_t c = GetColor();
      stream.Transfer(c);
      break;
    }
    case kKindString: {
      std::string text = GetString();
      stream.TransferString(text);
      break;
    }
    case kKindCommand:
      GetCommand()->Write(stream);
      break;
    case kKindStruct:
      // Writes the members alone; the struct's name has gone out with the type.
      GetStruct()->Write(stream);
      break;
    case kKindVector:
      GetVector()->Write(stream);
      break;
    case kKindList:
      GetList()->Write(stream);
      break;
    case kKindSet:
      GetSet()->Write(stream);
      break;
    case kKindMap:
      GetMap()->Write(stream);
      break;
    // The empty value is complete with its type, a single kind 0.
    default:
      break;
  }
}

void CScriptValue::Read(CBinaryStream& stream) {
  const CSerialNesting nesting(stream);
  // Emptied at once while the result is built in a local value, so an error thrown midway leaves
  // this value empty, never half read.
  Clear();
  CScriptType type;
  type.Serialize(stream);
  const std::int32_t kind = type.GetKind();
  if (kind == kKindDecor) {
    RaiseInternalError(kScriptValueFileId, 325);
  }
  if (!IsStorableKind(kind)) {
    RaiseInternalError(kScriptValueFileId, 332);
  }
  // A container takes its element types from the value's type, so that a vector read back keeps filling resize
  // with defaults of its own element type.
  CScriptValue value(type);
  // The constructor has placed the alternative that fits the kind, so the stream can fill it in
  // place; with another alternative std::get would throw.
  switch (kind) {
    case kKindBool: {
      std::uint8_t b = 0;
      stream.Transfer(b);
      // A byte other than 0 reads as true, not just the 1 that Write puts out.
      value.payload_.emplace<bool>(b != 0);
      break;
    }
    case kKindInt:
      stream.Transfer(std::get<std::int32_t>(value.payload_));
      break;
    case kKindFloat:
    case kKindPercent:
      stream.Transfer(std::get<double>(value.payload_));
      break;
    case kKindColor:
      stream.Transfer(std::get<std::uint32_t>(value.payload_));
      break;
    case kKindString:
      stream.TransferString(std::get<std::string>(value.payload_));
      break;
    case kKindCommand:
      value.GetCommand()->Serialize(stream);
      break;
    case kKindStruct:
      // Each member reads its value through Read again, so nested structs recurse and each level
      // holds its own nesting object.
      value.GetStruct()->Serialize(stream);
      break;
    case kKindVector:
      value.GetVector()->Serialize(stream);
      break;
    case kKindList:
      value.GetList()->Serialize(stream);
      break;
    case kKindSet:
      value.GetSet()->Serialize(stream);
      break;
    case kKindMap:
      value.GetMap()->Serialize(stream);
      break;
    default:
      break;
  }
  *this = std::move(value);
}
