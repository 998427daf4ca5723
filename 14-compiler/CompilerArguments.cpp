// Command calls with named arguments: reading the argument list, the base instructions' defaults, and storing the
// arguments into the typed destinations of a command handler.

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "03-image/blend/BlendMode.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/HandlerReference.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CompilerTokens.h"

// Turns a command call written as name(key=value, ...) into a CScriptCall and later writes its
// arguments into the typed variables of a command handler. ParseCommandCall reads the call, folds
// constant expressions and reports whether all are constant; ApplyBaseInstruction adds the
// defaults that ParseBaseInstruction collected in baseInstructions_. ParseNamedArgs matches each
// argument to a CNamedArg by name and either stores its value through StoreNamedArg or, in
// check-only mode with a non-constant expression, just tests its type. Both paths read kArgRules,
// so a code needs a row there. ParseNamedExprArgs hands the expressions over unevaluated.
void CScriptCompiler::ParseCommandCall(const std::string& name, CTokenizer& tokens, CScriptCall& call,
                                       bool& allConstant) {
  call = CScriptCall(name);
  allConstant = true;
  try {
    if (tokens.ExpectOperator("(") != kLexOk) {
      RaiseSintaxError(kArgumentFileId, 344);
    }
    std::string text;
    // Peeked, not read, so that the first argument name of a filled list is still there for the
    // loop; an empty list ends here with allConstant true.
    const int next = tokens.PeekToken(text);
    if (IsLexError(next)) {
      RaiseSintaxError(kArgumentFileId, 350);
    }
    if (next == kTokenOperator && text == ")") {
      tokens.SkipToken();
      return;
    }
    for (;;) {
      std::string argument;
      // Also reached after a comma, so "(x=1,)" stops with 373 because a name has to follow.
      const int kind = tokens.NextToken(argument);
      if (IsLexError(kind)) {
        RaiseSintaxError(kArgumentFileId, 375);
      }
      if (kind != kTokenIdentifier) {
        RaiseSintaxError(kArgumentFileId, 373);
      }
      if (tokens.ExpectOperator("=") != kLexOk) {
        RaiseSintaxError(kArgumentFileId, 384);
      }
      CScriptExpr expression = CompileExpression(tokens, env_);
      if (expression.IsEmpty()) {
        RaiseSintaxError(kArgumentFileId, 389);
      }
      // One non-constant argument clears the flag for the whole call, and no later constant sets
      // it again.
      if (!expression.GetRoot()->IsConstant()) {
        allConstant = false;
      } else if (expression.GetRoot()->GetNodeKind() != ExprNodeKind::Value) {
        // A constant that is still an operation, such as 2*3, is stored as the plain value 6.
        expression = MakeLiteralExpr(EvaluateConstant(expression));
      }
      call.AddArg(std::move(argument), std::move(expression));
      std::string op;
      if (IsLexError(tokens.ReadOperator(op))) {
        RaiseSintaxError(kArgumentFileId, 417);
      }
      // A semicolon here means the statement ended before its closing parenthesis, which has an
      // error line of its own.
      if (op == ";") {
        RaiseSintaxError(kArgumentFileId, 419);
      }
      if (op == ")") {
        return;
      }
      if (op != ",") {
        RaiseSintaxError(kArgumentFileId, 423);
      }
    }
  } catch (const CException&) {
    // A CException from anywhere in the list, nested expressions included, is replaced by the
    // error at 437.
    RaiseSintaxError(kArgumentFileId, 437);
  }
}

// The call's own arguments win and only absent names are added, at the end. With a base of (x=1,
// y=2), a call with (x=5) becomes (x=5, y=2).
void CScriptCompiler::ApplyBaseInstruction(CScriptCall& call) {
  auto found = baseInstructions_.find(call.GetName());
  if (found == baseInstructions_.end()) {
    return;
  }
  const CScriptCall& base = found->second;
  for (int i = 0; i < base.GetArgCount(); ++i) {
    const CScriptCallArg* arg = base.GetArgAt(i);
    if (call.FindArg(arg->GetName()) == nullptr) {
      call.AddArg(arg->GetName(), arg->GetExpression());
    }
  }
}

