// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/entornodemo.h"

#include "app/tt.h"
#include "data/dbconn.h"
#include "data/fuentesodbc.h"
#include "data/odbcini.h"
#include "masterdata/esquemaexterno.h"

#include <QDir>
#include <QStandardPaths>

const QString kArchivoMic = QStringLiteral("mic.sqlite");

QString carpeta_demo() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

bool preparo_entorno_demo(QString *error)
{
    const QString carpeta = carpeta_demo();
    const bool nueva = !QDir(carpeta).exists();
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) {
        *error = QStringLiteral("No se pudo crear la carpeta de trabajo ") + carpeta;
        return false;
    }
    const QDir dir(carpeta);
    const struct {
        QString fuente;
        QString archivo;
    } fuentes[] = {{QStringLiteral("MIC"), kArchivoMic}, {QStringLiteral("dna"), kArchivoAduana}};
    for (const auto &f : fuentes) {
        if ((nueva || !fuente_odbc(f.fuente)) && !registro_fuente_sqlite(f.fuente, dir.filePath(f.archivo))) {
            *error = QStringLiteral("No se pudo registrar el origen de datos ") + f.fuente;
            return false;
        }
    }
    // The tables that come with the transport and customs databases of a
    // real site (another program creates them there).
    for (const auto &[fuente, base] : {std::pair{QStringLiteral("MIC"), BaseExterna::Transporte},
                                       std::pair{QStringLiteral("dna"), BaseExterna::Aduana}}) {
        DBConn db;
        TDBParameters p;
        p.Alias = fuente;
        if (!db.Connect(p)) {
            *error = QStringLiteral("No se pudo abrir el origen de datos ") + fuente + QStringLiteral(": ") + db.lastError();
            return false;
        }
        try {
            crear_tablas_externas(&db, base);
        } catch (const std::exception &e) {
            *error = QStringLiteral("No se pudieron crear las tablas de ") + fuente + QStringLiteral(": ")
                + QString::fromUtf8(e.what());
            return false;
        }
    }
    if (!QDir::setCurrent(carpeta)) {
        *error = QStringLiteral("No se pudo usar la carpeta de trabajo ") + carpeta;
        return false;
    }
    return true;
}
