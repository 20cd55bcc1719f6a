// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/asientos.h"
#include "billing/lecturaimportes.h"
#include "billing/resguardo.h"
#include "billing/tablasdocumentos.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "efactura/numeroscfe.h"
#include "listings/tasasindicadores.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

using namespace sql;

const char kCabeceraEstudio[] = "Dia,Debe,Haber,Concepto,Moneda,Total,CodigoIva,Iva,Cotizacion,Libro,Rut";

namespace {

constexpr int kRut = 2; // the client master's local document type of a RUT

Campos campos_cuenta(TCuenta &c)
{
    return {tablas::confi_asientos,
            {{"tipodoc", c.tipoDocumento},
             {"moneda", c.moneda},
             {"cuenta_doc", c.cuenta_doc},
             {"cuenta_iva", c.cuenta_iva},
             {"cuenta_moneda", c.cuenta_moneda},
             {"coeficiente", c.coeficiente},
             {"libro", c.libro},
             {"codCliente", c.codCliente},
             {"indicadorDeIva", c.indicadorIva}}};
}

Campos campos_referencia(TReferencia &r)
{
    return {tablas::expo_asientos,
            {{"tipo", r.tipo},
             {"codigoInt", r.codigoInterno},
             {"codigoExp", r.codigoExterno},
             {"descripcion", r.descripcion}}};
}

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

int entero(const TImpQuery &q, const char *columna) { return q.FieldByName(QString::fromLatin1(columna)).AsInteger(); }

// The lines of one VAT rate and indicator of one document.
struct Grupo {
    QString tipo;
    int numero = 0;
    int cliente = 0;
    int moneda = 0;
    QDate fecha;
    int indicador = 0;
    Dinero tasa;
    Dinero suma;
    Dinero sumaDePrecios; // the same where the amounts are unit prices
    bool conMonto = false, conMontoDePrecios = false; // a line of it posts something, either way
};

// What a document's entries come to, each group with its VAT.
Dinero total_de(const std::map<std::pair<Dinero, int>, Grupo> &documento, Dinero Grupo::*suma)
{
    Dinero total;
    for (const auto &[clave, g] : documento)
        total += (g.*suma).redondeado(2) + (g.tasa.signo() > 0 ? (g.*suma * g.tasa / 100).redondeado(2) : Dinero());
    return total;
}

// The groups of the documents the statement gives, one row per line, the
// rows of a document together: within a document by rate, then indicator.
// With porCantidad (invoices: the statement gives each one's stored total
// and its lines' quantities) a document's amounts are unit prices as it was
// stored, the setting deciding where its lines cannot tell; without it
// (credit notes) they are amounts.
QList<Grupo> grupos(TImpQuery &q, const QStringList &sentencia, const TasasIndicadores &tasas,
                    std::optional<bool> porCantidad)
{
    QList<Grupo> salida;
    std::map<std::pair<Dinero, int>, Grupo> documento;
    int actual = 0;
    Dinero totalGuardado;
    bool resguardo = false;
    const auto cierro = [&] {
        // A withholding receipt's total is what it withheld, not its lines.
        const bool dePrecios =
            porCantidad && (resguardo ? *porCantidad
                                      : leida_por_cantidad(total_de(documento, &Grupo::sumaDePrecios),
                                                           total_de(documento, &Grupo::suma), totalGuardado,
                                                           *porCantidad));
        for (auto &g : documento) {
            if (!(dePrecios ? g.second.conMontoDePrecios : g.second.conMonto))
                continue;
            if (dePrecios)
                g.second.suma = g.second.sumaDePrecios;
            salida << g.second;
        }
        documento.clear();
    };
    for (abro(q, sentencia); !q.Eof(); q.Next()) {
        const int codigo = entero(q, "codigo");
        if (codigo != actual)
            cierro();
        actual = codigo;
        if (porCantidad)
            totalGuardado = leo(q, "total");
        const QDate fecha = q.FieldByName(QStringLiteral("fecha")).AsDate();
        // A withholding receipt's line bears no VAT: its rate keeps the
        // number of the withholding it annuls, and then it takes that back.
        resguardo = q.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed() == QLatin1String(kTipoResguardo);
        const Dinero guardada = leo(q, "TasaIVA");
        Dinero importe = leo(q, "importe");
        Dinero precios = importe;
        if (porCantidad) {
            const Dinero cantidad = leo(q, "cantidad");
            if (cantidad.signo() > 0)
                precios *= cantidad;
        }
        if (resguardo && !guardada.es_cero()) {
            importe = -importe;
            precios = -precios;
        }
        const int guardado = entero(q, "ivaIndicador");
        const int indicador = resguardo ? guardado : cfe::indicador_de_linea(guardado, importe);
        const Dinero tasa = resguardo || indicador == 7 ? Dinero() : tasas.tasa_de_linea(guardada, indicador, fecha);
        // Each line as its document's CFE adds it, so that the entries add
        // up to the stored total: a non-billable negative line (indicator 7)
        // takes its amount off. A line without an amount (the rest of a long
        // description, a line of text from a CRT's template) posts nothing
        // and makes no entry of its own.
        const Dinero monto = cfe::monto_con_signo(cfe::monto_linea(importe), indicador);
        const Dinero montoDePrecios = cfe::monto_con_signo(cfe::monto_linea(precios), indicador);
        if (monto.es_cero() && montoDePrecios.es_cero())
            continue;
        const auto [donde, nuevo] = documento.try_emplace({tasa, indicador});
        Grupo &g = donde->second;
        if (nuevo) {
            g.tipo = q.FieldByName(QStringLiteral("TipoCFE")).AsString();
            g.numero = entero(q, "numero");
            g.cliente = entero(q, "cod_cli");
            g.moneda = entero(q, "moneda");
            g.fecha = fecha;
            g.indicador = indicador;
            g.tasa = tasa;
        }
        g.suma += monto;
        g.sumaDePrecios += montoDePrecios;
        g.conMonto = g.conMonto || !monto.es_cero();
        g.conMontoDePrecios = g.conMontoDePrecios || !montoDePrecios.es_cero();
    }
    q.Close();
    cierro();
    return salida;
}

// The period and the documents that count: whole days, neither annulled
// nor without a number.
QStringList periodo(const TImpQuery &q, const char *alias, const QDate &desde, const QDate &hasta)
{
    const QString a = QString::fromLatin1(alias);
    return {QStringLiteral("and %1.fecha>=").arg(a) + q.fecha_sql(desde),
            QStringLiteral("and %1.fecha<").arg(a) + q.fecha_sql(hasta.addDays(1)),
            QStringLiteral("and (%1.anulado is null or %1.anulado<>1)").arg(a),
            QStringLiteral("and %1.numero<>0").arg(a)};
}

// The banknote buying rate of each day of the period: "CompraB", else
// "Compra" (as the rates' object answers it for one day).
QHash<QDate, Dinero> compras_del_periodo(TImpQuery &q, const QDate &desde, const QDate &hasta)
{
    QHash<QDate, Dinero> billete, fondo;
    for (abro(q, {QStringLiteral("select fecha, moneda, valor from D0000008"),
                  QStringLiteral("where fecha>=") + q.fecha_sql(desde),
                  QStringLiteral("and fecha<") + q.fecha_sql(hasta.addDays(1)),
                  QStringLiteral("and moneda in (") + q.StrQuoted(QStringLiteral("CompraB")) + u',' +
                      q.StrQuoted(QStringLiteral("Compra")) + u')'});
         !q.Eof(); q.Next()) {
        const QDate dia = q.FieldByName(QStringLiteral("fecha")).AsDate();
        const bool esBillete = q.FieldByName(QStringLiteral("moneda")).AsString() == u"CompraB";
        (esBillete ? billete : fondo).insert(dia, leo(q, "valor"));
    }
    q.Close();
    for (auto f = fondo.cbegin(); f != fondo.cend(); ++f)
        if (!billete.contains(f.key()))
            billete.insert(f.key(), f.value());
    return billete;
}

// The RUT of each client whose local document type is a RUT.
QHash<int, QString> ruts(DBConn *transporte, const QList<Grupo> &g)
{
    QSet<int> codigos;
    for (const Grupo &x : g)
        codigos.insert(x.cliente);
    QHash<int, QString> r;
    if (codigos.isEmpty())
        return r;
    QList<int> lista(codigos.cbegin(), codigos.cend());
    std::sort(lista.begin(), lista.end());
    QStringList textos;
    for (int c : lista)
        textos << num(c);
    TImpQuery q(transporte);
    for (abro(q, {QStringLiteral("select codigo, numerodocumento from iclientes"),
                  QStringLiteral("where codigo in (") + textos.join(u',') + u')',
                  QStringLiteral("and tipodocumento=") + num(kRut)});
         !q.Eof(); q.Next())
        // (the transport program may keep it padded to the column)
        r.insert(entero(q, "codigo"), q.FieldByName(QStringLiteral("numerodocumento")).AsString().trimmed());
    q.Close();
    return r;
}

QString alineado(const Dinero &valor, int decimales) { return valor.texto(decimales).rightJustified(10, u' '); }

} // namespace

