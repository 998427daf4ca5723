#pragma once

#include "platform/TextViewer.h"

namespace platform {

// The text viewer as a GTK dialog: a read-only monospaced text view with a scroll bar and the "閉じる" button.
class GtkTextViewer : public ITextViewerBackend {
 public:
  int Show(const TextViewerRequest& request) override;
};

}  // namespace platform
