#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalInit.h"
#include "06-text/style/FontStyle.h"
#include "11-textnodes/StaticTextItem.h"
#include "15-game/data/save/BackLogLayout.h"

class CStaticText;

// How the back log lays its entries out, shared by the store (which measures each entry once, when it is added) and
// the back-log screen (which places the entries at the stored rectangles). Coordinates are the log's own: y grows
// downwards from 0.
namespace backlog {

inline constexpr std::int32_t kTextLeft = 194;
inline constexpr std::int32_t kTextWidth = 531;
inline constexpr std::int32_t kNewBlockGap = 16;
inline constexpr std::int32_t kContinuedGap = 8;
inline constexpr std::int32_t kNameLeft = 18;
inline constexpr std::int32_t kNameBelowText = 1;
inline constexpr std::int32_t kBorderGap = 32;
inline constexpr std::int32_t kSceneBorderLeft = 408;
inline constexpr std::int32_t kEpisodeBorderLeft = 204;
inline constexpr std::int32_t kEpisodeTitleLeft = 469;
inline constexpr std::int32_t kEpisodeTitleBelowBorder = 21;
// Below a border or an episode title before the next entry's own gap.
inline constexpr std::int32_t kBorderBottomGap = 16;

inline constexpr const char* kSceneBorderImage = "ZAZazadoz/BackLog/BorderScene.png";
inline constexpr const char* kEpisodeBorderImage = "ZAZazadoz/BackLog/BorderEpisode.png";

// The styles of plain text (19), episode titles (24) and spoken text (19): face "SysLogText", opaque black.
const CFontStyle& PlainStyle();
const CFontStyle& EpisodeStyle();
const CFontStyle& SpokenStyle();

// The line-breaking lists, made once.
const std::set<std::string>& ForbidHead();
const std::set<std::string>& ForbidHang();
const std::set<std::string>& IndentAuto();

// The settings the log's text node and the measuring share (ruby, the line-head rules and the three lists).
void ApplyTextSettings(CStaticText& node);

// An entry's text without the inline-object tags the message text writes: the log cannot show the objects.
std::string WithoutObjects(const std::string& text);
// What the log shows of an entry's text: without the inline objects, and as plain characters when the rest is not
// mark-up the log can read (a save from older or other game data). The log's text node comes to the same when it
// lays an item out (plainOnMarkupError), so the screen need not read every entry when it opens.
std::string DisplayText(const std::string& text);

// The picture beside a spoken block: none for "None", the one speaker's name image for "Default" (none for several
// speakers or a character the tables no longer define), else the path itself. An empty string is an internal error.
CPath SpeakerNameImage(const std::vector<std::string>& speakers, const std::string& nameImage);
// The title picture of an episode; empty when the story table does not hold it or it has none.
CPath EpisodeTitleImage(const std::string& episodeId);

// The title picture of an episode whose border stands at borderTop: centred 21 below the border's top.
CStaticTextItemData EpisodeTitleItem(const CPath& title, std::int32_t borderTop);

// The rectangle of a text block in the style at (194, y), wrapped at 531.
CRect MeasureTextBlock(const std::string& text, const CFontStyle& style, std::int32_t y);

// The measuring the store asks when it adds an entry; installed by InstallSubScreens.
class CMeasure final : public IBackLogLayout {
 public:
  int MeasureSceneBorder(CRect& rect) override;
  int MeasureEpisodeTitle(CRect& rect, const std::string& episodeId) override;
  int MeasurePlainText(bool continues, CRect& rect, const std::string& text) override;
  int MeasureBackLogText(bool continues, CRect& entryRect, const std::vector<std::string>& speakers,
                         const std::string& nameImage, const std::string& text, CRect& textRect) override;
};

// The one measuring object of the program.
IBackLogLayout& GetMeasure();

}  // namespace backlog

// The start-up rows of the back log's font styles and character lists.
extern const CGlobalInit kBackLogStylesGlobal;
extern const CGlobalInit kBackLogListsGlobal;
