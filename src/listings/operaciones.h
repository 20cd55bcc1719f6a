// SPDX-License-Identifier: LicenseRef-Orvelina
// The operations listing without its screen: the documents of one kind
// (invoices "F", receipts "R", credit notes "C", paper debit notes "D")
// issued in a period in one currency, one row per document with its
// client, references and amounts, and the sums.
//
//     ListadoOperaciones l(og.fact, {og.clientes1, og.tiposDocDgi, og.facturas, og.indicadores});
//     const ListadoOperaciones::Resultado r = l.listo_operacion({'F', desde, hasta, moneda});
//
// One statement reads the documents with their lines (the amounts and
// references come from the lines, as the documents compute them when
// loaded), and one more the names and document numbers of their clients.
// Proformas are not issued documents and are never listed; annulled ones
// are never listed but for invoices when asked, and those count in no sum.
#pragma once

#include "common/dinero.h"
#include "data/timpquery.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DBConn;
class EIndicadores_facturacion;
class Tipos_Doc_DGI;
class clientes;
class factura;

class ListadoOperaciones {
public:
    // The shared objects names and rates are asked of.
    struct Vinculos {
        ::clientes *clientes = nullptr;                  // client names and document numbers
        Tipos_Doc_DGI *tipos = nullptr;                  // CFE type names
        ::factura *factura = nullptr;                    // VAT rates at a date
        EIndicadores_facturacion *indicadores = nullptr; // VAT rates of the billing indicators
    };

    struct Pedido {
        QChar letra;        // 'F', 'R', 'C' or 'D'
        QDate desde, hasta; // whole days
        int moneda = 0;
        QString empresa;       // invoices issued on its behalf; blank: all
        bool anuladas = false; // invoices: annulled ones listed too
    };

    // Numero, Tipo, Fecha, Cliente, Nro. de documento, Referencia (or the
    // documents referred to), Referencia 2, SubTotal, IVA, Total; amounts
    // in fixed form. An annulled invoice shows "ANULADA" as its client and
    // no document number.
    struct Fila {
        QStringList textos;
        int clave = 0; // the document's key (a receipt's or debit note's number)
        bool anulado = false;
    };

    struct Resultado {
        QList<Fila> filas; // by date and number
        // The sums of the amounts as shown: invoices and credit notes that
        // are not annulled add all three, receipts their total only, debit
        // notes all three.
        Dinero subtotal, iva, total;
    };

    ListadoOperaciones(DBConn *dbFact, const Vinculos &v);

    // The listing; database errors raise.
    Resultado listo_operacion(const Pedido &p);

    TImpQuery cons;

private:
    struct Documento;
    QStringList sentencia(const Pedido &p) const;
    void completo_clientes(QList<Documento> &docs);
    Dinero iva_de(const Pedido &p, const Documento &d);
    double tasa_impuesto(const QDate &fecha, int indicador);
    QString nombre_tipo(const QString &tipo);

    Vinculos v_;
    QHash<QString, double> tasas_; // asked once per listing
    QHash<QString, QString> tipos_;
};
