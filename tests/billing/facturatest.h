// SPDX-License-Identifier: LicenseRef-Orvelina
// An invoice on fresh databases as a site has them: the transport and
// invoicing tables in db() (as the sample environment shares them), the
// customs reference in "DNA", every object the invoice works with, the
// loopback e-invoicing service answering, CAE ranges of the invoice and
// debit-note types, three clients (RUT, identity card, passport), a company
// and two CRTs, and a folder for the PDFs.
#pragma once

#include "efactdbtest.h"
#include "scripteddialogs.h"

#include "billing/cuenta_cte.h"
#include "billing/factura.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"
#include "efactura/indicadoresfacturacion.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"

#include <QDate>
#include <memory>

class FacturaTest : public EfactDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The e-invoicing environment of the configuration (0 sends nothing).
    void ambiente(int ambiente);
    // A new invoice of the kind for the client, dated kFecha, in pesos, on
    // credit, with no lines.
    void nueva(const QString &tipo, int cliente);
    // The client's identity document changed to that type and number.
    void cambio_documento(int cliente, int tipo, const char *numero);
    // The company kEmpresa, a RUT holder of Uruguay, on whose behalf
    // documents are issued.
    void empresa_principal();
    // A line of that amount at the basic rate (indicator 3, 22 %).
    item_factura *linea(const QString &concepto, double importe, int crt = 0);
    // Every row of every table of the database, each as "TABLE: a|b|c",
    // sorted: equal before and after means nothing changed.
    QStringList todo();
    // Every row as it was in antes (a todo() taken before), naming the rows
    // that changed when not.
    void nada_cambio(const QStringList &antes);
    // The text of every box shown, for failure messages.
    std::string cuadros() const { return dialogos->allTexts().join(QStringLiteral(" | ")).toStdString(); }

    static QDate kFecha;
    static constexpr const char *kRutCliente = "212222220003";
    static constexpr const char *kEmpresa = "ORVELINA SA";

    DBConn *dna = nullptr;
    std::unique_ptr<ScriptedDialogs> dialogos;
    std::unique_ptr<ESobre> sobre;
    std::unique_ptr<efactConfig> config;
    std::unique_ptr<ENumeracion> numeracion;
    std::unique_ptr<EIndicadores_facturacion> indicadores;
    std::unique_ptr<::clientes> clientes;
    std::unique_ptr<Tmonedas> monedas;
    std::unique_ptr<tipo_de_cambio> cambio;
    std::unique_ptr<::paises> paises;
    std::unique_ptr<::empresa> empresa;
    std::unique_ptr<Configuracion> configuracion;
    std::unique_ptr<::crt> crts;
    std::unique_ptr<cuenta_cte> cuentas;
    std::unique_ptr<factura> f;

    int clienteRut = 0, clienteCedula = 0, clientePasaporte = 0;
    int crt1 = 0, crt2 = 0;
    QString carpetaPdf;
};
