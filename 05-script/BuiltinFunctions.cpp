/*
 * Holds the table of functions that scripts can call by name, together with the random generator
 * and the limits on nested evaluation. The first lookup fills the table and seeds the generator;
 * later ones only search it. For each function a caller gets a CBuiltinFunction, whose Signature
 * checks the argument types and gives the result type, and whose Call runs the computation on the
 * values. Operate leads back into the expression compiler and evaluator, so its calls can nest,
 * and counters in the shared state bound how deep that goes.
 */
#include "05-script/BuiltinFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/Clock.h"
#include "02-base/text/SjisString.h"
#include "03-image/core/ColorSpace.h"
#include "05-script/ArgumentCheck.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptExpr.h"
#include "05-script/MarkupEscape.h"
#include "05-script/ScriptConversions.h"

namespace {

// Goes to RaiseInternalError with a second number that differs between the two places in Operate.
constexpr int kOperateFileId = 20676;

// The length of text once ReplaceAll has put replacement for every pattern it finds: the same scan, counting.
std::size_t ReplacedLength(const std::string& text, const std::string& pattern, const std::string& replacement) {
  // An empty pattern would match everywhere without moving pos on, and the loop would not end; a
  // pattern longer than the text would make the unsigned subtraction for last wrap round.
  if (pattern.empty() || pattern.size() > text.size()) {
    return text.size();
  }
  std::size_t found = 0;
  std::size_t pos = 0;
  const std::size_t last = text.size() - pattern.size();
  while (pos <= last) {
    if (text.compare(pos, pattern.size(), pattern) == 0) {
      ++found;
      pos += pattern.size();
    } else {
      // Steps over whole characters, because the second byte of a two-byte Shift-JIS character can
      // equal an ASCII character and must not be taken for the start of a match.
      pos += CharLengthAt(text, pos);
    }
  }
  const std::size_t kept = text.size() - found * pattern.size();
  // Tests by division, since the product itself could overflow. The largest size then stands for a
  // length that cannot be represented, so that the caller's length check does not see a small
  // wrapped number.
  if (found != 0 && replacement.size() > (std::numeric_limits<std::size_t>::max() - kept) / found) {
    return std::numeric_limits<std::size_t>::max();
  }
  // For "aXbX" with "X" replaced by "--", found is 2 and kept is 2, which gives 2 + 2 * 2 = 6.
  return kept + found * replacement.size();
}

// The length of the longest string a value's text (String, Text) is made from: a string's own bytes, or the whole
// text of a command, which is the command as the script was given it; other values make short texts from nothing.
std::size_t ConvertedFrom(const CScriptValue& value, const std::string& text) {
  if (value.GetKind() == kKindString) {
    return value.GetString().size();
  }
  return value.GetKind() == kKindCommand ? text.size() : 0;
}

using Args = std::span<const CScriptValue>;
using CallFn = void (*)(CScriptValue& result, CExprEnvironment& env, Args args);

// One built-in function: its argument kinds, result kind, side-effect flag and computation. Functions with the same
// argument and result kinds share the signature check.
class CBuiltinFunction final : public CScriptFunction {
 public:
  CBuiltinFunction(std::vector<std::int32_t> argKinds, std::int32_t resultKind, bool sideEffects, CallFn call)
      : argKinds_(std::move(argKinds)), resultKind_(resultKind), sideEffects_(sideEffects), call_(call) {}

  // Call does not repeat this check, and the computations read their arguments by index, so the
  // types must have passed here before Call is used.
  CScriptType Signature(std::span<const CScriptType> argTypes) const override {
    CheckArgumentTypes(argTypes, argKinds_);
    return CScriptType(resultKind_);
  }
  bool HasSideEffects() const override { return sideEffects_; }
  void Call(CScriptValue& result, CExprEnvironment& env, Args args) const override { call_(result, env, args); }

