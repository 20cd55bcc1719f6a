// SPDX-License-Identifier: LicenseRef-Orvelina
#include "salidascuenta.h"

#include "export/reportehtml.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace salidas_cuenta {

namespace {

QByteArray corro_lector(const char *guion, const QString &ruta)
{
    // Debian's interpreter, which has openpyxl; another one earlier on the
    // path may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    QProcess p;
    p.start(python, {qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/export/data/") +
                         QLatin1String(guion),
                     ruta});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << guion << " failed on " << ruta.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

} // namespace

Salidas::Salidas()
    : home_("HOME", casa_.path().toLocal8Bit()),
      config_("XDG_CONFIG_HOME", (casa_.path() + QStringLiteral("/.config")).toLocal8Bit())
{
    previo_ = orv::setAbridor([this](const QUrl &u) {
        abiertos_ << u;
        return abre;
    });
}

Salidas::~Salidas()
{
    orv::setAbridor(previo_);
    borro_reportes_temporales();
}

QStringList Salidas::abiertos() const
{
    QStringList l;
    for (const QUrl &u : abiertos_)
        l << u.toLocalFile();
    return l;
}

QString Salidas::ultimo(const QString &extension) const
{
    for (qsizetype i = abiertos_.size() - 1; i >= 0; --i)
        if (abiertos_.at(i).toLocalFile().endsWith(extension, Qt::CaseInsensitive))
            return abiertos_.at(i).toLocalFile();
    return QString();
}

QString Salidas::planilla() const { return ultimo(QStringLiteral(".xlsx")); }
QString Salidas::reporte() const
{
    const QString r = ultimo(QStringLiteral(".html"));
    return r.isEmpty() ? ultimo(QStringLiteral(".htm")) : r;
}

QJsonObject celdas_planilla(const QString &ruta)
{
    return QJsonDocument::fromJson(corro_lector("leo_xlsx.py", ruta)).array().at(0).toObject().value("celdas").toObject();
}

QStringList fila_planilla(const QJsonObject &celdas, int fila, int columnas)
{
    QStringList textos;
    for (int c = 0; c < columnas; ++c) {
        const QJsonObject celda = celdas.value(QString(QChar(u'A' + c)) + QString::number(fila)).toObject();
        const QJsonValue v = celda.value("valor");
        textos << (v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    }
    return textos;
}

QJsonObject leo_reporte(const QString &ruta) { return QJsonDocument::fromJson(corro_lector("leo_html.py", ruta)).object(); }

QStringList tabla_reporte(const QJsonObject &reporte, int n)
{
    QStringList filas;
    for (const QJsonValue &fila : reporte.value("tablas").toArray().at(n).toArray()) {
        QStringList celdas;
        for (const QJsonValue &c : fila.toArray())
            celdas << c.toString();
        filas << celdas.join(u'|');
    }
    return filas;
}

} // namespace salidas_cuenta
