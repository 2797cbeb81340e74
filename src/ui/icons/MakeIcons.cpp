// Draws the tool-bar pictures and the window icon as PNG files.
// The PNGs are committed beside this file; run this again after changing a picture:
//   cmake --build build --target make_icons && build/bin/make_icons src/ui/icons
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(40, 40, 40);

void Folder(QPainter& p) {
  p.setPen(QPen(QColor(130, 90, 10), 1));
  p.setBrush(QColor(240, 200, 80));
  // The folder's back, then its tab above the back's left edge. The lighter front flap is drawn
  // last, so it covers the back's lower part.
  p.drawRect(QRectF(2.5, 5.5, 16, 12));
  p.drawRect(QRectF(2.5, 3.5, 6, 2));
  p.setBrush(QColor(255, 225, 120));
  QPolygonF front;
  front << QPointF(2.5, 17.5) << QPointF(6.5, 9.5) << QPointF(21.5, 9.5) << QPointF(18.5, 17.5);
  p.drawPolygon(front);
}

void Floppy(QPainter& p) {
  p.setPen(QPen(QColor(20, 30, 90), 1));
  p.setBrush(QColor(50, 80, 170));
  QPolygonF body;
  // The body's top-right corner is cut from (17.5, 1.5) to (19.5, 3.5).
  body << QPointF(3.5, 1.5) << QPointF(17.5, 1.5) << QPointF(19.5, 3.5) << QPointF(19.5, 18.5)
       << QPointF(3.5, 18.5);
  p.drawPolygon(body);
  p.setBrush(Qt::white);
  // The shutter at the top and the label at the bottom. The strip filled in the body colour is the
  // shutter's slot.
  p.drawRect(QRectF(6.5, 1.5, 10, 7));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(6.5, 12.5, 10, 6));
  p.fillRect(QRectF(12, 2.5, 2, 5), QColor(50, 80, 170));
}

void Printer(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  // The sheet is drawn before the printer body, so the body hides its lower end. The output sheet
  // and its two grey lines lie over the body.
  p.drawRect(QRectF(6.5, 1.5, 9, 7));
  p.setBrush(QColor(170, 170, 175));
  p.drawRoundedRect(QRectF(2.5, 7.5, 17, 7), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(5.5, 12.5, 11, 6));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  // The .5 coordinates put each 1-pixel stroke on a pixel centre of the 22×20 button, so
  // antialiased edges stay sharp.
  p.drawLine(QPointF(7, 15), QPointF(15, 15));
  p.drawLine(QPointF(7, 17), QPointF(13, 17));
  // No pen, so the green light is a plain dot without an outline.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 170, 40));
  p.drawEllipse(QRectF(16, 9, 2, 2));
}

// A damped swing over a time axis with a red "recording" dot.
void Acquisition(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(1.5, 10.5), QPointF(20.5, 10.5));
  p.drawLine(QPointF(1.5, 2.5), QPointF(1.5, 18.5));
  QPainterPath wave;
  wave.moveTo(2, 10.5);
  // 73 points from x = 2 to 20. t runs from 0 to 1, so the sine makes 2.5 cycles. The amplitude
  // falls from 7.5 to about 1.5, since exp(-1.6) is about 0.2.
  for (double x = 2; x <= 20; x += 0.25) {
    double t = (x - 2) / 18.0;
    wave.lineTo(x, 10.5 - 7.5 * std::exp(-1.6 * t) * std::sin(t * 4 * 3.14159265 * 1.25));
  }
  p.setPen(QPen(QColor(0, 90, 200), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  p.setPen(QPen(QColor(120, 0, 0), 1));
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QRectF(14.5, 1.5, 5, 5));
}

