// SPDX-License-Identifier: LicenseRef-Orvelina
// The documents the listing screens are checked against are stored as their
// description says: keys, numbers, annulments and the stored balances of the
// one balance rule; and every listing adds the month up alike.
#include "documentoslistados.h"

#include "billing/reportes.h"
#include "efactura/tipos_doc_dgi.h"
#include "listings/asientos.h"
#include "listings/dgifacturas.h"
#include "listings/documentosemitidos.h"
#include "listings/listadodgi.h"
#include "listings/operaciones.h"
#include "masterdata/tmonedas.h"

#include <QMap>

namespace {

class DocumentosListadosFixturaTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(DocumentosListadosFixturaTest);

TEST_P(DocumentosListadosFixturaTest, TheDocumentsAreStoredWithTheirBalances)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const auto fila = [this](int codigo) {
        const QStringList f = filas_sql(db(), QStringLiteral("select moneda, anulado, saldo, total from TR000043 "
                                                             "where codigo = %1")
                                                  .arg(codigo));
        return f.value(0);
    };
    const QList<std::pair<int, const char *>> casos{
        {f1, "858|0|598|1220"},
        {f2, "840|0|549|610"},
        {fd, "858|0|61|61"},
        {fq, "858|0|366|366"},
        {extra.value(0), "858|0|12.2|12.2"},
    };
    for (const auto &[codigo, esperado] : casos)
        EXPECT_EQ(fila(codigo), QLatin1String(esperado)) << codigo;
    EXPECT_TRUE(fila(fx).startsWith(QLatin1String("858|1|"))) << fila(fx).toStdString();
    EXPECT_EQ(scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(fp)).toInt(), 0);
    EXPECT_LE(f1, 1);
    EXPECT_GE(extra.last(), 14);
    EXPECT_EQ(r1, n1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000046 where numero = %1 and anulado = 1").arg(r2)), 1);
}

// The month as every listing sees it, with two withholding receipts issued
// from the invoice form (one annulling an earlier one) among the invoices: per
// currency, the invoices (debit notes with them) and the credit notes add up
// to the same in the DGI listing, the operations listing, the issued
// documents' totals and the accountant's entries, and the receipts to the
// same in the issued documents' totals, the operations listing and the
// collections of the period.
TEST_P(DocumentosListadosFixturaTest, EveryListingAddsTheMonthUpAlike)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    resguardo_de(kDia(20), 35);
    resguardo_de(kDia(21), 20, 7); // annuls a withholding of an earlier month
    ASSERT_FALSE(HasFailure());
    const QDate desde = kDia(1), hasta = kDia(30);
    // "kind currency" -> sum, each listing's own.
    using Sumas = QMap<QString, QString>;
    const auto clave = [](const char *clase, int moneda) {
        return QLatin1String(clase) + u' ' + QString::number(moneda);
    };

    Sumas dgi;
    {
        FiltroDGI f;
        f.desde = desde;
        f.hasta = hasta;
        cargo_listado_dgi(*og->listadoDgi, og->fact, db(), f, false);
        QMap<QString, Dinero> s;
        for (int i = 0; i < og->listadoDgi->Count(); ++i) {
            const TDGIFactura &d = *og->listadoDgi->get_item(i);
            s[clave(d.tipo == TDGIFactura::NotaCredito ? "C" : "F", d.moneda)] += d.importe;
        }
        for (auto i = s.cbegin(); i != s.cend(); ++i)
            dgi[i.key()] = i.value().texto(2);
    }

    Sumas operaciones;
    ListadoOperaciones lo(og->fact, {og->clientes1, og->tiposDocDgi, og->facturas, og->indicadores});
    for (const char *clase : {"F", "C", "R"})
        for (const int moneda : {kPesos, kDolares}) {
            ListadoOperaciones::Pedido p;
            p.letra = QLatin1Char(*clase);
            p.desde = desde;
            p.hasta = hasta;
            p.moneda = moneda;
            const ListadoOperaciones::Resultado r = lo.listo_operacion(p);
            if (!r.filas.isEmpty())
                operaciones[clave(clase, moneda)] = r.total.texto(2);
        }

    Sumas emitidos, recibidos;
    {
        ListadoEmitidos l(*og->reportes, *og->tiposDocDgi, *og->monedas);
        emitidos::Filtro f;
        f.desde = desde;
        f.hasta = hasta;
        f.resguardos = true;
        emitidos::documentos docs;
        l.busco(docs, f);
        TTotales t;
        l.filas(docs, f, t, {});
        for (const TTotal &x : t) {
            for (const auto &[clase, suma] : {std::pair{"F", x.totalFactura}, std::pair{"C", x.totalNotas}})
                if (!suma.es_cero())
                    emitidos[clave(clase, x.moneda)] = suma.texto(2);
            if (!x.totalRecibo.es_cero())
                recibidos[clave("R", x.moneda)] = x.totalRecibo.texto(2);
        }
    }

    Sumas asientos;
    {
        TAsientos a;
        cargo_asientos(a, og->fact, db(), desde, hasta, *og->referenciasAsientos, false);
        QMap<QString, Dinero> s;
        // (the withholding receipts go to an account of their own)
        for (const TAsiento &e : a)
            if (const QString letra = og->tiposDocDgi->doy_tipo(e.tipoDocumento); letra != u"G")
                s[clave(letra == u"C" ? "C" : "F", e.moneda)] += e.total;
        for (auto i = s.cbegin(); i != s.cend(); ++i)
            asientos[i.key()] = i.value().texto(2);
    }

    Sumas cobrado;
    for (const int moneda : {kPesos, kDolares}) {
        Dinero total;
        og->reportes->filas_cobranza_del_periodo(desde, hasta, moneda, total);
        if (!total.es_cero())
            cobrado[clave("R", moneda)] = total.texto(2);
    }

    const Sumas documentos{{clave("F", kPesos), QStringLiteral("1988.60")},
                           {clave("F", kDolares), QStringLiteral("610.00")},
                           {clave("C", kPesos), QStringLiteral("122.00")},
                           {clave("C", kDolares), QStringLiteral("61.00")}};
    EXPECT_EQ(dgi, documentos);
    EXPECT_EQ(emitidos, documentos);
    EXPECT_EQ(asientos, documentos);
    Sumas conRecibos = documentos;
    conRecibos.insert(clave("R", kPesos), QStringLiteral("600.00"));
    EXPECT_EQ(operaciones, conRecibos);
    EXPECT_EQ(recibidos, Sumas({{clave("R", kPesos), QStringLiteral("600.00")}}));
    EXPECT_EQ(cobrado, recibidos);
}

} // namespace