// A second base instruction for the same command is merged into the first: old (x=1, y=2) and new
// (y=3, z=4) give (x=1, y=3, z=4). Reading stops after the closing parenthesis; a semicolon is
// left to the caller.
void CScriptCompiler::ParseBaseInstruction(CTokenizer& tokens) {
  std::string name;
  if (IsLexError(tokens.ReadIdentifier(name))) {
    RaiseSintaxError(kCompilerFileId, 730);
  }
  CScriptCall call;
  bool constant = false;
  ParseCommandCall(name, tokens, call, constant);
  // The call is passed as an lvalue, so it stays intact for the merge when the name is already
  // present.
  auto [found, added] = baseInstructions_.try_emplace(name, call);
  if (added) {
    return;
  }
  // Each new argument replaces the old one of its name or is appended.
  CScriptCall merged(name);
  const CScriptCall& old = found->second;
  for (int i = 0; i < old.GetArgCount(); ++i) {
    const CScriptCallArg* arg = old.GetArgAt(i);
    const CScriptCallArg* replacement = call.FindArg(arg->GetName());
    merged.AddArg(arg->GetName(), (replacement != nullptr ? replacement : arg)->GetExpression());
  }
  for (int i = 0; i < call.GetArgCount(); ++i) {
    const CScriptCallArg* arg = call.GetArgAt(i);
    if (old.FindArg(arg->GetName()) == nullptr) {
      merged.AddArg(arg->GetName(), arg->GetExpression());
    }
  }
  // Assigned last, because old refers to this same map entry and both loops read it.
  found->second = std::move(merged);
}

// Destinations of arguments the call does not name keep the values the handler gave them, which is
// how defaults work. The first entry with a matching name is used, and a name without an entry is
// an error.
void CScriptCompiler::ParseNamedArgs(const CScriptCall& call, std::span<const CNamedArg> args) {
  try {
    for (int i = 0; i < call.GetArgCount(); ++i) {
      const CScriptCallArg* arg = call.GetArgAt(i);
      const CNamedArg* target = nullptr;
      for (const CNamedArg& candidate : args) {
        if (candidate.code == NamedArgCode::End) {
          break;
        }
        if (candidate.name == arg->GetName()) {
          target = &candidate;
          break;
        }
      }
      if (target == nullptr) {
        RaiseSintaxError(kArgumentFileId, 743);
      }
      const CScriptExpr& expression = arg->GetExpression();
      // The value is not known yet, so the type is all that can be tested. The destination keeps
      // its default, and the handler's later checks then run on that default.
      if (checkOnly_ && !expression.GetRoot()->IsConstant()) {
        CheckNamedArgType(expression.GetResultType(), target->code);
        continue;
      }
      const CScriptValue value = EvaluateConstant(expression);
      if (value.GetKind() == kKindNone) {
        RaiseSintaxError(kArgumentFileId, 725);
      }
      StoreNamedArg(value, target->code, target->destination);
    }
  } catch (const CException&) {
    RaiseSintaxError(kArgumentFileId, 757);
  }
}

namespace {

// The kind each code accepts, with the lines of its store and its check; kind 0 for the codes handled apart.
struct CArgRule {
  NamedArgCode code;
  std::int32_t kind;
  // Reported when StoreNamedArg refuses a value, while checkLine belongs to CheckNamedArgType: an
  // int for a Bool argument gives 932 when stored and 832 when checked.
  int storeLine;
  int checkLine;
};

// Any has no error lines because Accepts lets everything through for it. Refused has both, since
// it fails for each value.
constexpr CArgRule kArgRules[] = {
    {NamedArgCode::Bool, kKindBool, 932, 832},        {NamedArgCode::Int, kKindInt, 938, 837},
    {NamedArgCode::Float, kKindFloat, 944, 842},      {NamedArgCode::Percent, kKindPercent, 950, 847},
    {NamedArgCode::Color, kKindColor, 956, 852},      {NamedArgCode::String, kKindString, 962, 857},
    {NamedArgCode::Command, kKindCommand, 1111, 904}, {NamedArgCode::Any, kKindNone, 0, 0},
    {NamedArgCode::Decor, kKindDecor, 1117, 909},     {NamedArgCode::Refused, kKindNone, 1126, 916},
    {NamedArgCode::NodeName, kKindString, 999, 867},  {NamedArgCode::Channel, kKindString, 1022, 879},
    {NamedArgCode::Targets, kKindString, 1016, 873},  {NamedArgCode::ChannelList, kKindString, 1029, 884},
    {NamedArgCode::Path, kKindString, 969, 862},      {NamedArgCode::Easing, kKindString, 1037, 889},
    {NamedArgCode::Blend, kKindString, 1073, 894},    {NamedArgCode::Sampling, kKindString, 1098, 899},
};

const CArgRule* FindRule(NamedArgCode code) {
  for (const CArgRule& rule : kArgRules) {
    if (rule.code == code) {
      return &rule;
    }
  }
  return nullptr;
}

// Whether a value of the type may go to the code's destination.
bool Accepts(const CArgRule& rule, const CScriptType& type) {
  // Any and Refused are decided before the kind is compared, as their rows hold kKindNone and
  // would otherwise match a value of no kind.
  if (rule.code == NamedArgCode::Any) {
    return true;
  }
  if (rule.code == NamedArgCode::Refused) {
    return false;
  }
  if (rule.code == NamedArgCode::Targets && IsHandlerReference(type)) {
    return true;
  }
  // The kinds must be equal and nothing is converted, so an int given to a Float argument is
  // refused.
  return type.GetKind() == rule.kind;
}

}  // namespace

