/*
 * Puts the process-wide settings in place, the exception handler first so that it is already there
 * while locale, icons and title are set.
 */
#include "ProgramStart.h"

#include "AppHandlers.h"
#include "DMImage.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

void SetProgramLocale() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  static QPointer<QTranslator> qtRu;  // one per application object
  // The translator dies with its application object and the QPointer turns null, so a new
  // application object gets its own and repeated calls add nothing.
  if (!qtRu) {
    qtRu = new QTranslator(QCoreApplication::instance());
    if (qtRu->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qtRu);
  }
}

void StartProgram(const QString& title) {
  // Every exception nobody handled is explained in Russian, shown and logged.
  SetAppExceptionHandler([](QObject* sender, const std::exception& e) { ShowExceptionMsg(sender, &e, QString()); });
  SetProgramLocale();
  SetProgramIconTheme();
  SetAppTitle(title);
}
