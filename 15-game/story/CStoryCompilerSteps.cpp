// The step statements of the story compiler: the argument list, the generated names, and the build of each step
// from its evaluated arguments, at compile time or when the story reaches a deferred step.

#include <cstdio>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "14-compiler/CompilerTokens.h"
#include "15-game/story/CStoryCompiler.h"
#include "15-game/story/CStoryStep.h"
#include "15-game/story/StoryErrors.h"

namespace {

// The step words that get a generated name when the statement gives none.
bool IsNamedStepWord(const std::string& word) {
  // Trace is left out, so a Trace without a name keeps an empty one and uses up no number.
  return word == "HXM" || word == "AdvHXM" || word == "AdvMsg" || word == "Movie";
}

}  // namespace

// Reads the argument list from "(" to ";" into a CScriptCall, settles the step's name, then either
// builds the step at once or stores the call for later. Arguments are always written name =
// expression, separated by commas. "()" is accepted, but a comma must be followed by another
// argument, so "(a = 1,)" is a syntax error.
void CStoryCompiler::ParseStep(const std::string& name, CTokenizer& tokens, const std::string& word,
                               CStoryInstructionList& out) {
  CScriptCall call(word);
  // Stays true for an empty list, so a step without arguments is built at compile time. One
  // argument that is not constant defers the whole step.
  bool allConstant = true;
  try {
    Expect(tokens, "(", __LINE__);
    if (!SkipOperator(tokens, ")")) {
      for (;;) {
        std::string argument;
        if (tokens.ReadIdentifier(argument) != kLexOk) {
          Sintax(__LINE__);
        }
        Expect(tokens, "=", __LINE__);
        CScriptExpr expression = ParseExpression(tokens);
        // Has to come before the AddArg below, which moves the expression away.
        allConstant = allConstant && expression.GetRoot()->IsConstant();
        call.AddArg(std::move(argument), std::move(expression));
        std::string op;
        if (tokens.ReadOperator(op) != kLexOk || op == ";") {
          Sintax(__LINE__);
        }
        if (op == ")") {
          break;
        }
        if (op != ",") {
          Sintax(__LINE__);
        }
      }
    }
  } catch (const CException&) {
    Sintax(__LINE__);
  }
  Expect(tokens, ";", __LINE__);
  std::string stepName = name;
  if (stepName.empty() && IsNamedStepWord(word)) {
    char number[16];
    // The remainder keeps the number at four digits, within the buffer: in a method named Main,
    // counter 7 gives "Main0007", and counter 10001 gives "Main0001". Movie takes a number too,
    // although its build receives no name, so changing which words count here shifts the generated
    // names that follow.
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(stepCounter_ % 10000));
    stepName = methodName_ + number;
    ++stepCounter_;
  }
  if (allConstant) {
    // A constant step has its argument names and value kinds checked here, during the compile. For
    // a deferred step those checks run only when it is built.
    std::unique_ptr<CStoryInstruction> built = BuildStep(stepName, call);
    if (built == nullptr) {
      Sintax(__LINE__);
    }
    out.push_back(std::move(built));
  } else {
    // The base path goes along because path arguments are joined to it only when the step is
    // built, and by then basePath_ may belong to another file.
    out.push_back(std::make_unique<CStoryDeferredStep>(stepName, std::move(call), basePath_));
  }
}

// Shared by ParseStep and the build of deferred steps. Words are matched exactly, including case.
// Movie and Trace drop the name.
std::unique_ptr<CStoryInstruction> CStoryCompiler::BuildStep(const std::string& name, const CScriptCall& call) {
  const std::string& word = call.GetName();
  if (word == "HXM") {
    return BuildScriptStep(name, call);
  }
  if (word == "AdvHXM") {
    return BuildAdventureStep(CStoryStep::kAdventure, name, call);
  }
  if (word == "AdvMsg") {
    return BuildAdventureStep(CStoryStep::kMessage, name, call);
  }
  if (word == "Movie") {
    return BuildMovieStep(call);
  }
  if (word == "Trace") {
    return BuildTrace(call);
  }
  return nullptr;
}

// The locals hold the defaults, and ReadStepArguments overwrites those the call names. An omitted
// argument is no error: without "call" the command stays "Main".
std::unique_ptr<CStoryInstruction> CStoryCompiler::BuildScriptStep(const std::string& name, const CScriptCall& call) {
  CPath script;
  CScriptCommand command("Main");
  bool skip = false;
  bool accel = false;
  ReadStepArguments(call, {{kArgPath, "script", &script},
                           {static_cast<std::int32_t>(ArgCode::Command), "call", &command},
                           {static_cast<std::int32_t>(ArgCode::Bool), "skip", &skip},
                           {static_cast<std::int32_t>(ArgCode::Bool), "accel", &accel}});
  return std::make_unique<CStoryScriptStep>(name, std::move(script), std::move(command), skip, accel);
}

std::unique_ptr<CStoryInstruction> CStoryCompiler::BuildAdventureStep(std::int32_t kind, const std::string& name,
                                                                      const CScriptCall& call) {
  CPath script;
  CScriptCommand command("Main");
  bool fade = false;
  if (kind == CStoryStep::kAdventure) {
    ReadStepArguments(call, {{kArgPath, "script", &script},
                             {static_cast<std::int32_t>(ArgCode::Command), "call", &command},
                             {static_cast<std::int32_t>(ArgCode::Bool), "fade", &fade}});
  } else {
    // A message step has no "call" entry, so giving one is a syntax error and its command is
    // always "Main".
    ReadStepArguments(call, {{kArgPath, "script", &script}, {static_cast<std::int32_t>(ArgCode::Bool), "fade", &fade}});
  }
  return std::make_unique<CStoryAdventureStep>(kind, name, std::move(script), std::move(command), fade);
}

