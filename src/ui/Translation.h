#pragma once
// The window's language: French on a French system, English (the texts in the code) anywhere
// else. The texts inside files and exports never depend on it.

#include <QLocale>

// Installs the program's translation (and Qt's own, for the standard buttons and dialogs) for
// the locale's language into the application; false when the window stays in English.
bool InstallTranslations(const QLocale& locale);
// Takes out what InstallTranslations installed: the window is in English again.
void RemoveTranslations();
