// SPDX-License-Identifier: LicenseRef-Orvelina
// Random documents of every CFE type (fixed seed): lines at every indicator
// the type takes, quantities with up to 4 decimals up to 1,000,000, prices
// with up to 6 decimals, amounts as the invoice makes them with either
// setting of cantidadPorImporte and as a credit note's clerk types them over
// the quantity, line discounts, negative lines, global discounts and
// surcharges, retentions, gross and net amounts, pesos and dollars at a
// four-decimal rate, CAE ranges up to 9,999,999 and some beyond. Every CFE
// must validate against the tax authority's schemas and its written amounts
// must add up exactly, as the service adds them: each line's amount against
// its written quantity times its written unit price less its discount,
// items per indicator against the group nets, retentions against their
// totals, nets plus VAT against MntTotal, MntPagar. A range beyond the
// schema's seven digits is refused instead of written.
#include "cfedocumentos.h"

#include "data/dbconn.h"
#include "data/timpquery.h"

#include "efactura/enviocfe.h"
#include "efactura/tipos_doc_dgi.h"

#include <QFile>
#include <QStringView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

constexpr int kPorTipo = 2000;
constexpr int kPorSobre = 250; // the most an EnvioCFE holds

// ---------------------------------------------------------------- reading the CFE

// The amounts of one written CFE, read back from its text.
struct Leido {
    struct Retencion {
        QString codigo;
        Dinero valor;
    };
    struct Item {
        int indicador = 0;
        bool conPrecio = false;
        Dinero monto, precio, cantidad, descuento, recargo;
        QList<Retencion> retenciones;
    };
    struct DescRec {
        bool descuento = false;
        int indicador = 0;
        Dinero valor;
    };
    std::map<QString, Dinero> totales; // the leaves of Totales by name
    QList<Retencion> retencionesTotales;
    QList<Item> items;
    QList<DescRec> globales;
    QString cuerpo; // eFact, eTck, eResg...
};

Dinero numero(const QString &texto)
{
    bool ok = false;
    const Dinero v = Dinero::de_texto(texto, &ok);
    EXPECT_TRUE(ok) << texto.toStdString();
    return v;
}

// The CFE as this writer makes it (no comments, attributes only on the
// root, escaped texts): a plain scan is enough and much faster than a parser.
Leido leo_propiedadescfe(const QString &cfe)
{
    Leido l;
    QString grupo; // Totales, Item or DRG_Item while inside one
    Leido::Retencion ret;
    const QStringView s(cfe);
    qsizetype p = 0;
    while ((p = s.indexOf(u'<', p)) >= 0) {
        const qsizetype q = s.indexOf(u'>', p);
        if (q < 0)
            break;
        QStringView tag = s.mid(p + 1, q - p - 1);
        p = q + 1;
        if (tag.startsWith(u'/')) {
            tag = tag.mid(1);
            if (tag == grupo)
                grupo.clear();
            if (tag == u"RetencPercep") {
                if (grupo == u"Totales")
                    l.retencionesTotales << ret;
                else if (grupo == u"Item")
                    l.items.last().retenciones << ret;
            }
            continue;
        }
        const QStringView nombre = tag.left(tag.indexOf(u' ') < 0 ? tag.size() : tag.indexOf(u' '));
        const qsizetype r = s.indexOf(u'<', p);
        if (r >= 0 && s.mid(r, 2) == u"</") { // a leaf
            const QString texto = s.mid(p, r - p).toString();
            p = s.indexOf(u'>', r) + 1;
            if (nombre == u"CodRet")
                ret.codigo = texto;
            else if (nombre == u"ValRetPerc")
                ret.valor = numero(texto);
            else if (grupo == u"Totales" && nombre != u"TpoMoneda")
                l.totales[nombre.toString()] = numero(texto);
            else if (grupo == u"Item" && nombre == u"IndFact")
                l.items.last().indicador = texto.toInt();
            else if (grupo == u"Item" && nombre == u"MontoItem")
                l.items.last().monto = numero(texto);
            else if (grupo == u"Item" && nombre == u"PrecioUnitario") {
                l.items.last().precio = numero(texto);
                l.items.last().conPrecio = true;
            } else if (grupo == u"Item" && nombre == u"Cantidad")
                l.items.last().cantidad = numero(texto);
            else if (grupo == u"Item" && nombre == u"DescuentoMonto")
                l.items.last().descuento = numero(texto);
            else if (grupo == u"Item" && nombre == u"RecargoMnt")
                l.items.last().recargo = numero(texto);
            else if (grupo == u"DRG_Item" && nombre == u"TpoMovDR")
                l.globales.last().descuento = texto == u"D";
            else if (grupo == u"DRG_Item" && nombre == u"IndFactDR")
                l.globales.last().indicador = texto.toInt();
            else if (grupo == u"DRG_Item" && nombre == u"ValorDR")
                l.globales.last().valor = numero(texto);
            continue;
        }
        if (l.cuerpo.isEmpty() && nombre != u"CFE") {
            l.cuerpo = nombre.toString();
        } else if (nombre == u"Totales" || nombre == u"Item" || nombre == u"DRG_Item") {
            grupo = nombre.toString();
            if (nombre == u"Item")
                l.items << Leido::Item();
            else if (nombre == u"DRG_Item")
                l.globales << Leido::DescRec();
        } else if (nombre == u"RetencPercep") {
            ret = Leido::Retencion();
        }
    }
    return l;
}

