// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/entornodemo.h"

#include "app/objetosglobales.h"
#include "app/tt.h"
#include "billing/factura.h"
#include "billing/plantillalineas.h"
#include "billing/recibo.h"
#include "common/settings.h"
#include "data/dbconn.h"
#include "data/fuentesodbc.h"
#include "data/tablas.h"
#include "efactura/efactconfig.h"
#include "efactura/servicioefactura.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

const QString kArchivoMic = QStringLiteral("mic.sqlite");

QString carpeta_demo()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/demo");
}

std::unique_ptr<QLockFile> espero_turno_demo()
{
    const QString carpeta = carpeta_demo();
    if (!QDir().mkpath(carpeta))
        return nullptr;
    auto turno = std::make_unique<QLockFile>(QDir(carpeta).filePath(QStringLiteral("arranque.lock")));
    // Held for a start's few seconds: one left by a copy that died (on this
    // machine, or on another that shares the home folder) is taken over
    // after a minute at the most.
    turno->setStaleLockTime(60 * 1000);
    if (!turno->lock())
        return nullptr;
    return turno;
}

bool preparo_entorno_demo(QString *error)
{
    const QString carpeta = carpeta_demo();
    if (!QDir().mkpath(carpeta) || !QDir::setCurrent(carpeta)) {
        *error = QStringLiteral("No se pudo crear la carpeta de trabajo ") + carpeta;
        return false;
    }
    const QDir dir(carpeta);
    // Before anything reads a data source or a setting.
    qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    qputenv("ODBCSYSINI", carpeta.toLocal8Bit());
    qputenv("ORV_REGISTRY_FILE", dir.filePath(QStringLiteral("registro.ini")).toLocal8Bit());
    // The installation's INI folder names the office's services, folders
    // and passwords: the folder stands in for it too.
    qputenv("ORV_SYSTEM_DIR", carpeta.toLocal8Bit());
    // The sample invoice line templates, which the first invoice stores, and
    // the invoice's and the receipt's paper-print templates; a file the
    // clerk changed stays as it is.
    for (const char *muestra : {kArchivoLineas, kPlantillaFactura, kPlantillaRecibo}) {
        const QString archivo = dir.filePath(QLatin1String(muestra));
        if (!QFile::exists(archivo) && QFile::copy(QStringLiteral(":/muestras/") + QLatin1String(muestra), archivo))
            QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // The file is the folder's own: written whole on every start, so that it
    // names these two databases and nothing else.
    QFile::remove(dir.filePath(QStringLiteral("odbc.ini")));
    const struct {
        QString fuente;
        QString archivo;
        Base base;
    } fuentes[] = {{QStringLiteral("MIC"), kArchivoMic, Base::Transporte},
                   {QStringLiteral("dna"), kArchivoAduana, Base::Aduana}};
    for (const auto &f : fuentes) {
        // A connection refuses a missing file: the new database is made here.
        const QString archivo = dir.filePath(f.archivo);
        if (!creo_base_sqlite(archivo)) {
            *error = QStringLiteral("No se pudo crear la base de ejemplo ") + archivo;
            return false;
        }
        if (!registro_fuente_sqlite(f.fuente, archivo)) {
            *error = QStringLiteral("No se pudo registrar el origen de datos ") + f.fuente;
            return false;
        }
        // The tables that come with the transport and customs databases of a
        // real site (another program creates them there).
        DBConn db;
        TDBParameters p;
        p.Alias = f.fuente;
        if (!db.Connect(p)) {
            *error = QStringLiteral("No se pudo abrir el origen de datos ") + f.fuente + QStringLiteral(": ") +
                     db.lastError();
            return false;
        }
        try {
            creo_tablas_de_otros_programas(&db, f.base);
        } catch (const std::exception &e) {
            *error = QStringLiteral("No se pudieron crear las tablas de ") + f.fuente + QStringLiteral(": ") +
                     QString::fromUtf8(e.what());
            return false;
        }
    }
    return true;
}

void preparo_efactura_demo(ObjetosGlobales &og, const QString &servicio)
{
    efactConfig &c = *og.configEFact;
    c.cargo();
    const QDir carpeta(carpeta_demo());
    c.dirPdf = carpeta.filePath(QStringLiteral("pdf"));
    // The receipts' and delivery notes' PDFs get folders of their own unless
    // the clerk named others; every folder named is there before the first
    // document needs it.
    if (c.dirRecibos.trimmed().isEmpty())
        c.dirRecibos = carpeta.filePath(QStringLiteral("recibos"));
    if (c.dirRemitos.trimmed().isEmpty())
        c.dirRemitos = carpeta.filePath(QStringLiteral("remitos"));
    for (const QString &dir : {c.dirPdf, c.dirRecibos, c.dirRemitos})
        QDir().mkpath(dir);
    c.Ambiente = servicio.isEmpty() ? 0 : 1;
    grabo_cfg(QString::fromLatin1(EFACT_SECCION_CFG), QString::fromLatin1(EFACT_CLAVE_DIRECCION), servicio);
    c.salvo();
    c.cargo();
}
