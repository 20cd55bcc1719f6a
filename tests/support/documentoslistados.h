// SPDX-License-Identifier: LicenseRef-Orvelina
// The documents every listing screen is checked against, on the sample site
// and both engines, all of November 2026 (kDia(n) is the n-th):
//
//   key  kind                     client  currency  day  total   note
//   f1   invoice 111 on credit    A       pesos      2   1220    1000 + 22 % VAT
//   f2   invoice 111 on credit    A       dollars    3    610     500 + VAT
//   f3   invoice 101 cash         B       pesos      4    244     200 + VAT
//   fp   proforma 111             A       pesos      5    366     number 0
//   fx   invoice 111 on credit    A       pesos      6    122     annulled
//   fd   debit note 113           A       pesos      7     61      50 + VAT
//   fq   invoice 111 on credit    A       pesos      9    366     3 x 100 + VAT,
//                                                                 line with a quantity
//   extra: eight small invoices 111 of 10 + VAT = 12.20 on credit, client B,
//          pesos, day 12, so that keys 1 to 14 are all taken
//   n1   credit note 112 on f1    A       pesos      8    122     100 + VAT
//   n2   credit note 112 on f2    A       dollars    8     61      50 + VAT
//   r1   receipt, number = n1's key, A, pesos, day 10: 500 of f1, 100 on account
//   r2   receipt, number r1 + 1, A, pesos, day 10: 200 of f1, annulled
//
// By the one balance rule: f1 1220 - 500 - 122 = 598; f2 610 - 61 = 549;
// fd 61; fq 366; each extra 12.20; the cash invoice, the proforma and the
// annulled invoice owe nothing. Client A owes 598 + 61 + 366 - 100 on account
// = 925 pesos and 549 dollars; client B owes 8 x 12.20 = 97.60 pesos.
// Header only, like the sample site it builds on.
#pragma once

#include "sitiodemo.h"

#include "billing/credito.h"
#include "billing/recibo.h"
#include "billing/pagos.h"
#include "data/sentencias.h"
#include "masterdata/empresa.h"

class DocumentosListadosTest : public SitioDemoTest {
protected:
    static QDate kDia(int dia) { return QDate(2026, 11, dia); }
    static constexpr int kPesos = 858;
    static constexpr int kDolares = 840;

    // The sample company's name as the transport program may keep it,
    // padded with blanks.
    static QString empresa_rellena() { return kEmpresaDemo + QStringLiteral("    "); }
    // The company master keeps the sample company's name padded.
    void relleno_la_empresa()
    {
        const int codigo = og->empresas->doy_codigo(kEmpresaDemo);
        ASSERT_GT(codigo, 0);
        exec(db(),
             QStringLiteral("update TR600110 set nombre = '%1' where codigo = %2").arg(empresa_rellena()).arg(codigo));
    }
    // The invoices on behalf of the sample company named as issued before
    // its name was padded, then as issued after; cada runs after each, under
    // its trace.
    void por_nombre_en_las_facturas(const std::function<void()> &cada)
    {
        for (const QString &nombre : {kEmpresaDemo, empresa_rellena()}) {
            SCOPED_TRACE(nombre == kEmpresaDemo ? "issued before the name was padded" : "issued with the padded name");
            exec(db(), QStringLiteral("update TR000043 set empresa = '%1' where empresa is not null and empresa <> ''")
                           .arg(nombre));
            cada();
        }
    }

