#pragma once

#include <string>
#include <vector>

struct CRect;

// The layout rules of the back-log page, which belong to the back-log screen (above this layer): the store asks
// them once when it adds an entry, so every entry carries its final rectangles. Each operation lays the entry out
// from y = 0 (the previous entry's bottom), fills the rectangles in those coordinates and returns the height the
// entry takes, the gap above it included.
class IBackLogLayout {
 public:
  virtual ~IBackLogLayout() = default;
  virtual int MeasureSceneBorder(CRect& rect) = 0;
  virtual int MeasureEpisodeTitle(CRect& rect, const std::string& episodeId) = 0;
  virtual int MeasurePlainText(bool continues, CRect& rect, const std::string& text) = 0;
  virtual int MeasureBackLogText(bool continues, CRect& entryRect, const std::vector<std::string>& speakers,
                                 const std::string& nameImage, const std::string& text, CRect& textRect) = 0;
};

// The layout the back-log store measures with; not owned. Until one is installed entries are stored with empty
// rectangles and take no height.
void SetBackLogLayout(IBackLogLayout* layout);

// Same number of strings, equal bytes in order.
bool EqualStringLists(const std::vector<std::string>& a, const std::vector<std::string>& b);