// ---------------------------------------------------------------- mapping tables

TCuentas::TCuentas(DBConn *db) : db_(db)
{
    TImpQuery q(db_);
    aseguro_tabla(q, tablas::confi_asientos);
    q.Close();
    cargo();
}

void TCuentas::cargo()
{
    Clear();
    TImpQuery q(db_);
    TCuenta plantilla;
    for (abro(q, lineas_select(campos_cuenta(plantilla), {QStringLiteral("order by codCliente, tipodoc")})); !q.Eof();
         q.Next())
        leo_fila(q, campos_cuenta(*add()));
    q.Close();
}

// The mapping tables are typed by hand: their codes are compared without the
// blanks around them.
const TCuenta *TCuentas::getCuenta(const QString &tipoDocumento, int moneda, int codCliente, int indicadorIva) const
{
    const QString tipo = tipoDocumento.trimmed();
    for (const TCuenta &c : *this)
        if (c.tipoDocumento.trimmed() == tipo && c.moneda == moneda && c.indicadorIva == indicadorIva &&
            c.codCliente == codCliente)
            return &c;
    return codCliente != 0 ? getCuenta(tipoDocumento, moneda, 0, indicadorIva) : nullptr;
}

TReferencias::TReferencias(DBConn *db) : db_(db)
{
    TImpQuery q(db_);
    aseguro_tabla(q, tablas::expo_asientos);
    q.Close();
    cargo();
}

