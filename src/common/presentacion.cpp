// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/presentacion.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace {
const QString kTemaPropio = QStringLiteral("breeze");
}

QLocale idioma_del_programa() { return QLocale(QLocale::Spanish, QLocale::Uruguay); }

bool instalo_traducciones()
{
    static QTranslator traductor;
    if (!QCoreApplication::instance())
        return false;
    QCoreApplication::removeTranslator(&traductor);
    const bool ok = traductor.load(idioma_del_programa(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return ok && QCoreApplication::installTranslator(&traductor);
}

void instalo_tema_iconos()
{
    // Without a desktop (a bare window system, the offscreen platform) the
    // toolkit looks for themes in its resources only.
    QStringList carpetas = QIcon::themeSearchPaths();
    for (const QString &c : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                      QStandardPaths::LocateDirectory))
        if (!carpetas.contains(c))
            carpetas << c;
    QIcon::setThemeSearchPaths(carpetas);
    QIcon::setFallbackThemeName(kTemaPropio);
    if (!QIcon::hasThemeIcon(QStringLiteral("document-new")))
        QIcon::setThemeName(kTemaPropio);
}
