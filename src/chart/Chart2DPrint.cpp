// Printing and bitmap export.
// PLACEHOLDER for Print: filled in by the printing unit. ExportToBMP writes the
// composed screen image already.
#include "chart/Chart2D.h"

#include <QSaveFile>

#include <stdexcept>

void TChart2D::Print() {}

void TChart2D::ExportToBMP(const std::string& szFileName) {
  QImage image(MyAuxBitmap.width(), MyAuxBitmap.height(), QImage::Format_RGB32);
  Canvas c(&image);
  c.Draw(0, 0, MyAuxBitmap);
  c.End();
  QSaveFile file(QString::fromStdString(szFileName));
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit())
    throw std::runtime_error("Cannot write the bitmap file \"" + szFileName +
                             "\": " + file.errorString().toStdString());
}
