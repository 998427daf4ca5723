/*
 * Carries the text arguments of the Create commands from the script to the settings of a node.
 * AddTo lists the accepted arguments with pointers to this object's fields, the Resolve methods
 * turn the filled-in words into codes and lists, and ApplyTo copies the results into the node.
 * That order matters, because ApplyTo reads the resolved fields without checking that they were
 * set. The command and the language level decide, through the Takes predicates, which arguments
 * are offered and which layout groups are written.
 */
#include "14-compiler/CreateTextArgs.h"

#include <set>
#include <utility>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/text/SjisString.h"
#include "06-text/style/TextStyleTable.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CStaticText.h"
#include "11-textnodes/CText.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// FindTextStyle's error when the name is in neither table.
constexpr int kTextStyleLine = 934;
// The forbid_head_mode error of each command that takes it.
constexpr int kStaticForbidHeadModeLine = 2284;
constexpr int kDynamicForbidHeadModeLine = 2064;

// Becoming a set drops repeated characters and makes their order irrelevant.
std::set<std::string> CharSet(const std::string& chars) {
  std::set<std::string> set;
  SplitChars(chars, set);
  return set;
}

}  // namespace

// An empty name returns before the lookup, so leaving the style out is no error. An unknown name
// is reported under the declaration file's id, not under kCreateFileId like the option words.
const CTextOptions* FindCreateTextStyle(const CTextStyleTable* moduleStyles, const std::string& name) {
  if (name.empty()) {
    return nullptr;
  }
  const CTextOptions* named = FindTextStyle(moduleStyles, name);
  if (named == nullptr) {
    RaiseSintaxError(kDeclarationFileId, kTextStyleLine);
  }
  return named;
}

// The members set here are those whose defaults depend on the language level. Older scripts start
// with line_min 16, ruby_break on, ruby_effect off and log_bracket "Key"; newer ones with 0, off,
// on and "None".
CTextNodeArgs::CTextNodeArgs(bool older, TextNodeCommand command)
    : older_(older),
      command_(command),
      lineMin_(older ? 16 : 0),
      rubyBreak_(older),
      rubyEffect_(!older),
      logBracket_(older ? "Key" : "None") {}

// The text and the balloon share one set of error lines, which the default case returns.
TextCommandLines CTextNodeArgs::Lines() const {
  switch (command_) {
    case TextNodeCommand::kStaticText:
      return TextCommandLines::kStaticText;
    case TextNodeCommand::kDynamicText:
      return TextCommandLines::kDynamicText;
    default:
      return TextCommandLines::kTextAndBalloon;
  }
}

