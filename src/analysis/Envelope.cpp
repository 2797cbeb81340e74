/*
 * Measures how an oscillation's amplitude decays from its extremes and decides which damping law
 * describes the decay. MeasureEnvelope turns each extreme into an amplitude about the rest level.
 * CheckLaw then fits each of the three laws as a weighted straight line and reports its residual,
 * slope and starting amplitude. The viscous line gives tau and, with the period, delta and Q. The
 * dry and quadratic lines give their own slopes. Finally the laws are ranked by residual, and one
 * is named only when it clearly beats the runner-up.
 */
#include "analysis/Envelope.h"

#include "analysis/LineFit.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Returns untranslated keys marked for translation; dlUndecided breaks out of the switch to the
// final "undecided".
const char* DampingLawName(TDampingLaw Law) {
  switch (Law) {
  case TDampingLaw::dlViscous:
    return QT_TRANSLATE_NOOP("Analysis", "viscous");
  case TDampingLaw::dlDry:
    return QT_TRANSLATE_NOOP("Analysis", "dry");
  case TDampingLaw::dlQuadratic:
    return QT_TRANSLATE_NOOP("Analysis", "quadratic");
  case TDampingLaw::dlNone:
    return QT_TRANSLATE_NOOP("Analysis", "no oscillation");
  case TDampingLaw::dlUndecided:
    break;
  }
  return QT_TRANSLATE_NOOP("Analysis", "undecided");
}

const char* DampingLawDescription(TDampingLaw Law) {
  switch (Law) {
  case TDampingLaw::dlViscous:
    return QT_TRANSLATE_NOOP(
        "Analysis",
        "viscous friction (force linear in the velocity): the amplitude decays exponentially");
  case TDampingLaw::dlDry:
    return QT_TRANSLATE_NOOP("Analysis",
                             "dry friction (constant force): the amplitude decays linearly");
  case TDampingLaw::dlQuadratic:
    return QT_TRANSLATE_NOOP(
        "Analysis", "air drag (force in the square of the velocity): 1/A grows linearly in time");
  case TDampingLaw::dlNone:
    return QT_TRANSLATE_NOOP("Analysis", "no oscillation, so no damping law");
  case TDampingLaw::dlUndecided:
    break;
  }
  return QT_TRANSLATE_NOOP("Analysis", "no damping law fits clearly better than the others");
}

// Finds the oscillation first and measures the period from that same oscillation, so both rest on
// the same extremes.
TEnvelopeResult MeasureEnvelope(const TSeries& S) {
  const TOscillation osc = FindOscillation(S);
  return MeasureEnvelope(S, osc, MeasurePeriod(S, osc));
}

