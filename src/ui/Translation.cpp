#include "ui/Translation.h"

#include "base/Message.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <vector>

namespace {
std::vector<QTranslator*> aInstalled;

// The messages and results of the layers below the window, in its language.
std::string TranslatedMessage(const char* szContext, const char* szPattern) {
  return QCoreApplication::translate(szContext, szPattern).toStdString();
}
} // namespace

bool InstallTranslations(const QLocale& locale) {
  if (locale.language() != QLocale::French) return false;
  // Owned by the application, so they live as long as the texts they translate.
  auto* own = new QTranslator(QCoreApplication::instance());
  if (!own->load(QStringLiteral(":/i18n/vorlinex_fr.qm"))) {
    delete own;
    return false;
  }
  QCoreApplication::installTranslator(own);
  aInstalled.push_back(own);
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
    aInstalled.push_back(qt);
  } else
    delete qt;
  SetMessageTranslator(&TranslatedMessage);
  return true;
}

void RemoveTranslations() {
  SetMessageTranslator(nullptr);
  for (QTranslator* t : aInstalled) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  aInstalled.clear();
}