// A stopwatch: the starting delay before recording.
void Delay(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(200, 200, 205));
  p.drawRect(QRectF(9.5, 0.5, 3, 2));
  p.setBrush(Qt::white);
  p.setPen(QPen(kInk, 1.5));
  p.drawEllipse(QRectF(3, 3, 16, 16));
  p.setPen(QPen(kInk, 1));
  for (int k = 0; k < 12; ++k) {
    // Twelve ticks, 30° apart, between radii 6.5 and 7.5 around the centre (11, 11). The angle is
    // measured from 12 o'clock, with x taken from the sine and y from minus the cosine.
    double a = k * 3.14159265 / 6;
    p.drawLine(QPointF(11 + 6.5 * std::sin(a), 11 - 6.5 * std::cos(a)),
               QPointF(11 + 7.5 * std::sin(a), 11 - 7.5 * std::cos(a)));
  }
  p.setPen(QPen(QColor(200, 30, 30), 1.6));
  // The red hand points straight up. The ink hand points towards (15, 13).
  p.drawLine(QPointF(11, 11), QPointF(11, 5.5));
  p.setPen(QPen(kInk, 1.6));
  p.drawLine(QPointF(11, 11), QPointF(15, 13));
}

// The white panel under the marker, grid and fit pictures.
void Frame(QPainter& p) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1.5, 1.5, 19, 17));
}

void Curve(QPainter& p, const QColor& c) {
  QPainterPath path;
  path.moveTo(2, 14);
  // One S-shaped cubic from (2, 14) to (20, 6), shared by the marker and grid pictures.
  path.cubicTo(7, 0, 12, 22, 20, 6);
  p.setPen(QPen(c, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void VerticalMarkers(QPainter& p) {
  Frame(p);
  Curve(p, QColor(150, 150, 150));
  // A black marker at x = 7 and a red one at x = 15. The short solid line between them is the span
  // they mark.
  p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  p.drawLine(QPointF(7, 2), QPointF(7, 18));
  p.setPen(QPen(QColor(220, 0, 0), 1.5, Qt::DashLine));
  p.drawLine(QPointF(15, 2), QPointF(15, 18));
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(7.5, 10), QPointF(14.5, 10));
}

void HorizontalMarkers(QPainter& p) {
  Frame(p);
  Curve(p, QColor(150, 150, 150));
  p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  p.drawLine(QPointF(2, 6), QPointF(20, 6));
  p.drawLine(QPointF(2, 14), QPointF(20, 14));
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(11, 6.5), QPointF(11, 13.5));
}

void Grid(QPainter& p) {
  Frame(p);
  p.setPen(QPen(QColor(90, 120, 200), 1, Qt::DotLine));
  for (double x : {6.5, 11.5, 16.5})
    p.drawLine(QPointF(x, 2), QPointF(x, 18));
  for (double y : {6.5, 10.5, 14.5})
    p.drawLine(QPointF(2, y), QPointF(20, y));
  // The curve is drawn after the dotted grid, so it lies on top.
  Curve(p, QColor(0, 0, 0));
}

void Lens(QPainter& p) {
  // The handle is drawn first, so the glass covers its inner end.
  p.setPen(QPen(QColor(110, 70, 20), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13.5, 13), QPointF(19.5, 18.5));
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(QColor(215, 235, 255));
  p.drawEllipse(QRectF(2, 1.5, 13, 13));
}

void Zoom(QPainter& p) {
  Lens(p);
  p.setPen(QPen(kInk, 1.8));
  // A plus sign centred on the glass at (8.5, 8).
  p.drawLine(QPointF(5.5, 8), QPointF(11.5, 8));
  p.drawLine(QPointF(8.5, 5), QPointF(8.5, 11));
}

// "Display all": four arrows pointing out of a frame.
void DisplayAll(QPainter& p) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(QColor(215, 235, 255));
  p.drawRect(QRectF(6.5, 5.5, 9, 9));
  p.setPen(QPen(QColor(0, 110, 40), 1.6));
  p.setBrush(QColor(0, 110, 40));
  auto arrow = [&](QPointF from, QPointF to) {
    p.drawLine(from, to);
    QPointF d = to - from;
    double len = std::hypot(d.x(), d.y());
    // u is the arrow's unit direction and n its normal. The head's tip sits 1 past the end point,
    // and its base sits 3 back with a half-width of 2.2. From and to must differ, or len is 0.
    QPointF u(d.x() / len, d.y() / len), n(-u.y(), u.x());
    QPolygonF head;
    head << to + u * 1.0 << to - u * 3.0 + n * 2.2 << to - u * 3.0 - n * 2.2;
    p.drawPolygon(head);
  };
  arrow(QPointF(6, 5), QPointF(2, 1.5));
  arrow(QPointF(16, 5), QPointF(20, 1.5));
  arrow(QPointF(6, 15), QPointF(2, 18.5));
  arrow(QPointF(16, 15), QPointF(20, 18.5));
}

