// The Create commands of text nodes: the prototype text node with its layout, ruby, typing and voice settings, the
// static text with its list settings and item face, and the dynamic text with its outline and first TextAdd. Their
// mark-up is checked here, so that a mistake in it stops the script while it compiles.

#include <memory>

#include "06-text/style/TextStyleTable.h"
#include "10-action/TextActions.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CStaticText.h"
#include "11-textnodes/CText.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CreateNodeArgs.h"
#include "14-compiler/CreateOptionWords.h"
#include "14-compiler/CreateTextArgs.h"

namespace {

// The argument set changes at this language level: the four alignment words, voice_repeat, indent_all and the
// static text's line-head rules from it on; text_base, h_align and v_align below it, with older defaults.
constexpr int kCompilerTextCommandsTextArgumentLevel = 600;

}  // namespace

// Arguments are read into locals, resolved and checked, and only then does a node get built. The
// descriptors in args write into w, h, common and text, so these must stay alive and in place
// until ParseNamedArgs returns.
void CScriptCompiler::CommandCreateText(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kCompilerTextCommandsTextArgumentLevel;
  CCreateNodeArgs common;
  // Width and height are taken as values of any kind, with the word "Auto" when omitted;
  // ParseTextAreaSize later decides what is acceptable.
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  CTextNodeArgs text(older, TextNodeCommand::kText);

  std::vector<CNamedArg> args = common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h)});
  text.AddTo(args);
  ParseNamedArgs(call, args);

  // The layout is resolved before the area size, because ParseTextAreaSize needs to know whether
  // the text runs horizontally.
  text.ResolveLayoutAndVoices(GetBasePathFolder());
  const CTextAreaSize area = ParseTextAreaSize(w, h, text.IsHorizontal());
  text.ResolveLogBracket();
  // The pointer is null when the compiler has no module. The same table serves the style lookup
  // here and the mark-up check below, so both work from one set of styles.
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  text.ResolveStyle(moduleStyles);
  text.ResolveRubyTiming();
  // A check-only pass ends here: argument faults have been raised, but no node exists and the
  // block is untouched. The mark-up check needs the node and so belongs to a full compile.
  if (IsCheckOnly()) {
    return;
  }

  // The node starts at 0, 0 and takes just the depth here; the script's x and y become a move
  // statement in ApplyCommonNodeArgs.
  auto node = std::make_unique<CText>(0, 0, common.z, area.width, area.height, text.InitialText());
  text.ApplyTo(*node, GetSourcePath(), GetBasePathFolder());
  node->GetSettings().layout.wrap = area.wrap;
  // ApplyCommonNodeArgs sets the level as well, but only after the mark-up check, so it is set
  // here for the node to have it by then.
  node->SetLanguageLevel(GetLevel());
  node->CheckMarkup(moduleStyles);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Follows the steps of CommandCreateText, but resolves the line-head rules instead of the log
// bracket and ruby timing, and its constructor takes no initial text.
void CScriptCompiler::CommandCreateStaticText(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kCompilerTextCommandsTextArgumentLevel;
  CCreateNodeArgs common;
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  CTextNodeArgs text(older, TextNodeCommand::kStaticText);

  std::vector<CNamedArg> args = common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h)});
  text.AddTo(args);
  ParseNamedArgs(call, args);

  text.ResolveLayoutAndVoices(GetBasePathFolder());
  const CTextAreaSize area = ParseTextAreaSize(w, h, text.IsHorizontal());
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  text.ResolveStyle(moduleStyles);
  text.ResolveForbidHeadMode();
  if (IsCheckOnly()) {
    return;
  }

  auto node = std::make_unique<CStaticText>(0, 0, common.z, area.width, area.height);
  text.ApplyTo(*node, GetSourcePath(), GetBasePathFolder());
  node->GetSettings().layout.wrap = area.wrap;
  node->SetLanguageLevel(GetLevel());
  node->CheckMarkup(moduleStyles);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// The text itself is not handed to the node as content: it is parsed once here to find mark-up
// errors, then added at run time by a CTextAddAction statement aimed at the node's name.
void CScriptCompiler::CommandCreateDynamicText(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kCompilerTextCommandsTextArgumentLevel;
  CCreateNodeArgs common;
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  CTextNodeArgs text(older, TextNodeCommand::kDynamicText);
  std::string base;
  std::uint32_t shadowColor = 0;
  std::int32_t shadowThick = 8;
  std::int32_t shadowBlend = 0;

  std::vector<CNamedArg> args =
      common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::Int("shadow_thick", shadowThick),
                   CNamedArg::Blend("shadow_blend", shadowBlend)});
  text.AddTo(args);
  // Both spellings fill the same shadowColor, so the code below need not care which was used:
  // level 599 reads "shadow", level 600 reads "shadow_color". The "base" argument exists only
  // below 600.
  if (older) {
    args.insert(args.end(), {CNamedArg::String("base", base), CNamedArg::Color("shadow", shadowColor)});
  } else {
    args.push_back(CNamedArg::Color("shadow_color", shadowColor));
  }
  ParseNamedArgs(call, args);

  text.ResolveLayoutAndVoices(GetBasePathFolder());
  const CTextAreaSize area = ParseTextAreaSize(w, h, text.IsHorizontal());
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  text.ResolveStyle(moduleStyles);
  // This command needs both the ruby timing and the line-head step; the other two text commands
  // each run just one of them.
  text.ResolveRubyTiming();
  text.ResolveForbidHeadMode();
  if (IsCheckOnly()) {
    return;
  }

  auto node = std::make_unique<CDynamicText>(common.z, area.width, area.height);
  text.ApplyTo(*node, GetSourcePath(), GetBasePathFolder());
  CDynamicText::Settings& s = node->GetSettings();
  s.layout.wrap = area.wrap;
  s.sourceText = base;
  s.outlineColor = shadowColor;
  s.outlineThickness = shadowThick;
  s.outlineBlend = shadowBlend;
  node->SetLanguageLevel(GetLevel());
  // Mark-up errors of the base text stop the compile.
  node->PrepareParse(moduleStyles, text.GetText());
  // The text statement finds the node by name, since the node pointer is moved into the create
  // statement and cannot be used afterwards.
  const CScriptValue target = MakeStringValue(common.name);
  // The level decides the statement order. Below 600 it is create, placement, text; from 600 on it
  // is create, text, placement, because ApplyCommonNodeArgs puts the extra block between the other
  // two.
  if (older) {
    s.sizeMode = CDynamicText::kSizeGlyphs;
    ApplyCommonNodeArgs(*this, block, std::move(node), common);
    block.AppendTargetStatement(target, std::make_unique<CTextAddAction>(text.GetText(), std::string()));
    return;
  }
  CCompiledBlock extra;
  extra.AppendTargetStatement(target, std::make_unique<CTextAddAction>(text.GetText(), std::string()));
  ApplyCommonNodeArgs(*this, block, std::move(node), common, &extra);
}
