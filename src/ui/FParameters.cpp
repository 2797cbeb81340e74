/*
 * Builds the starting-angle window as a frameless tool window that stays on top, takes no focus
 * and shows without activating. Its green background is masked away, so only the raised silver
 * panel with a large black angle label is seen. ShowAngle rewrites that label, and each show
 * centres the window on the primary screen. The global pointer frmAngleDisplay starts null.
 */
#include "ui/FParameters.h"

#include "chart/FloatFormat.h"
#include "ui/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

TfrmAngleDisplay* frmAngleDisplay = nullptr;

TfrmAngleDisplay::TfrmAngleDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmAngleDisplay"));
  setWindowTitle(tr("Starting Angle Display"));
  setFixedSize(475, 230);
  // A display only: the keys (the run key among them) stay with the main window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  // Green stands for "transparent": only the silver panel is seen.
  setAutoFillBackground(true);
  QPalette green = palette();
  green.setColor(QPalette::Window, QColor(0, 128, 0));
  setPalette(green);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(8, 8, 457, 209);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  Panel1->setAutoFillBackground(true);
  QPalette silver = Panel1->palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  Panel1->setPalette(silver);
  // The mask is the panel's rectangle, so the green margin is cut from the window's shape: a panel
  // at (8, 8) of 457 by 209 in a 475 by 230 window leaves 8 pixels at the left and top, 10 at the
  // right and 13 at the bottom.
  setMask(QRegion(Panel1->geometry()));

  lblAngle = new QLabel(Panel1);
  lblAngle->setObjectName(QStringLiteral("lblAngle"));
  lblAngle->setFont(DesignFont(QStringLiteral("Arial"), 128, true));
  QPalette black = lblAngle->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  lblAngle->setPalette(black);
  lblAngle->move(116, 29);
  // The minimum size keeps the label at least 229 by 148 when adjustSize shrinks it to a short
  // text.
  lblAngle->setMinimumSize(229, 148);
  lblAngle->setText(QStringLiteral("25 \u00B0"));
  lblAngle->adjustSize();
}

void TfrmAngleDisplay::ShowAngle(double dAngle) {
  // Fixed format with no decimals gives a whole number of degrees.
  const std::string text = FloatToStrF(dAngle, ffFixed, 20, 0);
  lblAngle->setText(QString::fromUtf8(text.c_str()) + QStringLiteral(" \u00B0"));
  lblAngle->adjustSize();
  lblAngle->repaint();
}

void TfrmAngleDisplay::showEvent(QShowEvent* event) {
  // QRect::center of the 475 by 230 rectangle is (237, 114), and that point lands on the screen's
  // centre; with no primary screen the window keeps its place.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  QWidget::showEvent(event);
}