// "Fit to data": a curve filling its frame, with arrows to the frame's top and bottom.
void FitData(QPainter& p) {
  Frame(p);
  p.setPen(QPen(QColor(0, 110, 40), 1.4));
  // Green lines at y = 3 and 17. Each cubic's two control points lie at the same height, so the
  // curve peaks at about y = 0.25 and dips to about y = 19.75.
  p.drawLine(QPointF(4, 3), QPointF(18, 3));
  p.drawLine(QPointF(4, 17), QPointF(18, 17));
  QPainterPath path;
  path.moveTo(3, 10);
  path.cubicTo(6, -3, 9, -3, 11, 10);
  path.cubicTo(13, 23, 16, 23, 19, 10);
  p.setPen(QPen(Qt::black, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// Analysis panel: a sheet with a period mark over lines of figures.
void Analysis(QPainter& p) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(QColor(255, 252, 230));
  p.drawRect(QRectF(3.5, 1.5, 15, 17));
  p.setPen(QPen(QColor(0, 70, 160), 1.4));
  // A bracket of a horizontal line with two end ticks, over three rows of figures.
  p.drawLine(QPointF(6, 5), QPointF(16, 5));
  p.drawLine(QPointF(6, 3.5), QPointF(6, 6.5));
  p.drawLine(QPointF(16, 3.5), QPointF(16, 6.5));
  p.setPen(QPen(kInk, 1));
  for (double y : {9.5, 12.5, 15.5})
    p.drawLine(QPointF(6, y), QPointF(16, y));
}

// Window icon: a pendulum swinging over a protractor arc.
void WindowIcon(QPainter& p) {
  // The picture is drawn in the same 22-unit grid as the buttons, and the scale makes it fill the
  // 48×48 image.
  p.scale(48 / 22.0, 48 / 22.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 240, 245));
  p.drawRoundedRect(QRectF(0.5, 0.5, 21, 21), 3, 3);
  p.setPen(QPen(QColor(90, 90, 90), 0.8));
  p.setBrush(Qt::NoBrush);
  // Qt angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. The arc runs from
  // 225° over 90°, the lower part of an ellipse centred at (11, 5) whose bottom is at y = 18.
  p.drawArc(QRectF(2, -8, 18, 26), 225 * 16, 90 * 16);
  p.setPen(QPen(kInk, 1.2));
  // The rod from the pivot (11, 2) to the bob, with the dashed red vertical from the same pivot.
  p.drawLine(QPointF(11, 2), QPointF(16, 15));
  p.setBrush(QColor(0, 90, 200));
  p.drawEllipse(QRectF(13.5, 13, 5, 5));
  p.setPen(QPen(QColor(220, 30, 30), 1.2, Qt::DashLine));
  p.drawLine(QPointF(11, 2), QPointF(11, 18));
}

bool Save(const QString& dir, const char* name, QSize size,
          const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32);
  // A transparent fill, so whatever is not painted stays transparent in the PNG.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  // Painting is ended before the save, so every stroke is in the image when it is written.
  p.end();
  QString path = QDir(dir).filePath(QString::fromLatin1(name) + ".png");
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  // The GUI application exists before any QImage or QPainter is used.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const QSize button(22, 20);
  // The && chain stops at the first Save that fails, so no icon after it is written, and the exit
  // code is 1.
  bool ok = Save(dir, "open", button, Folder) && Save(dir, "save", button, Floppy) &&
            Save(dir, "print", button, Printer) && Save(dir, "acquisition", button, Acquisition) &&
            Save(dir, "delay", button, Delay) && Save(dir, "vmarkers", button, VerticalMarkers) &&
            Save(dir, "hmarkers", button, HorizontalMarkers) && Save(dir, "grid", button, Grid) &&
            Save(dir, "zoom", button, Zoom) && Save(dir, "displayall", button, DisplayAll) &&
            Save(dir, "fitdata", button, FitData) && Save(dir, "analysis", button, Analysis) &&
            Save(dir, "vorlinex", QSize(48, 48), WindowIcon);
  return ok ? 0 : 1;
}
