// The Create commands of text nodes: the prototype text node with its layout, ruby, typing and voice settings, and
// the static text with its list settings and item face. Their mark-up is checked here, so that a mistake in it stops
// the script while it compiles.

#include <memory>

#include "action/TextActions.h"
#include "base/errors/ErrorReport.h"
#include "base/path/CPath.h"
#include "base/path/PathText.h"
#include "base/text/SjisString.h"
#include "script/compiler/CCompiledModule.h"
#include "script/compiler/CScriptCompiler.h"
#include "script/compiler/CompilerErrors.h"
#include "script/compiler/CreateNodeArgs.h"
#include "script/compiler/CreateOptionWords.h"
#include "script/compiler/CreateTextArgs.h"
#include "text/nodes/CStaticText.h"
#include "text/nodes/CDynamicText.h"
#include "text/nodes/CText.h"
#include "text/style/TextStyleTable.h"

namespace {

// The argument set changes at this language level: the four alignment words, voice_repeat and indent_all from
// it on; text_base, h_align and v_align below it, with older defaults.
constexpr int kTextArgumentLevel = 600;
// FindTextStyle's error when the name is in neither table.
constexpr int kTextStyleLine = 1105;
// The forbid_head_mode error of each text command.
constexpr int kStaticForbidHeadModeLine = 2284;
constexpr int kDynamicForbidHeadModeLine = 2064;

}  // namespace

