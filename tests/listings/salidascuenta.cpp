// SPDX-License-Identifier: LicenseRef-Orvelina
#include "salidascuenta.h"

#include "salidaslistados.h"

#include "export/reportehtml.h"

namespace salidas_cuenta {

// Members are built in declaration order, so `casa_` exists before `HOME` and `XDG_CONFIG_HOME`
// are pointed at it and its `.config` folder.
Salidas::Salidas()
    : home_("HOME", casa_.path().toLocal8Bit()),
      config_("XDG_CONFIG_HOME", (casa_.path() + QStringLiteral("/.config")).toLocal8Bit())
{
    // The opener returns `abre` as it stands at each call, so a test can change it between opens;
    // the previous opener is kept to put back later.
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

// Searches from the newest open backwards, ignoring case, so "R.XLSX" also matches ".xlsx".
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
    // ".html" is tried first; a ".htm" file is found only when no ".html" was opened.
    return r.isEmpty() ? ultimo(QStringLiteral(".htm")) : r;
}

QJsonObject celdas_planilla(const QString &ruta) { return salidas_listados::celdas_primera_hoja(ruta); }

QStringList fila_planilla(const QJsonObject &celdas, int fila, int columnas)
{
    QStringList textos;
    for (int c = 0; c < columnas; ++c) {
        // For c=1 and fila=3 this reads "B3"; a missing cell gives an empty object and so an empty
        // text.
        const QJsonObject celda = celdas.value(QString(QChar(u'A' + c)) + QString::number(fila)).toObject();
        const QJsonValue v = celda.value("valor");
        textos << (v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    }
    return textos;
}

QJsonObject leo_reporte(const QString &ruta) { return salidas_listados::leo_html(ruta); }

QStringList tabla_reporte(const QJsonObject &reporte, int n)
{
    // A table index past the last gives an empty array, hence an empty list.
    return salidas_listados::filas_tabla(reporte.value("tablas").toArray().at(n));
}

} // namespace salidas_cuenta
