#pragma once
// The window's fonts were designed as Arial and MS Sans Serif; Liberation Sans has Arial's
// metrics, so texts keep their design widths.
#include <QFont>

// Maps the design families onto the installed metric twins (idempotent).
void InstallFontSubstitutes();

// A font of the given design family and pixel height.
QFont DesignFont(const QString& family, int nPixelHeight, bool bBold = false, bool bItalic = false);
