/*
 * Number work behind the axis rules. It rounds raw steps to 1, 2, 5 or 10 times a power of ten and
 * places linear graduations. It also walks a logarithmic axis's secondary ticks and gives
 * graduation texts enough digits to tell neighbours apart. Quotients and offsets go through
 * InRange before a double is cast to a 64-bit integer.
 */
#include "chart/Rules.h"

#include <algorithm>
#include <cmath>

namespace {

// Quotients at or beyond this size cannot be truncated to a 64-bit integer with room left
// for the "+ 2" of the counts and the products that follow.
constexpr double kQuotientLimit = 4611686018427387904.0; // 2^62

// NaN and infinities fail isfinite, so they are out of range too.
bool InRange(double q) {
  return std::isfinite(q) && std::fabs(q) < kQuotientLimit;
}

} // namespace

// A step of 37 stops at n = 2, since 0.37 truncates to 0. That gives e = 1, q = 3.7 and a step of
// 50. A NaN step fails every comparison and stays NaN.
void RoundStep(double& Step) {
  // The first n from -9 with Trunc(Step / 10^n) below 1; the bound only matters for an
  // infinite step, which is left as it is.
  int n = -9;
  while (n < 330 && std::trunc(Step / std::pow(10.0, n)) >= 1)
    ++n;
  const int e = n - 1;
  const double power = std::pow(10.0, e);
  const double q = Step / power;
  // Each threshold is the midpoint between two neighbouring steps.
  if (q < 1.5)
    Step = 1 * power;
  else if (q < 3.5)
    Step = 2 * power;
  else if (q < 7.5)
    Step = 5 * power;
  else if (q < 10)
    Step = 10 * power;
}

double PrincipalStep(double Extent, int nDivisor, CHART2D_TAxisMode Mode, double Previous) {
  // An extent of 0.8 decades truncates to 0 and keeps Previous.
  if (Mode == LOGARITMIC) return std::trunc(Extent) >= 1 ? 1.0 : Previous;
  double p = Extent / nDivisor;
  RoundStep(p);
  return p;
}

TGraduations MakeGraduations(double Offset, double Extent, double Step, bool bRoundCount) {
  TGraduations g;
  g.Step = Step;
  if (!(std::isfinite(Step) && Step > 0)) return g;
  const double first = Offset / Step;
  const double span = Extent / Step;
  if (!InRange(first) || !InRange(span) || span > kMaxGraduations) return g;
  // Offset 7, Extent 12 and Step 5 give First 5 and Count 2 + 2 = 4, that is 5, 10, 15, 20,
  // reaching past both ends of 7 .. 19.
  g.First = static_cast<double>(static_cast<std::int64_t>(first)) * Step;
  // nearbyint: halves to the even neighbour under the default rounding mode
  const std::int64_t whole = bRoundCount ? static_cast<std::int64_t>(std::nearbyint(span))
                                         : static_cast<std::int64_t>(span);
  // An extent below -2 steps gives a negative sum, so it is floored to nothing.
  g.Count = std::max<std::int64_t>(whole + 2, 0);
  return g;
}

std::vector<std::int32_t> DecadeWalk(std::int64_t nStart, double S, double Ratio, int nDirection,
                                     std::int64_t nFarEnd, std::int64_t nLo, std::int64_t nHi,
                                     bool bHorizontal) {
  std::vector<std::int32_t> ticks;
  // D(j) for j = 1 ... 10, the pixel offsets of log10(j) within one decade.
  std::int64_t D[11] = {};
  for (int j = 1; j <= 10; ++j) {
    const double d = std::log10(static_cast<double>(j)) * 10 * S * Ratio;
    if (!InRange(d)) return ticks;
    D[j] = static_cast<std::int64_t>(d);
  }
  const bool bAdvances = D[10] > 0;
  auto passed = [&](std::int64_t p) { return nDirection > 0 ? p > nFarEnd : p < nFarEnd; };
  std::int64_t pos = nStart;
  // With 100 pixels a decade, rightward from 0, h = 0 ... 7 land on 30, 47, 60, 69, 77, 84, 90 and
  // 95. h = 8 lands on the next decade at 100, and h = 9 does not move.
  for (std::int64_t k = 0; !passed(pos); ++k) {
    // With D(10) = 0, no step moves pos, so passed would never become true.
    if (!bAdvances && k == 10) break;
    const int h = static_cast<int>(k % 10);
    if (h < 9) pos += nDirection * (D[h + 2] - D[h + 1]);
    if (pos >= nLo && pos <= nHi && (!bHorizontal || h < 8))
      ticks.push_back(static_cast<std::int32_t>(pos));
  }
  return ticks;
}

namespace {

std::vector<std::string> TextsOf(const std::vector<long double>& Values, TFloatFormat Format,
                                 int Precision, int Digits) {
  std::vector<std::string> texts;
  texts.reserve(Values.size());
  for (long double v : Values)
    texts.push_back(FloatToStrF(v, Format, Precision, Digits));
  return texts;
}

bool NeighboursCollide(const std::vector<long double>& Values,
                       const std::vector<std::string>& Texts) {
  for (std::size_t k = 1; k < Texts.size(); ++k)
    if (Texts[k] == Texts[k - 1] && Values[k] != Values[k - 1]) return true;
  return false;
}

} // namespace

std::vector<std::string> GraduationTexts(const std::vector<long double>& Values,
                                         TFloatFormat Format, int Precision, int Digits) {
  constexpr int kMost = 18;
  std::vector<std::string> texts = TextsOf(Values, Format, Precision, Digits);
  for (int p = Precision + 1; p <= kMost && NeighboursCollide(Values, texts); ++p)
    texts = TextsOf(Values, Format, p, Digits);
  const bool bFixedKind = Format == ffFixed || Format == ffNumber || Format == ffCurrency;
  if (bFixedKind) {
    // The fixed kinds keep at least 18 significant digits while the decimals rise. This loop does
    // not run once no neighbours collide.
    const int p = std::max(Precision, kMost);
    for (int d = Digits + 1; d <= kMost && NeighboursCollide(Values, texts); ++d)
      texts = TextsOf(Values, Format, p, d);
  }
  return texts;
}
