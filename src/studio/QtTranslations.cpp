/*
 * Installs Qt's Russian qtbase translation into the application at most once and lets it be
 * removed again. The installed translator is remembered in a file-level pointer that is cleared
 * when the translator is destroyed.
 */
#include "studio/QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
QTranslator* installed = nullptr;
}

bool InstallQtTranslations(QCoreApplication& app) {
  if (installed) return true;
  auto* translator = new QTranslator(&app);
  // The studio speaks Russian whatever the locale of the session.
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // If the file is missing or installing fails, the translator is deleted and installed stays
    // null, so a later call can try again.
    delete translator;
    return false;
  }
  installed = translator;
  // The translator is a child of the application, so it dies with it. This clears the pointer in
  // that case too, as well as after RemoveQtTranslations deletes it.
  QObject::connect(translator, &QObject::destroyed, [] { installed = nullptr; });
  return true;
}

void RemoveQtTranslations() {
  if (!installed) return;
  QCoreApplication::removeTranslator(installed);
  delete installed;
}
