/*
 * Reads declarations one after another: the outer loop takes the scope word and finds its set,
 * then the helper reads the rest up to the semicolon, checks it and stores the variable. One
 * compiler object serves the whole run. Most checks wait until the semicolon is read, so a missing
 * semicolon is reported ahead of a type mismatch or a duplicate name.
 */
#include "15-game/data/DeclarationParser.h"

#include <string>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/ArrayDimensions.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "14-compiler/CScriptCompiler.h"

namespace {

void ParseDeclaration(CScriptCompiler& compiler, CTokenizer& tokens, const CDeclarationScope& scope,
                      std::span<const CDeclarationScope> scopes, const CDeclarationRules& rules) {
  std::string word;
  if (tokens.ReadIdentifier(word) != kLexOk) {
    RaiseSintaxError(rules.fileId, rules.noTypeLine);
  }
  CScriptType type = compiler.ParseTypeSpec(tokens, word, false);
  if (tokens.ExpectOperator("$") != kLexOk) {
    RaiseSintaxError(rules.fileId, rules.noDollarLine);
  }
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(rules.fileId, rules.noNameLine);
  }
  CArrayDims dims;
  compiler.ParseArrayDims(tokens, type, dims);

  CScriptTypedValue initial;
  const bool given = tokens.ExpectOperator("=") == kLexOk;
  if (given) {
    compiler.ParseInitializer(tokens, initial);
    if (initial.GetValue().GetType().GetKind() == kKindNone) {
      RaiseSintaxError(rules.fileId, rules.noValueTypeLine);
    }
  } else {
    // Without "=" the value is made from the declared type and the dimensions that were read, so
    // $a[3]; passes the 3 on to the allocation. The type comparison below is then not needed.
    initial.GetValue() = CScriptValue(type);
    AllocateArrayDims(dims, initial.GetValue());
  }
  if (tokens.ExpectOperator(";") != kLexOk) {
    RaiseSintaxError(rules.fileId, rules.noSemicolonLine);
  }

  if (type.GetKind() == kKindNone) {
    RaiseSintaxError(rules.fileId, rules.emptyTypeLine);
  }
  if (type.GetKind() == kKindVoid) {
    RaiseSintaxError(rules.fileId, rules.voidTypeLine);
  }
  if (given && type.GetKind() != kKindVariant && !CScriptType::IsSame(type, initial.GetValue().GetType())) {
    RaiseSintaxError(rules.fileId, rules.typeMismatchLine);
  }
  // Every set is searched, not just the one being filled, and the set that holds the name supplies
  // the report line. With the share and play scopes, a play $a after a share $a reports the share
  // line, 167.
  for (const CDeclarationScope& other : scopes) {
    if (other.target->HasMember(name)) {
      RaiseSintaxError(rules.fileId, other.duplicateLine);
    }
  }
  if (!CheckArrayDims(dims, initial.GetValue())) {
    RaiseSintaxError(rules.fileId, rules.arrayDimsLine);
  }
  // Stored with the declared type rather than the value's own, so a variant stays a variant
  // whatever its initial value is.
  scope.target->SetMember(name, CScriptTypedValue(type, initial.GetValue()));
}

}  // namespace

void ParseDeclarations(CTokenizer& tokens, std::span<const CDeclarationScope> scopes, const CDeclarationRules& rules) {
  CScriptCompiler compiler(nullptr, nullptr, nullptr, rules.level);
  while (!tokens.IsEnd()) {
    std::string word;
    const int kind = tokens.NextToken(word);
    if (IsLexError(kind)) {
      RaiseSintaxError(rules.fileId, rules.badTokenLine);
    }
    if (kind != kTokenIdentifier) {
      RaiseSintaxError(rules.fileId, rules.notWordLine);
    }
    const CDeclarationScope* scope = nullptr;
    // The search does not stop at a match, so the last of two scopes with the same word would win.
    for (const CDeclarationScope& candidate : scopes) {
      if (candidate.word == word) {
        scope = &candidate;
      }
    }
    if (scope == nullptr) {
      RaiseSintaxError(rules.fileId, rules.wrongWordLine);
    }
    ParseDeclaration(compiler, tokens, *scope, scopes, rules);
  }
}
