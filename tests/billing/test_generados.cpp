// SPDX-License-Identifier: LicenseRef-Orvelina
// Documents a clerk could enter, made from a seed (the same seed, the same
// documents), saved, numbered and posted through the documents' own verbs to
// the loopback e-invoicing service, then checked: each CFE valid under the
// tax authority's schemas, each line's quantity times unit price its amount,
// the totals the sums of their lines by billing indicator, the stored totals
// the CFE's, and each invoice's balance by the balance rule after credit
// notes (part and whole) and receipts; delivery notes and withholding
// receipts go out valid with what was stored. A second pass, each seed on a
// day of its own at a time of day up to its last second, with a proforma, a
// payment on account, annulled receipts, credit notes and invoices, a credit
// note over two invoices, a paper debit note charging a credit note again, a
// withholding receipt made in the invoice form and documents in euros mixed
// in, reads the day back through the issued-documents listing and its
// totals (where a delivery note has no row), the invoices with their
// balance, the invoices falling due and those that owe, the invoices a
// receipt may pay, the data checks, the commissions, the collections, the
// statement and its rows, the debtors, the DGI listing, the accountant's
// entries and, for the first few seeds, the printed CFE: each shows what
// the CFE gave.
// ORV_SEMILLAS=n runs n seeds (from ORV_SEMILLA_DESDE) instead of the few
// the suite keeps.
#include "recibotest.h"

#include "cfedocumentos.h"

#include "billing/debito.h"
#include "billing/remito.h"
#include "billing/reportes.h"
#include "billing/resguardo.h"
#include "listings/asientos.h"
#include "listings/comisiones.h"
#include "listings/documentosemitidos.h"
#include "listings/dgifacturas.h"
#include "listings/incongruencias.h"
#include "listings/inconsistencias.h"
#include "listings/listadodgi.h"
#include "listings/vencimientos.h"
#include "masterdata/tipo_doc.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/reglascredito.h"

#include "herramientas.h"

