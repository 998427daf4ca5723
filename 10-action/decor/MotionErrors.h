#pragma once

// Support codes of the motion, property and appearance actions: their source files and the lines of their checks.
inline constexpr int kMotionFileId = 20216;
inline constexpr int kPropertyFileId = 20218;
inline constexpr int kAppearanceFileId = 20220;

inline constexpr int kPositionCheckLine = 84;     // a position that is no number and no keyword of its axis
inline constexpr int kMoveValueLine = 131;        // a target value of another kind when the move starts
inline constexpr int kMoveKeywordLine = 146;      // a keyword outside the table when the move starts
inline constexpr int kShakeIntervalLine = 402;    // an interval below 1
inline constexpr int kShakeAmplitudeLine = 405;   // a negative amplitude
inline constexpr int kBSplinePointsLine = 611;    // a B-spline without "unit" and fewer than 4 points
inline constexpr int kHomingTargetLine = 733;     // a homing target that is neither a path nor a decor value
inline constexpr int kPropertyValueLine = 52;     // a property value of the wrong kind when the action starts
inline constexpr int kPropertyCheckLine = 61;     // a property value of the wrong kind at compile time
inline constexpr int kCrossFadeParentLine = 318;  // a cross-fade on a node without parent
