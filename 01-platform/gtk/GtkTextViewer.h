#pragma once

#include <string>
#include <vector>

#include "01-platform/TextViewer.h"

namespace platform {

// The text viewer as a GTK dialog: a read-only monospaced text view with a scroll bar and the "閉じる" button, with
// the icons the request names.
class GtkTextViewer : public ITextViewerBackend {
 public:
  int Show(const TextViewerRequest& request) override;
};

// Tests, on a desktop: the viewer's window as Show opens it for the request, shown, measured and closed again: the
// lines it shows, its width, and the widths of its icons. displayLines is -1 without a desktop.
struct TextViewerLook {
  int displayLines = -1;
  int width = 0;
  std::vector<int> iconWidths;
};
TextViewerLook LookOfTextViewerForTest(const TextViewerRequest& request);

}  // namespace platform