 private:
  std::vector<std::int32_t> argKinds_;
  std::int32_t resultKind_;
  bool sideEffects_;
  // A plain function pointer, so the lambdas in the table must capture nothing; they work from the
  // arguments, the environment and State().
  CallFn call_;
};

// Everything the functions keep between calls. The table points to objects owned by functions;
// each is held by its own unique_ptr, so growth of the vector does not move the objects the table
// refers to.
struct BuiltinState {
  CRandom random;
  bool seeded = false;
  bool registered = false;
  std::vector<std::unique_ptr<CBuiltinFunction>> functions;
  CBuiltinFunctionTable table;
  // The number of Operate calls in progress and the sum of their tree depths. Both are changed
  // only by OperateScope, which takes back exactly what it added.
  int operateNesting = 0;
  int operateTreeDepth = 0;
};

// With constinit the compiler rejects any run-time initialisation of the slot, so the slot does
// not depend on the order in which globals are constructed.
constinit CGlobalSlot<BuiltinState> gBuiltinState;

}  // namespace

constinit const CGlobalInit kBuiltinFunctionTableGlobal = GlobalSlotInit<gBuiltinState>("script-value maps");

namespace {

BuiltinState& State() { return gBuiltinState.Get(); }

// Sets the flag together with the seed. Seeding the generator directly through BuiltinRandom()
// would leave the flag as it was, and IsBuiltinRandomSeeded reports the flag.
void SeedRandom(std::uint32_t seed) {
  State().seeded = true;
  State().random.Seed(seed);
}

// Integer arithmetic of the functions wraps modulo 2^32.

// The truncating remainder; a divisor of 0 is the operate error. (INT_MIN rem -1 is 0.)
std::int32_t Remainder(std::int32_t a, std::int32_t b) {
  if (b == 0) {
    throw CException_Operate();
  }
  // Any remainder by -1 is 0, but INT_MIN % -1 overflows, which C++ leaves undefined, so it is not
  // computed. Otherwise the result takes the sign of a: -7 and 3 give -1.
  return b == -1 ? 0 : a % b;
}

// floor(x + 0.5) truncated to 64 bits, of which the low 32 are kept; NaN and values beyond 64 bits give 0.
std::int32_t RoundHalfUp(double x) {
  // Halves go up rather than away from zero: 2.5 gives 3, -2.5 gives -2.
  const double r = std::floor(x + 0.5);
  // Written as a negated range test because both comparisons are false for NaN, which thus also
  // ends here. The upper bound is exclusive, as 2^63 itself does not fit the signed type and
  // converting it would be undefined.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
    return 0;
  }
  // A value of 2^32 + 1 keeps only its low half and gives 1.
  return WrapToInt32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(r))));
}

// The alpha 255 form: (red OR 0xFFFFFF00) << 16, so only the low byte of red survives, OR green << 8 OR blue.
std::uint32_t OpaqueColor(std::int32_t r, std::int32_t g, std::int32_t b) {
  // Bits 8 to 15 of the first operand, all set, become the alpha byte. Green and blue are not
  // masked and spill upwards: (0, 256, 0) gives 0xFF010000.
  return (IntBits(r) | 0xFFFFFF00u) << 16 | IntBits(g) << 8 | IntBits(b);
}

// Red above 255 spills into the alpha byte here: (256, 0, 0, 0) gives 0x01000000.
std::uint32_t AlphaColor(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
  return IntBits(a) << 24 | IntBits(r) << 16 | IntBits(g) << 8 | IntBits(b);
}

// The colour of hue, saturation and brightness; a hue outside 0..255 gives no components (0) unless the
// saturation is 0, which is grey at every hue.
void HsbComponents(std::int32_t h, std::int32_t s, std::int32_t v, int& r, int& g, int& b) {
  r = g = b = 0;
  if (s != 0 && (h < 0 || h > 255)) {
    return;
  }
  HsvToRgb(h, s, v, r, g, b);
}

