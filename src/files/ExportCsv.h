#pragma once
// The comma-separated export of a run, shared by the window and vlxtool: a
// header line, then index, time in s and both angles in degrees, decimal
// point, LF line ends; every point but the last, as the window's exports.
// Optionally the angular velocity and acceleration of each angle follow, and
// the angles with their turns restored.

#include "analysis/Derivative.h"

#include <string>

class TChart2D;

struct TCsvOptions {
  // Adds omega1_deg_s, alpha1_deg_s2, omega2_deg_s, alpha2_deg_s2; rows
  // nearer the ends than half the derivative's window leave them empty.
  bool bDerived = false;
  TDerivativeOptions Derivative;
  // Adds angle1_unwrapped_deg, angle2_unwrapped_deg after every other column:
  // the angles with their turns restored (UnwrapTurns).
  bool bUnwrapped = false;
};

// The file's bytes. With derived or unwrapped columns, *pszNote (when given)
// receives how they were computed, one line per angle and kind.
std::string CsvExportBytes(TChart2D& Chart, const TCsvOptions& Options = {},
                           std::string* pszNote = nullptr);

// Writes them through the atomic writer.
void WriteCsvExport(const std::string& szFileName, TChart2D& Chart, const TCsvOptions& Options = {},
                    std::string* pszNote = nullptr);

// A number as the CSV writes it: up to nDigits significant digits, a point,
// no exponent below 1e15.
std::string CsvNumber(double d, int nDigits = 15);
