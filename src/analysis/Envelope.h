#pragma once
// Amplitude, decay and damping of an oscillation from the extremes of its half
// periods.

#include "analysis/Oscillation.h"
#include "analysis/Period.h"

#include <array>
#include <string>
#include <vector>

enum class TDampingLaw {
  dlUndecided, // the laws fit the envelope equally well, or there is none
  dlViscous,   // force linear in the velocity: exponential decay, ln A linear in t
  dlDry,       // constant friction: linear decay, A linear in t
  dlQuadratic, // air drag, square of the velocity: 1/A linear in t
  dlNone,      // no oscillation in the range (a rotation, a constant angle)
};

// "viscous", "dry", "quadratic", "undecided" or "no oscillation": the words the
// tables use.
const char* DampingLawName(TDampingLaw Law);
// The law in a sentence, for a reader.
const char* DampingLawDescription(TDampingLaw Law);

struct TLawCheck {
  TDampingLaw Law = TDampingLaw::dlUndecided;
  bool bOk = false;
  double dResidualRms = NO_VALUE; // rms of the amplitudes about the law's curve, deg
  TQuantity StartAmplitude;       // the law's curve at the start of the range
  TQuantity Slope; // of the law's line: d(ln A)/dt in 1/s, dA/dt in deg/s, d(1/A)/dt in 1/(deg s)
};

struct TEnvelopePoint {
  double dTime = NO_VALUE;
  double dAmplitude = NO_VALUE; // |extreme - rest level|
  double dUncertainty = NO_VALUE;
};

struct TEnvelopeResult : TAnalysisResult {
  double dRestLevel = NO_VALUE;
  std::vector<TEnvelopePoint> aAmplitudes;
  TQuantity StartAmplitude;       // the best law's curve at the start of the range, deg
  // The viscous law's own results, whatever law is named.
  TQuantity Tau;           // time constant of the exponential fit, s
  TQuantity LogDecrement;  // delta = T / tau
  TQuantity QualityFactor; // Q = pi tau / T
  // The dry law's: the amplitude's linear fall, deg/s and deg per period.
  TQuantity FallPerSecond, FallPerPeriod;
  // The quadratic law's: the slope of 1/A against time, 1/(deg s).
  TQuantity InverseAmplitudeSlope;
  // No law's parameter can be told from the range: the amplitude does not
  // decrease measurably (NoDecay says so, with the least Q the range allows).
  TMessage NoDecay;
  std::array<TLawCheck, 3> aLaws; // viscous, dry, quadratic
  TDampingLaw BestLaw = TDampingLaw::dlUndecided;
  TMessage LawReason; // why the law is undecided, or how it was told
};

// The amplitudes are the refined extremes measured from the rest level. tau
// comes from a straight line fitted to ln A weighted by A^2; delta and Q need
// the period as well; the dry law's fall is the slope of A, the quadratic
// law's the slope of 1/A. Each damping law is fitted as the straight line it
// predicts and judged by its residual in degrees; the best one is named only
// when it fits clearly better than the others.
TEnvelopeResult MeasureEnvelope(const TSeries& S);
TEnvelopeResult MeasureEnvelope(const TSeries& S, const TOscillation& Oscillation,
                                const TPeriodResult& Period);