void TReferencias::cargo()
{
    Clear();
    TImpQuery q(db_);
    TReferencia plantilla;
    for (abro(q, lineas_select(campos_referencia(plantilla), {QStringLiteral("order by tipo")})); !q.Eof(); q.Next())
        leo_fila(q, campos_referencia(*add()));
    q.Close();
}

const TReferencia *TReferencias::getReferencia(const QString &tipo, const QString &codigoInterno) const
{
    const QString clase = tipo.trimmed(), interno = codigoInterno.trimmed();
    for (const TReferencia &r : *this)
        if (r.tipo.trimmed() == clase && r.codigoInterno.trimmed() == interno)
            return &r;
    return nullptr;
}

// ---------------------------------------------------------------- entries and file

QStringList TAsientos::lineas(const TCuentas &cuentas) const
{
    QStringList l{QString::fromLatin1(kCabeceraEstudio)};
    for (const TAsiento &a : *this) {
        const QString dia = a.fecha.mid(6, 2);
        const TCuenta *c = cuentas.getCuenta(a.tipoDocumento, a.moneda, a.codCliente, a.indicadorIva);
        if (!c) {
            l << dia + QStringLiteral(",0").repeated(10);
            continue;
        }
        const Dinero coeficiente(c->coeficiente);
        l << QStringList{dia,
                         c->cuenta_doc,
                         c->cuenta_iva,
                         QString::number(a.numeroDocumento).rightJustified(5, u' '),
                         c->cuenta_moneda,
                         alineado(coeficiente * a.total, 2),
                         QString::number(c->indicadorIva),
                         alineado(coeficiente * a.importe, 2),
                         alineado(a.tipoDeCambio, 5),
                         c->libro,
                         a.rut}
                 .join(u',');
    }
    return l;
}

