#include "platform/TextViewer.h"

#include "platform/DesktopService.h"
#include "platform/gtk/GtkTextViewer.h"
#include "platform/headless/HeadlessTextViewer.h"

namespace platform {

namespace {

DesktopService<ITextViewerBackend, HeadlessTextViewer, GtkTextViewer> gBackends;

}  // namespace

int ShowTextViewer(const TextViewerRequest& request) { return gBackends.Get().Show(request); }

ITextViewerBackend* SetTextViewerBackend(ITextViewerBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