// The written amounts of one CFE, checked against each other. The failures
// name the document, so a failing case can be read and written again.
void compruebo_montos(const QString &cfe, bool brutos, const std::string &quien)
{
    SCOPED_TRACE(quien);
    Leido l = leo_propiedadescfe(cfe);
    auto total_de = [&l](const char *n) {
        const auto it = l.totales.find(QLatin1String(n));
        return it == l.totales.end() ? Dinero() : it->second;
    };
    EXPECT_EQ(total_de("CantLinDet"), Dinero(int(l.items.size())));

    // Items and global discounts by indicator; retentions by code.
    std::map<int, Dinero> porIndicador;
    std::map<QString, Dinero> retenidoItems;
    // The authority refuses a line whose amount differs from its quantity
    // times its unit price, less its discount and plus its surcharge, by
    // more than 0.01; the writer keeps it under half a cent, so the amount
    // is that product rounded to the cent.
    static const Dinero medioCentesimo = Dinero::de_texto("0.005");
    int n = 0;
    for (const Leido::Item &item : l.items) {
        ++n;
        if (item.conPrecio) {
            const Dinero diferencia = item.cantidad * item.precio - item.descuento + item.recargo - item.monto;
            EXPECT_LT(diferencia.abs(), medioCentesimo)
                << "line " << n << ": " << item.cantidad.texto(3).toStdString() << " x "
                << item.precio.texto(6).toStdString() << " - " << item.descuento.texto(2).toStdString()
                << " != " << item.monto.texto(2).toStdString();
        }
        porIndicador[item.indicador] += item.monto;
        EXPECT_GE(item.precio, 0);
        if (item.indicador == 5) {
            EXPECT_EQ(item.monto, 0);
        }
        for (const Leido::Retencion &r : item.retenciones)
            retenidoItems[r.codigo] += item.indicador == 9 ? -r.valor : r.valor;
    }
    for (const Leido::DescRec &d : l.globales)
        porIndicador[d.indicador] += d.descuento ? -d.valor : d.valor;
    // An IVA minimo seller's lines are non-taxed.
    porIndicador[1] += porIndicador[16];

    // Retention lines against the totals per code, the totals against MntTotRetenido.
    Dinero retenido;
    std::map<QString, Dinero> retenidoTotales;
    for (const Leido::Retencion &r : l.retencionesTotales) {
        retenidoTotales[r.codigo] += r.valor;
        retenido += r.valor;
    }
    EXPECT_EQ(retenidoItems, retenidoTotales);
    EXPECT_EQ(total_de("MntTotRetenido"), retenido);

    if (l.cuerpo == u"eResg" || l.cuerpo == u"eRem")
        return;

    // Each group net is its items less discounts plus surcharges; in gross
    // mode the items include the VAT, which is the gross less the net.
    const struct {
        int indicador;
        const char *neto;
        const char *iva;
        int tasa;
    } grupos[] = {
        {1, "MntNoGrv", nullptr, 0},
        {2, "MntNetoIvaTasaMin", "MntIVATasaMin", 10},
        {3, "MntNetoIVATasaBasica", "MntIVATasaBasica", 22},
        {4, "MntNetoIVAOtra", nullptr, 0},
        {10, "MntExpoyAsim", nullptr, 0},
        {11, "MntImpuestoPerc", nullptr, 0},
        {12, "MntIVaenSusp", nullptr, 0},
    };
    Dinero total;
    for (const auto &g : grupos) {
        SCOPED_TRACE(g.neto);
        const Dinero neto = total_de(g.neto);
        const Dinero iva = g.iva ? total_de(g.iva) : Dinero();
        total += neto + iva;
        const Dinero items = porIndicador[g.indicador];
        if (brutos && g.iva) {
            EXPECT_EQ(items, neto + iva);
            EXPECT_EQ(neto, (items * 100 / (100 + g.tasa)).redondeado(2));
        } else {
            EXPECT_EQ(items, neto);
            if (g.iva) {
                EXPECT_EQ(iva, (neto * g.tasa / 100).redondeado(2));
            }
        }
        if (g.iva && !iva.es_cero()) {
            EXPECT_EQ(total_de(g.indicador == 2 ? "IVATasaMin" : "IVATasaBasica"), g.tasa);
        }
    }
    EXPECT_EQ(total_de("MntTotal"), total);
    EXPECT_GE(total, 0);
    const Dinero noFacturable = porIndicador[6] - porIndicador[7];
    EXPECT_EQ(total_de("MontoNF"), noFacturable);
    EXPECT_EQ(total_de("MntPagar"), total + retenido + noFacturable);
}

