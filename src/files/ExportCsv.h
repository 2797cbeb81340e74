#pragma once
// The comma-separated export of a run, shared by the window and vlxtool: a
// header line, then index, time in s and both angles in degrees, decimal
// point, LF line ends; every point but the last, as the window's exports.
// Optionally the angular velocity and acceleration of each angle follow, and
// the angles with their turns restored.

#include "analysis/AngleZero.h"
#include "analysis/Derivative.h"
#include "analysis/Quantities.h"

#include <span>
#include <string>
#include <vector>

class TChart2D;


struct TCsvOptions {
  // Adds omega1_deg_s, alpha1_deg_s2, omega2_deg_s, alpha2_deg_s2; rows
  // nearer the ends than half the derivative's window leave them empty.
  bool bDerived = false;
  TDerivativeOptions Derivative;
  // Adds angle1_unwrapped_deg, angle2_unwrapped_deg after the derived columns:
  // the angles as written with their turns restored (UnwrapTurns).
  bool bUnwrapped = false;
  // The zero of each angle: with one other than Raw the angles are written less its offset,
  // and their header names say so (angle1_deg_zero_at_32.5).
  TAngleZero Zero[2];
  // Calculated quantities, on the angles as written, after every other column in their
  // order (CsvColumnName); a value that is not a finite number, or a quantity that does not
  // read, leaves its cells empty.
  TQuantitySet Quantities;
};

// A quantity's header name: its name and its unit joined by "_", each character that is not a
// letter, a digit or "_" written as "_" (Ek, J gives Ek_J; g, m/s2 gives g_m_s2).
std::string CsvColumnName(const std::string& szName, const std::string& szUnit);

// The file's bytes. With derived or unwrapped columns, *pszNote (when given) receives how
// they were computed, one line per angle and kind.
std::string CsvExportBytes(TChart2D& Chart, const TCsvOptions& Options = {},
                           std::string* pszNote = nullptr);

// Writes them through the atomic writer.
void WriteCsvExport(const std::string& szFileName, TChart2D& Chart, const TCsvOptions& Options = {},
                    std::string* pszNote = nullptr);

// A number as the CSV writes it: up to nDigits significant digits, a point,
// no exponent below 1e15.
std::string CsvNumber(double d, int nDigits = 15);