namespace {

// The straight line each law predicts: ln A, A or 1/A against time, weighted
// so that each amplitude counts by its own uncertainty.
TLawCheck CheckLaw(TDampingLaw Law, const std::vector<double>& t,
                   const std::vector<TEnvelopePoint>& a, TLineFit* pLine) {
  TLawCheck check;
  check.Law = Law;
  // Each weight is 1/u(y)^2 with u(y) carried over from u(A): for ln A u(y) = u/A, for 1/A u(y) =
  // u/A^2. For A = 10 and u = 0.1 the weights are 10000 (viscous), 100 (dry) and 1e6 (quadratic).
  std::vector<double> y(a.size()), w(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double A = a[i].dAmplitude, u2 = a[i].dUncertainty * a[i].dUncertainty;
    switch (Law) {
    case TDampingLaw::dlViscous:
      y[i] = std::log(A);
      w[i] = A * A / u2;
      break;
    case TDampingLaw::dlDry:
      y[i] = A;
      w[i] = 1 / u2;
      break;
    default:
      y[i] = 1 / A;
      w[i] = A * A * A * A / u2;
      break;
    }
  }
  TLineFit line = FitLine(t, y, w);
  // A failed fit or one without degrees of freedom leaves check with bOk false, so this law ranks
  // last in the choice below.
  if (!line.bOk || line.nDof == 0) return check;
  // The line's uncertainties follow the scatter of the amplitudes about it.
  // Over a few amplitudes that scatter may be small by chance, so it does
  // not shrink the result's below the amplitudes' own uncertainty; over ten
  // or more it is the better measure (the noise behind the amplitudes' own
  // is taken on the safe side), down to a third of theirs (the scatter of
  // rounded, noiseless swings may vanish).
  const double ubOwn = line.UbFor(1), uaOwn = line.UaFor(1);
  // With nDof below 10 the floor is the amplitudes' own uncertainty in full; from 10 on it is a
  // third of it. For example, with nDof = 12, uaOwn = 0.03 and a scatter-based ua of 0.005, ua
  // becomes max(0.005, 0.01) = 0.01.
  const double share = line.nDof < 10 ? 1 : 1.0 / 3;
  line.ua = std::max(line.ua, share * uaOwn);
  line.ub = std::max(line.ub, share * ubOwn);
  // Maps the line back to an amplitude, so every law's residual is in the amplitude's own unit and
  // the three are comparable.
  auto curve = [&](double x) {
    const double v = line.a + line.b * x;
    return Law == TDampingLaw::dlViscous ? std::exp(v) : Law == TDampingLaw::dlDry ? v : 1 / v;
  };
  double ss = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double r = a[i].dAmplitude - curve(t[i]);
    ss += r * r;
  }
  // The rms divides by the number of amplitudes, not by the degrees of freedom.
  check.dResidualRms = std::sqrt(ss / double(a.size()));
  check.Slope = TQuantity::Of(line.b, line.ub);
  switch (Law) {
  case TDampingLaw::dlViscous:
    // A0 = exp(a) with u = exp(a)·ua, carried through the exponential.
    check.StartAmplitude = TQuantity::Of(std::exp(line.a), std::exp(line.a) * line.ua);
    break;
  case TDampingLaw::dlDry:
    check.StartAmplitude = TQuantity::Of(line.a, line.ua);
    break;
  default:
    // A0 = 1/a with u = ua/a^2. For example, a = 0.1 and ua = 0.001 give A0 = 10 ± 0.1.
    check.StartAmplitude = TQuantity::Of(1 / line.a, line.ua / (line.a * line.a));
    break;
  }
  // A curve that overflows or divides by zero gives a non-finite rms, and the law then counts as
  // not fitted.
  check.bOk = std::isfinite(check.dResidualRms);
  // The caller receives the line with the widened uncertainties; the viscous call uses this to
  // derive tau.
  if (pLine) *pLine = line;
  return check;
}

} // namespace

TEnvelopeResult MeasureEnvelope(const TSeries& S, const TOscillation& Oscillation,
                                const TPeriodResult& Period) {
  TEnvelopeResult r;
  r.dRestLevel = Oscillation.dRestLevel;
  // Sets every derived quantity to None with the same reason and returns a copy of r, so each
  // early exit reports consistently.
  auto fail = [&](const TMessage& Why) {
    r.Fail(Why);
    r.StartAmplitude = r.Tau = r.LogDecrement = r.QualityFactor = r.FallPerSecond =
        r.FallPerPeriod = r.InverseAmplitudeSlope = TQuantity::None(Why);
    r.LawReason = Why;
    return r;
  };
  // dlNone is set before failing; every other failure path leaves BestLaw at dlUndecided.
  if (!Oscillation) {
    r.BestLaw = TDampingLaw::dlNone;
    return fail(Oscillation.Reason);
  }
  std::vector<double> t;
  // Times are taken from the series start, so each line's intercept, and hence StartAmplitude,
  // belongs to the start of the range.
  for (const TExtreme& e : Oscillation.aExtremes) {
    const double A = std::abs(e.dValue - Oscillation.dRestLevel);
    // Skips zero and NaN amplitudes, which neither ln A nor 1/A can take.
    if (!(A > 0)) continue;
    // The 1e-9 floor keeps every weight finite when an extreme reports zero uncertainty.
    r.aAmplitudes.push_back({e.dTime, A, std::max(e.dUncertainty, 1e-9)});
    t.push_back(e.dTime - S.dStartTime);
  }
  if (r.aAmplitudes.size() < 3)
    return fail(
        TMessage(QT_TRANSLATE_NOOP("Analysis", "fewer than three extremes in the range (%1)"))
            .Arg(r.aAmplitudes.size()));

  TLineFit logLine;
  // The order viscous, dry, quadratic is relied on below through aLaws[1] and aLaws[2].
  r.aLaws = {CheckLaw(TDampingLaw::dlViscous, t, r.aAmplitudes, &logLine),
             CheckLaw(TDampingLaw::dlDry, t, r.aAmplitudes, nullptr),
             CheckLaw(TDampingLaw::dlQuadratic, t, r.aAmplitudes, nullptr)};

  // tau from ln A = a - t/tau.
  if (!std::isfinite(logLine.b) || !(logLine.b < 0) || -logLine.b < 2 * logLine.ub) {
    // The fastest decay the range allows, 2 u above the measured one, sets
    // the least Q the run may have.
    const double fastest = std::max(0.0, -logLine.b) + 2 * logLine.ub;
    // The bound Q > pi/(fastest·T) needs a finite positive rate and a known period. For example,
    // fastest = 0.002/s and T = 2 s give Q above about 785.
    const bool bBound =
        std::isfinite(fastest) && fastest > 0 && Period.Period.Known() && logLine.bOk;
    r.NoDecay =
        bBound
            ? TMessage(QT_TRANSLATE_NOOP(
                           "Analysis",
                           "the amplitude does not decrease measurably over the range (Q above %1)"))
                  .Number(std::numbers::pi / (fastest * Period.Period.dValue), 2)
            : TMessage(QT_TRANSLATE_NOOP(
                  "Analysis", "the amplitude does not decrease measurably over the range"));
    r.Tau = TQuantity::None(r.NoDecay);
  } else {
    // tau = -1/b with u = ub/b^2. For example, b = -0.02/s and ub = 0.001/s give tau = 50 ± 2.5 s.
    const double tau = -1 / logLine.b;
    r.Tau = TQuantity::Of(tau, logLine.ub / (logLine.b * logLine.b));
  }
  if (!r.Tau.Known()) {
    r.LogDecrement = r.QualityFactor = TQuantity::None(r.Tau.WhyNot);
  } else if (!Period.Period.Known()) {
    r.LogDecrement = r.QualityFactor = TQuantity::None(
        TMessage(QT_TRANSLATE_NOOP("Analysis", "no period: %1")).Arg(Period.Reason));
  } else {
    // delta = T/tau and Q = pi·tau/T share one relative uncertainty, combined in quadrature. T = 2
    // s and tau = 50 s give delta = 0.04 and Q ≈ 78.5.
    const double T = Period.Period.dValue, tau = r.Tau.dValue;
    const double rel = std::hypot(Period.Period.dUncertainty / T, r.Tau.dUncertainty / tau);
    r.LogDecrement = TQuantity::Of(T / tau, T / tau * rel);
    const double Q = std::numbers::pi * tau / T;
    r.QualityFactor = TQuantity::Of(Q, Q * rel);
  }

  // The dry law's fall and the quadratic law's slope, from their own lines.
  if (!r.NoDecay.Empty()) {
    // Without a measurable decay the dry and quadratic parameters are withheld too, with the same
    // reason.
    r.FallPerSecond = r.FallPerPeriod = r.InverseAmplitudeSlope = TQuantity::None(r.NoDecay);
  } else {
    const TQuantity& dry = r.aLaws[1].Slope;
    // The sign is flipped so that a falling amplitude gives a positive fall per second.
    r.FallPerSecond = r.aLaws[1].bOk ? TQuantity::Of(-dry.dValue, dry.dUncertainty)
                                     : TQuantity::None(TMessage(QT_TRANSLATE_NOOP(
                                           "Analysis", "no law could be fitted to the envelope")));
    if (!r.FallPerSecond.Known()) {
      r.FallPerPeriod = r.FallPerSecond;
    } else if (!Period.Period.Known()) {
      r.FallPerPeriod = TQuantity::None(
          TMessage(QT_TRANSLATE_NOOP("Analysis", "no period: %1")).Arg(Period.Reason));
    } else {
      const double T = Period.Period.dValue, f = r.FallPerSecond.dValue;
      // fall per period = f·T, its uncertainty combining u(f)·T and f·u(T) in quadrature.
      r.FallPerPeriod = TQuantity::Of(
          f * T, std::hypot(r.FallPerSecond.dUncertainty * T, f * Period.Period.dUncertainty));
    }
    r.InverseAmplitudeSlope =
        r.aLaws[2].bOk ? r.aLaws[2].Slope
                       : TQuantity::None(TMessage(QT_TRANSLATE_NOOP(
                             "Analysis", "no law could be fitted to the envelope")));
  }

  // The law is named when its residual is clearly the smallest.
  std::array<const TLawCheck*, 3> order = {&r.aLaws[0], &r.aLaws[1], &r.aLaws[2]};
  // Laws whose fit failed sort as infinite, so a fitted law always comes before them.
  std::sort(order.begin(), order.end(), [](const TLawCheck* x, const TLawCheck* y) {
    const double a = x->bOk ? x->dResidualRms : INFINITY, b = y->bOk ? y->dResidualRms : INFINITY;
    return a < b;
  });
  const TLawCheck& best = *order[0];
  const TLawCheck& second = *order[1];
  // uMean is the rms of the amplitudes' uncertainties, the noise floor for telling the laws apart.
  double uMean = 0;
  for (const TEnvelopePoint& p : r.aAmplitudes)
    uMean += p.dUncertainty * p.dUncertainty;
  uMean = std::sqrt(uMean / double(r.aAmplitudes.size()));
  if (!best.bOk) {
    r.LawReason = TMessage(QT_TRANSLATE_NOOP("Analysis", "no law could be fitted to the envelope"));
  } else if (!r.NoDecay.Empty()) {
    // Without a decay every law fits: none is named.
    r.LawReason = r.NoDecay;
  } else if (second.bOk &&
             !(second.dResidualRms > 1.5 * best.dResidualRms && second.dResidualRms > 2 * uMean)) {
    // Reached when the runner-up fits and fails either test: it must exceed 1.5 times the best rms
    // and twice uMean. With best 0.1 and second 0.2, uMean 0.08 names the law, while uMean 0.12
    // does not (0.2 < 0.24).
    r.LawReason =
        TMessage(QT_TRANSLATE_NOOP(
                     "Analysis",
                     "the %1 and %2 laws fit the envelope about equally well (rms %3 and %4)"))
            .Arg(TMessage(DampingLawName(best.Law)))
            .Arg(TMessage(DampingLawName(second.Law)))
            .Number(best.dResidualRms, 3)
            .Number(second.dResidualRms, 3);
  } else {
    // This is the only place BestLaw is set to a law.
    r.BestLaw = best.Law;
    r.LawReason =
        TMessage(
            QT_TRANSLATE_NOOP("Analysis", "%1; rms of the amplitudes about it %2, next best %3 %4"))
            .Arg(TMessage(DampingLawDescription(best.Law)))
            .Number(best.dResidualRms, 3)
            .Arg(TMessage(DampingLawName(second.Law)))
            .Number(second.dResidualRms, 3);
  }
  // An undecided law falls back to the exponential curve's start amplitude.
  r.StartAmplitude =
      r.BestLaw == TDampingLaw::dlUndecided ? r.aLaws[0].StartAmplitude : best.StartAmplitude;
  r.bOk = true;
  // The method text records the amplitude count, the rest level and which curve gave the start
  // amplitude.
  r.szMethod = std::to_string(r.aAmplitudes.size()) +
               " amplitudes from the extremes of the half periods about the rest level " +
               FormatNumber(r.dRestLevel, 5) +
               "; tau from a line fitted to ln A weighted by A^2; delta = T/tau, Q = pi tau/T; "
               "the dry law's fall per second from the slope of A, per period times T; the "
               "quadratic law's slope of 1/A; "
               "each damping law fitted as the line it predicts (ln A, A or 1/A against t); "
               "amplitude at start from " +
               (r.BestLaw == TDampingLaw::dlUndecided ? std::string("the exponential")
                                                      : std::string("the best law's")) +
               " curve";
  return r;
}
