// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/dbrequest.h"

#include "common/ansi.h"
#include "common/error.h"
#include "common/fechas.h"
#include "common/utilidades.h"
#include "common/xmlnodes.h"

#include <QBuffer>
#include <QDate>
#include <QDomDocument>

namespace {

// The most values a result set read from an answer may hold.
constexpr qsizetype kMaxCeldas = 2'000'000;

// Element text of the request: the values go in escaped, so that a quote or
// ampersand in a password cannot break the document.
QString xml(const QString &texto) { return texto.toHtmlEscaped(); }

QDomElement raiz(const QString &respuesta)
{
    QDomDocument doc;
    QString error;
    if (!leo_documento_xml(respuesta, doc, &error))
        throw EOrvError(QStringLiteral("Respuesta del servicio de datos no valida: ") + error);
    return doc.documentElement();
}

QMetaType::Type tipo_de(const QString &nombre)
{
    static const QHash<QString, QMetaType::Type> tipos = {
        {QStringLiteral("ftString"), QMetaType::QString},     {QStringLiteral("ftSmallint"), QMetaType::Int},
        {QStringLiteral("ftInteger"), QMetaType::Int},        {QStringLiteral("ftWord"), QMetaType::Int},
        {QStringLiteral("ftFloat"), QMetaType::Double},       {QStringLiteral("ftCurrency"), QMetaType::Double},
        {QStringLiteral("tDate"), QMetaType::QDate},          {QStringLiteral("ftTime"), QMetaType::QDateTime},
        {QStringLiteral("ftDateTime"), QMetaType::QDateTime},
    };
    return tipos.value(nombre, QMetaType::UnknownType);
}

QVariant valor_de(QMetaType::Type tipo, const QString &texto)
{
    switch (tipo) {
    case QMetaType::Int:
        return texto.trimmed().toInt();
    case QMetaType::Double:
        return texto.trimmed().toDouble();
    case QMetaType::QDate:
        return yyyymmdd_a_fecha_xml(texto);
    case QMetaType::QDateTime: {
        // The time of day follows the day ("yyyyMMddhhnnss") when it has one.
        const QTime hora = QTime::fromString(texto.trimmed().mid(8, 6), QStringLiteral("HHmmss"));
        return QDateTime(yyyymmdd_a_fecha_xml(texto), hora.isValid() ? hora : QTime(0, 0));
    }
    default:
        return texto;
    }
}

} // namespace

TDBRequest::TDBRequest() = default;

void TDBRequest::CreateRequest(TDBAction Operacion, QBuffer &Ms) const
{
    static const char *const acciones[] = {"CONNECT", "ACTIVE", "EXECSQL"};
    // Encoded byte by byte in the code page the service reads: a euro sign
    // is one byte there, three in UTF-8.
    const QString consulta =
        QString::fromLatin1(orv::toAnsi(html_entidades(Query.join(QStringLiteral("\r\n")))).toPercentEncoding());
    const QStringList lineas = {
        QStringLiteral("<xml>"),
        QStringLiteral("<Alias>") + xml(Alias) + QStringLiteral("</Alias>"),
        QStringLiteral("<Username>") + xml(UserName) + QStringLiteral("</Username>"),
        QStringLiteral("<Password>") + xml(Password) + QStringLiteral("</Password>"),
        QStringLiteral("<Action>") + QLatin1String(acciones[int(Operacion)]) + QStringLiteral("</Action>"),
        QStringLiteral("<Query>") + xml(consulta) + QStringLiteral("</Query>"),
        QStringLiteral("</xml>"),
    };
    if (Ms.isOpen())
        Ms.close();
    Ms.setData(orv::toAnsiLines(lineas));
    Ms.open(QIODevice::ReadOnly);
}

QString TDBRequest::Execute(QBuffer &Ms)
{
    Ms.seek(0);
    return Pag.Post(Host, Ms);
}

bool TDBRequest::conexion_aceptada(const QString &respuesta)
{
    const QDomElement r = raiz(respuesta);
    bool ok = false;
    const int error = doy_texto_nodo(r, QStringLiteral("Error")).toInt(&ok);
    return ok && error == 0;
}

TWebResultado TDBRequest::leo_resultado(const QString &respuesta)
{
    const QDomElement r = raiz(respuesta);
    TWebResultado res;
    // A join may name two columns alike: a row's values of that name fill
    // them in the order the columns come.
    QHash<QString, QList<int>> posiciones;
    const QDomNode campos = doy_nodo(r, QStringLiteral("Fields"));
    // Every result set names its columns, even without rows; an answer
    // without them (the service's error, a server's error page) would
    // otherwise read as a query that found nothing.
    if (campos.isNull()) {
        const QString error = doy_texto_nodo(r, QStringLiteral("Error"));
        throw EOrvError(QStringLiteral("El servicio de datos no devolvio un resultado") +
                        (error.isEmpty() ? QString() : QStringLiteral(" (Error ") + error + u')'));
    }
    for (QDomNode n = campos.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        TWebColumna col;
        col.nombre = doy_texto_nodo(n, QStringLiteral("FieldName"));
        col.tipo = tipo_de(doy_texto_nodo(n, QStringLiteral("FieldType")));
        col.tamano = doy_texto_nodo(n, QStringLiteral("FieldSize")).toInt();
        posiciones[col.nombre.toUpper()].append(int(res.columnas.size()));
        res.columnas.append(col);
    }
    const QDomNode datos = doy_nodo(r, QStringLiteral("Data"));
    for (QDomNode fila = datos.firstChild(); !fila.isNull(); fila = fila.nextSibling()) {
        if (!fila.isElement())
            continue;
        // Every row holds a value per column, even when the answer names
        // none: a short answer must not grow into rows times columns
        // without end.
        if ((res.filas.size() + 1) * qMax<qsizetype>(1, res.columnas.size()) > kMaxCeldas)
            throw EOrvError(
                QStringLiteral("Respuesta del servicio de datos demasiado grande: mas de %1 valores").arg(kMaxCeldas));
        QVariantList valores(res.columnas.size());
        QHash<QString, int> vistos;
        for (QDomNode v = fila.firstChild(); !v.isNull(); v = v.nextSibling()) {
            if (!v.isElement())
                continue;
            const QString nombre = doy_texto_nodo(v, QStringLiteral("FieldName")).toUpper();
            const int i = posiciones.value(nombre).value(vistos[nombre]++, -1);
            if (i >= 0)
                valores[i] = valor_de(res.columnas[i].tipo, doy_texto_nodo(v, QStringLiteral("FieldValue")));
        }
        res.filas.append(valores);
    }
    return res;
}
