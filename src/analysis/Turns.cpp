#include "analysis/Turns.h"

#include "base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TURN = 360.0;

} // namespace

TUnwrapped UnwrapTurns(std::span<const double> v, double q) {
  TUnwrapped u;
  const std::size_t n = v.size();
  double offset = 0;
  // The last step of the restored angle, the motion's velocity per sample.
  double prevStep = 0;
  bool bPrevKnown = false;
  // The samples before the first turn stand as they are.
  auto restore = [&] {
    if (u.aValues.empty()) u.aValues.assign(v.begin(), v.end());
  };
  for (std::size_t i = 1; i < n; ++i) {
    const double d = v[i] - v[i - 1];
    if (!std::isfinite(d)) {
      bPrevKnown = false;
      if (!u.aValues.empty()) u.aValues[i] = v[i] + offset;
      continue;
    }
    const double pred = bPrevKnown ? prevStep : 0;
    double step = d;
    if (std::abs(d - pred) > TURN / 2) {
      // The motion was carrying the angle to the turn (within a count or two
      // of rounding of its velocity).
      const bool bCarried = v[i - 1] != 0 && std::abs(v[i - 1]) + std::abs(pred) + 2 * q >= TURN;
      if (v[i] == 0 && bCarried) {
        // An old reset: the angle went past the turn and was set to 0. The
        // step it made is taken from the velocity before and after.
        const double next = i + 1 < n && std::isfinite(v[i + 1]) ? v[i + 1] - v[i] : pred;
        const double est = bPrevKnown ? 0.5 * (pred + next) : next;
        const double sign = v[i - 1] > 0 ? 1 : -1;
        double lost = std::round((v[i - 1] + est) / q) * q;
        lost = sign * std::max(std::abs(lost), TURN + q);
        step = lost - v[i - 1];
        offset += lost;
        ++u.nResets;
        u.dLostBound += (bPrevKnown ? 0.5 * std::abs(next - pred) : 0) + q;
        restore();
      } else {
        const double turns = std::round((d - pred) / TURN);
        if (turns != 0) {
          offset -= turns * TURN;
          step = d - turns * TURN;
          u.nWraps += int(std::abs(turns));
          restore();
        }
      }
    }
    prevStep = step;
    bPrevKnown = true;
    if (!u.aValues.empty()) u.aValues[i] = v[i] + offset;
  }
  if (!u.Changed()) return u;
  std::string szWhat;
  if (u.nWraps)
    szWhat = std::to_string(u.nWraps) + (u.nWraps == 1 ? " turn" : " turns") +
             " restored where the angle jumped by a turn between two samples (exact)";
  if (u.nResets) {
    if (!szWhat.empty()) szWhat += "; ";
    szWhat += std::to_string(u.nResets) +
              (u.nResets == 1 ? " reset to 0 at a turn" : " resets to 0 at a turn") +
              " (a recording that did not wrap its angles) restored, the motion lost at each "
              "estimated from the neighbouring velocity: the angle after them may be off by up "
              "to " +
              FormatNumber(u.dLostBound, 3) + " deg";
  }
  u.szMethod = szWhat;
  return u;
}

double TurnsSpanned(std::span<const double> v) {
  if (v.empty()) return 0;
  double lo = v[0], hi = v[0];
  for (double x : v) {
    if (!std::isfinite(x)) return 0;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  const double span = (hi - lo) / TURN;
  return span > 1 ? span : 0;
}
