/*
 * Turns elapsed milliseconds into a position between two values. The time is rounded down to a
 * multiple of the pitch, divided by the total and passed through the curve. The value queries test
 * IsOver first, which makes the end exact and keeps a total of 0 away from the division.
 */
#include "10-action/CEasingProgress.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/serial/CBinaryStream.h"

namespace {
constexpr int kEasingProgressFileId = 10344;
constexpr int kBadPitchLine = 56;
}  // namespace

CEasingProgress::CEasingProgress(std::int32_t pitch, std::uint32_t total, EasingCurve curve) {
  Reinit(pitch, total, curve);
}

void CEasingProgress::Reinit(std::int32_t pitch, std::uint32_t total, EasingCurve curve) {
  if (pitch < 1) {
    RaiseInternalError(kEasingProgressFileId, kBadPitchLine);
  }
  pitch_ = pitch;
  total_ = total;
  curve_ = curve;
  elapsed_ = 0;
}

double CEasingProgress::Fraction() const {
  // With pitch 10, total 100 and elapsed 37, this gives 30 and a fraction of 0.3.
  const std::uint32_t quantised = elapsed_ - elapsed_ % static_cast<std::uint32_t>(pitch_);
  return static_cast<double>(quantised) / static_cast<double>(total_);
}

double CEasingProgress::GetProgress() const {
  if (IsOver()) {
    return 1.0;
  }
  const double t = Fraction();
  return curve_ != nullptr ? curve_(t) : t;
}

std::int32_t CEasingProgress::TweenInt(std::int32_t end, std::int32_t start) const {
  if (IsOver()) {
    return end;
  }
  // Widened before subtracting, because the distance between two 32-bit values may not fit in 32
  // bits. From 10 to 20 at 0.25, the next line floors 2.5 + 10 + 0.5 to 13.
  const double difference = static_cast<double>(std::int64_t{end} - start);
  return SaturateToInt32(std::floor(GetProgress() * difference + start + 0.5));
}

double CEasingProgress::TweenReal(double start, double end) const {
  if (IsOver()) {
    return end;
  }
  if (curve_ == nullptr) {
    const std::uint32_t quantised = elapsed_ - elapsed_ % static_cast<std::uint32_t>(pitch_);
    return start + (end - start) * quantised / total_;
  }
  return start + GetProgress() * (end - start);
}

void CEasingProgress::Serialize(CBinaryStream& stream) {
  stream.Transfer(total_);
  stream.Transfer(elapsed_);
  stream.Transfer(pitch_);
  if (stream.IsWriting()) {
    // The curve is stored by number because a function address means nothing in another run. A
    // null curve is written as 0 and comes back as Linear, which gives the same fractions.
    std::int32_t id = GetEasingId(curve_);
    stream.Transfer(id);
    return;
  }
  if (pitch_ < 1) {
    // A damaged record would divide by zero at its next value.
    pitch_ = 1;
    stream.RaiseReadError();
  }
  std::int32_t id = 0;
  stream.Transfer(id);
  curve_ = GetEasingCurve(id);
}
