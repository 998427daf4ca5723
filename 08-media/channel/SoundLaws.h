#pragma once

// The volume and pan laws that turn a channel's factors into device units (hundredths of a decibel).

// 2000 x log10(f) truncated toward zero; -10000 at or below 0.00001. Factors above 1 are not clamped.
int FactorToDirectSoundVolume(double factor);
// With d = 1 - |p|: 10000 at d <= 0.00001, 0 at d = 1, else -2000 x log10(d) truncated, with the sign of p.
int PanToDirectSoundPan(double pan);
