/*
 * Carries the text arguments from script words to node settings in three stages. AddTo gives out
 * entries tied to the members, so the object must stay where it is until ParseNamedArgs has filled
 * them. The Resolve methods then turn the words into codes, lists and a style pointer, raising an
 * error for a bad one, and ApplyTo writes the results to the node. Applying without resolving
 * would silently use the member defaults: horizontal, no voices, no named style. ApplyTo gives its
 * lists away, so one object serves one node.
 */
#include "script/compiler/CreateTextArgs.h"

#include <utility>

#include "base/errors/ErrorReport.h"
#include "base/path/CPath.h"
#include "base/path/PathText.h"
#include "base/text/SjisString.h"
#include "script/compiler/CompilerErrors.h"
#include "text/nodes/CText.h"
#include "text/style/TextStyleTable.h"

namespace {

// FindTextStyle's error when the name is in neither table.
constexpr int kTextStyleLine = 1105;

}  // namespace

// Sets only the defaults that depend on the language level; the rest are member initialisers. An
// older script starts with line_min 16, ruby_break on, ruby_effect off and log_bracket "Key", a
// newer one with 0, off, on and "None".
CTextNodeArgs::CTextNodeArgs(bool older, bool balloon)
    : older_(older),
      balloon_(balloon),
      lineMin_(older ? 16 : 0),
      rubyBreak_(older),
      rubyEffect_(!older),
      logBracket_(older ? "Key" : "None") {}

void CTextNodeArgs::AddTo(std::vector<CNamedArg>& args) {
  // The plain name of CreateText, or the balloon's spelling.
  const auto name = [this](std::string_view plain, std::string_view balloon) { return balloon_ ? balloon : plain; };
  // Adds to the entries already in args, so the caller's own stay. Arguments passed through name()
  // change spelling for a balloon; text, id, the voice arguments and log_bracket are called the
  // same in both commands.
  args.insert(args.end(), {CNamedArg::String("text", text_),
                           CNamedArg::Int(name("line_space", "text_line_space"), lineSpace_),
                           CNamedArg::Int(name("line_min", "text_line_min"), lineMin_),
                           CNamedArg::Int(name("char_space", "text_char_space"), charSpace_),
                           CNamedArg::Blend(name("blend", "text_blend"), blend_),
                           CNamedArg::Sampling(name("sampling", "text_sampling"), sampling_),
                           CNamedArg::String(name("direction", "text_direction"), direction_),
                           CNamedArg::Int(name("ruby_size", "text_ruby_size"), rubySize_),
                           CNamedArg::Int(name("ruby_offset", "text_ruby_offset"), rubyOffset_),
                           CNamedArg::String(name("ruby_face", "text_ruby_face"), rubyFace_),
                           CNamedArg::Bool(name("ruby_break", "text_ruby_break"), rubyBreak_),
                           CNamedArg::Bool(name("ruby_effect", "text_ruby_effect"), rubyEffect_),
                           CNamedArg::String(name("ruby_timing", "text_ruby_timing"), rubyTiming_),
                           CNamedArg::String("id", ids_),
                           CNamedArg::String("voice", voices_),
                           CNamedArg::Percent("voice_volume", voiceVolume_),
                           CNamedArg::Percent("voice_pan", voicePan_),
                           CNamedArg::Percent("voice_frequency", voiceFrequency_),
                           CNamedArg::String("log_bracket", logBracket_),
                           CNamedArg::Int(name("base_size", "text_base_size"), baseSize_),
                           CNamedArg::Int(name("base_interval", "text_base_interval"), baseInterval_),
                           CNamedArg::Int(name("base_speed", "text_base_speed"), baseSpeed_),
                           CNamedArg::Int(name("short_wait", "text_short_wait"), shortWait_),
                           CNamedArg::Int(name("long_wait", "text_long_wait"), longWait_),
                           CNamedArg::String(name("style", "text_style"), style_)});
  // From level 600 on text_base is not registered, so textBase_ stays empty and InitialText() is
  // just the text.
  if (older_) {
    args.insert(args.end(),
                {CNamedArg::String("text_base", textBase_), CNamedArg::String(name("h_align", "text_h_align"), hAlign_),
                 CNamedArg::String(name("v_align", "text_v_align"), vAlign_)});
  } else {
    args.insert(args.end(), {CNamedArg::String(name("line_align_h", "text_line_align_h"), lineAlignH_),
                             CNamedArg::String(name("line_align_v", "text_line_align_v"), lineAlignV_),
                             CNamedArg::String(name("char_align_h", "text_char_align_h"), charAlignH_),
                             CNamedArg::String(name("char_align_v", "text_char_align_v"), charAlignV_),
                             CNamedArg::Bool("voice_repeat", voiceRepeat_)});
  }
}

