#pragma once

// A fraction of a whole: 0 to 1, both ends included (NaN is none).
inline bool IsFraction(double v) { return v >= 0.0 && v <= 1.0; }
