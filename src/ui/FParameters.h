#pragma once
// The starting-angle window: a large readout of angle 1 shown while the moving part is set
// to its starting angle, before a run records.
#include <QFrame>
#include <QLabel>
#include <QWidget>

class TfrmAngleDisplay : public QWidget {
  Q_OBJECT
public:
  explicit TfrmAngleDisplay(QWidget* parent = nullptr);

  // Writes the angle, rounded to whole degrees, and repaints at once: the starting phase
  // processes no window messages.
  void ShowAngle(double dAngle);

  QFrame* Panel1;
  QLabel* lblAngle;

protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmAngleDisplay* frmAngleDisplay;