// part 0 picks the hue, 1 the saturation and any other value the brightness. The colour's alpha
// has no influence.
int HsvPart(std::uint32_t color, int part) {
  int h = 0, s = 0, v = 0;
  RgbToHsv(static_cast<int>(color >> 16 & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color & 0xFF), h,
           s, v);
  return part == 0 ? h : part == 1 ? s : v;
}

// The member pointer chooses the field. If the local time cannot be had the field counts as 0, so
// GetTime_Year then gives 1900 and GetTime_Month gives 1.
int LocalTimeField(int std::tm::*field) {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return local != nullptr ? local->*field : 0;
}

// Keeps count of the Operate calls in progress and of the depth of their trees.
class OperateScope {
 public:
  explicit OperateScope(int treeDepth) : treeDepth_(treeDepth) {
    BuiltinState& state = State();
    // Both limits are tested before either counter changes: when a constructor throws, the
    // destructor does not run, and nothing would take the additions back. The summed depth also
    // bounds a few nested calls that each have a deep tree.
    if (state.operateNesting >= kMaxOperateNesting || state.operateTreeDepth + treeDepth > kMaxOperateTreeDepth) {
      throw CException_Operate();
    }
    ++state.operateNesting;
    state.operateTreeDepth += treeDepth;
  }
  // Also runs when the evaluation throws, so a failed expression leaves the counters as they were
  // before it.
  ~OperateScope() {
    --State().operateNesting;
    State().operateTreeDepth -= treeDepth_;
  }
  OperateScope(const OperateScope&) = delete;
  OperateScope& operator=(const OperateScope&) = delete;

 private:
  int treeDepth_;
};

// Compiles the string argument as an expression, evaluates it in the caller's environment and
// hands over its value. Breaking a limit throws the operate exception, while an empty expression
// or an empty value is raised as an internal error.
void Operate(CScriptValue& result, CExprEnvironment& env, Args args) {
  // OperateScope tests this limit again, but it needs the tree's depth and so can only be made
  // after compiling. Testing here refuses a call that is nested too deeply before any text is
  // compiled.
  if (State().operateNesting >= kMaxOperateNesting) {
    throw CException_Operate();
  }
  const CScriptExpr expression = CompileExpressionText(env, args[0].GetString());
  if (expression.IsEmpty()) {
    RaiseInternalError(kOperateFileId, 1268);
  }
  // The + 1 makes a call add to the sum even when GetDepth gives 0. The scope has to stay alive
  // during the evaluation below, because that is where nested Operate calls see the counters.
  const OperateScope scope(expression.GetRoot()->GetDepth() + 1);
  CScriptValue value = expression.EvaluateValue(env);
  if (value.IsEmpty()) {
    RaiseInternalError(kOperateFileId, 1271);
  }
  // Assigned only at the end, so result is untouched when compiling or evaluating throws.
  result = std::move(value);
}

// The index is not checked; it must lie within the argument kinds given for the function in the
// table.
std::int32_t IntArg(Args a, std::size_t i) { return a[i].GetInt(); }
double FloatArg(Args a, std::size_t i) { return a[i].GetFloat(); }

// Short names that let each table entry read as a signature: {S, S, S}, S takes three strings and
// gives a string.
constexpr std::int32_t B = kKindBool;
constexpr std::int32_t I = kKindInt;
constexpr std::int32_t F = kKindFloat;
constexpr std::int32_t P = kKindPercent;
constexpr std::int32_t C = kKindColor;
constexpr std::int32_t S = kKindString;
constexpr std::int32_t K = kKindCommand;
constexpr std::int32_t V = kKindVariant;
constexpr std::int32_t Void = kKindVoid;

