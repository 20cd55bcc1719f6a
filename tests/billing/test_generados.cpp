// SPDX-License-Identifier: LicenseRef-Orvelina
// Documents a clerk could enter, made from a seed (the same seed, the same
// documents), saved, numbered and posted through the documents' own verbs to
// the loopback e-invoicing service, then checked: each CFE valid under the
// tax authority's schemas, each line's quantity times unit price its amount,
// the totals the sums of their lines by billing indicator, the stored totals
// the CFE's, and each invoice's balance by the balance rule after credit
// notes (part and whole) and receipts; delivery notes and withholding
// receipts go out valid with what was stored. ORV_SEMILLAS=n runs n seeds
// (from ORV_SEMILLA_DESDE) instead of the few the suite keeps.
#include "recibotest.h"

#include "cfedocumentos.h"

#include "billing/remito.h"
#include "billing/resguardo.h"
#include "masterdata/tipo_doc.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/reglascredito.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <random>

namespace {

using Route = FakeEfactService::Route;

Dinero dinero(const QString &t) { return Dinero::de_texto(QStringView(t)); }

// What a posted CFE says, as written.
struct CfeLeido {
    struct Item {
        int indicador = 0;
        QString cantidad, precio, descuento, monto;
        QStringList percibido; // each perception's value
    };
    QString tipo;
    QList<Item> items;
    QHash<QString, QString> totales;
    Dinero total(const char *nombre) const { return dinero(totales.value(QLatin1String(nombre), QStringLiteral("0"))); }
};

CfeLeido leo_cfe(const QByteArray &sobre)
{
    CfeLeido c;
    QXmlStreamReader x(sobre);
    bool enTotales = false, enItem = false;
    while (!x.atEnd()) {
        x.readNext();
        const QString n = x.name().toString();
        if (x.isEndElement()) {
            if (n == QLatin1String("Totales"))
                enTotales = false;
            else if (n == QLatin1String("Item"))
                enItem = false;
            continue;
        }
        if (!x.isStartElement())
            continue;
        if (n == QLatin1String("Totales")) {
            enTotales = true;
        } else if (n == QLatin1String("Item")) {
            enItem = true;
            c.items << CfeLeido::Item{};
        } else if (n == QLatin1String("TipoCFE") && c.tipo.isEmpty()) {
            c.tipo = x.readElementText();
        } else if (enTotales) {
            if (n != QLatin1String("RetencPercep"))
                c.totales.insert(n, x.readElementText());
        } else if (enItem) {
            CfeLeido::Item &i = c.items.last();
            if (n == QLatin1String("IndFact"))
                i.indicador = x.readElementText().toInt();
            else if (n == QLatin1String("Cantidad"))
                i.cantidad = x.readElementText();
            else if (n == QLatin1String("PrecioUnitario"))
                i.precio = x.readElementText();
            else if (n == QLatin1String("DescuentoMonto"))
                i.descuento = x.readElementText();
            else if (n == QLatin1String("MontoItem"))
                i.monto = x.readElementText();
            else if (n == QLatin1String("ValRetPerc"))
                i.percibido << x.readElementText();
        }
    }
    return c;
}

// What is wrong with the CFE: each line's amount its written quantity times
// its written unit price (less its discount) to the cent, and each total the
// sum of the lines of its indicators; empty when nothing is.
QStringList reviso_sumas(const CfeLeido &c)
{
    QStringList mal;
    QHash<int, Dinero> porIndicador;
    Dinero percibido;
    int n = 0;
    for (const CfeLeido::Item &i : c.items) {
        ++n;
        const Dinero monto = dinero(i.monto);
        const Dinero calculado = (dinero(i.cantidad) * dinero(i.precio) - dinero(i.descuento)).redondeado(2);
        if (monto != calculado)
            mal << QStringLiteral("line %1: %2 x %3 - %4 = %5, written %6")
                       .arg(n)
                       .arg(i.cantidad, i.precio, i.descuento.isEmpty() ? QStringLiteral("0") : i.descuento,
                            calculado.texto(2), i.monto);
        porIndicador[i.indicador] += monto;
        for (const QString &p : i.percibido)
            percibido += dinero(p);
    }
    if (c.totales.value(QStringLiteral("CantLinDet")).toInt() != c.items.size())
        mal << QStringLiteral("CantLinDet %1 for %2 lines")
                   .arg(c.totales.value(QStringLiteral("CantLinDet")))
                   .arg(c.items.size());
    const auto igual = [&](const char *total, const Dinero &suma) {
        if (c.total(total) != suma)
            mal << QStringLiteral("%1 %2, lines add %3")
                       .arg(QLatin1String(total), c.total(total).texto(2), suma.texto(2));
    };
    const bool exportacion = c.tipo.startsWith(QLatin1String("12"));
    igual("MntNoGrv", exportacion ? Dinero() : porIndicador.value(1));
    igual("MntNetoIvaTasaMin", porIndicador.value(2));
    igual("MntNetoIVATasaBasica", porIndicador.value(3));
    igual("MntExpoyAsim", porIndicador.value(10));
    igual("MntIVATasaMin", (porIndicador.value(2) * c.total("IVATasaMin") / Dinero(100)).redondeado(2));
    igual("MntIVATasaBasica", (porIndicador.value(3) * c.total("IVATasaBasica") / Dinero(100)).redondeado(2));
    const Dinero total = c.total("MntNoGrv") + c.total("MntExpoyAsim") + c.total("MntImpuestoPerc") +
                         c.total("MntIVaenSusp") + c.total("MntNetoIvaTasaMin") + c.total("MntNetoIVATasaBasica") +
                         c.total("MntNetoIVAOtra") + c.total("MntIVATasaMin") + c.total("MntIVATasaBasica");
    igual("MntTotal", total);
    igual("MontoNF", porIndicador.value(6) - porIndicador.value(7));
    igual("MntTotRetenido", percibido);
    igual("MntPagar", c.total("MntTotal") + c.total("MontoNF") + c.total("MntTotRetenido"));
    return mal;
}

// A value of at most `decimales` decimals between desde and hasta.
double al_azar(std::mt19937 &g, double desde, double hasta, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    std::uniform_int_distribution<qint64> d(qint64(desde * escala), qint64(hasta * escala));
    return double(d(g)) / escala;
}

int uno_de(std::mt19937 &g, std::initializer_list<int> valores)
{
    std::uniform_int_distribution<int> d(0, int(valores.size()) - 1);
    return *(valores.begin() + d(g));
}

bool moneda_al_aire(std::mt19937 &g, int enCien) { return std::uniform_int_distribution<int>(0, 99)(g) < enCien; }

class GeneradosTest : public ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (qEnvironmentVariableIsEmpty("ORV_DGI_XSD"))
            qputenv("ORV_DGI_XSD",
                    (qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/efactura/data/dgi-xsd"))
                        .toLocal8Bit());
        int id = 200;
        for (const char *tipo : {"121", "123"})
            exec(db(),
                 QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                "desde, hasta, activo) values (%1, '9024000%2', 'A', 1, 100000, '%3', '20240101', "
                                "'20991231', 1)")
                     .arg(id++)
                     .arg(QLatin1String(tipo) + u'0', QLatin1String(tipo)));
        config->cargo();
        for (const char *tipo : {"121", "123"})
            sobre->tipos().agregarCFE(QLatin1String(tipo));
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (210, '90240001810', 'A', 1, 100000, '181', "
                                  "'20240101', '20991231', 1)"));
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (211, '90240001820', 'A', 1, 100000, '182', "
                                  "'20240101', '20991231', 1)"));
        config->cargo();
        empresa_principal();
        factura::Vinculos vf = f->vinculos();
        vf.credito = n.get();
        f->vinculo(vf);
        remito = std::make_unique<Remito>(db());
        Remito::Vinculos v;
        v.clientes = clientes.get();
        v.paises = paises.get();
        v.config = config.get();
        v.sobre = sobre.get();
        v.numeracion = numeracion.get();
        remito->vinculo(v);
        tiposDoc = std::make_unique<tipo_doc>(dna);
        resguardo = std::make_unique<Resguardo>(db());
        Resguardo::Vinculos vr;
        vr.clientes = clientes.get();
        vr.monedas = monedas.get();
        vr.cambio = cambio.get();
        vr.paises = paises.get();
        vr.tiposDoc = tiposDoc.get();
        vr.config = config.get();
        vr.configuracion = configuracion.get();
        vr.sobre = sobre.get();
        vr.numeracion = numeracion.get();
        vr.indicadores = indicadores.get();
        resguardo->vinculo(vr);
    }
    void TearDown() override
    {
        resguardo.reset();
        tiposDoc.reset();
        remito.reset();
        ReciboTest::TearDown();
    }

    static const muestras::ValidadorEsquema &validador()
    {
        static const muestras::ValidadorEsquema v;
        return v;
    }

    // The last CFE posted, checked whole; what is wrong with it.
    QStringList reviso_enviado(CfeLeido &c)
    {
        if (ws->count(Route::EDoc) == 0)
            return {QStringLiteral("nothing posted")};
        const QByteArray bytes = ws->last(Route::EDoc).envelopeBytes;
        static const QRegularExpression adenda(QStringLiteral("<Adenda>.*?</Adenda>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        QStringList mal = validador().errores(QString::fromUtf8(bytes).remove(adenda).toUtf8());
        c = leo_cfe(bytes);
        mal << reviso_sumas(c);
        if (!mal.isEmpty())
            mal << QString::fromUtf8(bytes);
        return mal;
    }

    // The invoice of the seed in f, not saved: its kind, client, currency,
    // lines of mixed indicators with decimal quantities and prices,
    // perceptions, and addenda.
    void genero_factura(std::mt19937 &g)
    {
        struct Clase {
            const char *tipo;
            int cliente;
            bool ajena, exportacion, debito;
        };
        const Clase clases[] = {
            {"111", clienteRut, false, false, false},      {"101", clienteCedula, false, false, false},
            {"F01", clienteRut, false, false, false},      {"141", clienteRut, true, false, false},
            {"121", clientePasaporte, false, true, false}, {"113", clienteRut, false, false, true},
        };
        const Clase &k = clases[std::uniform_int_distribution<int>(0, std::size(clases) - 1)(g)];
        configuracion->cantidadPorImporte = moneda_al_aire(g, 50);
        nueva(QLatin1String(k.tipo), k.cliente);
        f->empresa = k.ajena ? QLatin1String(kEmpresa) : QString();
        f->moneda = moneda_al_aire(g, 40) ? 840 : 858;
        f->formaPago = uno_de(g, {0, 1});
        if (k.exportacion) {
            f->ClausulaVenta = QStringLiteral("FOB");
            f->ModVenta = 1;
            f->Via_Transp = 1;
        }
        if (k.debito)
            f->agregarReferencia(1, QStringLiteral("111"), QStringLiteral("A"));
        const int lineas = moneda_al_aire(g, 10) ? std::uniform_int_distribution<int>(20, 120)(g)
                                                 : std::uniform_int_distribution<int>(1, 8)(g);
        for (int i = 0; i < lineas; ++i) {
            const int ind = k.exportacion ? uno_de(g, {10, 10, 10, 6, 7}) : uno_de(g, {1, 2, 3, 3, 3, 6, 7, 10});
            item_factura *l = linea(QStringLiteral("Concepto %1").arg(i + 1), 0);
            l->ivaIndicador = ind;
            l->iva = ind == 3;
            l->TasaIVA = ind == 3 ? 22 : ind == 2 ? 10 : 0;
            l->Cantidad = moneda_al_aire(g, 40) ? 0 : al_azar(g, 0.001, 50, uno_de(g, {0, 2, 3}));
            l->importe = moneda_al_aire(g, 3) ? 0 : al_azar(g, 0.01, ind == 7 ? 50 : 5000, uno_de(g, {2, 2, 3, 4}));
            l->Unidad = moneda_al_aire(g, 50) ? QStringLiteral("KG") : QString();
            if (ind == 3 && !k.exportacion && moneda_al_aire(g, 10)) {
                l->CodRet = QStringLiteral("2181126");
                l->tasaRet = 7;
                l->MntSujetoaRet = l->importe;
                l->ValRetPerc = (Dinero::de_double(l->importe) * Dinero(7) / Dinero(100)).redondeado(2).a_double();
            }
        }
        // Whatever discounts were drawn, the invoice is still a debt.
        Dinero neto;
        for (const item_factura &l : *f)
            neto += f->importe_de_linea(l);
        if (neto.signo() <= 0)
            linea(QStringLiteral("Flete"), 1000)->ivaIndicador = k.exportacion ? 10 : 3;
        if (k.exportacion)
            for (item_factura &l : *f)
                if (l.ivaIndicador == 10) {
                    l.iva = false;
                    l.TasaIVA = 0;
                }
        for (int i = 0, n = uno_de(g, {0, 0, 1, 3}); i < n; ++i)
            f->adenda << QStringLiteral("Adenda %1 del documento").arg(i + 1);
    }

    Dinero guardado(const QString &sql) { return dinero(filas(sql).value(0)); }
    Dinero saldo_de(int factura)
    {
        return guardado(QStringLiteral("select saldo from TR000043 where codigo = %1").arg(factura));
    }

    std::string seed(unsigned s) const { return "seed " + std::to_string(s); }

    // Runs the seed: the invoice saved and checked, then credited in part or
    // whole and paid in part, each checked against the invoice's balance.
    void corro(unsigned semilla)
    {
        SCOPED_TRACE(seed(semilla));
        std::mt19937 g(semilla);
        genero_factura(g);
        // A proforma numbered later goes out as one numbered at once.
        const bool proforma = moneda_al_aire(g, 20);
        f->proforma = proforma;
        ws->clearRequests();
        const factura::Grabacion grabada = f->salvo();
        ASSERT_TRUE(grabada.grabado) << grabada.error.toStdString() << " " << cuadros();
        if (proforma) {
            ASSERT_EQ(ws->count(Route::EDoc), 0);
            const int clave = f->codigo;
            ASSERT_TRUE(f->cargo1(clave));
            int nro = 0;
            ASSERT_TRUE(f->numerar(nro)) << cuadros();
        }
        ASSERT_EQ(ws->count(Route::EDoc), 1) << f->ultimoEnvio.errores.join(u'|').toStdString();
        CfeLeido cfe;
        const QStringList mal = reviso_enviado(cfe);
        ASSERT_TRUE(mal.isEmpty()) << mal.join(u'\n').toStdString();
        const int codigo = f->codigo;
        const QString tipo = f->TipoCFE;
        const Dinero pagar = cfe.total("MntPagar");
        EXPECT_EQ(guardado(QStringLiteral("select total from TR000043 where codigo = %1").arg(codigo)), pagar);
        EXPECT_EQ(saldo_de(codigo), pagar);
        if (testing::Test::HasFailure())
            return;

        // Only the e-Factura, e-Ticket and their kinds on behalf are credited
        // by notes of their own.
        const QString acreditada = cfe.tipo;
        QString nota;
        for (const char *t : {"102", "112", "142"})
            if (tipo_acreditado(QLatin1String(t)) == acreditada)
                nota = QLatin1String(t);
        Dinero saldo = pagar;
        if (!nota.isEmpty() && moneda_al_aire(g, 70)) {
            n->inicializo();
            n->adenda.clear();
            n->TipoCFE = nota;
            n->cliente = f->cliente;
            n->clienteNombre = f->nombre_cliente;
            n->moneda = f->moneda;
            n->fecha = kFecha.startOfDay();
            n->empresa = f->empresa;
            const bool entera = moneda_al_aire(g, 50);
            if (entera) {
                creditoFacturas afectadas;
                const QString no = alta_factura_items(*f, *n, afectadas, codigo, configuracion->cantidadPorImporte);
                ASSERT_TRUE(no.isEmpty()) << no.toStdString();
            } else {
                ASSERT_TRUE(f->cargo1(codigo));
                for (const item_factura &l : *f) {
                    if (l.ivaIndicador > 3 || !moneda_al_aire(g, 50))
                        continue;
                    item_credito *c = n->add();
                    c->CodFact = codigo;
                    c->facturaItem = l.item;
                    c->descripcion = QStringLiteral("Bonificacion");
                    c->ivaIndicador = l.ivaIndicador;
                    c->iva = l.ivaIndicador == 3;
                    c->TasaIVA = l.TasaIVA;
                    const Dinero parte =
                        (f->importe_de_linea(l) * Dinero::de_double(al_azar(g, 0.01, 1, 2))).redondeado(2);
                    c->cantidad = moneda_al_aire(g, 50) ? al_azar(g, 1, 5, 0) : 0;
                    c->importe = parte.a_double();
                    c->precioUnitario = c->cantidad > 0
                                            ? (parte / Dinero::de_double(c->cantidad)).redondeado(6).a_double()
                                            : c->importe;
                }
            }
            if (n->items.Count() > 0) {
                n->total = totales_credito(*n).total.a_double();
                ws->clearRequests();
                const credito::Grabacion gn = n->salvo();
                ASSERT_TRUE(gn.grabado) << gn.avisos.join(u'|').toStdString();
                ASSERT_EQ(ws->count(Route::EDoc), 1) << n->ultimoEnvio.errores.join(u'|').toStdString();
                CfeLeido cn;
                const QStringList malNota = reviso_enviado(cn);
                ASSERT_TRUE(malNota.isEmpty()) << (entera ? "whole " : "part ") << malNota.join(u'\n').toStdString();
                EXPECT_EQ(guardado(QStringLiteral("select total from TR000051 where codigo = %1").arg(n->codigo)),
                          cn.total("MntPagar"));
                saldo -= cn.total("MntPagar");
                bool percibe = false;
                for (const item_factura &l : *f)
                    percibe = percibe || !l.CodRet.isEmpty();
                // A whole credit takes the lines and their VAT, not what was
                // perceived with them.
                if (entera && !percibe) {
                    EXPECT_EQ(saldo, Dinero()) << "a whole credit leaves nothing owed";
                }
                EXPECT_EQ(saldo_de(codigo), saldo) << (entera ? "whole" : "part");
            }
        }
        if (saldo.signo() > 0 && moneda_al_aire(g, 60)) {
            const Dinero pago = (saldo * Dinero::de_double(al_azar(g, 0.01, 1, 2))).redondeado(2);
            nuevo_recibo(++recibos_, f->cliente);
            r->moneda = f->moneda;
            ASSERT_TRUE(f->cargo1(codigo));
            item(codigo, pago.a_double());
            this->pago(QStringLiteral("EFECTIVO"), f->moneda, pago.a_double());
            ASSERT_TRUE(r->salvo()) << cuadros();
            saldo -= pago;
            EXPECT_EQ(saldo_de(codigo), saldo) << "paid " << pago.texto(2).toStdString();
        }
        if (moneda_al_aire(g, 30))
            corro_remito(g);
        if (moneda_al_aire(g, 30))
            corro_resguardo(g);
    }

    // A delivery note of the seed: a client of any document, either
    // transfer kind, lines of decimal quantities; it goes out valid with
    // the quantities stored.
    void corro_remito(std::mt19937 &g)
    {
        remito->inicializo();
        remito->TipoCFE = QStringLiteral("181");
        remito->cliente = uno_de(g, {clienteRut, clienteCedula, clientePasaporte});
        remito->fecha = kFecha.startOfDay();
        remito->tipo_traslado = uno_de(g, {Remito::Venta, Remito::TrasladoInterno});
        const int lineas = moneda_al_aire(g, 10) ? std::uniform_int_distribution<int>(20, 200)(g)
                                                 : std::uniform_int_distribution<int>(1, 8)(g);
        for (int i = 0; i < lineas; ++i) {
            Linea_Remito *l = remito->items.add();
            l->NomItem = QStringLiteral("Bulto %1").arg(i + 1);
            l->Cantidad = al_azar(g, 0.001, 9999, uno_de(g, {0, 2, 3}));
            l->UniMed = moneda_al_aire(g, 50) ? QStringLiteral("KG") : QStringLiteral("UN");
        }
        ws->clearRequests();
        ASSERT_TRUE(remito->salvo()) << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 1) << remito->ultimoEnvio.errores.join(u'|').toStdString();
        const QByteArray bytes = ws->last(Route::EDoc).envelopeBytes;
        static const QRegularExpression adenda(QStringLiteral("<Adenda>.*?</Adenda>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QStringList mal = validador().errores(QString::fromUtf8(bytes).remove(adenda).toUtf8());
        ASSERT_TRUE(mal.isEmpty()) << mal.join(u'\n').toStdString() << "\n" << bytes.toStdString();
        const CfeLeido c = leo_cfe(bytes);
        ASSERT_EQ(c.items.size(), lineas);
        const QStringList guardadas =
            filas(QStringLiteral("select cantidad from REMIT002 where codigo = %1 order by orden").arg(remito->codigo));
        for (int i = 0; i < lineas; ++i)
            EXPECT_EQ(dinero(c.items.at(i).cantidad), dinero(guardadas.value(i))) << "line " << i + 1;
    }

    // A withholding receipt of the seed: retentions of decimal bases, rates
    // and amounts; it goes out valid with its stored total the CFE's.
    void corro_resguardo(std::mt19937 &g)
    {
        resguardo->inicializo();
        resguardo->Cliente = uno_de(g, {clienteRut, clienteCedula});
        resguardo->Moneda = moneda_al_aire(g, 40) ? 840 : 858;
        resguardo->Fecha = kFecha.startOfDay();
        const int lineas = std::uniform_int_distribution<int>(1, 12)(g);
        for (int i = 0; i < lineas; ++i) {
            LineaResguardo *l = resguardo->Lineas.add();
            l->codigo = QStringLiteral("2183-00%1").arg(uno_de(g, {1, 2, 3}));
            l->imponible = al_azar(g, 1, 90000, uno_de(g, {0, 2}));
            l->tasa = al_azar(g, 0.5, 30, uno_de(g, {0, 2}));
            // As the line dialog gives it: rate times base, to the cent.
            l->importe =
                (Dinero::de_double(l->imponible) * Dinero::de_double(l->tasa) / Dinero(100)).redondeado(2).a_double();
            l->descripcion = QStringLiteral("Retencion %1").arg(i + 1);
        }
        resguardo->Total = resguardo->Lineas.total().a_double();
        ws->clearRequests();
        const Resguardo::Grabacion gr = resguardo->salvo(true);
        ASSERT_TRUE(gr.grabado) << gr.avisos.join(u'|').toStdString() << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 1) << gr.informes.join(u'|').toStdString();
        const QByteArray bytes = ws->last(Route::EDoc).envelopeBytes;
        static const QRegularExpression adenda(QStringLiteral("<Adenda>.*?</Adenda>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QStringList mal = validador().errores(QString::fromUtf8(bytes).remove(adenda).toUtf8());
        ASSERT_TRUE(mal.isEmpty()) << mal.join(u'\n').toStdString() << "\n" << bytes.toStdString();
        const CfeLeido c = leo_cfe(bytes);
        Dinero retenido;
        for (const CfeLeido::Item &i : c.items)
            for (const QString &v : i.percibido)
                retenido += dinero(v);
        EXPECT_EQ(c.total("MntTotRetenido"), retenido) << bytes.toStdString();
        EXPECT_EQ(guardado(QStringLiteral("select total from resg0001 where codigo = %1").arg(resguardo->Codigo)),
                  c.total("MntTotRetenido"))
            << bytes.toStdString();
    }

    int recibos_ = 0;
    std::unique_ptr<Remito> remito;
    std::unique_ptr<tipo_doc> tiposDoc;
    std::unique_ptr<Resguardo> resguardo;
};
ORV_DB_TEST_SUITE(GeneradosTest);

TEST_P(GeneradosTest, GeneratedDocumentsGoOutValidAddUpAndLeaveTheBalanceTheRuleGives)
{
    ASSERT_TRUE(validador().error_de_carga().isEmpty()) << validador().error_de_carga().toStdString();
    const unsigned desde = qEnvironmentVariableIntValue("ORV_SEMILLA_DESDE");
    const int semillas = qEnvironmentVariableIsSet("ORV_SEMILLAS") ? qEnvironmentVariableIntValue("ORV_SEMILLAS") : 12;
    for (int s = 0; s < semillas; ++s) {
        try {
            corro(desde + unsigned(s));
        } catch (const std::exception &e) {
            ADD_FAILURE() << seed(desde + unsigned(s)) << ": " << e.what();
        }
    }
}

} // namespace