void CScriptCompiler::CheckNamedArgType(const CScriptType& type, NamedArgCode code) {
  const CArgRule* rule = FindRule(code);
  if (rule == nullptr) {
    RaiseSintaxError(kArgumentFileId, 920);
  }
  if (!Accepts(*rule, type)) {
    RaiseSintaxError(kArgumentFileId, rule->checkLine);
  }
}

// The destination is cast without a test, so its real type must be the one its code writes, for
// example std::int32_t for Int and Blend, float for Float and Percent, CScriptValue for Any, Decor
// and Targets.
void CScriptCompiler::StoreNamedArg(const CScriptValue& value, NamedArgCode code, void* destination) {
  const CArgRule* rule = FindRule(code);
  if (rule == nullptr) {
    RaiseSintaxError(kArgumentFileId, 1130);
  }
  if (!Accepts(*rule, value.GetType())) {
    RaiseSintaxError(kArgumentFileId, rule->storeLine);
  }
  switch (code) {
    case NamedArgCode::Bool:
      *static_cast<bool*>(destination) = value.GetBool();
      break;
    case NamedArgCode::Int:
      *static_cast<std::int32_t*>(destination) = value.GetInt();
      break;
    case NamedArgCode::Float:
    case NamedArgCode::Percent:
      *static_cast<float*>(destination) = static_cast<float>(value.GetFloat());
      break;
    case NamedArgCode::Color:
      *static_cast<std::uint32_t*>(destination) = value.GetColor();
      break;
    case NamedArgCode::String:
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case NamedArgCode::Command:
      *static_cast<CScriptCommand*>(destination) = *value.GetCommand();
      break;
    case NamedArgCode::Any:
    case NamedArgCode::Decor:
      *static_cast<CScriptValue*>(destination) = value;
      break;
    case NamedArgCode::NodeName:
      CheckNodeName(value.GetString());
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case NamedArgCode::Channel:
      CheckChannelName(value.GetString(), level_);
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case NamedArgCode::Targets:
      // A handler reference is accepted too, and it has no target text to check.
      if (value.GetKind() == kKindString) {
        CheckNodeTargets(value.GetString());
      }
      *static_cast<CScriptValue*>(destination) = value;
      break;
    case NamedArgCode::ChannelList:
      CheckChannelTargets(value.GetString(), level_);
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case NamedArgCode::Path:
      *static_cast<CPath*>(destination) = CPath(CombinePath(basePathFolder_, value.GetString()));
      break;
    case NamedArgCode::Easing: {
      const EasingCurve curve = FindEasingCurve(value.GetString());
      if (curve == nullptr) {
        RaiseSintaxError(kArgumentFileId, 1063);
      }
      *static_cast<EasingCurve*>(destination) = curve;
      break;
    }
    case NamedArgCode::Blend: {
      RegisterBlendModes();
      std::int32_t mode = GetBlendModeId(value.GetString());
      if (mode == 0) {
        RaiseInternalError(kArgumentFileId, 1078);
      }
      // Scripts of the older language have the older forms of three modes.
      if (level_ < 500) {
        mode = mode == kBlendDodge        ? kBlendDodge5
               : mode == kBlendBurn       ? kBlendBurn5
               : mode == kBlendDifference ? kBlendDifference5
                                          : mode;
      }
      *static_cast<std::int32_t*>(destination) = mode;
      break;
    }
    case NamedArgCode::Sampling: {
      const std::string& name = value.GetString();
      if (name != "Nearest" && name != "BieLinear") {
        RaiseSintaxError(kArgumentFileId, 1105);
      }
      *static_cast<std::uint8_t*>(destination) = name == "Nearest" ? 0 : 1;
      break;
    }
    default:
      RaiseSintaxError(kArgumentFileId, 1130);
  }
}

// Copies expressions without evaluating or type-checking them, so a non-constant argument is as
// good as a constant one here. Unnamed destinations stay as they were.
void CScriptCompiler::ParseNamedExprArgs(const CScriptCall& call, std::initializer_list<CExprArg> args) {
  try {
    for (int i = 0; i < call.GetArgCount(); ++i) {
      const CScriptCallArg* arg = call.GetArgAt(i);
      const CExprArg* target = nullptr;
      for (const CExprArg& candidate : args) {
        if (candidate.name == arg->GetName()) {
          target = &candidate;
          break;
        }
      }
      if (target == nullptr) {
        RaiseSintaxError(kArgumentFileId, 805);
      }
      *target->destination = arg->GetExpression();
    }
  } catch (const CException&) {
    RaiseSintaxError(kArgumentFileId, 821);
  }
}