// ---------------------------------------------------------------- making documents

class Azar {
public:
    explicit Azar(unsigned semilla) : gen_(semilla) {}
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen_); }
    bool prob(int porCiento) { return entre(1, 100) <= porCiento; }
    // A value from 0 to maximo (a whole number) with up to `decimales` decimals.
    Dinero decimal(qint64 maximo, int decimales)
    {
        const int d = entre(0, decimales);
        qint64 escala = 1;
        for (int i = 0; i < d; ++i)
            escala *= 10;
        return Dinero::de_fijo(std::uniform_int_distribution<qint64>(0, maximo * escala)(gen_), d);
    }
    template <typename T, size_t N>
    T uno(const T (&v)[N])
    {
        return v[size_t(entre(0, int(N) - 1))];
    }

private:
    std::mt19937 gen_;
};

const char *const kCodigos[] = {"2183114", "1146", "2181234", "1232"};

void retencion(Azar &a, ELinea &l)
{
    RetencPercep *r = l.Retenciones_Percepciones.add();
    r->CodRet = QString::fromLatin1(a.uno(kCodigos));
    r->Tasa = a.decimal(30, 3);
    r->MntSujetoaRet = a.decimal(50000, 2);
    // Values with more decimals than the CFE carries, ties included (7.0035).
    r->ValRetPerc = a.prob(20) ? Dinero::de_texto("7.0035") : a.decimal(5000, 6);
}

// The amount a line will be counted with.
Dinero contado(const Dinero &monto) { return monto.redondeado(4).redondeado(2); }

