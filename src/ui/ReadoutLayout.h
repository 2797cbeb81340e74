// Places of the marker readout: the six labels, the bevel between the time and the angle
// labels, the readout's group box and the group box after it on the same row.
#pragma once

#include <array>

class QLabel;
class QWidget;

struct TReadoutWidgets {
  std::array<QLabel*, 6> Labels{}; // X1, X2, X2-X1, Y1, Y2, Y2-Y1
  QWidget* Bevel = nullptr;
  QWidget* Box = nullptr;
  QWidget* Next = nullptr;
  double dScale = 1; // the design's places and widths times this (the text size)
};

// Puts every widget at its design place, except that a label whose text runs into the next
// place pushes everything after it along by as much as it needs, so no two labels overlap; the
// labels keep their order and the design's distances after the push. The group box widens to
// hold its last label and the next group box follows it.
void LayOutReadout(const TReadoutWidgets& w);
