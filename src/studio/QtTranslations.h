// Qt's own texts in Russian: the buttons and labels of the file windows, the print window and
// the standard buttons come from the translations of Qt that the system holds (Debian:
// qt6-translations-l10n), loaded at the studio's start. The demonstrations keep their own texts
// and load none.
#pragma once

#include <QCoreApplication>

// Loads "qtbase_ru" from the system's translations folder into the application (once). False
// when the folder holds none: Qt's texts then stay English.
bool InstallQtTranslations(QCoreApplication& app);
// Removes what InstallQtTranslations loaded (a test leaves the application as it found it).
void RemoveQtTranslations();
