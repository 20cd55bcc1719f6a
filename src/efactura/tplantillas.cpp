// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tplantillas.h"

#include "common/error.h"
#include "common/xmlnodes.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "report/fr3plantilla.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>

using namespace sql;

namespace {

constexpr int kPorcion = 200;
constexpr int kPorFila = 10;

QString &carpeta_fijada()
{
    static QString carpeta;
    return carpeta;
}

bool en_blanco(const QByteArray &b) { return b.trimmed().isEmpty(); }

QByteArray con_crlf(const QByteArray &b) { return b + "\r\n"; }

// txt01..txt10 of every row of an open query, joined in order.
QByteArray junto_filas(TImpQuery &q)
{
    QByteArray b64;
    while (!q.Eof()) {
        for (int i = 1; i <= kPorFila; ++i)
            b64 +=
                q.FieldByName(QStringLiteral("txt%1").arg(i, 2, 10, QLatin1Char('0'))).AsString().trimmed().toLatin1();
        q.Next();
    }
    return b64;
}

} // namespace

TPlantillas::TPlantillas(DBConn *db) : cons(std::make_unique<TImpQuery>(db))
{
    TImpQuery &q = *cons;
    aseguro_tabla(q, tablas::DGI00016);
    aseguro_tabla(q, tablas::DGI00017);
    // Registers of older databases lack the issue date; the register itself
    // is made by the envelope, not here.
    completo_tabla(q, tablas::DGI00002);
    q.Close();
}

TPlantillas::~TPlantillas() = default;

void TPlantillas::cargo()
{
    Clear();
    TImpQuery &q = *cons;
    abro(q, {QStringLiteral("select * from DGI00016"), QStringLiteral("order by id")});
    while (!q.Eof()) {
        TPlantilla *p = add();
        p->TipoDoc = q.FieldByName(QStringLiteral("tipodoc")).AsString().trimmed();
        p->Id = q.FieldByName(QStringLiteral("id")).AsInteger();
        q.Next();
    }
    q.Close();
    for (TPlantilla &p : *this) {
        abro(q, {QStringLiteral("select * from DGI00017"), QStringLiteral("where id=%1").arg(p.Id),
                 QStringLiteral("order by orden")});
        p.Plantilla = con_crlf(QByteArray::fromBase64(junto_filas(q)));
        q.Close();
    }
}

