// SPDX-License-Identifier: LicenseRef-Orvelina
// What the commission, deferred-cheque, due-date and debtor tests share:
// the sample site with its documents written straight into the tables (so
// a case is exactly the rows it shows), the clerk's folders of its own, and
// the readers that check the outputs as another program would: openpyxl
// for a workbook, pdftotext for a PDF, and LibreOffice's Writer, without a
// desktop, for a rich-text report.
#pragma once

#include "sitiodemo.h"
#include "variableentorno.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

class InformesTest : public SitioDemoTest {
protected:
    void SetUp() override;

    // The code of a sample client.
    int cliente(const char *nombre);

    struct LineaFactura {
        double importe;
        double cantidad = 0;
    };
    struct Factura {
        int codigo = 0;
        int numero = 0;
        int cliente = 0;
        int moneda = 858;
        QDate fecha;
        QList<LineaFactura> lineas;
        double total = 0; // 0: the lines' amounts plus 22 %
        QString empresa;
        int anulado = 0;
        QDate vencimiento;
        double saldo = -1; // -1: as total
    };
    // The invoice's header and lines as a save stores them.
    void factura(const Factura &f);
    // The same of a numbered, live invoice due 30 days after its date.
    void factura(int codigo, int numero, int cliente, const QDate &fecha, const QList<LineaFactura> &lineas,
                 const QString &empresa = QString(), int moneda = 858);

    struct ItemRecibo {
        int factura = 0; // the invoice's key; 0 on account
        double importe = 0;
        double comision = 0;
    };
    // A receipt in pesos with its items.
    void recibo(int numero, const QDate &fecha, int cliente, const QList<ItemRecibo> &items, int anulado = 0);

    struct Cheque {
        QString documento = QStringLiteral("CHEQUE DIFERIDO");
        int banco = 1; // its code; the name is then not stored
        QString nombreBanco;
        QString numero;
        QString sucursal;
        QString librador;
        QString cuenta;
        QDate vencimiento;
        int moneda = 858;
        double importe = 0;
        int recibo = 0;
    };
    void cheque(const Cheque &c);

    // A key for a new instrument.
    int proximoCheque = 1;

    QTemporaryDir casa; // the clerk's home: workbooks and reports are written there
    std::unique_ptr<VariableEntorno> home;
    std::unique_ptr<VariableEntorno> temporal;
};

// The cells of the first sheet that hold a value, by their reference
// ("A1"): texts as texts, numbers as numbers, dates as "yyyy-mm-dd".
QJsonObject celdas_xlsx(const QString &ruta);

// The text of a PDF (pdftotext -layout), pages joined.
QString texto_pdf(const QString &ruta);

// The rich-text document converted to PDF by LibreOffice Writer without a
// desktop, with a profile of its own in carpeta; the PDF's path, empty when
// the conversion failed.
QString rtf_a_pdf(const QString &rtf, const QString &carpeta);

// The same document's text as Writer reads it (UTF-8 plain text, a
// paragraph or table cell a line); empty when the conversion failed.
QString rtf_a_texto(const QString &rtf, const QString &carpeta);

// A text's words apart by single blanks, so that columns laid out by a PDF
// compare as a line.
QString sin_espacios_de_mas(const QString &texto);
