// SPDX-License-Identifier: LicenseRef-Orvelina
// The document text a billing document hands to the outside-provider
// delivery, built for tests: by default an invoice (key 31, "F", credit
// over 30 days, pesos) to the sample RUT receiver with three lines (freight
// 2000.00 at 22 %, a text line, insurance 150.00 exempt), total 2590.00.
#pragma once

#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DocumentoWs {
public:
    DocumentoWs();

    // Sets a child of the root (added at the end when missing); an empty
    // value removes it.
    DocumentoWs &con(const QString &campo, const QString &valor);
    // Replaces the lines (each one <Linea>...</Linea>) or adds a block
    // (Datos, Observaciones, DscRcgGlobal, Asociaciones, Pagos: its whole XML).
    DocumentoWs &lineas(const QStringList &lineas);
    DocumentoWs &bloque(const QString &xml);

    QStringList texto() const;

    // One line element from its fields, in this order: Numero, Concepto,
    // DescConcepto, TextoConcepto, Cantidad, Importe, Imponible, TasaIva,
    // Rubro, IndFact, and Redondeo "S" when set.
    static QString linea(int numero, const QString &concepto, const QString &desc, const QString &texto,
                         const QString &cantidad, const QString &importe, const QString &imponible, const QString &tasa,
                         const QString &rubro, int indFact, bool redondeo = false);

private:
    QList<QPair<QString, QString>> campos_;
    QStringList lineas_;
    QStringList bloques_;
};

// The texts of every element of that local name (any namespace), in
// document order: for reading what was posted.
QStringList textos_xml(const QDomDocument &d, const QString &nombre);