std::unique_ptr<CStoryInstruction> CStoryCompiler::BuildMovieStep(const CScriptCall& call) {
  CStoryMovieSettings settings;
  // Positions are script values rather than numbers, so a statement may replace these words with a
  // value of another kind; the Value code stores it unchecked.
  settings.x.SetString("Center");
  settings.y.SetString("Middle");
  settings.ox.SetString("Center");
  settings.oy.SetString("Middle");
  // Must be float, since the Percent code writes through a float pointer. The division below turns
  // percent into a factor: 50 becomes 0.5, and the default 100 becomes 1.0.
  float scaleX = 100.0f;
  float scaleY = 100.0f;
  constexpr auto kBool = static_cast<std::int32_t>(ArgCode::Bool);
  constexpr auto kValue = static_cast<std::int32_t>(ArgCode::Value);
  constexpr auto kPercent = static_cast<std::int32_t>(ArgCode::Percent);
  ReadStepArguments(call, {{kArgPath, "movie", &settings.movie},
                           {kBool, "skip", &settings.skip},
                           {kBool, "auto_scale", &settings.autoScale},
                           {kValue, "x", &settings.x},
                           {kValue, "y", &settings.y},
                           {kValue, "ox", &settings.ox},
                           {kValue, "oy", &settings.oy},
                           {kPercent, "sx", &scaleX},
                           {kPercent, "sy", &scaleY},
                           {static_cast<std::int32_t>(ArgCode::Color), "back", &settings.back}});
  settings.scaleX = static_cast<double>(scaleX) / 100.0;
  settings.scaleY = static_cast<double>(scaleY) / 100.0;
  return std::make_unique<CStoryMovieStep>(std::move(settings));
}

std::unique_ptr<CStoryInstruction> CStoryCompiler::BuildTrace(const CScriptCall& call) {
  std::string text;
  ReadStepArguments(call, {{static_cast<std::int32_t>(ArgCode::String), "text", &text}});
  return std::make_unique<CStoryTrace>(std::move(text));
}

// Evaluates the arguments in call order and writes each through the table entry of the same name.
// The destinations are untyped pointers, so each entry's code must match the real type of its
// variable; the compiler cannot catch a mismatch.
void CStoryCompiler::ReadStepArguments(const CScriptCall& call, std::initializer_list<CStepArg> entries) {
  try {
    for (int i = 0; i < call.GetArgCount(); ++i) {
      const CScriptCallArg& argument = *call.GetArgAt(i);
      const CStepArg* entry = nullptr;
      for (const CStepArg& candidate : entries) {
        if (candidate.name == argument.GetName()) {
          entry = &candidate;
          break;
        }
      }
      // An argument name missing from the step's table is an error, not ignored.
      if (entry == nullptr) {
        Sintax(__LINE__);
      }
      const CScriptValue value = argument.GetExpression().EvaluateValue(env_);
      // Checked here for all codes, because the Value code has no kind check of its own and would
      // store an empty value.
      if (value.IsEmpty()) {
        Sintax(__LINE__);
      }
      StoreStepArgument(value, *entry);
    }
  } catch (const CException&) {
    Sintax(__LINE__);
  }
}

void CStoryCompiler::StoreStepArgument(const CScriptValue& value, const CStepArg& entry) {
  // The kind must match exactly, with no conversion: an integer given for a Bool or Float entry is
  // a syntax error.
  const auto require = [&value](std::int32_t kind) {
    if (value.GetKind() != kind) {
      Sintax(__LINE__);
    }
  };
  switch (entry.code) {
    case static_cast<std::int32_t>(ArgCode::Bool):
      require(kKindBool);
      *static_cast<bool*>(entry.destination) = value.GetBool();
      return;
    case static_cast<std::int32_t>(ArgCode::Int):
      require(kKindInt);
      *static_cast<std::int32_t*>(entry.destination) = value.GetInt();
      return;
    case static_cast<std::int32_t>(ArgCode::Float):
      require(kKindFloat);
      *static_cast<float*>(entry.destination) = static_cast<float>(value.GetFloat());
      return;
    case static_cast<std::int32_t>(ArgCode::Percent):
      require(kKindPercent);
      *static_cast<float*>(entry.destination) = static_cast<float>(value.GetFloat());
      return;
    case static_cast<std::int32_t>(ArgCode::Color):
      require(kKindColor);
      *static_cast<std::uint32_t*>(entry.destination) = value.GetColor();
      return;
    case static_cast<std::int32_t>(ArgCode::String):
      require(kKindString);
      *static_cast<std::string*>(entry.destination) = value.GetString();
      return;
    case static_cast<std::int32_t>(ArgCode::Command):
      // Copies the command itself, as the evaluated value lives only for one pass of the caller's
      // loop.
      require(kKindCommand);
      *static_cast<CScriptCommand*>(entry.destination) = *value.GetCommand();
      return;
    case static_cast<std::int32_t>(ArgCode::Value):
      *static_cast<CScriptValue*>(entry.destination) = value;
      return;
    case kArgPath:
      // Uses the current basePath_, so a deferred build must set the statement's folder before
      // calling BuildStep.
      require(kKindString);
      *static_cast<CPath*>(entry.destination) = CPath(CombinePath(basePath_, value.GetString()));
      return;
    default:  // kArgNone and any code without a destination form
      Sintax(__LINE__);
  }
}
