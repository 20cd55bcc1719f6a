// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/caes.h"

#include "common/error.h"
#include "common/xmlnodes.h"
#include "efactura/esquemacfe.h"
#include "listings/configuraciongeneral.h"

#include <QDate>
#include <QDomDocument>
#include <QUrl>

namespace {

QString hijo(const QDomElement &e, const char *nombre)
{
    // This looks only at the first direct child whose name matches exactly. A missing child gives
    // a null element, whose text is empty.
    return e.firstChildElement(QLatin1String(nombre)).text().trimmed();
}

// Text that does not read as an integer, an empty text included, counts as 0.
int numero_de(const QString &t) { return leo_entero(t).value_or(0); }

QString fecha_archivo(const QString &t)
{
    // Only the first ten characters are read, so a value that has a time after its yyyy-MM-dd
    // still converts. An unreadable date becomes an empty text.
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// A child element by its name without prefix, any case.
QDomElement busco_sin_prefijo(const QDomElement &padre, const QString &nombre, bool ultimo)
{
    QDomElement hallado;
    for (QDomElement e = padre.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // The part after the last ':' is compared, so "ns:DA" and "da" both match "DA".
        const QString local = e.tagName().section(u':', -1);
        if (local.compare(nombre, Qt::CaseInsensitive) == 0) {
            hallado = e;
            // With ultimo set the scan goes on and the last match wins; without it the first match
            // is kept.
            if (!ultimo)
                break;
        }
    }
    return hallado;
}

} // namespace

QString url_caes(const QString &base, const QString &rut, int sucursal)
{
    QString b = base;
    // All trailing slashes are removed so that exactly one '/' joins the base to the path.
    while (b.endsWith(u'/'))
        b.chop(1);
    return b + QStringLiteral("/dgiX.exe/cae?rut=") + QString::fromLatin1(QUrl::toPercentEncoding(rut.trimmed())) +
           QStringLiteral("&sucursal=") + QString::number(sucursal);
}

std::optional<QList<TCae>> leo_caes_servicio(const QString &respuesta, const QString &hoy, bool soloVigentes,
                                             QString *error)
{
    // The message is written only when a pointer is given. The returned nullopt converts to the
    // function's own optional type.
    auto falla = [error](const QString &m) {
        if (error)
            *error = m;
        return std::nullopt;
    };
    if (respuesta.trimmed().isEmpty())
        return falla(QStringLiteral("El servicio no devolvio los CAE"));
    QDomDocument doc;
    if (!leo_documento_xml(respuesta, doc))
        return falla(QStringLiteral("La respuesta del servicio de CAE no es XML"));
    const QDomElement caes = doc.documentElement().firstChildElement(QStringLiteral("Caes"));
    if (caes.isNull())
        return falla(QStringLiteral("La respuesta del servicio no tiene CAE"));
    QList<TCae> lista;
    // Every child element of "Caes" is read as a range, whatever its name.
    for (QDomElement e = caes.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        TCae c;
        c.idDGI = hijo(e, "Id");
        c.serie = hijo(e, "Serie");
        c.nroInicio = numero_de(hijo(e, "NroInicial"));
        c.nroFin = numero_de(hijo(e, "NroFinal"));
        c.tipoDocumento = hijo(e, "TipoDoc");
        c.fechaInicio = hijo(e, "FDesde");
        c.fechaVencimiento = hijo(e, "FHasta");
        // Both dates are fixed-width yyyyMMdd texts, so comparing the texts orders them by date.
        // An empty "FHasta" sorts before any non-empty hoy, so that range counts as expired.
        const bool vigente = !(c.fechaVencimiento < hoy);
        if (soloVigentes && !vigente)
            continue;
        c.activo = vigente ? 1 : 0;
        // One range the CFE cannot carry refuses the whole answer: the
        // ranges held stay as they were.
        if (const QString e = c.error_rango(); !e.isEmpty())
            return falla(e);
        lista.append(c);
    }
    return lista;
}

TCae leo_archivo_cae(const QByteArray &archivo)
{
    QDomDocument doc;
    if (!leo_documento_xml(archivo, doc))
        throw EOrvError(QStringLiteral("No se puede cargar el XML"));
    // Only direct children of the document element are searched, and the last "DA" found is used.
    const QDomElement da = busco_sin_prefijo(doc.documentElement(), QStringLiteral("DA"), true);
    if (da.isNull())
        throw EOrvError(QStringLiteral("No se encontro nodo con los datos del CAE en el XML"));
    auto dato = [&da](const char *n) { return busco_sin_prefijo(da, QLatin1String(n), false).text().trimmed(); };
    TCae c;
    c.idDGI = dato("NA");
    c.serie = dato("Serie");
    c.nroInicio = numero_de(dato("DNro"));
    c.nroFin = numero_de(dato("HNro"));
    c.tipoDocumento = dato("TCFE");
    // A malformed date is stored as empty, not refused.
    c.fechaInicio = fecha_archivo(dato("FA"));
    c.fechaVencimiento = fecha_archivo(dato("FVD"));
    // A range from the file is marked active without comparing its expiry to any date.
    c.activo = 1;
    if (const QString e = c.error_rango(); !e.isEmpty())
        throw EOrvError(e);
    return c;
}

std::optional<TCae> cae_manual(const QString &tipo, const QString &desde, const QString &hasta, const QString &idDgi,
                               const QString &hoy, std::optional<kit::Falla> *falla)
{
    // Resetting first lets a caller tell a silent nullopt, when a number is not above 0, from a
    // refusal that carries a failure.
    if (falla)
        falla->reset();
    const int d = leo_entero(desde).value_or(0), h = leo_entero(hasta).value_or(0);
    if (d <= 0 || h <= 0)
        return std::nullopt;
    // For example, " f01x" becomes "F01".
    const QString codigo = tipo.trimmed().toUpper().left(3);
    static const QStringList propios{QStringLiteral("F01"), QStringLiteral("C01"), QStringLiteral("H01"),
                                     QStringLiteral("D01")};
    const qsizetype i = propios.indexOf(codigo);
    // A range of a CFE type keeps the code typed, which its CFEs carry as
    // their CAE: one that is no CAE number would have every document it
    // numbers refused by the CFE writer once its number is taken.
    const auto codigo_valido = [&] {
        if (idDgi.trimmed().isEmpty())
            return false;
        // The code passes when the type is one of the four own types, when tipo_cfe does not take
        // it as a CFE type, or when the id is a CAE number. Even for the own types an id must be
        // typed, although it is replaced below.
        return i >= 0 || !esquema_cfe::tipo_cfe(codigo) || esquema_cfe::digitos(idDgi.trimmed(), 11);
    };
    // The number order is checked before the code, so only the first of the two failures is
    // reported.
    const std::optional<kit::Falla> f =
        kit::Chequeos()
            .exijo([&] { return d <= h; }, QStringLiteral("edtDesde"), QStringLiteral("Numeracion desde incorrecta"))
            .exijo(codigo_valido, QStringLiteral("edtIdDgi"), QStringLiteral("Id del Cae en DGI Invalido"))
            .primera();
    if (f) {
        if (falla)
            *falla = f;
        return std::nullopt;
    }
    TCae c;
    c.serie = QStringLiteral("A");
    c.nroInicio = d;
    c.nroFin = h;
    c.tipoDocumento = codigo;
    c.fechaInicio = hoy;
    c.fechaVencimiento = QStringLiteral("20401231");
    c.activo = 1;
    // A range of another type keeps the code typed: an empty one would make
    // the range impossible to tell from another.
    c.idDGI = i >= 0 ? QStringLiteral("90%1").arg(i + 1) + hoy : idDgi.trimmed();
    if (const QString e = c.error_rango(); !e.isEmpty()) {
        // A range that error_rango refuses is reported on the field edtHasta.
        if (falla)
            *falla = kit::Falla{QStringLiteral("edtHasta"), e};
        return std::nullopt;
    }
    return c;
}

bool cae_manual_se_borra(const QString &tipo)
{
    // The comparison is case-sensitive, and "H0" types are not included, so those ranges cannot be
    // removed here.
    return tipo.startsWith(QLatin1String("F0")) || tipo.startsWith(QLatin1String("C0")) ||
           tipo.startsWith(QLatin1String("D0"));
}