QString TAsientos::generarTxt(const QString &carpeta, const TCuentas &cuentas, const QDateTime &momento) const
{
    const QString nombre =
        QStringLiteral("estudio_") + momento.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt");
    if (carpeta.trimmed().isEmpty() || !QDir(carpeta).exists())
        throw EOrvError(QStringLiteral("No se pudo guardar el archivo ") + nombre +
                        QStringLiteral(": no existe la carpeta ") + QDir::toNativeSeparators(carpeta));
    const QString ruta = QDir(carpeta).filePath(nombre);
    const QByteArray bytes = orv::toAnsiLines(lineas(cuentas));
    grabo_archivo(ruta, bytes, QStringLiteral("No se pudo guardar el archivo %1: %2"));
    return ruta;
}

void cargo_asientos(TAsientos &asientos, DBConn *fact, DBConn *transporte, const QDate &desde, const QDate &hasta,
                    const TReferencias &referencias, bool cantidadPorImporte)
{
    asientos.Clear();
    TImpQuery q(fact);
    const TasasIndicadores tasas(q);
    QStringList f{QStringLiteral("select f.codigo, f.TipoCFE, f.numero, f.cod_cli, f.moneda, f.fecha, f.total,"),
                  QStringLiteral("l.TasaIVA, l.ivaIndicador, l.importe, l.cantidad"),
                  QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f, ") +
                      tablasdoc::lineas_factura() + QStringLiteral(" l"),
                  QStringLiteral("where f.codigo=l.numero")};
    f << periodo(q, "f", desde, hasta) << QStringLiteral("order by f.fecha, f.numero, f.codigo");
    QStringList n{QStringLiteral("select n.codigo, n.TipoCFE, n.numero, n.cod_cli, n.moneda, n.fecha,"),
                  QStringLiteral("l.TasaIVA, l.ivaIndicador, l.importe"),
                  QStringLiteral("from ") + tablasdoc::notas_credito() + QStringLiteral(" n, ") +
                      tablasdoc::lineas_nota_credito() + QStringLiteral(" l"),
                  QStringLiteral("where n.codigo=l.numero")};
    n << periodo(q, "n", desde, hasta) << QStringLiteral("order by n.fecha, n.numero, n.codigo");
    // Invoice lines may be unit prices; credit-note lines are amounts.
    QList<Grupo> g = grupos(q, f, tasas, cantidadPorImporte);
    g << grupos(q, n, tasas, std::nullopt);
    const QHash<QDate, Dinero> compras = compras_del_periodo(q, desde, hasta);
    const QHash<int, QString> rut = ruts(transporte, g);

    for (const Grupo &x : g) {
        TAsiento *a = asientos.add();
        a->tipoDocumento = x.tipo;
        a->fecha = x.fecha.toString(QStringLiteral("yyyyMMdd"));
        a->moneda = x.moneda;
        a->numeroDocumento = x.numero;
        a->codCliente = x.cliente;
        a->importe = x.tasa.signo() > 0 ? (x.suma * x.tasa / 100).redondeado(2) : Dinero();
        a->total = x.suma.redondeado(2) + a->importe;
        const TReferencia *r = referencias.getReferencia(QStringLiteral("1"), QString::number(x.indicador));
        a->indicadorIva = r ? r->codigoExterno.trimmed().toInt() : x.indicador;
        a->tipoDeCambio = compras.value(x.fecha);
        a->rut = rut.value(x.cliente);
    }
}
