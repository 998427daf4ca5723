/*
 * Holds the layout rules of the back log and measures its entries by them. The styles and
 * character lists are built once in two global slots and handed out by reference to both the
 * measuring and the log's text node. Entry text goes through WithoutObjects and DisplayText before
 * it is measured, so the rectangle fits what is shown. CMeasure places each entry as if the one
 * before it ended at y 0 and returns the bottom that the next entry's gap is added to.
 */
#include "15-game/screens/BackLogText.h"

#include "01-platform/CodePage.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "11-textnodes/CStaticText.h"
#include "15-game/data/CGameDatabase.h"

namespace backlog {

namespace {

constexpr int kBackLogTextFileId = 38177;
constexpr int kEmptyNameImageLine = 783;
// The language level of the screens' scripts, which the node's rules follow.
constexpr std::int32_t kLayoutVersion = 600;
constexpr std::int32_t kRubySize = 8;
constexpr std::int32_t kRubyOffset = -2;
constexpr std::int32_t kForbidHeadMax = 10;
constexpr std::int32_t kForbidHangMax = 1;
constexpr const char* kTextFace = "SysLogText";

CFontStyle MakeLogStyle(std::int32_t size) {
  return MakeFontStyle(size, 0xFF000000u, 0, 0, kTextFace, false, false, false, false);
}

std::set<std::string> MakeList(const char* utf8) {
  std::set<std::string> chars;
  // The source literals are UTF-8, while the texts they are compared with are in code page 932, so
  // the list is converted before it is split into characters.
  SplitChars(platform::Utf8ToCp932(utf8), chars);
  return chars;
}

// Clearing bit 0x20 turns lower case into upper case, so the name must be given in capitals. The
// name has to end at a blank, a tab or the closing bracket: for OBJECT, "object " matches and
// "OBJECTS" does not.
bool IsTagName(const std::string& text, std::size_t at, const char* name) {
  std::size_t i = at;
  for (const char* c = name; *c != '\0'; ++c, ++i) {
    if (i >= text.size() || (text[i] & ~0x20) != *c) {
      return false;
    }
  }
  return i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '>');
}

// The index after the ">" that closes the tag begun at `start` ("<"), quotes skipped; text.size() when it never
// closes.
std::size_t TagEnd(const std::string& text, std::size_t start) {
  char quote = 0;
  for (std::size_t i = start + 1; i < text.size(); i += CharLengthAt(text, i)) {
    const char c = text[i];
    if (quote != 0) {
      // Only the same kind of quote closes a quoted value, so an apostrophe inside double quotes
      // changes nothing.
      quote = c == quote ? 0 : quote;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return text.size();
}

// The values have to agree with ApplyTextSettings: a rule changed in just one of them makes the
// measured rectangles differ from what the text node lays out. The lists are passed as pointers
// into the global slot, not copied.
CStaticTextLayoutParams MakeParams(const std::string& text, const CFontStyle& style, std::int32_t y) {
  CStaticTextLayoutParams params;
  params.x = kTextLeft;
  params.y = y;
  params.maxWidth = kTextWidth;
  params.text = DisplayText(text);
  params.style = style;
  params.rubySize = kRubySize;
  params.rubyOffset = kRubyOffset;
  params.forbidHeadMode = kForbidHeadEvict;
  params.forbidHeadMax = kForbidHeadMax;
  params.forbidHead = &ForbidHead();
  params.forbidHangMax = kForbidHangMax;
  params.forbidHang = &ForbidHang();
  params.indentAuto = &IndentAuto();
  params.version = kLayoutVersion;
  return params;
}

}  // namespace

namespace {

// The back log's three font styles (plain text, episode titles, spoken text) and its three character lists.
struct LogStyles {
  CFontStyle plain = MakeLogStyle(19);
  CFontStyle episode = MakeLogStyle(24);
  CFontStyle spoken = MakeLogStyle(19);
};

struct LogLists {
  std::set<std::string> forbidHead = MakeList(
      "」』）］】｝〕〉》＞≫’〟、。．，…‥・？！♪゛゜―－ー～ヽヾゝゞ〃々ぁぃぅぇぉっゎゃゅょァィゥェォッヮャュョ｣)]}>､｡."
      ",･?!ﾞﾟｰｧｨｩｪｫｯｬｭｮ");
  std::set<std::string> forbidHang = MakeList("、。．，､｡.,」』｣");
  std::set<std::string> indentAuto = MakeList("「『（［【｛〔〈《＜≪‘〝｢([{<");
};

// Constant initialisation keeps the slots independent of the order in which static objects are
// constructed; the start-up rows at the end of the file fill them.
constinit CGlobalSlot<LogStyles> gStyles;
constinit CGlobalSlot<LogLists> gLists;

}  // namespace

const CFontStyle& PlainStyle() { return gStyles.Get().plain; }

const CFontStyle& EpisodeStyle() { return gStyles.Get().episode; }

const CFontStyle& SpokenStyle() { return gStyles.Get().spoken; }

const std::set<std::string>& ForbidHead() { return gLists.Get().forbidHead; }

const std::set<std::string>& ForbidHang() { return gLists.Get().forbidHang; }

const std::set<std::string>& IndentAuto() { return gLists.Get().indentAuto; }

void ApplyTextSettings(CStaticText& node) {
  CStaticText::Settings& settings = node.GetSettings();
  settings.rubySize = kRubySize;
  settings.rubyOffset = kRubyOffset;
  settings.layout.forbidHeadMode = kForbidHeadEvict;
  settings.layout.forbidHeadMax = kForbidHeadMax;
  settings.layout.forbidHangMax = kForbidHangMax;
  settings.sharedForbidHead = &ForbidHead();
  settings.sharedForbidHang = &ForbidHang();
  settings.sharedIndentAuto = &IndentAuto();
}

std::string WithoutObjects(const std::string& text) {
  // Without an opening bracket there can be no tag, so such text comes back unchanged.
  if (text.find('<') == std::string::npos) {
    return text;
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // An ampersand escapes the character after it. Copying the pair together keeps an escaped
    // bracket from being taken for the start of a tag; an ampersand at the very end is copied
    // alone by the last branch.
    if (text[i] == '&' && i + 1 < text.size()) {
      const std::size_t length = 1 + CharLengthAt(text, i + 1);
      out.append(text, i, length);
      i += length;
    } else if (text[i] == '<' && IsTagName(text, i + 1, "OBJECT")) {
      // A tag that never closes drops the rest of the text, since TagEnd then returns text.size().
      i = TagEnd(text, i);
    } else {
      const std::size_t length = CharLengthAt(text, i);
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

std::string DisplayText(const std::string& text) {
  std::string shown = WithoutObjects(text);
  bool markup = false;
  for (std::size_t i = 0; i < shown.size() && !markup; i += CharLengthAt(shown, i)) {
    // Besides the three mark-up characters, a lead byte without its second byte at the end of the
    // text also goes to the parser. The loop steps by whole characters, so a second byte is not
    // mistaken for such a lead byte.
    markup = shown[i] == '<' || shown[i] == '(' || shown[i] == '&' ||
             (IsLeadByte(static_cast<unsigned char>(shown[i])) && i + 1 == shown.size());
  }
  // Plain characters read as themselves; only mark-up needs the parser's word.
  if (!markup || CStaticText::IsReadableMarkup(shown, kLayoutVersion)) {
    return shown;
  }
  return CStaticText::PlainMarkup(shown);
}

CPath SpeakerNameImage(const std::vector<std::string>& speakers, const std::string& nameImage) {
  if (nameImage.empty()) {
    RaiseInternalError(kBackLogTextFileId, kEmptyNameImageLine);
  }
  if (nameImage == "None") {
    return CPath();
  }
  if (nameImage != "Default") {
    return CPath(nameImage);
  }
  // Covers an empty speaker list as well as several speakers.
  if (speakers.size() != 1) {
    return CPath();
  }
  const auto& characters = GetGameDatabase().GetTables().GetCharacterTable();
  const auto found = characters.find(speakers.front());
  return found != characters.end() ? found->second.nameImage : CPath();
}

CPath EpisodeTitleImage(const std::string& episodeId) {
  const auto& stories = GetGameDatabase().GetTables().GetStoryTable();
  const auto found = stories.find(episodeId);
  return found != stories.end() ? found->second.titleImage : CPath();
}

CStaticTextItemData EpisodeTitleItem(const CPath& title, std::int32_t borderTop) {
  CStaticTextItemData item;
  item.x = kEpisodeTitleLeft;
  item.y = borderTop + kEpisodeTitleBelowBorder;
  // The origin at half the picture's size makes x and y its centre: with the border at 32 the
  // centre lies at y 53, whatever the picture's height.
  item.originX = MakePercentValue(50.0);
  item.originY = MakePercentValue(50.0);
  item.path = title;
  return item;
}

CRect MeasureTextBlock(const std::string& text, const CFontStyle& style, std::int32_t y) {
  return CStaticText::MeasureText(MakeParams(text, style, y));
}

int CMeasure::MeasureSceneBorder(CRect& rect) {
  rect = CStaticText::MeasureImageAt(CPath(kSceneBorderImage), kSceneBorderLeft, kBorderGap);
  // The 16 below the border adds to the next entry's own gap: a picture ending at 60 returns 76,
  // and a new text block then starts at 92.
  return rect.bottom + kBorderBottomGap;
}

int CMeasure::MeasureEpisodeTitle(CRect& rect, const std::string& episodeId) {
  rect = CStaticText::MeasureImageAt(CPath(kEpisodeBorderImage), kEpisodeBorderLeft, kBorderGap);
  const CPath title = EpisodeTitleImage(episodeId);
  if (!title.GetText().empty()) {
    // A title picture may reach beyond the border, so the entry's rectangle and bottom come from
    // the union of both.
    rect = CRect::Union(rect, CStaticText::MeasureImage(EpisodeTitleItem(title, kBorderGap)));
  }
  return rect.bottom + kBorderBottomGap;
}

int CMeasure::MeasurePlainText(bool continues, CRect& rect, const std::string& text) {
  rect = MeasureTextBlock(text, PlainStyle(), continues ? kContinuedGap : kNewBlockGap);
  return rect.bottom;
}

int CMeasure::MeasureBackLogText(bool continues, CRect& entryRect, const std::vector<std::string>& speakers,
                                 const std::string& nameImage, const std::string& text, CRect& textRect) {
  // Looked up for continued blocks too, so an empty nameImage is an internal error there as well,
  // although no picture is measured.
  const CPath name = SpeakerNameImage(speakers, nameImage);
  textRect = MeasureTextBlock(text, SpokenStyle(), continues ? kContinuedGap : kNewBlockGap);
  entryRect = textRect;
  if (!continues && !name.GetText().empty()) {
    const CRect nameRect = CStaticText::MeasureImageAt(name, kNameLeft, kNewBlockGap + kNameBelowText);
    // The name stands one below the text's top, at y 17, and may reach lower than a short text;
    // the entry's bottom then follows the name. An empty text rectangle stays out of the union.
    entryRect = textRect.IsEmpty() ? nameRect : CRect::Union(textRect, nameRect);
  }
  return entryRect.bottom;
}

IBackLogLayout& GetMeasure() {
  // Made at the first call; the object holds no data, so sharing it needs no care about state.
  static CMeasure measure;
  return measure;
}

}  // namespace backlog

// Both rows have to stand in this file, because the slots they name are in an unnamed namespace.
constinit const CGlobalInit kBackLogStylesGlobal =
    GlobalSlotInit<backlog::gStyles>("three font styles of the back-log screen");
constinit const CGlobalInit kBackLogListsGlobal = GlobalSlotInit<backlog::gLists>("three lists of the back-log screen");
