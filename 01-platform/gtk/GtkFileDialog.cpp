/*
 * Shows GTK's file chooser for an open or save request and returns the path in the engine's form
 * together with the filter used last. Texts go from code page 932 to UTF-8 on the way in, and
 * paths are converted between engine and host form in both directions. For a save, a name typed
 * without an extension gets one from the chosen filter or the request's default.
 */
#include "01-platform/gtk/GtkFileDialog.h"

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

// "*.bmp;*.dib" as its single patterns.
std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // A start equal to the size is still valid for substr and gives an empty piece, which is
  // dropped. So "*.bmp;" ends cleanly with one pattern.
  while (start <= patterns.size()) {
    const std::size_t end = patterns.find(';', start);
    const std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!one.empty()) {
      out.push_back(one);
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return out;
}

// Removes the directories, so that a dot in a folder name is not taken for an extension:
// "/home/a.b/photo" gives "photo".
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// For "photo", the filter "*.bmp" gives "bmp". "*.bmp;*.dib" is ambiguous and "*.*" has a wildcard
// after the dot, so both fall back to the default extension.
std::string ExtensionToAdd(const std::string& fileName, const std::string& filterPattern,
                           const std::string& defaultExtension) {
  if (fileName.find('.') != std::string::npos) {
    return {};
  }
  const std::vector<std::string> patterns = SplitPatterns(filterPattern);
  if (patterns.size() == 1 && patterns[0].starts_with("*.") &&
      patterns[0].find_first_of("*?", 2) == std::string::npos && patterns[0].size() > 2) {
    return patterns[0].substr(2);
  }
  return defaultExtension;
}

FileDialogResult GtkFileDialogSink::Show(const FileDialogRequest& request) {
  // Filter numbers start at 1, and 0 or less means the first. The number is also put in the result
  // at once, so it is there even if GTK cannot start.
  const int firstIndex = request.filterIndex > 0 ? request.filterIndex : 1;
  FileDialogResult result{false, {}, firstIndex};
  if (!gtk::EnsureGtkStarted()) {
    return result;
  }
  GtkWidget* widget = gtk_file_chooser_dialog_new(
      Cp932ToUtf8(request.title).c_str(), nullptr,
      request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "キャンセル(_C)", GTK_RESPONSE_CANCEL,
      request.save ? "保存(_S)" : "開く(_O)", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
  gtk_window_set_keep_above(GTK_WINDOW(widget), TRUE);
  gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, (request.flags & OFN_OVERWRITEPROMPT) != 0);

  // Kept in the order of the request, so that a position here converts to and from a filter
  // number. The chooser owns the filters; these pointers are valid until the widget is destroyed.
  std::vector<GtkFileFilter*> filters;
  for (const auto& [description, patterns] : request.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, Cp932ToUtf8(description).c_str());
    for (const std::string& pattern : SplitPatterns(patterns)) {
      gtk_file_filter_add_pattern(filter, Cp932ToUtf8(pattern).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  if (!filters.empty()) {
    // A number beyond the list selects the first filter: with three filters, 3 picks the last and
    // 4 the first.
    gtk_file_chooser_set_filter(
        chooser,
        filters[static_cast<std::size_t>(firstIndex) <= filters.size() ? static_cast<std::size_t>(firstIndex - 1) : 0]);
  }
  if (!request.initialPath.empty()) {
    // A path without a host form is skipped, and the chooser opens at its own default place.
    if (const std::optional<std::string> host = ToHostPath(request.initialPath)) {
      gtk_file_chooser_set_filename(chooser, host->c_str());
    }
  }

  gtk::ModalLoopPump pump;
  int response = GTK_RESPONSE_CANCEL;
  {
    const gtk::DialogTerminationWatch terminationWatch(GTK_DIALOG(widget));
    const gtk::KeysStayWith keys(GTK_WINDOW(widget));
    response = gtk_dialog_run(GTK_DIALOG(widget));
  }
  // The filter shown last, also after a cancel.
  GtkFileFilter* shown = gtk_file_chooser_get_filter(chooser);
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (filters[i] == shown) {
      result.filterIndex = static_cast<int>(i) + 1;
    }
  }
  if (response == GTK_RESPONSE_ACCEPT) {
    // GTK hands over a newly allocated string, which is copied and freed at once.
    if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
      std::string host = name;
      g_free(name);
      if (request.save) {
        // The filter number can exceed the list, for example when the request has no filters. The
        // pattern is then empty and the default extension applies.
        const std::string pattern =
            result.filterIndex >= 1 && static_cast<std::size_t>(result.filterIndex) <= request.filters.size()
                ? request.filters[static_cast<std::size_t>(result.filterIndex - 1)].second
                : std::string();
        const std::string extension = ExtensionToAdd(FileNameOf(host), pattern, request.defaultExtension);
        if (!extension.empty()) {
          host += "." + extension;
        }
      }
      // A name the engine cannot spell in its code page cannot be used: as if nothing was chosen.
      if (std::optional<std::string> engine = ToEnginePath(host)) {
        result.chosen = true;
        result.path = std::move(*engine);
      }
    }
  }
  // Comes after the last use of the chooser and its filters, and before RethrowPending, so an
  // exception does not leave the dialog on the screen.
  gtk_widget_destroy(widget);
  gtk::DrainGtkEvents();
  pump.RethrowPending();
  return result;
}

}  // namespace platform
