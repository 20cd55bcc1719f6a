// SPDX-License-Identifier: LicenseRef-Orvelina
// Harness of the per-user settings store as a user or an older version may
// have left its file: the program's keys opened and read, a value written
// and read back, by the same object and by a new one.
#include "arneses.h"
#include "bytes.h"

#include "common/registro.h"

#include <QFile>
#include <QTemporaryDir>

namespace orv::fuzz {

int registro(const uint8_t *d, size_t n)
{
    // A file of its own for every input: the settings objects of the process
    // share what they read of a file by its name.
    static const QTemporaryDir dir;
    static int vez = 0;
    const QString archivo = dir.filePath(QStringLiteral("registro%1.ini").arg(++vez));
    {
        QFile f(archivo);
        const QByteArray bytes = como_bytes(d, n);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
    }
    const QByteArray antes = qgetenv("ORV_REGISTRY_FILE");
    qputenv("ORV_REGISTRY_FILE", archivo.toLocal8Bit());
    int resultado = 0;
    {
        TRegistro r;
        for (const char *clave : {"Software\\Vexmundal", "Software\\Vexmundal\\Certificados",
                                  "software\\vexmundal\\orvelina", "\\\\", "Software/Vexmundal/Proxy"}) {
            if (!r.OpenKeyReadOnly(QLatin1String(clave)))
                continue;
            for (const QString &nombre : r.GetValueNames()) {
                r.ReadString(nombre);
                r.ReadInteger(nombre);
            }
            for (const QString &hijo : r.GetKeyNames())
                TRegistro::KeyExists(QLatin1String(clave) + u'\\' + hijo);
        }
        // What the program writes, it reads back as written (a file may spell
        // one key twice in different case: the path asked as it was written
        // is the one read).
        const QString valor = QStringLiteral("Núñez, \"S.A.\" = 1;2 @x\\y");
        if (r.OpenKey(QStringLiteral("Software\\Vexmundal\\Orvelina"), true)) {
            r.WriteString(QStringLiteral("Usuario"), valor);
            r.WriteInteger(QStringLiteral("Version"), 42);
            if (r.ReadString(QStringLiteral("usuario")) != valor || r.ReadInteger(QStringLiteral("VERSION")) != 42)
                resultado = 1;
            r.CloseKey();
            TRegistro otro;
            if (!otro.OpenKeyReadOnly(QStringLiteral("Software\\Vexmundal\\Orvelina")) ||
                otro.ReadString(QStringLiteral("Usuario")) != valor)
                resultado = 1;
        }
    }
    if (antes.isEmpty())
        qunsetenv("ORV_REGISTRY_FILE");
    else
        qputenv("ORV_REGISTRY_FILE", antes);
    QFile::remove(archivo);
    return resultado;
}

} // namespace orv::fuzz