// Runs in three steps: gather the arguments, turn their words into codes, then build the node. The
// shared text arguments live in a CTextNodeArgs, while size and indent arguments are locals here.
// Every word is resolved before the node exists, so a bad one raises its error with the block
// still untouched.
void CScriptCompiler::CommandCreateText(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kTextArgumentLevel;
  CCreateNodeArgs common;
  // Width and height are script values rather than integers because an argument may be a word such
  // as "Auto"; ParseTextAreaSize sorts out which it is.
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  // The false picks the plain argument names ("line_space"), not the balloon's "text_line_space".
  CTextNodeArgs text(older, false);
  std::int32_t indentAll = 0;
  std::int32_t indentHead = 0;
  std::int32_t indentNext = 0;
  std::string indentAuto;
  std::string forbidHead;

  // Each entry is tied to the local named beside it, and ParseNamedArgs fills the locals through
  // these entries. An argument the script leaves out keeps the initial value given above.
  std::vector<CNamedArg> args =
      common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::Int("indent_head", indentHead),
                   CNamedArg::Int("indent_next", indentNext), CNamedArg::String("indent_auto", indentAuto),
                   CNamedArg::String("forbid_head", forbidHead)});
  text.AddTo(args);
  // Below level 600 the name indent_all is not registered, so indentAll stays 0 when it is copied
  // to the layout.
  if (!older) {
    args.push_back(CNamedArg::Int("indent_all", indentAll));
  }
  ParseNamedArgs(call, args);

  // Has to come before ParseTextAreaSize: IsHorizontal() reports true until this call has read the
  // direction word.
  text.ResolveLayoutAndVoices(GetBasePathFolder());
  const CTextAreaSize area = ParseTextAreaSize(w, h, text.IsHorizontal());
  // Each step raises on its first bad word, so the order of these calls decides which error a
  // script with several mistakes reports.
  text.ResolveLogBracket();
  // Without a module the pointer is null, and the style lookup and the mark-up check are both
  // given that null.
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  text.ResolveStyle(moduleStyles);
  text.ResolveRubyTiming();
  // A set holds a character once, however often the script repeats it in the string.
  std::set<std::string> indentSet;
  SplitChars(indentAuto, indentSet);
  std::set<std::string> forbidSet;
  SplitChars(forbidHead, forbidSet);
  // A check-only pass ends here: the argument words have been checked, but no node is built,
  // nothing is added to the block and CheckMarkup does not run.
  if (IsCheckOnly()) {
    return;
  }

  // The position starts at 0, 0 and only z is taken from the common arguments here;
  // ApplyCommonNodeArgs receives the whole set at the end.
  auto node = std::make_unique<CText>(0, 0, common.z, area.width, area.height, text.InitialText());
  // Hands the id and voice lists over to the node, so the argument object must not be applied a
  // second time.
  text.ApplyTo(*node, GetSourcePath(), GetBasePathFolder());
  CText::Settings& s = node->GetSettings();
  s.layout.wrap = area.wrap;
  s.layout.indentAll = indentAll;
  s.layout.indentHead = indentHead;
  s.layout.indentNext = indentNext;
  s.layout.indentAuto = std::move(indentSet);
  s.layout.forbidHead = std::move(forbidSet);
  // Level and settings are complete before the mark-up is checked, and the check runs before the
  // node is handed over, so a mark-up error leaves the block without this node.
  node->SetLanguageLevel(GetLevel());
  node->CheckMarkup(moduleStyles);
  // Ownership of the node passes on here; the reference s must not be used after this line.
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Follows the same steps as CommandCreateText but keeps its arguments in locals, since this node
// takes no typing, wait or voice arguments. The language level decides which names are registered;
// a name that is not registered leaves its local at the default, and the later code copies that
// default without asking for the level again.
void CScriptCompiler::CommandCreateStaticText(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kTextArgumentLevel;
  CCreateNodeArgs common;
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  std::string text;
  std::int32_t lineSpace = 8;
  // A script that leaves out line_min gets 16 below level 600 and 0 from that level on.
  std::int32_t lineMin = older ? 16 : 0;
  std::int32_t charSpace = 0;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  // Both alignment sets have locals, but one call registers and reads just one set: these four
  // words from level 600 on, hAlign and vAlign below it.
  std::string lineAlignH = "Default";
  std::string lineAlignV = "Default";
  std::string charAlignH = "BaseLine";
  std::string charAlignV = "BaseLine";
  std::string hAlign = "BaseLine";
  std::string vAlign = "BaseLine";
  // The default passes through ParseTextDirection like a word from the script, so its spelling has
  // to stay one that function accepts.
  std::string direction = "Horizonal";
  std::int32_t rubySize = 8;
  std::int32_t rubyOffset = 0;
  std::string rubyFace = "G";
  bool rubyBreak = older;
  std::int32_t indentAll = 0;
  std::int32_t indentHead = 0;
  std::int32_t indentNext = 0;
  std::string indentAuto;
  std::string forbidHead;
  std::string forbidHeadMode = "Hang";
  std::int32_t forbidHeadMax = 1;
  std::string forbidHang;
  std::int32_t forbidHangMax = 1;
  std::string style;

  std::vector<CNamedArg> args = common.With(
      {CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::String("text", text),
       CNamedArg::Int("line_space", lineSpace), CNamedArg::Int("line_min", lineMin),
       CNamedArg::Int("char_space", charSpace), CNamedArg::Blend("blend", blend),
       CNamedArg::Sampling("sampling", sampling), CNamedArg::String("direction", direction),
       CNamedArg::Int("ruby_size", rubySize), CNamedArg::Int("ruby_offset", rubyOffset),
       CNamedArg::String("ruby_face", rubyFace), CNamedArg::Bool("ruby_break", rubyBreak),
       CNamedArg::Int("indent_head", indentHead), CNamedArg::Int("indent_next", indentNext),
       CNamedArg::String("indent_auto", indentAuto), CNamedArg::String("forbid_head", forbidHead)});
  // Below level 600 the forbid mode, both maxima and the hang characters cannot be set: they stay
  // "Hang", 1, 1 and empty. The style argument exists only on this side, so from level 600 on
  // style is empty and the lookup further down is skipped.
  if (older) {
    args.insert(args.end(), {CNamedArg::String("h_align", hAlign), CNamedArg::String("v_align", vAlign),
                             CNamedArg::String("style", style)});
  } else {
    args.insert(args.end(),
                {CNamedArg::String("line_align_h", lineAlignH), CNamedArg::String("line_align_v", lineAlignV),
                 CNamedArg::String("char_align_h", charAlignH), CNamedArg::String("char_align_v", charAlignV),
                 CNamedArg::Int("indent_all", indentAll), CNamedArg::String("forbid_head_mode", forbidHeadMode),
                 CNamedArg::Int("forbid_head_max", forbidHeadMax), CNamedArg::String("forbid_hang", forbidHang),
                 CNamedArg::Int("forbid_hang_max", forbidHangMax)});
  }
  ParseNamedArgs(call, args);

  // The direction is read first because the older alignment words and the area size both depend on
  // it.
  const bool horizontal = ParseTextDirection(direction);
  // The two older words are interpreted by writing direction, while the four newer ones name line
  // and character alignment directly. Both ways yield the same four codes, so the node is filled
  // without regard to the level.
  const CTextAlignments align =
      older ? ParseTextAlignmentsByDirection(hAlign, vAlign, horizontal, TextCommandLines::kStaticText)
            : ParseTextAlignments(lineAlignH, lineAlignV, charAlignH, charAlignV, TextCommandLines::kStaticText);
  const CTextAreaSize area = ParseTextAreaSize(w, h, horizontal);
  // The items' face: the default font style, with the named style's given font fields.
  CFontStyle face;
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  if (!style.empty()) {
    const CTextOptions* named = FindTextStyle(moduleStyles, style);
    // The raise does not return, and the dereference below relies on that.
    if (named == nullptr) {
      RaiseSintaxError(kCreateFileId, kTextStyleLine);
    }
    named->ApplyFont(face);
  }
  std::set<std::string> indentSet;
  SplitChars(indentAuto, indentSet);
  std::set<std::string> forbidHeadSet;
  SplitChars(forbidHead, forbidHeadSet);
  std::set<std::string> forbidHangSet;
  SplitChars(forbidHang, forbidHangSet);
  // Maps the word to its code, so "Pack" gives kForbidHeadPack. Older scripts come through here
  // too, with the default "Hang", which therefore has to stay in this list.
  const std::int32_t headMode = LookupCreateWord(
      forbidHeadMode, {{"Hang", kForbidHeadHang}, {"Pack", kForbidHeadPack}, {"Evict", kForbidHeadEvict}},
      kStaticForbidHeadModeLine);
  // Everything above only checks and converts, so a check-only pass can stop here without having
  // changed the block.
  if (IsCheckOnly()) {
    return;
  }

  auto node = std::make_unique<CStaticText>(0, 0, common.z, area.width, area.height);
  CStaticText::Settings& s = node->GetSettings();
  s.layout.horizontal = horizontal;
  s.scriptPath = GetSourcePath();
  s.baseFolder = GetBasePathFolder();
  s.layout.wrap = area.wrap;
  s.layout.lineSpace = lineSpace;
  s.layout.lineAlignH = align.lineH;
  s.layout.lineAlignV = align.lineV;
  s.layout.charAlignH = align.charH;
  s.layout.charAlignV = align.charV;
  s.layout.lineMin = lineMin;
  s.layout.charSpace = charSpace;
  // Blend mode and sampling are set through the node's own setters; the other values go into its
  // settings.
  node->SetBlendMode(blend);
  node->SetSampling(sampling);
  s.rubySize = rubySize;
  s.rubyOffset = rubyOffset;
  s.rubyFace = rubyFace;
  s.layout.rubyBreak = rubyBreak;
  s.layout.indentAll = indentAll;
  s.layout.indentHead = indentHead;
  s.layout.indentNext = indentNext;
  s.layout.indentAuto = std::move(indentSet);
  s.layout.forbidHeadMode = headMode;
  s.layout.forbidHead = std::move(forbidHeadSet);
  s.layout.forbidHeadMax = forbidHeadMax;
  s.layout.forbidHang = std::move(forbidHangSet);
  s.layout.forbidHangMax = forbidHangMax;
  node->SetItemFace(0, face);
  // The text has to be in the settings before CheckMarkup, which is given only the style table.
  s.text = text;
  node->SetLanguageLevel(GetLevel());
  node->CheckMarkup(moduleStyles);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Differs from the other two commands in how the text arrives: the node is built with its settings
// alone, and a CTextAddAction statement, aimed at the node by name, adds the text when the script
// runs. The mark-up of that text is still examined here, by PrepareParse.
void CScriptCompiler::CommandCreateDynamicText(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kTextArgumentLevel;
  CCreateNodeArgs common;
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  std::string text;
  std::string base;
  std::int32_t lineSpace = 8;
  std::int32_t lineMin = older ? 16 : 0;
  std::int32_t charSpace = 0;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  std::string lineAlignH = "Default";
  std::string lineAlignV = "Default";
  std::string charAlignH = "BaseLine";
  std::string charAlignV = "BaseLine";
  std::string hAlign = "BaseLine";
  std::string vAlign = "BaseLine";
  std::string direction = "Horizonal";
  std::int32_t rubySize = 8;
  std::int32_t rubyOffset = 0;
  std::string rubyFace = "G";
  // The two ruby switches have opposite defaults: below level 600 ruby_break is on and ruby_effect
  // off, and from 600 on it is the other way round.
  bool rubyBreak = older;
  bool rubyEffect = !older;
  std::string rubyTiming = "Sync";
  std::int32_t baseSize = 16;
  std::int32_t baseInterval = 100;
  std::int32_t baseSpeed = 200;
  std::int32_t shortWait = 100;
  std::int32_t longWait = 500;
  std::int32_t indentAll = 0;
  std::int32_t indentHead = 0;
  std::int32_t indentNext = 0;
  std::string indentAuto;
  std::string forbidHead;
  std::string forbidHeadMode = "Hang";
  std::int32_t forbidHeadMax = 1;
  std::string forbidHang;
  std::int32_t forbidHangMax = 1;
  // One variable serves both spellings, "shadow" below level 600 and "shadow_color" from it on, so
  // the code that fills the node needs no level test.
  std::uint32_t shadowColor = 0;
  std::int32_t shadowThick = 8;
  std::int32_t shadowBlend = 0;
  std::string style;

  // Unlike the static text, this command takes style, forbid_head_mode and forbid_head_max at
  // every level, so they belong to the common entries.
  std::vector<CNamedArg> args = common.With(
      {CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::String("text", text),
       CNamedArg::Int("line_space", lineSpace), CNamedArg::Int("line_min", lineMin),
       CNamedArg::Int("char_space", charSpace), CNamedArg::Blend("blend", blend),
       CNamedArg::Sampling("sampling", sampling), CNamedArg::String("direction", direction),
       CNamedArg::Int("ruby_size", rubySize), CNamedArg::Int("ruby_offset", rubyOffset),
       CNamedArg::String("ruby_face", rubyFace), CNamedArg::Bool("ruby_break", rubyBreak),
       CNamedArg::Bool("ruby_effect", rubyEffect), CNamedArg::String("ruby_timing", rubyTiming),
       CNamedArg::Int("base_size", baseSize), CNamedArg::Int("base_interval", baseInterval),
       CNamedArg::Int("base_speed", baseSpeed), CNamedArg::Int("short_wait", shortWait),
       CNamedArg::Int("long_wait", longWait), CNamedArg::Int("indent_head", indentHead),
       CNamedArg::Int("indent_next", indentNext), CNamedArg::String("indent_auto", indentAuto),
       CNamedArg::String("forbid_head", forbidHead), CNamedArg::String("forbid_head_mode", forbidHeadMode),
       CNamedArg::Int("forbid_head_max", forbidHeadMax), CNamedArg::Int("shadow_thick", shadowThick),
       CNamedArg::Blend("shadow_blend", shadowBlend), CNamedArg::String("style", style)});
  // The base argument exists only on this side; from level 600 on base stays empty, and so does
  // the source text copied from it.
  if (older) {
    args.insert(args.end(), {CNamedArg::String("base", base), CNamedArg::String("h_align", hAlign),
                             CNamedArg::String("v_align", vAlign), CNamedArg::Color("shadow", shadowColor)});
  } else {
    args.insert(args.end(),
                {CNamedArg::String("line_align_h", lineAlignH), CNamedArg::String("line_align_v", lineAlignV),
                 CNamedArg::String("char_align_h", charAlignH), CNamedArg::String("char_align_v", charAlignV),
                 CNamedArg::Int("indent_all", indentAll), CNamedArg::String("forbid_hang", forbidHang),
                 CNamedArg::Int("forbid_hang_max", forbidHangMax), CNamedArg::Color("shadow_color", shadowColor)});
  }
  ParseNamedArgs(call, args);

  const bool horizontal = ParseTextDirection(direction);
  const CTextAlignments align =
      older ? ParseTextAlignmentsByDirection(hAlign, vAlign, horizontal, TextCommandLines::kDynamicText)
            : ParseTextAlignments(lineAlignH, lineAlignV, charAlignH, charAlignV, TextCommandLines::kDynamicText);
  const CTextAreaSize area = ParseTextAreaSize(w, h, horizontal);
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  // Stays null when the script names no style. Otherwise it points at an entry the style tables
  // own, so it is used within this call and not stored.
  const CTextOptions* named = nullptr;
  if (!style.empty()) {
    named = FindTextStyle(moduleStyles, style);
    if (named == nullptr) {
      RaiseSintaxError(kCreateFileId, kTextStyleLine);
    }
  }
  const std::int32_t timing = ParseRubyTiming(rubyTiming, TextCommandLines::kDynamicText);
  std::set<std::string> indentSet;
  SplitChars(indentAuto, indentSet);
  std::set<std::string> forbidSet;
  SplitChars(forbidHead, forbidSet);
  std::set<std::string> hangSet;
  SplitChars(forbidHang, hangSet);
  const std::int32_t headMode = LookupCreateWord(
      forbidHeadMode, {{"Hang", kForbidHeadHang}, {"Pack", kForbidHeadPack}, {"Evict", kForbidHeadEvict}},
      kDynamicForbidHeadModeLine);
  if (IsCheckOnly()) {
    return;
  }

  auto node = std::make_unique<CDynamicText>(common.z, area.width, area.height);
  CDynamicText::Settings& s = node->GetSettings();
  s.layout.horizontal = horizontal;
  // The order matters: default style first, then the script's base values, then the named style,
  // so that a field given by the named style wins.
  s.baseStyle = CTextStyle{};
  s.baseStyle.size = baseSize;
  s.baseStyle.interval = baseInterval;
  s.baseStyle.speed = baseSpeed;
  s.resourcePath = GetSourcePath();
  s.resourceFolder = GetBasePathFolder();
  s.layout.wrap = area.wrap;
  s.layout.lineSpace = lineSpace;
  s.layout.lineMin = lineMin;
  s.layout.lineAlignH = align.lineH;
  s.layout.lineAlignV = align.lineV;
  s.layout.charAlignH = align.charH;
  s.layout.charAlignV = align.charV;
  s.layout.charSpace = charSpace;
  node->SetBlendMode(blend);
  node->SetSampling(sampling);
  s.sourceText = base;
  // The base values are also kept apart from the style. With base_size=20 and a named style that
  // gives size 24, baseStyle.size ends as 24 while baseSize stays 20.
  s.baseSize = baseSize;
  s.baseSpeed = baseSpeed;
  s.baseInterval = baseInterval;
  if (named != nullptr) {
    named->Apply(s.baseStyle);
  }
  s.shortWait = shortWait;
  s.longWait = longWait;
  s.rubySize = rubySize;
  s.rubyOffset = rubyOffset;
  s.rubyFace = rubyFace;
  s.layout.rubyBreak = rubyBreak;
  s.rubyEffect = rubyEffect;
  s.rubyTiming = timing;
  // The shadow arguments are stored as the node's outline settings: colour, thickness and blend.
  s.outlineColor = shadowColor;
  s.outlineThickness = shadowThick;
  s.outlineBlend = shadowBlend;
  s.layout.indentAll = indentAll;
  s.layout.indentHead = indentHead;
  s.layout.indentNext = indentNext;
  s.layout.indentAuto = std::move(indentSet);
  s.layout.forbidHeadMode = headMode;
  s.layout.forbidHead = std::move(forbidSet);
  s.layout.forbidHeadMax = forbidHeadMax;
  s.layout.forbidHang = std::move(hangSet);
  s.layout.forbidHangMax = forbidHangMax;
  node->SetLanguageLevel(GetLevel());
  // Mark-up errors of the base text stop the compile.
  node->PrepareParse(moduleStyles, text);
  // The add statement finds the node by this name, so it has to be the name in the common
  // arguments that the node is created with.
  const CScriptValue target = MakeStringValue(common.name);
  if (older) {
    // Must be set through s before the node is moved away on the next line.
    s.sizeMode = CDynamicText::kSizeGlyphs;
    ApplyCommonNodeArgs(*this, block, std::move(node), common);
    // Appended after ApplyCommonNodeArgs has done its work on the block, so the text is added once
    // the statements for the node itself have run. The return keeps the path below from adding the
    // text twice.
    block.AppendTargetStatement(target, std::make_unique<CTextAddAction>(text, std::string()));
    return;
  }
  // From level 600 on the add statement travels in a block of its own, and ApplyCommonNodeArgs
  // decides where it goes. That block is a local, so the pointer is good only during the call.
  CCompiledBlock extra;
  extra.AppendTargetStatement(target, std::make_unique<CTextAddAction>(text, std::string()));
  ApplyCommonNodeArgs(*this, block, std::move(node), common, &extra);
}