void CTextNodeArgs::ResolveLayoutAndVoices(const std::string& basePathFolder) {
  // Comes before the alignments, because the older alignment words are read according to
  // horizontal_.
  horizontal_ = ParseTextDirection(direction_);
  align_ = older_ ? ParseTextAlignmentsByDirection(hAlign_, vAlign_, horizontal_, TextCommandLines::kTextAndBalloon)
                  : ParseTextAlignments(lineAlignH_, lineAlignV_, charAlignH_, charAlignV_,
                                        TextCommandLines::kTextAndBalloon);
  SplitString(ids_, ',', idList_);
  SplitString(voices_, ',', voiceList_);
  // Rewrites each entry in place: the name is joined to the base folder and then reduced to the
  // relative path that CPath gives.
  for (std::string& voice : voiceList_) {
    voice = CPath(CombinePath(basePathFolder, voice)).GetRelativePath();
  }
}

void CTextNodeArgs::ResolveLogBracket() { bracket_ = ParseLogBracket(logBracket_); }

// With an empty style name named_ stays null, and ApplyTo then leaves the base style as the base
// values made it.
void CTextNodeArgs::ResolveStyle(const CTextStyleTable* moduleStyles) {
  if (style_.empty()) {
    return;
  }
  // The pointer is borrowed from a style table, so that table has to outlive the call to ApplyTo.
  named_ = FindTextStyle(moduleStyles, style_);
  if (named_ == nullptr) {
    RaiseSintaxError(kCreateFileId, kTextStyleLine);
  }
}

void CTextNodeArgs::ResolveRubyTiming() { timing_ = ParseRubyTiming(rubyTiming_, TextCommandLines::kTextAndBalloon); }

void CTextNodeArgs::ApplyTo(CText& node, const CPath& sourcePath, const std::string& basePathFolder) {
  CText::Settings& s = node.GetSettings();
  s.layout.horizontal = horizontal_;
  // The base style: the default font style typed with effect 1, then the base values, then the named style's
  // given fields (which leave the kept base values alone).
  s.baseStyle = CTextStyle{};
  s.baseStyle.size = baseSize_;
  s.baseStyle.interval = baseInterval_;
  s.baseStyle.speed = baseSpeed_;
  s.resourcePath = sourcePath;
  s.resourceFolder = basePathFolder;
  s.layout.lineSpace = lineSpace_;
  s.layout.lineMin = lineMin_;
  s.layout.lineAlignH = align_.lineH;
  s.layout.lineAlignV = align_.lineV;
  s.layout.charAlignH = align_.charH;
  s.layout.charAlignV = align_.charV;
  s.layout.charSpace = charSpace_;
  node.SetBlendMode(blend_);
  node.SetSampling(sampling_);
  // The percent arguments become factors: a voice_volume of 50 is passed as 0.5, and the defaults
  // 100, 0 and 100 become 1.0, 0.0 and 1.0. Both lists are moved from, so they must not be read
  // after this call.
  node.SetVoiceInfo(std::move(idList_), std::move(voiceList_), bracket_, voiceRepeat_, voiceVolume_ * 0.01,
                    voicePan_ * 0.01, voiceFrequency_ * 0.01);
  s.baseSize = baseSize_;
  s.baseSpeed = baseSpeed_;
  s.baseInterval = baseInterval_;
  // Has to follow the assignments of the base values to baseStyle; earlier, those would overwrite
  // what the named style gives.
  if (named_ != nullptr) {
    named_->Apply(s.baseStyle);
  }
  s.shortWait = shortWait_;
  s.longWait = longWait_;
  s.rubySize = rubySize_;
  s.rubyOffset = rubyOffset_;
  s.rubyFace = rubyFace_;
  s.layout.rubyBreak = rubyBreak_;
  s.rubyEffect = rubyEffect_;
  s.rubyTiming = timing_;
}
