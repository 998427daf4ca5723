/*
 * Copies the fields into one platform request, runs the dialog and stores its path and filter
 * index even on a cancel, so earlier results are overwritten.
 */
#include "07-app/FileNameDialog.h"

int CFileNameDialog::Ask(bool save) {
  platform::FileDialogRequest request;
  request.owner = owner;
  request.save = save;
  request.title = title;
  request.filters = filter;
  request.defaultExtension = defaultExtension;
  request.flags = flags;
  request.filterIndex = filterIndex;
  const platform::FileDialogResult result = platform::RunFileDialog(request);
  resultPath = result.path;
  resultFilterIndex = result.filterIndex;
  return result.chosen ? 1 : 0;
}
