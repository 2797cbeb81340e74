#pragma once
// Motion of the simulated board's two encoders: a lightly damped pendulum on
// encoder 1 and a slow rotation that reverses on encoder 2, both fixed by a
// seed, quantised to 2048 counts per turn.

#include <array>
#include <cstdint>

class TBoardMotion {
public:
  explicit TBoardMotion(uint64_t nSeed);

  // Angles in degrees at nTimeNs nanoseconds after the start of a run.
  std::array<double, 2> AnglesAt(int64_t nTimeNs) const;
  // Encoder positions in counts at that time (floor of angle x 2048 / 360).
  std::array<int32_t, 2> CountsAt(int64_t nTimeNs) const;

  double PendulumAmplitude() const { return dAmplitude1; }
  double PendulumPeriod() const { return dPeriod1; }
  double RotationAmplitude() const { return dAmplitude2; }
  double RotationPeriod() const { return dPeriod2; }

private:
  double dAmplitude1; // degrees
  double dPeriod1;    // seconds
  double dDamping1;   // decay time of the amplitude, seconds
  double dPhase1;     // radians
  double dAmplitude2; // degrees
  double dPeriod2;    // seconds
  double dPhase2;     // radians
};