// A line's quantity, unit price and amount, made the ways the documents make
// them.
void cantidad_precio_e_importe(Azar &a, ELinea &l)
{
    // The invoice: a quantity above 0, or 1 when it has none.
    const auto cantidad = [&a] {
        const Dinero c = a.prob(50) ? a.decimal(1000000, 4) : a.decimal(100, 4);
        return c.es_cero() ? Dinero(1) : c;
    };
    switch (a.entre(0, 3)) {
    case 0: // quantity and price typed, the amount their product
        l.cantidad = Dinero(1) + a.decimal(40, 3);
        l.precio_unitario = a.decimal(99999, 6);
        l.Monto_Item = l.cantidad * l.precio_unitario;
        break;
    case 1: // cantidadPorImporte on: the invoice amount is a unit price
        l.cantidad = cantidad();
        l.precio_unitario = a.decimal(a.prob(50) ? 99 : 9999, 6);
        l.Monto_Item = l.cantidad * l.precio_unitario;
        break;
    case 2: // cantidadPorImporte off: the amount over the quantity is the price
        l.cantidad = cantidad();
        l.Monto_Item = a.decimal(999999, 2);
        l.precio_unitario = l.Monto_Item / l.cantidad;
        break;
    default: // a credit note's line whose amount the clerk typed over
        l.cantidad = a.prob(30) ? Dinero(1) : Dinero(1) + a.decimal(99, 2);
        l.precio_unitario = a.decimal(99999, 2);
        l.Monto_Item = a.decimal(99999, 2);
        break;
    }
}