// The entries hold raw pointers to this object's fields. The object must stay alive and in place
// until the arguments have been parsed, or the values would be written to the wrong memory.
void CTextNodeArgs::AddTo(std::vector<CNamedArg>& args) {
  // The plain name, or the balloon's spelling.
  const bool balloon = command_ == TextNodeCommand::kBalloon;
  // For the balloon, name("blend", "text_blend") gives "text_blend"; the other commands get
  // "blend". Arguments added without this helper have one spelling for every command that takes
  // them.
  const auto name = [balloon](std::string_view plain, std::string_view prefixed) { return balloon ? prefixed : plain; };
  args.insert(args.end(),
              {CNamedArg::String("text", text_), CNamedArg::Int(name("line_space", "text_line_space"), lineSpace_),
               CNamedArg::Int(name("line_min", "text_line_min"), lineMin_),
               CNamedArg::Int(name("char_space", "text_char_space"), charSpace_),
               CNamedArg::Blend(name("blend", "text_blend"), blend_),
               CNamedArg::Sampling(name("sampling", "text_sampling"), sampling_),
               CNamedArg::String(name("direction", "text_direction"), direction_),
               CNamedArg::Int(name("ruby_size", "text_ruby_size"), rubySize_),
               CNamedArg::Int(name("ruby_offset", "text_ruby_offset"), rubyOffset_),
               CNamedArg::String(name("ruby_face", "text_ruby_face"), rubyFace_),
               CNamedArg::Bool(name("ruby_break", "text_ruby_break"), rubyBreak_)});
  // The two alignment sets exclude each other. ResolveLayoutAndVoices branches on the same flag,
  // so it reads the set that was offered here.
  if (older_) {
    args.insert(args.end(), {CNamedArg::String(name("h_align", "text_h_align"), hAlign_),
                             CNamedArg::String(name("v_align", "text_v_align"), vAlign_)});
  } else {
    args.insert(args.end(), {CNamedArg::String(name("line_align_h", "text_line_align_h"), lineAlignH_),
                             CNamedArg::String(name("line_align_v", "text_line_align_v"), lineAlignV_),
                             CNamedArg::String(name("char_align_h", "text_char_align_h"), charAlignH_),
                             CNamedArg::String(name("char_align_v", "text_char_align_v"), charAlignV_)});
  }
  if (TakesLineBreaks()) {
    args.insert(args.end(),
                {CNamedArg::Int("indent_head", indentHead_), CNamedArg::Int("indent_next", indentNext_),
                 CNamedArg::String("indent_auto", indentAuto_), CNamedArg::String("forbid_head", forbidHead_)});
    // Older scripts cannot set indent_all, so it keeps its 0, which ApplyLayout still writes to
    // the node.
    if (!older_) {
      args.push_back(CNamedArg::Int("indent_all", indentAll_));
    }
  }
  if (TakesHeadMode()) {
    args.insert(args.end(), {CNamedArg::String("forbid_head_mode", forbidHeadMode_),
                             CNamedArg::Int("forbid_head_max", forbidHeadMax_)});
  }
  if (TakesHang()) {
    args.insert(args.end(),
                {CNamedArg::String("forbid_hang", forbidHang_), CNamedArg::Int("forbid_hang_max", forbidHangMax_)});
  }
  if (TakesTyping()) {
    args.insert(args.end(), {CNamedArg::Bool(name("ruby_effect", "text_ruby_effect"), rubyEffect_),
                             CNamedArg::String(name("ruby_timing", "text_ruby_timing"), rubyTiming_),
                             CNamedArg::Int(name("base_size", "text_base_size"), baseSize_),
                             CNamedArg::Int(name("base_interval", "text_base_interval"), baseInterval_),
                             CNamedArg::Int(name("base_speed", "text_base_speed"), baseSpeed_),
                             CNamedArg::Int(name("short_wait", "text_short_wait"), shortWait_),
                             CNamedArg::Int(name("long_wait", "text_long_wait"), longWait_)});
  }
  // The static text names its items' face only below level 600.
  if (command_ != TextNodeCommand::kStaticText || older_) {
    args.push_back(CNamedArg::String(name("style", "text_style"), style_));
  }
  if (TakesVoices()) {
    args.insert(
        args.end(),
        {CNamedArg::String("id", ids_), CNamedArg::String("voice", voices_),
         CNamedArg::Percent("voice_volume", voiceVolume_), CNamedArg::Percent("voice_pan", voicePan_),
         CNamedArg::Percent("voice_frequency", voiceFrequency_), CNamedArg::String("log_bracket", logBracket_)});
    // One slot differs by level: older scripts may give text_base, which InitialText puts in front
    // of the text, while newer ones may give voice_repeat.
    args.push_back(older_ ? CNamedArg::String("text_base", textBase_) : CNamedArg::Bool("voice_repeat", voiceRepeat_));
  }
}

void CTextNodeArgs::ResolveLayoutAndVoices(const std::string& basePathFolder) {
  // This must come first: the older alignment reader uses horizontal_ to decide which fields
  // h_align and v_align set.
  horizontal_ = ParseTextDirection(direction_);
  align_ = older_ ? ParseTextAlignmentsByDirection(hAlign_, vAlign_, horizontal_, Lines())
                  : ParseTextAlignments(lineAlignH_, lineAlignV_, charAlignH_, charAlignV_, Lines());
  SplitString(ids_, ',', idList_);
  SplitString(voices_, ',', voiceList_);
  // Each voice is replaced in the list by its path relative form, after being joined to the base
  // folder. The ids stay as they were split.
  for (std::string& voice : voiceList_) {
    voice = CPath(CombinePath(basePathFolder, voice)).GetRelativePath();
  }
}

// The table's codes run from 1 to 8, so the initial bracket_ of 0 means this has not run. Only the
// CText overload of ApplyTo reads it.
void CTextNodeArgs::ResolveLogBracket() { bracket_ = ParseLogBracket(logBracket_); }

void CTextNodeArgs::ResolveStyle(const CTextStyleTable* moduleStyles) {
  // The pointer is kept and read again in ApplyTo, so the style it points to must live until then.
  named_ = FindCreateTextStyle(moduleStyles, style_);
}

void CTextNodeArgs::ResolveRubyTiming() { timing_ = ParseRubyTiming(rubyTiming_, Lines()); }

void CTextNodeArgs::ResolveForbidHeadMode() {
  // Only the static and dynamic text offer this argument, so two error lines are enough. For the
  // other commands the word is still the default "Hang", which the table accepts.
  headMode_ = LookupCreateWord(
      forbidHeadMode_, {{"Hang", kForbidHeadHang}, {"Pack", kForbidHeadPack}, {"Evict", kForbidHeadEvict}},
      command_ == TextNodeCommand::kStaticText ? kStaticForbidHeadModeLine : kDynamicForbidHeadModeLine);
}

