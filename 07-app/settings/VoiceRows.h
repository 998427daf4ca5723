#pragma once

// The rows of the voice page: group 1 (male) has rows 1 to 4, group 2 (female) rows 1 to 10, each a name label, a
// trackbar and a percent label. The id functions end the program with the internal error for any other row or
// group.
bool HasVoiceRow(int row, int group);
int VoiceSliderId(int row, int group);
int VoiceNameLabelId(int row, int group);
int VoicePercentLabelId(int row, int group);
