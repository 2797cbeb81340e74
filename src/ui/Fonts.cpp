/*
 * Registers installed families with matching metrics as substitutes for the two design fonts, once
 * per process. DesignFont installs them before building each font, so any caller gets them.
 */
#include "ui/Fonts.h"

#include <QStringList>

void InstallFontSubstitutes() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  const QStringList twins{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("DejaVu Sans")};
  QFont::insertSubstitutions(QStringLiteral("Arial"), twins);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), twins);
}

QFont DesignFont(const QString& family, int nPixelHeight, bool bBold, bool bItalic) {
  InstallFontSubstitutes();
  QFont font(family);
  // The height is set in pixels, not points, so it stays the same at any screen resolution.
  font.setPixelSize(nPixelHeight);
  font.setBold(bBold);
  font.setItalic(bItalic);
  return font;
}