// Writes the settings common to the text nodes. Groups the command does not take are skipped, so a
// balloon's text keeps whatever indents and line-head rules its node already had.
template <class Node>
void CTextNodeArgs::ApplyLayout(Node& node) {
  auto& s = node.GetSettings();
  CLayoutSettings& layout = s.layout;
  layout.horizontal = horizontal_;
  layout.lineSpace = lineSpace_;
  layout.lineMin = lineMin_;
  layout.lineAlignH = align_.lineH;
  layout.lineAlignV = align_.lineV;
  layout.charAlignH = align_.charH;
  layout.charAlignV = align_.charV;
  layout.charSpace = charSpace_;
  layout.rubyBreak = rubyBreak_;
  if (TakesLineBreaks()) {
    layout.indentAll = indentAll_;
    layout.indentHead = indentHead_;
    layout.indentNext = indentNext_;
    layout.indentAuto = CharSet(indentAuto_);
    layout.forbidHead = CharSet(forbidHead_);
  }
  if (TakesHeadMode()) {
    // Needs ResolveForbidHeadMode to have run; until then headMode_ is just its initial 0.
    layout.forbidHeadMode = headMode_;
    layout.forbidHeadMax = forbidHeadMax_;
  }
  if (TakesHang()) {
    layout.forbidHang = CharSet(forbidHang_);
    layout.forbidHangMax = forbidHangMax_;
  }
  s.rubySize = rubySize_;
  s.rubyOffset = rubyOffset_;
  s.rubyFace = rubyFace_;
  node.SetBlendMode(blend_);
  node.SetSampling(sampling_);
}

// A template because CText and CDynamicText each bring their own settings type, with the same
// field names. ResolveStyle and ResolveRubyTiming must have run before it.
template <class Settings>
void CTextNodeArgs::ApplyTyping(Settings& s, const CPath& sourcePath, const std::string& basePathFolder) const {
  s.resourcePath = sourcePath;
  s.resourceFolder = basePathFolder;
  // The base style: the default font style typed with effect 1, then the base values, then the named style's
  // given fields (which leave the kept base values alone).
  s.baseStyle = CTextStyle{};
  s.baseStyle.size = baseSize_;
  s.baseStyle.interval = baseInterval_;
  s.baseStyle.speed = baseSpeed_;
  if (named_ != nullptr) {
    named_->Apply(s.baseStyle);
  }
  // These keep the command's own values even where the named style differs: with base_size 16 and
  // a style that gives size 24, baseStyle.size becomes 24 and baseSize stays 16.
  s.baseSize = baseSize_;
  s.baseSpeed = baseSpeed_;
  s.baseInterval = baseInterval_;
  s.shortWait = shortWait_;
  s.longWait = longWait_;
  s.rubyEffect = rubyEffect_;
  s.rubyTiming = timing_;
}

void CTextNodeArgs::ApplyTo(CText& node, const CPath& sourcePath, const std::string& basePathFolder) {
  ApplyLayout(node);
  ApplyTyping(node.GetSettings(), sourcePath, basePathFolder);
  // The lists are moved out, so this object can supply them to one node only. Volume, pan and
  // frequency go from percent to a factor: the default volume of 100 becomes 1.0.
  node.SetVoiceInfo(std::move(idList_), std::move(voiceList_), bracket_, voiceRepeat_, voiceVolume_ * 0.01,
                    voicePan_ * 0.01, voiceFrequency_ * 0.01);
}

// Takes no voices. As with CText, the text itself is not set here; GetText and InitialText provide
// it.
void CTextNodeArgs::ApplyTo(CDynamicText& node, const CPath& sourcePath, const std::string& basePathFolder) {
  ApplyLayout(node);
  ApplyTyping(node.GetSettings(), sourcePath, basePathFolder);
}

// Skips ApplyTyping, since the static text has no waits or base style, and so stores the path, the
// folder and the text itself.
void CTextNodeArgs::ApplyTo(CStaticText& node, const CPath& sourcePath, const std::string& basePathFolder) {
  ApplyLayout(node);
  CStaticText::Settings& s = node.GetSettings();
  s.scriptPath = sourcePath;
  s.baseFolder = basePathFolder;
  s.text = text_;
  // The items' face: the default font style, with the named style's given font fields.
  CFontStyle face;
  // From level 600 on, AddTo offers the static text no style argument, so named_ stays null and
  // the default face is used.
  if (named_ != nullptr) {
    named_->ApplyFont(face);
  }
  node.SetItemFace(0, face);
}
