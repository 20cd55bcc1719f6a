// SPDX-License-Identifier: LicenseRef-Orvelina
// A folder the users of a workstation share, as /tmp, and a link in it that
// another user left there.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

// Makes ruta a folder every user may write and only owners delete from.
inline bool carpeta_compartida(const QString &ruta)
{
    return QDir().mkpath(ruta) && ::chmod(QFile::encodeName(ruta).constData(), 01777) == 0;
}

// Makes enlace a link to destino that belongs to another user. False when
// this process may not give files away; the test then skips with
// kSinDarArchivos.
inline bool enlace_ajeno(const QString &destino, const QString &enlace)
{
    const uid_t otro = ::geteuid() == 65534 ? 65533 : 65534;
    return QFile::link(destino, enlace) && ::lchown(QFile::encodeName(enlace).constData(), otro, otro) == 0;
}

inline constexpr const char *kSinDarArchivos = "a link of another user needs the right to give files away";

// For each name, a file of this user's in propia holding "mio" and, under
// that name in compartida, another user's link to it. Gives those files, or
// none when this process may not give files away.
inline QStringList enlaces_ajenos_a_propios(const QString &compartida, const QString &propia,
                                            std::initializer_list<const char *> nombres)
{
    QStringList propios;
    for (const char *nombre : nombres) {
        const QString propio = QDir(propia).filePath(QStringLiteral("propio_") + QLatin1String(nombre));
        QFile f(propio);
        if (!f.open(QIODevice::WriteOnly) || f.write("mio") != 3)
            return {};
        f.close();
        if (!enlace_ajeno(propio, QDir(compartida).filePath(QLatin1String(nombre))))
            return {};
        propios << propio;
    }
    return propios;
}
