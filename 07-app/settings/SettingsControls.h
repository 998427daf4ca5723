#pragma once

#include <string>

#include "01-platform/ControlDialog.h"

// The control helpers of the settings pages. A page is the store of its controls; a control id the page has not
// got is a broken page resource and ends the program with the internal error.
using SettingsPageWindow = platform::DialogControls;

platform::ControlState& GetControl(int id, SettingsPageWindow& page);

// Range (the position is kept inside it), page size, line size, a tick at every multiple of the tick step strictly
// between minimum and maximum, and ticks at the minimum and the maximum.
void SetupTrackbar(int id, SettingsPageWindow& page, int tickStep, int minimum, int maximum, int lineSize,
                   int pageSize);
// The position, kept inside the range as a trackbar does.
void SetTrackbarPos(int id, SettingsPageWindow& page, int position);
int GetTrackbarPos(int id, SettingsPageWindow& page);

// Sets the text only when it differs from the current one.
void SetWindowTextIfChanged(const std::string& text, platform::ControlState& control);
std::string GetWindowTextString(const platform::ControlState& control);
// printf-style into a 512-byte buffer (a longer result leaves an empty text), then SetWindowTextIfChanged. The
// format is always a constant of the program.
void SetDlgItemTextFormat(int id, SettingsPageWindow& page, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void SetCheck(int id, SettingsPageWindow& page, bool checked);
void EnableControl(int id, SettingsPageWindow& page, bool enabled);
void SetTextLimit(int id, SettingsPageWindow& page, int characters);

// Adds an entry with its item data: at its place by text in a sorted combo box, at the end otherwise.
void AddComboItem(int id, SettingsPageWindow& page, const std::string& text, int data);
// Nothing when the current selection's data already equals the value; otherwise selects the first entry whose
// data equals it, and leaves the selection as it was when none does.
void SelectComboByData(int id, SettingsPageWindow& page, int value);
// The item data of the current selection; -1 (CB_ERR) when nothing is selected.
inline constexpr int kNoComboSelection = -1;
int GetComboSelectedData(int id, SettingsPageWindow& page);

// Reads an integer from an edit: at most 255 characters, an optional "+" or "-" and decimal digits without a
// leading zero (unless the number is 0). A value outside minimum..maximum gives the nearer limit. On success
// stores it and returns true; otherwise (an empty text included) leaves out alone and returns false.
bool ReadEditInt(int id, SettingsPageWindow& page, int maximum, int minimum, int& out);

// A spin bar's arrow: when the scroll message comes from the spin bar of that id, SB_LINEUP lowers the value by 1
// and SB_LINEDOWN raises it by 1, kept inside minimum..maximum, and the result is true; any other control or code
// leaves the value and gives false.
bool StepSpinValue(int id, SettingsPageWindow& page, int minimum, int& value, const platform::ControlEvent& event,
                   int maximum);

// Trackbar position of a float setting at a scale (10 or 100): floor(value x scale + 0.5).
int TrackbarPosFromValue(float value, int scale);
