#pragma once

#include <string>

#include "01-platform/TextViewer.h"

namespace platform {

// The text viewer as a GTK dialog: a read-only monospaced text view with a scroll bar and the "閉じる" button.
class GtkTextViewer : public ITextViewerBackend {
 public:
  int Show(const TextViewerRequest& request) override;
};

// Tests, on a desktop: the lines the viewer shows for the Shift-JIS text in a window of the size it opens at (640 x
// 480); -1 without a desktop.
int TextViewerDisplayLinesForTest(const std::string& sjisText);

}  // namespace platform