void Register(BuiltinState& state) {
  // Takes the name, argument kinds, result kind, side-effect flag and computation. The object goes
  // into functions first, so that the table can point to it where it will stay.
  const auto add = [&state](const char* name, std::vector<std::int32_t> argKinds, std::int32_t result, bool side,
                            CallFn call) {
    state.functions.push_back(std::make_unique<CBuiltinFunction>(std::move(argKinds), result, side, call));
    state.table.emplace(name, state.functions.back().get());
  };
  using E = CExprEnvironment;

  // Random numbers: r is the generator's next value, 0 to 2^31 - 1. The generator is seeded from the clock when the
  // table is filled, unless it has a seed already.
  if (!state.seeded) {
    SeedRandom(GetTimeMs());
  }
  add("rand", {}, I, false, [](CScriptValue& r, E&, Args) { r = MakeIntValue(BuiltinRandom().Next()); });
  // The factor is very nearly 1 / (2^31 - 1), so the generator's range is brought to 0..1 with the
  // upper end within reach.
  add("frand", {}, F, false,
      [](CScriptValue& r, E&, Args) { r = MakeFloatValue(BuiltinRandom().Next() * 4.656612875245797e-10); });
  add("srand", {I}, Void, true, [](CScriptValue& r, E&, Args a) {
    SeedRandom(IntBits(IntArg(a, 0)));
    r = MakeVoidValue();
  });
  add("rand_range", {I, I}, I, false, [](CScriptValue& r, E&, Args a) {
    const std::int32_t lo = IntArg(a, 0);
    // Both ends are included: for (1, 6) the span is 6, and a generator value of 13 gives 1 + 13 %
    // 6 = 2. An upper end one below the lower makes the span 0, which Remainder turns into the
    // operate error.
    const std::int32_t span = WrapToInt32(IntBits(IntArg(a, 1)) - IntBits(lo) + 1u);
    r = MakeIntValue(WrapToInt32(IntBits(lo) + IntBits(Remainder(BuiltinRandom().Next(), span))));
  });
  add("random", {I}, I, false, [](CScriptValue& r, E&, Args a) {
    // The argument itself can come up: random(5) divides by 6 and gives 0 to 5. An argument of -1
    // makes the divisor 0 and throws. For INT_MAX the divisor wraps to INT_MIN, whose remainder is
    // the generator's value unchanged.
    r = MakeIntValue(Remainder(BuiltinRandom().Next(), WrapToInt32(IntBits(IntArg(a, 0)) + 1u)));
  });
  add("randomize", {}, Void, true, [](CScriptValue& r, E&, Args) {
    SeedRandom(GetTimeMs());
    r = MakeVoidValue();
  });

  // Arithmetic.
  add("abs", {I}, I, false, [](CScriptValue& r, E&, Args a) {
    const std::int32_t x = IntArg(a, 0);
    // Negating in unsigned arithmetic avoids signed overflow; INT_MIN has no positive counterpart
    // and comes back as itself.
    r = MakeIntValue(x < 0 ? WrapToInt32(0u - IntBits(x)) : x);
  });
  add("fabs", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::fabs(FloatArg(a, 0))); });
  add("mod", {I, I}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(Remainder(IntArg(a, 0), IntArg(a, 1))); });
  add("fmod", {F, F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::fmod(FloatArg(a, 0), FloatArg(a, 1))); });
  add("sin", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::sin(FloatArg(a, 0))); });
  add("cos", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::cos(FloatArg(a, 0))); });
  add("tan", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::tan(FloatArg(a, 0))); });
  // Outside its domain, as for asin(2), the library function returns NaN instead of throwing, and
  // that is passed on unchecked. The same goes for acos, log and sqrt of unsuitable arguments.
  add("asin", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::asin(FloatArg(a, 0))); });
  add("acos", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::acos(FloatArg(a, 0))); });
  // With 1.0 as the second argument atan2 stays within -pi/2..pi/2 and equals the plain
  // arctangent.
  add("atan", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::atan2(FloatArg(a, 0), 1.0)); });
  add("atan2", {F, F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::atan2(FloatArg(a, 0), FloatArg(a, 1))); });
  add("log", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::log(FloatArg(a, 0))); });
  add("log10", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::log10(FloatArg(a, 0))); });
  add("sqrt", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::sqrt(FloatArg(a, 0))); });
  add("ceil", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::ceil(FloatArg(a, 0))); });
  add("floor", {F}, F, false, [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::floor(FloatArg(a, 0))); });
  add("hypot", {F, F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::hypot(FloatArg(a, 0), FloatArg(a, 1))); });
  add("pow", {F, F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(std::pow(FloatArg(a, 0), FloatArg(a, 1))); });
  add("round", {F}, I, false, [](CScriptValue& r, E&, Args a) { r = MakeIntValue(RoundHalfUp(FloatArg(a, 0))); });
  // Zero counts as positive, here and in fsign, so neither function gives 0.
  add("sign", {I}, I, false, [](CScriptValue& r, E&, Args a) { r = MakeIntValue(IntArg(a, 0) < 0 ? -1 : 1); });
  add("fsign", {F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(FloatArg(a, 0) < 0.0 ? -1.0 : 1.0); });
  add("pi", {}, F, false, [](CScriptValue& r, E&, Args) { r = MakeFloatValue(3.141592653589793); });
  add("radian", {F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(FloatArg(a, 0) * 0.017453292519943295); });
  add("degree", {F}, F, false,
      [](CScriptValue& r, E&, Args a) { r = MakeFloatValue(FloatArg(a, 0) * 57.29577951308232); });

  // Kind tests and conversions.
  add("IsBool", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == B); });
  // These tests compare the kind alone and convert nothing, so a float holding a whole number is
  // not an int.
  add("IsInt", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == I); });
  add("IsFloat", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == F); });
  add("IsPercent", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == P); });
  add("IsString", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == S); });
  add("IsColor", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == C); });
  add("IsCommand", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = MakeBoolValue(a[0].GetKind() == K); });
  add("Bool", {V}, B, false, [](CScriptValue& r, E&, Args a) { r = ToBool(a[0]); });
  add("Int", {V}, I, false, [](CScriptValue& r, E&, Args a) { r = ToInt(a[0]); });
  add("Float", {V}, F, false, [](CScriptValue& r, E&, Args a) { r = ToFloat(a[0]); });
  add("Percent", {V}, P, false, [](CScriptValue& r, E&, Args a) { r = ToPercent(a[0]); });
  add("String", {V}, S, false, [](CScriptValue& r, E&, Args a) {
    std::string text = ToText(a[0]).GetString();
    // Taken in a statement of its own because it reads the length of text, which the next line
    // moves from; within one call the order of evaluating the arguments is not fixed.
    const std::size_t from = ConvertedFrom(a[0], text);
    r = MakeScriptStringValue(std::move(text), from);
  });
  add("Text", {V}, S, false, [](CScriptValue& r, E&, Args a) {
    const std::string text = ToText(a[0]).GetString();
    // The length is taken from the text before escaping. Since text is const and not moved, both
    // arguments can use it in one call.
    r = MakeScriptStringValue(EscapeMarkupPunctuation(text), ConvertedFrom(a[0], text));
  });
  add("Color", {V}, C, false, [](CScriptValue& r, E&, Args a) { r = ToColor(a[0]); });
  add("Command", {V}, K, false, [](CScriptValue& r, E&, Args a) { r = ToCommand(a[0]); });

  // Colours: components are combined from their 32-bit patterns without masking.
  add("RGB", {I, I, I}, C, false,
      [](CScriptValue& r, E&, Args a) { r = MakeColorValue(OpaqueColor(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2))); });
  add("RGBA", {I, I, I, I}, C, false, [](CScriptValue& r, E&, Args a) {
    r = MakeColorValue(AlphaColor(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), IntArg(a, 3)));
  });
  add("ColorRed", {C}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(static_cast<std::int32_t>(a[0].GetColor() >> 16 & 0xFF)); });
  add("ColorGreen", {C}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(static_cast<std::int32_t>(a[0].GetColor() >> 8 & 0xFF)); });
  add("ColorBlue", {C}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(static_cast<std::int32_t>(a[0].GetColor() & 0xFF)); });
  add("ColorAlpha", {C}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(static_cast<std::int32_t>(a[0].GetColor() >> 24)); });
  add("HSB", {I, I, I}, C, false, [](CScriptValue& r, E&, Args a) {
    // Left unset because HsbComponents first writes 0 to all three, even when it then gives no
    // colour.
    int red, green, blue;
    HsbComponents(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), red, green, blue);
    r = MakeColorValue(OpaqueColor(red, green, blue));
  });
  add("HSBA", {I, I, I, I}, C, false, [](CScriptValue& r, E&, Args a) {
    int red, green, blue;
    HsbComponents(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), red, green, blue);
    r = MakeColorValue(AlphaColor(red, green, blue, IntArg(a, 3)));
  });
  add("ColorHue", {C}, I, false, [](CScriptValue& r, E&, Args a) { r = MakeIntValue(HsvPart(a[0].GetColor(), 0)); });
  add("ColorSaturation", {C}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(HsvPart(a[0].GetColor(), 1)); });
  add("ColorBrightness", {C}, I, false,
      [](CScriptValue& r, E&, Args a) { r = MakeIntValue(HsvPart(a[0].GetColor(), 2)); });

  // Clock and calendar (local time, read anew on every call).
  add("GetCPUTime", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(static_cast<std::int32_t>(GetTimeMs())); });
  // std::tm counts years from 1900 and months from 0, so these two are shifted. The week day (0 is
  // Sunday) and the day of the year (0 is 1 January) are passed on as they are.
  add("GetTime_Year", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_year) + 1900); });
  add("GetTime_Month", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_mon) + 1); });
  add("GetTime_Day", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_mday)); });
  add("GetTime_Hour", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_hour)); });
  add("GetTime_Minute", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_min)); });
  add("GetTime_Second", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_sec)); });
  add("GetTime_WeekDay", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_wday)); });
  add("GetTime_YearDay", {}, I, false,
      [](CScriptValue& r, E&, Args) { r = MakeIntValue(LocalTimeField(&std::tm::tm_yday)); });

  // Expression text and strings.
  add("Operate", {S}, V, true, &Operate);
  add("Replace", {S, S, S}, S, false, [](CScriptValue& r, E&, Args a) {
    // A copy, because ReplaceAll changes its string in place and the arguments are read-only.
    std::string text = a[0].GetString();
    // Refused before the longer string is made.
    RequireScriptStringLength(ReplacedLength(text, a[1].GetString(), a[2].GetString()),
                              std::max({text.size(), a[1].GetString().size(), a[2].GetString().size()}));
    ReplaceAll(text, a[1].GetString(), a[2].GetString());
    // The length has already been checked above, before the replacement.
    r = MakeStringValue(std::move(text));
  });
}

}  // namespace

void RegisterBuiltinFunctions() {
  BuiltinState& state = State();
  if (state.registered) {
    return;
  }
  // Set before filling, so that a call made meanwhile would return at once instead of adding the
  // functions twice.
  state.registered = true;
  Register(state);
}

// Fills the table on first use, so callers need not register the functions beforehand.
const CBuiltinFunctionTable& GetBuiltinFunctionTable() {
  RegisterBuiltinFunctions();
  return State().table;
}

// Gives null for an unknown name. The function found remains owned by the shared state and must
// not be deleted by the caller.
const CScriptFunction* FindBuiltinFunction(std::string_view name) {
  const CBuiltinFunctionTable& table = GetBuiltinFunctionTable();
  const auto it = table.find(name);
  return it != table.end() ? it->second : nullptr;
}

// Does not fill the table, so before the first registration the generator has not yet been seeded
// from the clock.
CRandom& BuiltinRandom() { return State().random; }

bool IsBuiltinRandomSeeded() { return State().seeded; }
