// Saves the whole X screen as a PNG: smoke_shot OUTPUT.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Checked after the application is built, since its constructor removes the arguments Qt
  // recognises, such as -platform, so only the output path should remain.
  if (argc != 2) {
    std::fprintf(stderr, "usage: smoke_shot OUTPUT.png\n");
    return 2;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  // Window id 0 grabs the whole screen.
  const QPixmap shot = screen->grabWindow(0);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "smoke_shot: cannot save %s\n", argv[1]);
    return 1;
  }
  return 0;
}