    void documentos()
    {
        // The sample CAE ranges start on the first of this year; the fixture's
        // dates are fixed.
        exec(db(), QStringLiteral("update DGI00005 set desde = '20200101' where 1=1"));
        og->configEFact->cargo();
        clienteA = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
        clienteB = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[1]));
        ASSERT_GT(clienteA, 0);
        ASSERT_GT(clienteB, 0);

        f1 = factura_de("111", clienteA, kPesos, kDia(2), 1000);
        f2 = factura_de("111", clienteA, kDolares, kDia(3), 500);
        f3 = factura_de("101", clienteB, kPesos, kDia(4), 200, 0);
        fp = factura_de("111", clienteA, kPesos, kDia(5), 300, 1, true);
        fx = factura_de("111", clienteA, kPesos, kDia(6), 100);
        ASSERT_EQ(og->facturas->anular(fx), QString()) << cuadros();
        fd = factura_de("113", clienteA, kPesos, kDia(7), 50);
        fq = factura_de("111", clienteA, kPesos, kDia(9), 100, 1, false, 3);
        for (int i = 0; i < 8; ++i)
            extra << factura_de("111", clienteB, kPesos, kDia(12), 10);
        ASSERT_FALSE(HasFailure());

        n1 = nota_de(f1, kPesos, 100);
        n2 = nota_de(f2, kDolares, 50);
        ASSERT_FALSE(HasFailure());

        r1 = n1;
        recibo_de(r1, {{f1, 500}, {0, 100}});
        r2 = r1 + 1;
        recibo_de(r2, {{f1, 200}});
        ASSERT_FALSE(HasFailure());
        recibo &r = *og->recibos;
        ASSERT_TRUE(r.cargo(r2));
        r.anulado = 1;
        ASSERT_TRUE(r.salvo()) << cuadros();
        dialogos.clear();
    }

    // A new invoice of the sample company, in memory and without lines,
    // due 30 days after its date.
    factura &nueva_factura(const char *tipo, int cliente, int moneda, const QDate &dia, int formaPago = 1)
    {
        factura &f = *og->facturas;
        f.inicializar();
        f.TipoCFE = QString::fromLatin1(tipo);
        f.cliente = cliente;
        f.nombre_cliente = og->clientes1->doy_nombre(cliente);
        f.moneda = moneda;
        f.fecha = dia.startOfDay();
        f.vencimiento = f.fecha.addDays(30);
        f.formaPago = formaPago;
        f.empresa = kEmpresaDemo;
        return f;
    }

    // A line of that VAT indicator and rate added to the invoice; only the
    // basic rate's indicator bears VAT.
    static item_factura *linea(factura &f, int indicador, double tasa, double importe,
                               const QString &concepto = QStringLiteral("Linea"))
    {
        item_factura *l = f.add();
        l->concepto = concepto;
        l->importe = importe;
        l->ivaIndicador = indicador;
        l->iva = indicador == 3;
        l->TasaIVA = tasa;
        return l;
    }

    // A discount typed as a negative line, at the basic or the minimum rate,
    // on an invoice of 1000 at 22 % of that day: its CFE carries the
    // discount non-billable, without VAT, for a total of 1120.
    struct Descuento {
        const char *nombre;
        int indicador;
        double tasa;
        int dia;
    };
    static constexpr Descuento kDescuentos[] = {{"at the basic rate", 3, 22, 24}, {"at the minimum rate", 2, 10, 26}};
    factura &factura_con_descuento(const Descuento &d)
    {
        factura &fa = nueva_factura("111", clienteA, kPesos, kDia(d.dia));
        linea(fa, 3, 22, 1000, QStringLiteral("Flete"));
        linea(fa, d.indicador, d.tasa, -100, QStringLiteral("Descuento"));
        EXPECT_TRUE(fa.salvo()) << cuadros();
        return fa;
    }

    // Lines of 3 x 3.335 at the basic rate, where amounts are unit prices:
    // each line's 10.005 enters the invoice's CFE at 10.00.
    static void lineas_pasado_el_centavo(factura &f, int cuantas)
    {
        for (int i = 0; i < cuantas; ++i) {
            item_factura *l = f.add();
            l->concepto = QStringLiteral("Linea");
            l->importe = 3.335;
            l->Cantidad = 3;
            l->ivaIndicador = 3;
            l->iva = true;
            l->TasaIVA = 22;
        }
    }

    // A saved invoice of one line at the basic rate (amount, or unit price
    // times quantity when a quantity is given); its key.
    int factura_de(const char *tipo, int cliente, int moneda, const QDate &dia, double importe, int formaPago = 1,
                   bool proforma = false, double cantidad = 0)
    {
        factura &f = nueva_factura(tipo, cliente, moneda, dia, formaPago);
        f.proforma = proforma;
        item_factura *l = f.add();
        l->concepto = QStringLiteral("Flete internacional");
        l->importe = cantidad > 0 ? importe * cantidad : importe;
        l->Cantidad = cantidad;
        l->iva = true;
        l->ivaIndicador = 3;
        l->TasaIVA = 22;
        EXPECT_TRUE(f.salvo()) << tipo << " " << cuadros();
        dialogos.clear();
        return f.codigo;
    }

    // An invoice of client A in pesos of 3 x 100 + VAT = 366, stored by a
    // user whose line amounts are unit prices (a line of 100) or amounts (a
    // line of 300): the setting is each user's own. The setting is left as
    // it was; its key.
    int factura_de_tres(const QDate &dia, bool preciosUnitarios)
    {
        Configuracion &c = *og->configuracion;
        const bool antes = std::exchange(c.cantidadPorImporte, preciosUnitarios);
        factura &f = nueva_factura("111", clienteA, kPesos, dia);
        linea(f, 3, 22, preciosUnitarios ? 100 : 300, QStringLiteral("Flete internacional"))->Cantidad = 3;
        EXPECT_TRUE(f.salvo()) << cuadros();
        EXPECT_DOUBLE_EQ(f.total, 366);
        c.cantidadPorImporte = antes;
        dialogos.clear();
        return f.codigo;
    }

    // A withholding receipt of client A in pesos issued from the invoice
    // form (or kept there as a proforma): one line of the amount withheld,
    // without VAT, whose rate keeps the number of the withholding it annuls
    // (0 for none); its key.
    int resguardo_de(const QDate &dia, double retenido, int anula = 0, bool proforma = false)
    {
        factura &f = nueva_factura("182", clienteA, kPesos, dia);
        f.proforma = proforma;
        item_factura *l = f.add();
        l->concepto = QStringLiteral("Retencion IRAE");
        l->CodRet = QStringLiteral("1146");
        l->tasaRet = 7;
        l->MntSujetoaRet = retenido * 100 / 7;
        l->ValRetPerc = retenido;
        l->importe = retenido;
        l->iva = false;
        l->TasaIVA = anula;
        EXPECT_TRUE(f.salvo()) << cuadros();
        dialogos.clear();
        return f.codigo;
    }

    // A saved credit note of one line on an invoice's first line (net amount
    // plus 22 % VAT), dated the 8th; its key.
    int nota_de(int factura, int moneda, double importe)
    {
        return nota_de_cliente(clienteA, factura, moneda, kDia(8), QStringLiteral("Bonificacion flete"), importe,
                               importe * 1.22);
    }

    // A saved credit note of the client of one line at 22 %, dated that day:
    // on an invoice's first line, or on account when factura is 0; its key.
    int nota_de_cliente(int cliente, int factura, int moneda, const QDate &dia, const QString &texto, double importe,
                        double total)
    {
        credito &n = *og->creditos;
        n.inicializo();
        n.TipoCFE = QStringLiteral("112");
        n.cliente = cliente;
        n.clienteNombre = og->clientes1->doy_nombre(cliente);
        n.moneda = moneda;
        n.fecha = dia.startOfDay();
        item_credito *l = n.add();
        if (factura != 0) {
            l->CodFact = factura;
            l->facturaItem = 1;
        }
        l->descripcion = texto;
        l->iva = true;
        l->TasaIVA = 22;
        l->ivaIndicador = 3;
        l->cantidad = 1;
        l->precioUnitario = importe;
        l->importe = importe;
        n.total = total;
        EXPECT_TRUE(n.salvo()) << cuadros();
        dialogos.clear();
        return n.codigo;
    }

    // A saved receipt of client A in pesos, dated the 10th: (invoice key,
    // amount) items, key 0 on account.
    void recibo_de(int numero, const QList<QPair<int, double>> &items)
    {
        recibo &r = *og->recibos;
        r.inicializo();
        og->pagos->inicializar();
        r.numero = numero;
        r.cliente = clienteA;
        r.moneda = kPesos;
        r.fecha = kDia(10).startOfDay();
        for (const auto &[codigo, importe] : items) {
            item_recibo *i = r.add();
            i->CodFact = codigo;
            i->importe = importe;
            i->comision = codigo != 0 ? 2.5 : 0;
            if (codigo != 0) {
                og->facturas->datos_CFE(codigo, i->TipoCFE, i->Serie, i->Numero);
                i->concepto = QStringLiteral("CANCELACION DE FACTURA Nro: ") + QString::number(i->Numero);
            } else {
                i->concepto = QStringLiteral("A CUENTA");
            }
        }
        EXPECT_TRUE(r.salvo()) << cuadros();
        dialogos.clear();
    }

    int clienteA = 0, clienteB = 0;
    int f1 = 0, f2 = 0, f3 = 0, fp = 0, fx = 0, fd = 0, fq = 0;
    QList<int> extra;
    int n1 = 0, n2 = 0;
    int r1 = 0, r2 = 0;
};