std::unique_ptr<EDocumento> documento_propiedadescfe(const QString &tipo, Tipos_Doc_DGI *tipos, Azar &a, int n,
                                                     bool &brutos, bool &rangoFuera)
{
    const bool exportacion =
        tipo == QLatin1String("121") || tipo == QLatin1String("122") || tipo == QLatin1String("123");
    auto doc = muestras::documento(exportacion ? QStringLiteral("121") : tipo, tipos);
    EDocumento &d = *doc;
    if (exportacion)
        d.TipoCFE = tipo; // its notes have the invoice's body
    // The CAE range and the number inside it, up to the schema's seven
    // digits; now and then a range that ends beyond them.
    d.Numero = a.prob(50) ? n + 1 : a.entre(1, 9999999);
    d.CaeNroDesde = a.entre(1, d.Numero);
    d.CaeNroHasta = a.prob(20) ? 9999999 : a.entre(d.Numero, 9999999);
    rangoFuera = a.prob(3);
    if (rangoFuera)
        d.CaeNroHasta = 10000000 + a.entre(0, 89999999);
    d.Lineas.Clear();
    d.DescuentosRecargos.Clear();
    const bool remito = tipo == QLatin1String("181");
    const bool resguardo = tipo == QLatin1String("182");
    brutos = !remito && !resguardo && a.prob(30);
    d.Indic_Montos_Brutos = brutos ? 1 : 0;
    if (!remito && a.prob(40)) {
        d.Tipo_moneda = QStringLiteral("USD");
        d.Tipo_cambio = cfe::a_fijo4(Dinero(1) + a.decimal(98, 4));
    }

    static const int comunes[] = {1, 2, 3, 3, 3, 2, 4, 5, 6, 7, 10, 11, 12, 16};
    static const int expo[] = {10, 10, 10, 5, 6, 7};
    std::map<int, Dinero> porIndicador; // what each indicator will hold, counted
    const int lineas = a.entre(1, 7);
    for (int i = 0; i < lineas; ++i) {
        ELinea *l = muestras::linea(d, 0, QStringLiteral("Línea %1").arg(i + 1), 1, 1);
        cantidad_precio_e_importe(a, *l);
        if (a.prob(50))
            l->unidad_de_medida = QString::fromLatin1(a.prob(50) ? "UN" : "KG");
        if (remito) {
            l->Indicador_de_facturacion = a.prob(10) ? 8 : 0;
            l->Monto_Item = 0;
            continue;
        }
        if (resguardo) {
            l->Indicador_de_facturacion = a.prob(20) ? 9 : 0;
            l->cantidad = 1;
            for (int k = a.entre(1, 2); k > 0; --k)
                retencion(a, *l);
            l->Monto_Item = l->Retenciones_Percepciones.get_item(0)->MntSujetoaRet;
            l->precio_unitario = l->Monto_Item;
            continue;
        }
        int ind = exportacion ? a.uno(expo) : a.uno(comunes);
        if (ind == 5) {
            // Free delivery; or, negative, an advance taken back.
            if (a.prob(50)) {
                l->Monto_Item = 0;
            } else {
                l->precio_unitario = -l->precio_unitario;
                l->Monto_Item = -l->Monto_Item;
            }
        } else if ((ind == 6 || ind == 7) && a.prob(30)) {
            l->precio_unitario = -l->precio_unitario;
            l->Monto_Item = -l->Monto_Item;
        } else if (porIndicador[ind] > 0 && a.prob(25)) {
            // A return on a line already billed, no larger than what it holds.
            l->Monto_Item = -(porIndicador[ind] * a.decimal(90, 2) / 100);
            l->precio_unitario = l->cantidad.es_cero() ? Dinero() : -l->Monto_Item / l->cantidad;
            l->precio_unitario = l->precio_unitario.redondeado(6);
            l->Monto_Item = -(l->cantidad * l->precio_unitario);
            if (-contado(l->Monto_Item) > porIndicador[ind]) {
                l->Monto_Item = 0;
                l->precio_unitario = 0;
            }
        }
        if (l->Monto_Item > 0 && a.prob(20)) {
            l->monto_descuento = (contado(l->Monto_Item) * a.decimal(10, 0) / 100).redondeado(2);
            l->descuentaDescuentos = true;
        }
        if (!exportacion && a.prob(15))
            for (int k = a.entre(1, 2); k > 0; --k)
                retencion(a, *l);
        l->Indicador_de_facturacion = ind;
        if (l->Monto_Item < 0 && (ind == 5 || ind == 6 || ind == 7))
            ind = ind == 7 ? 6 : 7; // how the writer carries it
        Dinero m = l->Monto_Item;
        if (l->descuentaDescuentos)
            m -= l->monto_descuento;
        porIndicador[ind] += contado(ind == 6 || ind == 7 ? m.abs() : m);
    }

    if (!remito && !resguardo) {
        for (int k = a.entre(0, 2); k > 0; --k) {
            std::vector<int> con;
            for (const auto &[ind, m] : porIndicador)
                if (m > 0 && ind != 5 && ind != 16 && (!exportacion || ind != 0))
                    con.push_back(ind);
            if (con.empty())
                break;
            const int ind = con[size_t(a.entre(0, int(con.size()) - 1))];
            const bool descuento = a.prob(60);
            DescuentoRecargo *g =
                muestras::global(d, descuento ? "D" : "R", a.prob(50) ? 2 : 1, 0, ind,
                                 descuento ? QStringLiteral("Bonificación") : QStringLiteral("Recargo por demora"));
            const Dinero base = porIndicador[g->IndicadorFacturacion];
            // A discount never takes more than a fifth of what it applies to.
            g->valor = g->tipo == 2 ? a.decimal(20, 3) : (base * a.decimal(20, 0) / 100).redondeado(2);
            const Dinero efecto = g->tipo == 2 ? (base * g->valor / 100).redondeado(2) : g->valor;
            porIndicador[g->IndicadorFacturacion] += g->TipoDescRec == QLatin1String("D") ? -efecto : efecto;
        }
    }
    return doc;
}