#include <QDir>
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
    QString tipo, serie, numero;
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
        } else if (n == QLatin1String("Serie") && c.serie.isEmpty()) {
            c.serie = x.readElementText();
        } else if (n == QLatin1String("Nro") && c.numero.isEmpty()) {
            c.numero = x.readElementText();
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

// As the printed CFE shows an amount: "1,234.50".
QString con_miles(const Dinero &x)
{
    QString t = x.texto(2);
    const qsizetype desde = t.startsWith(u'-') ? 1 : 0;
    for (qsizetype i = t.indexOf(u'.') - 3; i > desde; i -= 3)
        t.insert(i, u',');
    return t;
}

int uno_de(std::mt19937 &g, std::initializer_list<int> valores)
{
    std::uniform_int_distribution<int> d(0, int(valores.size()) - 1);
    return *(valores.begin() + d(g));
}

// The catalogue's euro: a currency neither the peso nor the dollar.
constexpr int kEuro = 902;

bool moneda_al_aire(std::mt19937 &g, int enCien) { return std::uniform_int_distribution<int>(0, 99)(g) < enCien; }

// A bonus line of the note on that line of the invoice of that key, at the
// line's billing indicator and rate.
item_credito *bonificacion(credito &n, int codigo, const item_factura &l)
{
    item_credito *c = n.add();
    c->CodFact = codigo;
    c->facturaItem = l.item;
    c->descripcion = QStringLiteral("Bonificacion");
    c->ivaIndicador = l.ivaIndicador;
    c->iva = l.ivaIndicador == 3;
    c->TasaIVA = l.TasaIVA;
    return c;
}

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
        // A third currency, as the catalogue has it once its ISO code is in.
        exec(dna, QStringLiteral("update D0000010 set codigo_dgi = 'EUR' where codigo = %1").arg(kEuro));
        conIso_ = std::make_unique<Tmonedas>(dna, false);
        cambio->vinculo(conIso_.get());
        factura::Vinculos vm = f->vinculos();
        vm.monedas = conIso_.get();
        f->vinculo(vm);
        credito::Vinculos vn = n->vinculos();
        vn.monedas = conIso_.get();
        n->vinculo(vn);
        recibo::Vinculos vrec = r->vinculos();
        vrec.monedas = conIso_.get();
        r->vinculo(vrec);
        ASSERT_TRUE(cambio->alta(kFecha.startOfDay(), conIso_->doy_nombre(kEuro), 44.25));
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
        vr.monedas = conIso_.get();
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
        debito_.reset();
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
        f->moneda = moneda_al_aire(g, 40) ? (moneda_al_aire(g, 25) ? kEuro : 840) : 858;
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
    // The failures of the test so far.
    static int fallas() { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

    // Runs the seed: the invoice saved and checked, then credited in part or
    // whole and paid in part, each checked against the invoice's balance.
    void corro(unsigned semilla)
    {
        SCOPED_TRACE(seed(semilla));
        const int antes = fallas();
        std::mt19937 g(semilla);
        genero_factura(g);
        f->fecha = momento();
        f->vencimiento = dia_.addDays(30).startOfDay();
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
        hechos_ << Hecho{Hecho::Factura, codigo, tipo, cfe, pagar, codigo, f->formaPago, f->moneda, f->cliente};
        // What follows reads the invoice of this seed.
        if (fallas() > antes)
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
            n->fecha = momento();
            n->empresa = f->empresa;
            const bool entera = moneda_al_aire(g, 50);
            if (entera) {
                creditoFacturas afectadas;
                const QString no = alta_factura_items(*f, *n, afectadas, codigo);
                ASSERT_TRUE(no.isEmpty()) << no.toStdString();
            } else {
                ASSERT_TRUE(f->cargo1(codigo));
                for (const item_factura &l : *f) {
                    if (l.ivaIndicador > 3 || !moneda_al_aire(g, 50))
                        continue;
                    item_credito *c = bonificacion(*n, codigo, l);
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
                hechos_ << Hecho{Hecho::Nota, n->codigo,    n->TipoCFE, cn,        cn.total("MntPagar"),
                                 codigo,      f->formaPago, f->moneda,  f->cliente};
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
            r->fecha = momento();
            ASSERT_TRUE(f->cargo1(codigo));
            item(codigo, pago.a_double());
            this->pago(QStringLiteral("EFECTIVO"), f->moneda, pago.a_double());
            ASSERT_TRUE(r->salvo()) << cuadros();
            saldo -= pago;
            hechos_ << Hecho{Hecho::Recibo, recibos_,  QStringLiteral("R00"), {}, pago, codigo, f->formaPago,
                             f->moneda,     f->cliente};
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
        remito->fecha = momento();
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
        resguardo->Fecha = momento();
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
        hechos_ << Hecho{Hecho::Resguardo,  resguardo->Codigo, resguardo->TipoCFE, c, c.total("MntTotRetenido"), 0, 0,
                         resguardo->Moneda, resguardo->Cliente};
    }

    // A withholding receipt made in the invoice form: kept among the
    // invoices, it is no debt of the client's, whatever its payment form.
    void resguardo_en_factura(std::mt19937 &g)
    {
        nueva(QStringLiteral("182"), uno_de(g, {clienteRut, clienteCedula}));
        f->fecha = momento();
        f->vencimiento = dia_.addDays(30).startOfDay();
        f->moneda = moneda_al_aire(g, 30) ? kEuro : 858;
        f->formaPago = uno_de(g, {0, 1});
        for (int i = 0, lineas = std::uniform_int_distribution<int>(1, 4)(g); i < lineas; ++i) {
            const double base = al_azar(g, 1, 90000, 2), tasa = uno_de(g, {7, 12, 25});
            const Dinero retenido = (Dinero::de_double(base) * Dinero::de_double(tasa) / Dinero(100)).redondeado(2);
            item_factura *l = linea(QStringLiteral("Retencion %1").arg(i + 1), retenido.a_double());
            l->iva = false;
            l->ivaIndicador = 0;
            l->TasaIVA = 0;
            l->CodRet = QStringLiteral("2183-00%1").arg(uno_de(g, {1, 2, 3}));
            l->tasaRet = tasa;
            l->MntSujetoaRet = base;
            l->ValRetPerc = retenido.a_double();
        }
        ws->clearRequests();
        const factura::Grabacion grabada = f->salvo();
        ASSERT_TRUE(grabada.grabado) << grabada.error.toStdString() << " " << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 1) << f->ultimoEnvio.errores.join(u'|').toStdString();
        const QByteArray bytes = ws->last(Route::EDoc).envelopeBytes;
        const CfeLeido c = leo_cfe(bytes);
        EXPECT_EQ(guardado(QStringLiteral("select total from TR000043 where codigo = %1").arg(f->codigo)),
                  c.total("MntTotRetenido"))
            << bytes.toStdString();
        hechos_ << Hecho{Hecho::Resguardo, f->codigo,    f->TipoCFE, c,         c.total("MntTotRetenido"),
                         f->codigo,        f->formaPago, f->moneda,  f->cliente};
    }

    // A proforma of the seed left unnumbered: it is listed among the issued
    // documents and is nobody's debt.
    void guardo_proforma(std::mt19937 &g)
    {
        const bool porImporte = configuracion->cantidadPorImporte;
        genero_factura(g);
        f->fecha = momento();
        f->vencimiento = dia_.addDays(30).startOfDay();
        f->proforma = true;
        ws->clearRequests();
        const factura::Grabacion grabada = f->salvo();
        ASSERT_TRUE(grabada.grabado) << grabada.error.toStdString() << " " << cuadros();
        ASSERT_EQ(ws->count(Route::EDoc), 0);
        hechos_ << Hecho{Hecho::Proforma, f->codigo,    f->TipoCFE, {},        Dinero::de_double(f->total),
                         f->codigo,       f->formaPago, f->moneda,  f->cliente};
        // The listings read the seed's invoice as it was entered.
        configuracion->cantidadPorImporte = porImporte;
    }

    // The CAE range of series B of the type made the one in use (the range
    // of series A inactive), or series A given back.
    void serie_b(const QString &tipo, bool enUso)
    {
        if (filas(QStringLiteral("select id from DGI00005 where tipo_documento = '%1' and serie = 'B'").arg(tipo))
                .isEmpty())
            exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                      "desde, hasta, activo) values (%1, '9024100%2', 'B', 1, 100000, '%2', "
                                      "'20240101', '20991231', 0)")
                           .arg(300 + tipo.toInt() % 100)
                           .arg(tipo));
        exec(db(), QStringLiteral("update DGI00005 set activo = %1 where tipo_documento = '%2' and serie = 'A'")
                       .arg(enUso ? 0 : 1)
                       .arg(tipo));
        exec(db(), QStringLiteral("update DGI00005 set activo = %1 where tipo_documento = '%2' and serie = 'B'")
                       .arg(enUso ? 1 : 0)
                       .arg(tipo));
        // (the seed's PDF folder kept: reading the settings again resets it)
        const QString pdfs = sobre->DirPdf;
        config->cargo();
        sobre->DirPdf = pdfs;
    }

    // Another invoice of the client, and a note crediting lines of both.
    void nota_de_dos(std::mt19937 &g)
    {
        const Hecho primera = hechos_.first();
        QString nota;
        for (const char *t : {"102", "112"})
            if (tipo_acreditado(QLatin1String(t)) == primera.cfe.tipo && primera.tipo == primera.cfe.tipo)
                nota = QLatin1String(t);
        if (nota.isEmpty() || primera.anulado)
            return;
        nueva(primera.tipo, primera.cliente);
        f->fecha = momento();
        f->vencimiento = dia_.addDays(30).startOfDay();
        f->moneda = primera.moneda;
        f->formaPago = primera.formaPago;
        for (int i = 0, lineas = std::uniform_int_distribution<int>(1, 4)(g); i < lineas; ++i) {
            item_factura *l = linea(QStringLiteral("Concepto %1").arg(i + 1), al_azar(g, 0.01, 3000, 2));
            l->ivaIndicador = uno_de(g, {1, 2, 3, 3});
            l->iva = l->ivaIndicador == 3;
            l->TasaIVA = l->ivaIndicador == 3 ? 22 : l->ivaIndicador == 2 ? 10 : 0;
        }
        // Now and then the office's range of series A is used up and the
        // second invoice takes a number of a new series B.
        const bool otraSerie = moneda_al_aire(g, 50);
        if (otraSerie)
            serie_b(primera.tipo, true);
        ws->clearRequests();
        const factura::Grabacion grabada = f->salvo();
        if (otraSerie)
            serie_b(primera.tipo, false);
        ASSERT_TRUE(grabada.grabado) << grabada.error.toStdString() << " " << cuadros();
        ASSERT_EQ(f->Serie, otraSerie ? QStringLiteral("B") : QStringLiteral("A"));
        CfeLeido cfe;
        const QStringList mal = reviso_enviado(cfe);
        ASSERT_TRUE(mal.isEmpty()) << mal.join(u'\n').toStdString();
        const int segunda = f->codigo;
        hechos_ << Hecho{Hecho::Factura, segunda,        primera.tipo,   cfe, cfe.total("MntPagar"), segunda,
                         f->formaPago,   primera.moneda, primera.cliente};

        n->inicializo();
        n->adenda.clear();
        n->TipoCFE = nota;
        n->cliente = primera.cliente;
        n->clienteNombre = f->nombre_cliente;
        n->moneda = primera.moneda;
        n->fecha = momento();
        QList<int> acreditadas;
        for (int codigo : {primera.codigo, segunda}) {
            ASSERT_TRUE(f->cargo1(codigo));
            // Well within what the invoice still owes.
            Dinero queda = saldo_de(codigo) * Dinero::de_texto("0.9");
            for (const item_factura &l : *f) {
                if (l.ivaIndicador > 3 || !moneda_al_aire(g, 70))
                    continue;
                const Dinero parte =
                    (f->importe_de_linea(l) * Dinero::de_double(al_azar(g, 0.01, 0.5, 2))).redondeado(2);
                const Dinero conIva = parte * (Dinero(100) + Dinero::de_double(l.TasaIVA)) / Dinero(100);
                if (parte.signo() <= 0 || conIva + Dinero(1) > queda)
                    continue;
                queda -= conIva + Dinero(1);
                item_credito *c = bonificacion(*n, codigo, l);
                c->cantidad = 0;
                c->importe = parte.a_double();
                c->precioUnitario = c->importe;
                if (!acreditadas.contains(codigo))
                    acreditadas << codigo;
            }
        }
        if (acreditadas.size() < 2)
            return;
        n->total = totales_credito(*n).total.a_double();
        ws->clearRequests();
        const credito::Grabacion gn = n->salvo();
        ASSERT_TRUE(gn.grabado) << gn.avisos.join(u'|').toStdString();
        CfeLeido cn;
        const QStringList malNota = reviso_enviado(cn);
        ASSERT_TRUE(malNota.isEmpty()) << malNota.join(u'\n').toStdString();
        // The note names each invoice by its own series and number.
        const QString sobreNota = QString::fromUtf8(ws->last(Route::EDoc).envelopeBytes);
        for (const Hecho &h : {primera, hechos_.constLast()}) {
            static const QRegularExpression referencia(
                QStringLiteral("<Referencia>.*?<Serie>(\\w+)</Serie>\\s*<NroCFERef>(\\d+)</NroCFERef>"),
                QRegularExpression::DotMatchesEverythingOption);
            QStringList nombradas;
            for (auto m = referencia.globalMatch(sobreNota); m.hasNext();) {
                const QRegularExpressionMatch r = m.next();
                nombradas << r.captured(1) + r.captured(2);
            }
            EXPECT_TRUE(nombradas.contains(h.cfe.serie + QString::number(h.cfe.numero.toInt())))
                << h.cfe.serie.toStdString() << h.cfe.numero.toStdString() << " not among the note's references:\n"
                << sobreNota.toStdString();
        }
        hechos_ << Hecho{
            Hecho::Nota,    n->codigo,       nota,  cn,         cn.total("MntPagar"), -1, primera.formaPago,
            primera.moneda, primera.cliente, false, acreditadas};
    }

    // A paper debit note charging again part of the seed's live credit
    // note on one invoice, whose number no other note of the client has:
    // untaxed, or at the basic rate when the note's first line was.
    void debito_de_nota(std::mt19937 &g)
    {
        const auto nota = std::find_if(hechos_.cbegin(), hechos_.cend(), [](const Hecho &h) {
            return h.clase == Hecho::Nota && !h.anulado && h.factura > 0;
        });
        if (nota == hechos_.cend())
            return;
        const int numero = nota->cfe.numero.toInt();
        if (filas(QStringLiteral("select codigo from TR000051 where numero = %1 and cod_cli = %2")
                      .arg(numero)
                      .arg(nota->cliente))
                .size() != 1)
            return;
        const QStringList primera =
            filas(QStringLiteral("select ivaIndicador, TasaIVA, importe from TR000052 where numero = %1 order by item")
                      .arg(nota->codigo));
        if (primera.isEmpty())
            return;
        const QStringList campos = primera.first().split(u'|');
        const bool gravada = campos.value(0).toInt() == 3 && campos.value(1).toDouble() == 22;
        const Dinero neto = dinero(campos.value(2));
        const Dinero importe = (neto * Dinero::de_double(al_azar(g, 0.01, 0.9, 2))).redondeado(2);
        if (importe.signo() <= 0)
            return;
        if (!debito_) {
            debito_ = std::make_unique<debito>(db());
            debito_->vinculo({clientes.get(), conIso_.get(), f.get(), contadores.get(), cuentas.get(), estado.get()});
        }
        debito &d = *debito_;
        d.bajo_items();
        d.numero = 0;
        d.cliente = nota->cliente;
        d.moneda = nota->moneda;
        d.fecha = momento();
        d.alta_item(1, numero, gravada, importe.a_double(), QStringLiteral("Recargo"));
        const Dinero total = d.subtotal() + (gravada ? d.iva() : Dinero());
        d.total = total.a_double();
        ASSERT_NO_THROW(d.salvo()) << cuadros();
        hechos_ << Hecho{Hecho::Debito, d.numero,        QStringLiteral("D"), {},           total,
                         nota->factura, nota->formaPago, nota->moneda,        nota->cliente};
    }

    // What a clerk may do after: a payment on account, the seed's last
    // credit note and last receipt annulled, its invoice annulled when
    // nothing applies to it.
    void cambios_del_dia(std::mt19937 &g)
    {
        if (hechos_.isEmpty())
            return;
        const Hecho factura = hechos_.first();
        if (moneda_al_aire(g, 40)) {
            const Dinero anticipo = Dinero::de_double(al_azar(g, 0.01, 3000, 2));
            nuevo_recibo(++recibos_, factura.cliente);
            r->moneda = factura.moneda;
            r->fecha = momento();
            item(0, anticipo.a_double())->concepto = QStringLiteral("ANTICIPO");
            pago(QStringLiteral("EFECTIVO"), factura.moneda, anticipo.a_double());
            ASSERT_TRUE(r->salvo()) << cuadros();
            hechos_ << Hecho{Hecho::Recibo,     recibos_,       QStringLiteral("R00"), {}, anticipo, 0,
                             factura.formaPago, factura.moneda, factura.cliente};
        }
        auto nota =
            std::find_if(hechos_.rbegin(), hechos_.rend(), [](const Hecho &h) { return h.clase == Hecho::Nota; });
        if (nota != hechos_.rend() && moneda_al_aire(g, 30)) {
            // As the note's form annuls it: ticked, its total 0.
            ASSERT_TRUE(n->cargo(nota->codigo));
            n->anulado = 1;
            n->total = 0;
            const credito::Grabacion gn = n->salvo();
            ASSERT_TRUE(gn.grabado) << gn.avisos.join(u'|').toStdString();
            nota->anulado = true;
        }
        if (moneda_al_aire(g, 30))
            debito_de_nota(g);
        if (HasFatalFailure())
            return;
        auto ultimo =
            std::find_if(hechos_.rbegin(), hechos_.rend(), [](const Hecho &h) { return h.clase == Hecho::Recibo; });
        if (ultimo != hechos_.rend() && moneda_al_aire(g, 30)) {
            ASSERT_TRUE(r->cargo(ultimo->codigo));
            r->anulado = 1;
            ASSERT_TRUE(r->salvo()) << cuadros();
            ultimo->anulado = true;
        }
        bool aplicada = false;
        for (const Hecho &h : std::as_const(hechos_))
            aplicada = aplicada || ((h.clase == Hecho::Nota || h.clase == Hecho::Recibo) && !h.anulado &&
                                    (h.factura == factura.codigo || h.facturas.contains(factura.codigo)));
        if (!aplicada && moneda_al_aire(g, 20)) {
            ASSERT_EQ(f->anular(factura.codigo), QString());
            hechos_.first().anulado = true;
        }
    }

    // The seed's documents as every output of the day shows them: each
    // the amounts its CFE gave, each invoice the balance the rule gives.
    void comparo_salidas()
    {
        QHash<int, Dinero> acreditado, pagado;
        for (const Hecho &h : std::as_const(hechos_))
            if (h.anulado)
                continue;
            else if (h.clase == Hecho::Nota)
                acreditado[h.factura] += h.importe;
            else if (h.clase == Hecho::Recibo)
                pagado[h.factura] += h.importe;
            else if (h.clase == Hecho::Debito)
                acreditado[h.factura] -= h.importe;
        // What a note over several invoices took from each is its share of
        // the note's VAT: read from the listing, the shares add up to the
        // note.
        QHash<int, qsizetype> enVarias;
        QHash<qsizetype, Dinero> repartido;
        for (qsizetype i = 0; i < hechos_.size(); ++i)
            if (!hechos_.at(i).anulado)
                for (int codigo : hechos_.at(i).facturas)
                    enVarias.insert(codigo, i);
        const auto iva = [](const CfeLeido &c) { return c.total("MntIVATasaBasica") + c.total("MntIVATasaMin"); };

        // The issued documents: each with the amount its CFE gave.
        Reportes rep(db(), db());
        Reportes::Vinculos v;
        v.clientes = clientes.get();
        v.factura = f.get();
        v.monedas = conIso_.get();
        v.tipos = &sobre->tipos();
        v.empresas = empresa.get();
        rep.vinculo(v);
        emitidos::documentos docs;
        rep.documentosEmitidos(docs, dia_, dia_, 0, 0, QString(), true, true, true, true, true);
        ListadoEmitidos listado(rep, sobre->tipos(), *conIso_);
        TTotales totales;
        emitidos::Filtro todos;
        todos.resguardos = true;
        const QList<emitidos::Fila> emitidas = listado.filas(docs, todos, totales);
        QHash<int, TTotal> sumas;
        // Each row is one of the seed's documents: a delivery note is in
        // no money listing.
        qsizetype reconocidas = 0;
        for (const Hecho &h : std::as_const(hechos_)) {
            QStringList vistas;
            for (const emitidos::Fila &e : emitidas) {
                // (a paper debit note is in no listing of issued documents)
                const bool suya = h.clase == Hecho::Debito   ? false
                                  : h.clase == Hecho::Recibo ? e.datos.tipoLetra == u"R"
                                  : h.clase == Hecho::Nota   ? e.datos.tipoLetra == u"C"
                                  : h.clase == Hecho::Resguardo
                                      ? e.datos.tipoLetra == u"G" && e.datos.numero == h.cfe.numero.toInt()
                                      : e.datos.tipoLetra == u"F" || e.datos.tipoLetra == u"D";
                if (suya && e.datos.codigo == QString::number(h.codigo)) {
                    vistas << e.textos.value(5) + (e.datos.numero > 0 ? QString() : QStringLiteral(" proforma"));
                    ++reconocidas;
                }
            }
            EXPECT_EQ(vistas, h.anulado || h.clase == Hecho::Debito
                                  ? QStringList{}
                                  : QStringList{h.importe.texto(2) +
                                                (h.clase == Hecho::Proforma ? QStringLiteral(" proforma") : QString())})
                << "issued " << h.tipo.toStdString() << " " << h.codigo;
            // (withholding receipts and paper debit notes have no total of
            // their own)
            if (h.clase == Hecho::Resguardo || h.clase == Hecho::Debito)
                continue;
            if (h.anulado)
                continue;
            TTotal &t = sumas[h.moneda];
            (h.clase == Hecho::Recibo ? t.totalRecibo
             : h.clase == Hecho::Nota ? t.totalNotas
                                      : t.totalFactura) += h.clase == Hecho::Proforma ? Dinero() : h.importe;
        }
        EXPECT_EQ(reconocidas, emitidas.size()) << "issued documents the seed did not make";
        for (const TTotal &t : totales)
            EXPECT_EQ((QList<Dinero>{t.totalFactura, t.totalRecibo, t.totalNotas}),
                      (QList<Dinero>{sumas.value(t.moneda).totalFactura, sumas.value(t.moneda).totalRecibo,
                                     sumas.value(t.moneda).totalNotas}))
                << "issued totals in " << t.moneda;

        // The invoices with their balance, and the statement of each
        // client and currency.
        QHash<QPair<int, int>, Dinero> cuenta;
        QStringList aVencer;
        QHash<int, QStringList> adeudadas;
        QHash<int, Dinero> comisionable;
        for (const Hecho &h : std::as_const(hechos_)) {
            const bool entreFacturas = h.clase == Hecho::Resguardo && h.factura != 0;
            if (h.clase != Hecho::Factura && h.clase != Hecho::Proforma && !entreFacturas)
                continue;
            const QList<Reportes::Fila> filas = rep.filas_facturas_emitidas(dia_, dia_, QDate(), 0, h.moneda, false);
            const auto fila = std::find_if(filas.cbegin(), filas.cend(), [&](const Reportes::Fila &x) {
                return x.id.codigo == quint32(h.codigo) && x.textos.size() == 14;
            });
            if (h.clase != Hecho::Factura || h.anulado) {
                EXPECT_EQ(fila, filas.cend())
                    << "a proforma, a withholding receipt or an annulled invoice owes nothing";
                const QList<Reportes::Fila> porPagar = rep.filas_facturas_con_saldo(h.cliente, h.moneda);
                EXPECT_TRUE(std::none_of(porPagar.cbegin(), porPagar.cend(),
                                         [&](const Reportes::Fila &x) { return x.id.codigo == quint32(h.codigo); }))
                    << "no receipt pays " << h.tipo.toStdString() << " " << h.codigo;
                cuenta[{h.cliente, h.moneda}];
                continue;
            }
            ASSERT_NE(fila, filas.cend()) << "invoice " << h.codigo;
            Dinero credito = acreditado.value(h.codigo);
            if (enVarias.contains(h.codigo)) {
                const Dinero listado = dinero(fila->textos.at(11).trimmed());
                repartido[enVarias.value(h.codigo)] += listado - credito;
                credito = listado;
            }
            const Dinero saldo = h.importe - credito - pagado.value(h.codigo);
            // What a receipt of it may earn commission on: its subtotal
            // without VAT less what the notes took without VAT.
            if (!enVarias.contains(h.codigo)) {
                Dinero neto = dinero(fila->textos.at(8).trimmed());
                // (a note a paper debit note charges again is none)
                const auto debitada = [&](const Hecho &n) {
                    return std::any_of(hechos_.cbegin(), hechos_.cend(), [&](const Hecho &d) {
                        return d.clase == Hecho::Debito && d.factura == n.factura;
                    });
                };
                for (const Hecho &n : std::as_const(hechos_))
                    if (n.clase == Hecho::Nota && n.factura == h.codigo && !n.anulado && !debitada(n))
                        neto -= n.cfe.total("MntNoGrv") + n.cfe.total("MntNetoIvaTasaMin") +
                                n.cfe.total("MntNetoIVATasaBasica") + n.cfe.total("MntExpoyAsim") +
                                n.cfe.total("MontoNF");
                comisionable.insert(h.codigo, neto);
            }
            EXPECT_EQ(saldo_de(h.codigo), saldo) << "stored balance of invoice " << h.codigo;
            const QStringList esperado{iva(h.cfe).texto(2), h.importe.texto(2), credito.texto(2),
                                       pagado.value(h.codigo).texto(2), saldo.texto(2)};
            QStringList visto;
            for (int i = 9; i < 14; ++i)
                visto << fila->textos.at(i).trimmed();
            EXPECT_EQ(visto, esperado) << "VAT, total, credited, paid, balance of invoice " << h.codigo;
            // Asked for those that owe, at the end of the day.
            const QList<Reportes::Fila> deben = rep.filas_facturas_emitidas(dia_, dia_, dia_, 0, h.moneda, true);
            const bool debe = std::any_of(deben.cbegin(), deben.cend(), [&](const Reportes::Fila &x) {
                return x.id.codigo == quint32(h.codigo) && x.textos.value(13).trimmed() == saldo.texto(2);
            });
            EXPECT_EQ(debe, saldo > Dinero::de_texto("0.5")) << "owing " << saldo.texto(2).toStdString();
            // Among those a receipt of the client may pay, with the balance
            // the rule gives.
            const QList<Reportes::Fila> porPagar = rep.filas_facturas_con_saldo(h.cliente, h.moneda);
            const auto aPagar = std::find_if(porPagar.cbegin(), porPagar.cend(),
                                             [&](const Reportes::Fila &x) { return x.id.codigo == quint32(h.codigo); });
            EXPECT_EQ(aPagar == porPagar.cend() ? QString() : aPagar->textos.value(3).trimmed(),
                      saldo.redondeado(2).es_cero() ? QString() : saldo.texto(2))
                << "pending for a receipt, invoice " << h.codigo;
            if (h.formaPago == 1) {
                cuenta[{h.cliente, h.moneda}] += saldo;
                if (saldo >= Dinero::de_texto("0.01"))
                    aVencer << QStringLiteral("%1: %2, owes %3").arg(h.codigo).arg(h.importe.texto(2), saldo.texto(2));
                if (saldo > Dinero(1))
                    adeudadas[h.moneda] << QStringLiteral("%1: %2 - %3 = %4")
                                               .arg(h.codigo)
                                               .arg(h.importe.texto(2), (h.importe - saldo).texto(2), saldo.texto(2));
            }
        }
        // The invoices falling due with the seed's and those that owe, on
        // their own screens.
        QStringList vencen;
        for (const FilaVencimiento &v : facturas_por_vencer(db(), dia_.addDays(30), dia_.addDays(30), QString()))
            vencen << QStringLiteral("%1: %2, owes %3").arg(v.codigo).arg(v.total.texto(2), v.saldo.texto(2));
        vencen.sort();
        aVencer.sort();
        EXPECT_EQ(vencen, aVencer) << "invoices falling due";
        for (const int moneda : {858, 840, kEuro}) {
            QStringList vistas;
            for (const FilaAdeudada &a : facturas_adeudadas(db(), moneda, dia_, dia_, QString()).filas)
                vistas << QStringLiteral("%1: %2 - %3 = %4")
                              .arg(a.codigo)
                              .arg(a.debe.texto(2), a.haber.texto(2), a.saldo.texto(2));
            vistas.sort();
            adeudadas[moneda].sort();
            EXPECT_EQ(vistas, adeudadas.value(moneda)) << "invoices with a balance in " << moneda;
        }
        // The commissions on the day's receipts, of invoices of the company
        // or of none.
        for (const int moneda : {858, 840, kEuro}) {
            QStringList ganadas, esperadas;
            for (const FilaComision &c : CalculoComisiones(db(), db(), configuracion->cantidadPorImporte)
                                             .calculo(dia_, dia_, QLatin1String(kEmpresa), moneda)
                                             .filas)
                ganadas << QStringLiteral("receipt %1 on %2: %3").arg(c.recibo).arg(c.factura).arg(c.importe.texto(2));
            bool sabido = true;
            for (const Hecho &h : std::as_const(hechos_)) {
                if (h.clase != Hecho::Recibo || h.anulado || h.factura == 0 || h.moneda != moneda)
                    continue;
                sabido = sabido && comisionable.contains(h.factura);
                const Dinero tope = std::max(Dinero(), comisionable.value(h.factura));
                const Dinero importe = std::min(h.importe, tope);
                const auto factura = std::find_if(hechos_.cbegin(), hechos_.cend(), [&](const Hecho &x) {
                    return x.clase == Hecho::Factura && x.codigo == h.factura;
                });
                if (importe.signo() > 0)
                    esperadas << QStringLiteral("receipt %1 on %2: %3")
                                     .arg(h.codigo)
                                     .arg(factura->cfe.numero.toInt())
                                     .arg(importe.texto(2));
            }
            ganadas.sort();
            esperadas.sort();
            if (sabido) {
                EXPECT_EQ(ganadas, esperadas) << "commissions in " << moneda;
            }
        }
        // The collections of the day: the live receipts, each currency's
        // apart.
        QHash<int, Dinero> cobrado;
        for (const Hecho &h : std::as_const(hechos_))
            if (h.clase == Hecho::Recibo && !h.anulado)
                cobrado[h.moneda] += h.importe;
        for (const int moneda : {858, 840, kEuro}) {
            Dinero total;
            rep.filas_cobranza_del_periodo(dia_, dia_, moneda, total);
            EXPECT_EQ(total, cobrado.value(moneda)) << "collections in " << moneda;
        }
        for (auto r = repartido.cbegin(); r != repartido.cend(); ++r)
            EXPECT_EQ(r.value(), hechos_.at(r.key()).importe) << "what a note took from its invoices";
        for (const Hecho &h : std::as_const(hechos_))
            if (h.clase == Hecho::Recibo && h.factura == 0 && !h.anulado)
                cuenta[{h.cliente, h.moneda}] -= h.importe;
        for (auto c = cuenta.cbegin(); c != cuenta.cend(); ++c) {
            feCuentaCorriente estado(db());
            estado.vinculo(f.get(), &sobre->tipos());
            estado.inicializar();
            estado.cargo(dia_, dia_, c.key().first, c.key().second, false);
            estado.ordenar();
            estado.calcularSaldoFinal();
            EXPECT_EQ(estado.saldoFinal - estado.saldoInicial, c.value())
                << "statement of client " << c.key().first << " in " << c.key().second;
            // The next day starts where this one ended, whatever the time
            // of day its documents bear.
            feCuentaCorriente siguiente(db());
            siguiente.vinculo(f.get(), &sobre->tipos());
            siguiente.inicializar();
            siguiente.cargo(dia_.addDays(1), dia_.addDays(1), c.key().first, c.key().second, false);
            EXPECT_EQ(siguiente.saldoInicial, estado.saldoFinal)
                << "opening balance of the next day, client " << c.key().first << " in " << c.key().second;
            // Its rows, as the screen, its spreadsheet and its preview show
            // them: each movement once with its amount, adding up to the
            // balance of the last.
            Dinero corrido = estado.saldoInicial;
            QStringList filasEstado, movimientos;
            for (const QStringList &fila : estado.filas_porFecha()) {
                const auto importe = [&](int i) { return fila.value(i) == u"-" ? Dinero() : dinero(fila.value(i)); };
                corrido += importe(3) - importe(4);
                filasEstado << fila.value(1) + u' ' + fila.value(2) + u' ' + fila.value(3) + u'/' + fila.value(4);
            }
            if (estado.Count() > 0) {
                EXPECT_EQ(corrido.texto(2), estado.filas_porFecha().constLast().value(5))
                    << "rows of the statement of client " << c.key().first << " in " << c.key().second << ":\n"
                    << filasEstado.join(u'\n').toStdString();
            }
            for (const QStringList &fila : estado.filas_porFecha())
                if (fila.value(0) != u"--")
                    movimientos << fila.value(3) + u'/' + fila.value(4);
            QStringList esperados;
            for (const Hecho &h : std::as_const(hechos_))
                if (h.cliente == c.key().first && h.moneda == c.key().second && !h.anulado &&
                    (h.clase == Hecho::Recibo || h.clase == Hecho::Factura || h.clase == Hecho::Nota ||
                     h.clase == Hecho::Debito) &&
                    // (what pays, credits or charges again a cash sale is not
                    // the account's)
                    (h.formaPago == 1 || (h.clase == Hecho::Recibo && h.factura == 0)))
                    esperados << (h.clase == Hecho::Factura || h.clase == Hecho::Debito
                                      ? h.importe.texto(2) + QStringLiteral("/-")
                                      : QStringLiteral("-/") + h.importe.texto(2));
            movimientos.sort();
            esperados.sort();
            EXPECT_EQ(movimientos, esperados) << "movements of client " << c.key().first << " in " << c.key().second;
            // What the client owes at the end of the day, in the debtors'
            // listing too.
            Dinero total;
            const std::optional<QList<Reportes::Fila>> deudores =
                rep.filas_saldo_cliente(dia_, c.key().second, true, c.key().first, total);
            ASSERT_TRUE(deudores.has_value());
            // (a client owing nothing, only in credit, need not be listed)
            if (!deudores->isEmpty() || estado.saldoFinal.signo() > 0) {
                EXPECT_EQ(deudores->isEmpty() ? QString() : deudores->last().textos.value(6).trimmed(),
                          estado.saldoFinal.texto(2))
                    << "debtors' balance of client " << c.key().first << " in " << c.key().second;
            }
        }

        // The data checks find nothing wrong in what the program made: no
        // stored balance other than the rule's, none below zero, no note
        // whose total is not its lines', and each invoice's parts as the
        // listings gave them.
        TImpQuery q(db());
        Incongruencias chequeo(q);
        const Incongruencias::Saldos saldos = chequeo.clientes_con_saldos();
        EXPECT_EQ(saldos.distintos, QStringList{}) << "balances other than the rule's";
        EXPECT_EQ(saldos.negativos, QStringList{}) << "balances below zero";
        QStringList notasDistintas;
        for (const Incongruencias::CreditoDistinto &c : chequeo.creditos_con_total_distinto())
            notasDistintas
                << QStringLiteral("%1: %2, lines %3").arg(c.codigo).arg(c.total.texto(2), c.totalLineas.texto(2));
        EXPECT_EQ(notasDistintas, QStringList{}) << "credit notes whose total is not their lines'";
        for (auto c = cuenta.cbegin(); c != cuenta.cend(); ++c)
            for (const FacturaInconsistente &x : busco_inconsistencias(q, c.key().first, c.key().second).facturas) {
                const auto h = std::find_if(hechos_.cbegin(), hechos_.cend(), [&](const Hecho &h) {
                    return h.codigo == x.codigo && h.clase == Hecho::Factura;
                });
                if (h == hechos_.cend())
                    continue;
                EXPECT_FALSE(x.difiere()) << "invoice " << x.codigo;
                if (h->anulado)
                    continue;
                EXPECT_EQ(x.recibos, pagado.value(x.codigo)) << "paid on invoice " << x.codigo;
                if (!enVarias.contains(x.codigo)) {
                    EXPECT_EQ(x.notas, acreditado.value(x.codigo)) << "credited on invoice " << x.codigo;
                }
            }

        // The DGI listing and the accountant's entries: each numbered
        // document once, with its CFE's amount and VAT.
        TDGIFacturas dgi;
        FiltroDGI filtro;
        filtro.desde = filtro.hasta = dia_;
        cargo_listado_dgi(dgi, db(), db(), filtro, configuracion->cantidadPorImporte, conIso_.get());
        QStringList listados, esperados;
        for (int i = 0; i < dgi.Count(); ++i) {
            const TDGIFactura &d = *dgi.get_item(i);
            listados << QStringLiteral("%1 %2: %3, VAT %4")
                            .arg(d.tipo == TDGIFactura::NotaCredito ? "note" : "invoice", d.Numero, d.importe.texto(2),
                                 d.iva.texto(2));
        }
        TReferencias referencias(db());
        TAsientos asientos;
        cargo_asientos(asientos, db(), db(), dia_, dia_, referencias, configuracion->cantidadPorImporte);
        QMap<QPair<QString, int>, QPair<Dinero, Dinero>> asentado;
        for (const TAsiento &a : asientos) {
            auto &suma = asentado[{a.tipoDocumento.trimmed(), a.numeroDocumento}];
            suma.first += a.total;
            suma.second += a.importe;
        }
        QStringList esperadoAsientos, vistoAsientos;
        for (auto a = asentado.cbegin(); a != asentado.cend(); ++a)
            vistoAsientos << QStringLiteral("%1 %2: %3, VAT %4")
                                 .arg(a.key().first)
                                 .arg(a.key().second)
                                 .arg(a.value().first.texto(2), a.value().second.texto(2));
        for (const Hecho &h : std::as_const(hechos_)) {
            // One kept among the invoices is entered with what it withheld;
            // the DGI listing has no place for it.
            if (h.clase == Hecho::Resguardo && h.factura != 0)
                esperadoAsientos << QStringLiteral("%1 %2: %3, VAT 0.00").arg(h.tipo, h.cfe.numero, h.importe.texto(2));
            if ((h.clase != Hecho::Factura && h.clase != Hecho::Nota) || h.anulado)
                continue;
            const int numero = h.cfe.numero.toInt();
            esperados << QStringLiteral("%1 %2: %3, VAT %4")
                             .arg(h.clase == Hecho::Nota ? "note" : "invoice")
                             .arg(numero)
                             .arg(h.importe.texto(2), iva(h.cfe).texto(2));
            // A line without an amount posts no entry.
            if (h.cfe.total("MntTotal").es_cero() && h.cfe.total("MontoNF").es_cero())
                continue;
            esperadoAsientos << QStringLiteral("%1 %2: %3, VAT %4")
                                    .arg(h.tipo)
                                    .arg(numero)
                                    .arg((h.cfe.total("MntTotal") + h.cfe.total("MontoNF")).texto(2),
                                         iva(h.cfe).texto(2));
        }
        listados.sort();
        esperados.sort();
        EXPECT_EQ(listados, esperados) << "DGI listing";
        esperadoAsientos.sort();
        vistoAsientos.sort();
        EXPECT_EQ(vistoAsientos, esperadoAsientos) << "accountant's entries";

        // The printed CFE, where the seed's PDFs were made: its amount to
        // pay and its VAT at each rate as the CFE gave them.
        if (sobre->DirPdf.isEmpty())
            return;
        for (const Hecho &h : std::as_const(hechos_)) {
            if (h.clase != Hecho::Factura && h.clase != Hecho::Nota)
                continue;
            const QStringList pdfs =
                QDir(sobre->DirPdf)
                    .entryList({h.cfe.tipo + h.cfe.serie +
                                QStringLiteral("%1.pdf").arg(h.cfe.numero.toInt(), 10, 10, QLatin1Char('0'))});
            ASSERT_EQ(pdfs.size(), 1) << "PDF of " << h.tipo.toStdString() << " " << h.cfe.numero.toStdString();
            const QString texto = paginas_pdf(QDir(sobre->DirPdf).filePath(pdfs.first())).join(u'\n');
            for (const Dinero &importe : {h.importe, h.cfe.total("MntIVATasaBasica"), h.cfe.total("MntIVATasaMin")})
                EXPECT_TRUE(importe.es_cero() || texto.contains(con_miles(importe)))
                    << con_miles(importe).toStdString() << " not in the PDF of " << h.tipo.toStdString() << " "
                    << h.cfe.numero.toStdString() << ":\n"
                    << texto.toStdString();
        }
    }

    // A document the seed made and what its CFE said (a receipt: what it
    // paid of the invoice).
    struct Hecho {
        enum Clase { Factura, Nota, Recibo, Proforma, Resguardo, Debito } clase;
        int codigo; // a receipt's number
        QString tipo;
        CfeLeido cfe;
        Dinero importe; // what it is worth: the CFE's amount to pay, or what was paid
        int factura;    // the invoice it is or applies to
        int formaPago, moneda, cliente;
        bool anulado = false;
        QList<int> facturas = {}; // a note over several invoices (factura -1): their keys
    };
    QList<Hecho> hechos_;
    // The day of the seed's documents, and the time of day they bear.
    QDate dia_ = kFecha;
    QTime hora_ = QTime(0, 0);
    QDateTime momento() const { return QDateTime(dia_, hora_); }

    int recibos_ = 0;
    // The currency catalogue once the euro has its ISO code.
    std::unique_ptr<Tmonedas> conIso_;
    std::unique_ptr<debito> debito_;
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

TEST_P(GeneradosTest, GeneratedDocumentsShowTheSameAmountsInEveryListing)
{
    ASSERT_TRUE(validador().error_de_carga().isEmpty()) << validador().error_de_carga().toStdString();
    const unsigned desde = qEnvironmentVariableIntValue("ORV_SEMILLA_DESDE");
    const int semillas = qEnvironmentVariableIsSet("ORV_SEMILLAS") ? qEnvironmentVariableIntValue("ORV_SEMILLAS") : 12;
    for (int s = 0; s < semillas; ++s) {
        const unsigned semilla = desde + unsigned(s);
        SCOPED_TRACE(seed(semilla));
        // Each seed's documents on a day of their own, so that a listing of
        // the day shows them alone.
        hechos_.clear();
        dia_ = kFecha.addDays(1 + s);
        // Entered in the course of the day, up to its last second.
        hora_ = s % 3 == 0 ? QTime(23, 59, 59) : QTime(8 + s % 10, 7 * s % 60);
        ASSERT_TRUE(cambio->alta(dia_.startOfDay(), QStringLiteral("Compra"), 40.5));
        ASSERT_TRUE(cambio->alta(dia_.startOfDay(), conIso_->doy_nombre(kEuro), 44.25));
        // The first few seeds print their CFEs too.
        const QString pdfs = tempDir() + QStringLiteral("/pdf%1").arg(s);
        sobre->DirPdf = s < 3 && QDir().mkpath(pdfs) ? pdfs : QString();
        try {
            corro(semilla);
            if (HasFatalFailure())
                return;
            std::mt19937 g(semilla ^ 0x9e3779b9u);
            if (moneda_al_aire(g, 50))
                guardo_proforma(g);
            if (HasFatalFailure())
                return;
            if (moneda_al_aire(g, 40))
                nota_de_dos(g);
            if (HasFatalFailure())
                return;
            if (moneda_al_aire(g, 40))
                resguardo_en_factura(g);
            if (HasFatalFailure())
                return;
            cambios_del_dia(g);
            if (HasFatalFailure())
                return;
            comparo_salidas();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace
