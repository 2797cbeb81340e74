#pragma once
// Least-squares curve fits on a range of samples.

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TFitModel {
  fmLine,        // a + b t
  fmParabola,    // a + b t + c t^2
  fmSine,        // c + A sin(2 pi t / T + phi)
  fmDampedSine,  // c + A exp(-t / tau) sin(2 pi t / T + phi)
  fmExponential, // c + A exp(-t / tau)
};

// "line", "parabola", "sine", "damped-sine", "exponential".
const char* FitModelName(TFitModel Model);
std::optional<TFitModel> FitModelFromName(std::string_view sz);
// The model's formula, as the results show it.
const char* FitModelFormula(TFitModel Model);
// Its parameters' names, in the order of TFitResult::aParameters.
std::vector<std::string> FitParameterNames(TFitModel Model);

struct TFitParameter {
  std::string szName; // as in the formula: "a", "A", "T", "tau", "phi", ...
  std::string szUnit; // "deg", "s", "deg/s", "rad", ...
  TQuantity Value;
};

struct TFitResult : TAnalysisResult {
  TFitModel Model = TFitModel::fmLine;
  // t in the formula is counted from this time, the start of the range, s.
  double dTimeOrigin = 0;
  std::vector<TFitParameter> aParameters;
  double dRmse = NO_VALUE;       // root mean square of the residuals
  double dChi2PerDof = NO_VALUE; // with the sample uncertainty of the series
  std::size_t nDof = 0;
  int nEvaluations = 0; // of the model, by the Levenberg-Marquardt search
  // Whether the model describes the data. A fit that converged may still not:
  // its residuals far above the noise, or keeping their sign over long
  // stretches, or a parameter lost in its uncertainty. Misfit then says so.
  bool bDescribesData = true;
  TMessage Misfit;
  double dNoise = NO_VALUE;     // the noise the residuals were judged against
  double dChi2Noise = NO_VALUE; // chi2/nu with that noise
  double dRunsZ = NO_VALUE;     // the runs test's z (NaN when too few residuals beyond a count)

  // The fitted curve at the run's time dTime.
  double Evaluate(double dTime) const;
  // The parameter of that name, or nullptr.
  const TFitParameter* Parameter(std::string_view szName) const;
};

// How many runs of one sign the residuals beyond dThreshold make, against
// what independent noise gives (Wald-Wolfowitz).
struct TRunsTest {
  int nRuns = 0, nPositive = 0, nNegative = 0;
  double dExpected = NO_VALUE;
  double dZ = NO_VALUE; // (runs - expected) / its standard deviation; NaN below 5 of each sign
};
TRunsTest RunsTest(std::span<const double> aResiduals, double dThreshold);

// The amplitude, in units of its uncertainty, below which a sine found by a
// search over the frequencies of n samples may be noise alone (false alarm
// 1e-3).
double SignificanceThreshold(std::size_t nSamples);

// Fits the model by Levenberg-Marquardt from starting values found in the
// data (crossings and extremes for the sines, the spectrum when there are too
// few crossings, the ends for the exponential), so the same input always gives
// the same result. Each parameter's uncertainty comes from the covariance
// scaled by the residual variance.
TFitResult FitCurve(const TSeries& S, TFitModel Model);

struct TOscillation;
struct TPeriodResult;
struct TEnvelopeResult;
// The same from the landmarks the caller has already found on S (its
// FindOscillation, MeasurePeriod and MeasureEnvelope), which the sines start
// from: the result is the one FitCurve(S, Model) gives, without the search.
// The search gives up, failing, as soon as *pCancel is set (a caller that no
// longer wants the result).
TFitResult FitCurve(const TSeries& S, TFitModel Model, const TOscillation& Oscillation,
                    const TPeriodResult& Period, const TEnvelopeResult& Envelope,
                    const std::atomic<bool>* pCancel = nullptr);