// One CFE type per test, so the types run side by side; the catalogue of
// CFE types on a SQLite file of the test's own (the amounts do not depend
// on the engine).
class PropiedadesCfe : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString archivo = dir.filePath(QStringLiteral("propiedades.sqlite"));
        QFile vacio(archivo);
        ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
        vacio.close();
        TDBParameters p;
        p.Alias = QStringLiteral("PROPIEDADES");
        p.Path = archivo;
        ASSERT_TRUE(db.Connect(p)) << db.lastError().toStdString();
        tipos = std::make_unique<Tipos_Doc_DGI>(&db);
        // The export types reach the catalogue from the service; here directly.
        for (const char *fila : {"('121','E-Factura Exportacion','E-Factura Exportacion','eFact_Exp','F',0,1)",
                                 "('122','NC E-Factura Exportacion','NC E-Factura Exportacion','eFact_Exp','C',0,1)",
                                 "('123','ND E-Factura Exportacion','ND E-Factura Exportacion','eFact_Exp','D',0,1)"}) {
            TImpQuery q(&db);
            q.SQL() << QStringLiteral(
                           "insert into DGI00009 (codigo,nombre,nombreImpr,tag,tipoDoc,rut,ambiente) values ") +
                           QLatin1String(fila);
            ASSERT_EQ(q.ExecSQL(), QString());
        }
        muestras::fijo_entorno();
    }
    void TearDown() override
    {
        EDocumento::set_reloj({});
        EDocumento::set_fuente_monto_minimo({});
        tipos.reset();
        db.DeConnect();
    }

    QTemporaryDir dir;
    DBConn db;
    std::unique_ptr<Tipos_Doc_DGI> tipos;
};

const int kTipos[] = {101, 102, 103, 111, 112, 113, 121, 122, 123, 131, 132, 141, 142, 181, 182};

} // namespace

TEST_P(PropiedadesCfe, RandomDocumentsValidateAndAddUp)
{
    const QString tipo = QString::number(GetParam());
    muestras::ValidadorEsquema validador;
    ASSERT_EQ(validador.error_de_carga(), QString());
    Azar a(20240502u + unsigned(GetParam())); // fixed: every run writes the same documents
    QStringList sobre;
    int n = 0;
    auto valido_sobre = [&] {
        const QString caratula = xml_caratula(QStringLiteral("219999830019"), QStringLiteral("211111110007"), n,
                                              int(sobre.size()), muestras::momento());
        const QStringList errores = validador.errores(bytes_envio_cfe(lineas_envio_cfe(caratula, sobre)));
        // The envelope's lines: declaration, EnvioCFE, 8 of the cover, then one per CFE.
        for (const QString &e : errores) {
            const qsizetype cfe = e.section(QLatin1Char(':'), 0, 0).mid(5).toLongLong() - 11;
            ADD_FAILURE() << e.toStdString() << "\n"
                          << (cfe >= 0 && cfe < sobre.size() ? sobre.at(cfe).toStdString() : std::string());
        }
        sobre.clear();
    };
    for (; n < kPorTipo; ++n) {
        bool brutos = false, rangoFuera = false;
        auto d = documento_propiedadescfe(tipo, tipos.get(), a, n, brutos, rangoFuera);
        const QString cfe = d->Xml_EFactura(nullptr, false, false, false);
        const std::string quien = tipo.toStdString() + " #" + std::to_string(n);
        if (rangoFuera) {
            EXPECT_TRUE(cfe.startsWith(QStringLiteral("Error: El rango del CAE (")))
                << quien << ": " << cfe.toStdString();
            continue;
        }
        ASSERT_FALSE(cfe.startsWith(QLatin1Char('E'))) << quien << ": " << cfe.toStdString();
        compruebo_montos(cfe, brutos, quien);
        if (HasFailure())
            return; // the first broken document says enough
        sobre << cfe;
        if (sobre.size() == kPorSobre)
            valido_sobre();
    }
    if (!sobre.isEmpty())
        valido_sobre();
}

INSTANTIATE_TEST_SUITE_P(Cfe, PropiedadesCfe, ::testing::ValuesIn(kTipos),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param); });