void TPlantillas::salvo(const AvancePlantillas &avance)
{
    TImpQuery &q = *cons;
    // All the templates or none: a failure part way keeps the stored ones.
    Transaccion transaccion(q.Database);
    ejecuto(q, {QStringLiteral("delete from DGI00016")});
    ejecuto(q, {QStringLiteral("delete from DGI00017")});
    for (const TPlantilla &p : *this) {
        const QString b64 = QString::fromLatin1(p.Plantilla.toBase64());
        int id = proximo_codigo(q, QStringLiteral("DGI00016"), QStringLiteral("id"));
        actualizo_fila(q, {tablas::DGI00016, {{"id", id}, Campo::fijo("tipodoc", p.TipoDoc)}});
        // Rows of ten pieces of 200 characters, numbered from 1.
        const QStringList piezas = sql::piezas(b64, kPorcion);
        const int filas = int((piezas.size() + kPorFila - 1) / kPorFila);
        for (int j = 1; j <= filas; ++j) {
            QList<Campo> fila{Campo::fijo("id", id), Campo::fijo("orden", j)};
            for (int i = 0; i < kPorFila; ++i)
                fila << Campo::fijo(QStringLiteral("txt%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                    piezas.value((j - 1) * kPorFila + i));
            inserto_fila(q, {tablas::DGI00017, fila});
            if (avance)
                avance(int(double(j) / filas * 100));
        }
    }
    transaccion.confirmo();
}

TPlantilla *TPlantillas::get_por_TipoDoc(const QString &TipoDoc)
{
    TPlantilla *propia = nullptr;
    TPlantilla *defecto = nullptr;
    for (TPlantilla &p : *this) {
        if (p.TipoDoc == TipoDoc && !en_blanco(p.Plantilla))
            propia = &p;
        if (p.TipoDoc == QLatin1String("000") && !en_blanco(p.Plantilla))
            defecto = &p;
    }
    if (propia)
        return propia;
    if (defecto)
        return defecto;
    // Nothing usable stored (a fresh installation, or an empty old default
    // migrated): the shipped template of the family.
    instalada_ = TPlantilla();
    instalada_.TipoDoc = TipoDoc;
    instalada_.Plantilla = plantilla_instalada(TipoDoc);
    return instalada_.Plantilla.isEmpty() ? nullptr : &instalada_;
}

QByteArray *TPlantillas::get_plantilla(const QString &TipoDoc)
{
    TPlantilla *p = get_por_TipoDoc(TipoDoc);
    return p ? &p->Plantilla : nullptr;
}

void TPlantillas::asigno_por_defecto(const QByteArray &Plantilla)
{
    TPlantilla *defecto = nullptr;
    for (TPlantilla &p : *this)
        if (p.TipoDoc == QLatin1String("000"))
            defecto = &p;
    if (!defecto) {
        defecto = add();
        defecto->TipoDoc = QStringLiteral("000");
    }
    defecto->Plantilla = Plantilla;
}

void cargo_Plantilla(TImpQuery &cons, QByteArray &Ms)
{
    abro(cons, {QStringLiteral("select * from DGI00008"), QStringLiteral("order by orden")});
    const QByteArray texto = QByteArray::fromBase64(junto_filas(cons));
    cons.Close();
    // Written line by line, each ended by CR LF.
    QByteArray r;
    for (QByteArray linea : texto.split('\n')) {
        if (linea.endsWith('\r'))
            linea.chop(1);
        r += linea + "\r\n";
    }
    if (texto.isEmpty() || texto.endsWith('\n'))
        r.chop(2);
    Ms = r;
}

std::optional<std::vector<TPlantilla>> leo_plantillas_servicio(const QString &s)
{
    QDomDocument doc;
    if (!leo_documento_xml(s, doc))
        return std::nullopt;
    // Every child is a template with its type and its base64 text: anything
    // else (the service's error answer, a text cut or garbled) is no set of
    // templates, and must not replace the stored ones.
    std::vector<TPlantilla> r;
    for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        TPlantilla p;
        p.TipoDoc = doy_texto_nodo(n, QStringLiteral("TipoCFE"));
        // MIME base64 may come in lines, and an indented answer puts blanks
        // among them: none of that is part of the text.
        QString fr3 = doy_texto_nodo(n, QStringLiteral("FR3"));
        fr3.removeIf([](QChar c) { return c.isSpace(); });
        const QByteArray b64 = fr3.toLatin1();
        const QByteArray::FromBase64Result texto =
            QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
        if (p.TipoDoc.isEmpty() || b64.isEmpty() || !texto)
            return std::nullopt;
        // Stored, a template the reports cannot read (one cut short, another
        // program's file) would leave every CFE of its type without its PDF
        // from then on.
        try {
            orv::fr3::Fr3Plantilla leida;
            leida.cargo(*texto);
        } catch (const EOrvError &) {
            return std::nullopt;
        }
        p.Plantilla = con_crlf(*texto);
        r.push_back(std::move(p));
    }
    if (r.empty())
        return std::nullopt;
    return r;
}

bool salvo_plantilla(TPlantillas &plantillas, const QString &s, const AvancePlantillas &avance)
{
    const std::optional<std::vector<TPlantilla>> leidas = leo_plantillas_servicio(s);
    if (!leidas)
        return false;
    // The templates held go back when the store fails, as the stored ones
    // stay: what prints is what is stored.
    std::vector<TPlantilla> antes;
    for (const TPlantilla &p : plantillas)
        antes.push_back(p);
    auto lleno = [&plantillas](const std::vector<TPlantilla> &lista) {
        plantillas.Clear();
        for (const TPlantilla &p : lista) {
            TPlantilla *nueva = plantillas.add();
            nueva->Id = p.Id;
            nueva->TipoDoc = p.TipoDoc;
            nueva->Plantilla = p.Plantilla;
        }
    };
    lleno(*leidas);
    try {
        plantillas.salvo(avance);
    } catch (...) {
        lleno(antes);
        throw;
    }
    return true;
}

void migro_plantilla(TPlantillas &plantillas, TImpQuery &cons, QByteArray &defecto)
{
    if (plantillas.Count() > 0 || !defecto.isEmpty())
        return;
    cargo_Plantilla(cons, defecto);
    plantillas.asigno_por_defecto(defecto);
    plantillas.salvo();
}

QString directorio_plantillas()
{
    auto valida = [](const QString &d) { return !d.isEmpty() && QFile::exists(d + QStringLiteral("/efactura.fr3")); };
    if (valida(carpeta_fijada()))
        return carpeta_fijada();
    const QString programa = QCoreApplication::applicationDirPath();
    for (const QString &d :
         {programa + QStringLiteral("/../share/orvelina/plantillas"), programa + QStringLiteral("/plantillas")})
        if (valida(d))
            return QDir::cleanPath(d);
    for (QDir d(programa);;) {
        if (valida(d.filePath(QStringLiteral("data/plantillas"))))
            return d.filePath(QStringLiteral("data/plantillas"));
        if (!d.cdUp())
            break;
    }
    return QString();
}

void fijo_directorio_plantillas(const QString &carpeta) { carpeta_fijada() = carpeta; }

QByteArray plantilla_instalada(const QString &tipoCfe)
{
    QString familia = QStringLiteral("efactura");
    if (es_eticket(tipoCfe))
        familia = QStringLiteral("eticket");
    else if (es_eremito(tipoCfe) || tipoCfe == QLatin1String("124"))
        familia = QStringLiteral("eremito");
    else if (es_exportacion(tipoCfe))
        familia = QStringLiteral("efactura_exportacion");
    else if (tipoCfe == QLatin1String("182") || tipoCfe == QLatin1String("282"))
        familia = QStringLiteral("eresguardo");
    const QString dir = directorio_plantillas();
    if (dir.isEmpty())
        return QByteArray();
    QFile f(dir + QLatin1Char('/') + familia + QStringLiteral(".fr3"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
