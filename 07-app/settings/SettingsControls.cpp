/*
 * Implements the settings pages' control operations on plain ControlState records: trackbar
 * ranges, combo lists, check boxes, texts, number input and spin arrows. The functions that take
 * an id and touch a control reach it through GetControl, which never hands back a missing one.
 * Ranges are enforced here when a value is set, so readers such as GetTrackbarPos just return what
 * is stored.
 */
#include "07-app/settings/SettingsControls.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"

namespace {

constexpr int kSettingsControlsFileId = 38040;

// Sorted combo boxes order their entries by text, letters compared without case.
bool TextBefore(const std::string& a, const std::string& b) {
  // Compares byte by byte, not by character. The bytes are taken as unsigned so that those from
  // 0x80 up sort after ASCII instead of before it.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
  });
}

}  // namespace

platform::ControlState& GetControl(int id, SettingsPageWindow& page) {
  platform::ControlState* control = page.Find(id);
  if (control == nullptr) {
    // Reports the id of the missing control. The dereference below depends on this call not
    // returning.
    RaiseInternalError(kSettingsControlsFileId, id);
  }
  return *control;
}

void SetupTrackbar(int id, SettingsPageWindow& page, int tickStep, int minimum, int maximum, int lineSize,
                   int pageSize) {
  platform::ControlState& bar = GetControl(id, page);
  bar.minimum = minimum;
  bar.maximum = maximum;
  // std::clamp requires its lower bound not to exceed the upper; with a reversed range the inner
  // max makes both equal to minimum.
  bar.position = std::clamp(bar.position, minimum, std::max(minimum, maximum));
  bar.pageSize = pageSize;
  bar.lineSize = lineSize;
  bar.ticks.clear();
  // A step of 0 or less leaves only the two end ticks. With 0 to 100 and step 10 the loop adds 10
  // to 90.
  if (tickStep > 0) {
    // The first multiple of the step above the minimum.
    int tick = minimum >= 0 ? (minimum / tickStep + 1) * tickStep : -((-minimum) / tickStep) * tickStep;
    // Reached only when a negative minimum is itself a multiple: -20 with step 10 yields -20 and
    // moves on to -10, while -25 yields -20 directly.
    if (tick <= minimum) {
      tick += tickStep;
    }
    for (; tick < maximum; tick += tickStep) {
      bar.ticks.push_back(tick);
    }
  }
  // The ends are appended last, so the tick list is not in ascending order.
  bar.ticks.push_back(minimum);
  bar.ticks.push_back(maximum);
}

void SetTrackbarPos(int id, SettingsPageWindow& page, int position) {
  platform::ControlState& bar = GetControl(id, page);
  bar.position = std::clamp(position, bar.minimum, std::max(bar.minimum, bar.maximum));
}

int GetTrackbarPos(int id, SettingsPageWindow& page) { return GetControl(id, page).position; }

void SetWindowTextIfChanged(const std::string& text, platform::ControlState& control) {
  if (control.text != text) {
    control.text = text;
  }
}

std::string GetWindowTextString(const platform::ControlState& control) { return control.text; }

void SetDlgItemTextFormat(int id, SettingsPageWindow& page, const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length the whole text needs, or a negative value on error. So 511
  // characters fit beside the terminator, and 512 or more mean the buffer was cut.
  const bool fits = length >= 0 && static_cast<std::size_t>(length) < sizeof buffer;
  SetWindowTextIfChanged(fits ? std::string(buffer, static_cast<std::size_t>(length)) : std::string(),
                         GetControl(id, page));
}

void SetCheck(int id, SettingsPageWindow& page, bool checked) { GetControl(id, page).checked = checked; }

void EnableControl(int id, SettingsPageWindow& page, bool enabled) { GetControl(id, page).enabled = enabled; }

void SetTextLimit(int id, SettingsPageWindow& page, int characters) { GetControl(id, page).textLimit = characters; }

void AddComboItem(int id, SettingsPageWindow& page, const std::string& text, int data) {
  platform::ControlState& combo = GetControl(id, page);
  auto place = combo.items.end();
  if (combo.sorted) {
    // upper_bound places a new entry after those with equal text, so equals keep the order in
    // which they were added.
    place = std::upper_bound(
        combo.items.begin(), combo.items.end(), text,
        [](const std::string& t, const platform::ComboItem& item) { return TextBefore(t, item.text); });
  }
  // Taken before the insertion, which may invalidate the iterator.
  const int index = static_cast<int>(place - combo.items.begin());
  combo.items.insert(place, platform::ComboItem{text, data});
  // The selection stays on its entry.
  if (combo.selection >= index) {
    // An entry put at or before the selected one pushes it down by one. Without a selection, -1 is
    // below every index and stays.
    ++combo.selection;
  }
}

void SelectComboByData(int id, SettingsPageWindow& page, int value) {
  platform::ControlState& combo = GetControl(id, page);
  // With duplicate data this keeps a later selected entry, where the search below would jump to
  // the first.
  if (combo.selection >= 0 && combo.items[static_cast<std::size_t>(combo.selection)].data == value) {
    return;
  }
  for (std::size_t i = 0; i < combo.items.size(); ++i) {
    if (combo.items[i].data == value) {
      combo.selection = static_cast<int>(i);
      return;
    }
  }
}

int GetComboSelectedData(int id, SettingsPageWindow& page) {
  const platform::ControlState& combo = GetControl(id, page);
  if (combo.selection < 0 || combo.selection >= static_cast<int>(combo.items.size())) {
    return kNoComboSelection;
  }
  return combo.items[static_cast<std::size_t>(combo.selection)].data;
}

bool ReadEditInt(int id, SettingsPageWindow& page, int maximum, int minimum, int& out) {
  // The sign is stripped first because the parser is given digits only.
  std::string text = GetWindowTextString(GetControl(id, page)).substr(0, 255);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  int digits = 0;
  if (!ParseUIntChecked(text, digits)) {
    return false;
  }
  // Beyond nine digits the number lies outside every limit; it must not wrap into one.
  const long long magnitude = text.size() > 9 ? std::numeric_limits<int>::max() : digits;
  // Computed in the wider type, then limited: "-5" with limits 1 to 10 gives 1, and a twelve-digit
  // number gives 10.
  const long long value = negative ? -magnitude : magnitude;
  out = static_cast<int>(std::clamp<long long>(value, minimum, std::max(minimum, maximum)));
  return true;
}

bool StepSpinValue(int id, SettingsPageWindow& /*page*/, int minimum, int& value, const platform::ControlEvent& event,
                   int maximum) {
  // The id check lets a page offer the same event to several spin bars in turn; only the one it
  // belongs to changes its value.
  if (event.message != platform::ControlMessage::VScroll || event.id != id) {
    return false;
  }
  if (event.code == platform::SB_LINEUP) {
    // At the limit the value stays, yet the result is true because the event was meant for this
    // control.
    value = std::clamp(value - 1, minimum, maximum);
    return true;
  }
  if (event.code == platform::SB_LINEDOWN) {
    value = std::clamp(value + 1, minimum, maximum);
    return true;
  }
  return false;
}

// Rounding matters because a float such as 0.7 lies slightly below its decimal value: times 10 it
// is about 6.9999999, which truncation would turn into 6 instead of 7.
int TrackbarPosFromValue(float value, int scale) { return RoundToInt(static_cast<double>(value) * scale); }
