#pragma once
// The user's regional number settings, read once at start-up into the program-wide format
// settings that every displayed number follows.
#include "chart/FloatFormat.h"

#include <QLocale>

// Separators and currency patterns of a locale.
TFormatSettings ReadRegionalSettings(const QLocale& locale);

// Reads the system locale into the program-wide settings.
void ApplyRegionalSettings();
