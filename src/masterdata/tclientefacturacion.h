// SPDX-License-Identifier: LicenseRef-Orvelina
// The billing side of a client: credit days, business name, the PDF
// document-type text (all in iclientes) and the client's adenda, a free text
// kept as 240-character lines in iclientesAdendas.
#pragma once

#include "masterdata/tcliente.h"

#include <QStringList>

class TClienteFacturacion : public TCliente {
public:
    explicit TClienteFacturacion(DBConn *db);

    // Length of one stored adenda line.
    static constexpr int kLargoLineaAdenda = 240;
    // Digits of a RUT.
    static constexpr int kCifrasRut = 12;

    void inicializo();
    // With adenda the stored lines replace the held ones.
    bool cargo(int codigo, bool conAdenda);
    bool cargo(const QString &nombre, bool conAdenda);
    bool cargo(int tipoDocumento, const QString &numero, bool conAdenda);
    bool cargoPorRazonSocial(const QString &razon, bool conAdenda);
    // The master row, then the billing columns, then (with adenda) the lines,
    // rewritten as a whole: a failure part way keeps the old lines.
    bool salvo(bool conAdenda);

    int DoyCodigoPorRazonSocial(const QString &razon, bool inactivos);
    int DoyDiasCreditoPorCodigo(int codigo);
    QString DoyRazonSocialPorCodigo(int codigo);

    // RUT clients only: the number reduced to its digits without leading
    // zeros ("0" when none is left), a number of twelve digits or more
    // keeping twelve (a RUT may begin with 0). In memory only.
    void Normalizo_Cedula_para_DGI();

    // The text as it was set: the lines joined as they were cut.
    QString Adenda() const;
    // Cut into successive pieces of 240 characters; empty gives no line.
    void setAdenda(const QString &texto);
    const QStringList &lineasAdenda() const { return FAdenda; }

    TImpQuery consFacturacion;
    int diasCredito = 0;
    QString razonSocial;
    QString TipoDocumentoPDF;

protected:
    QStringList FAdenda;

private:
    Campos campos_facturacion();
    void salvo_adenda();
};
