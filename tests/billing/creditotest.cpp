// SPDX-License-Identifier: LicenseRef-Orvelina
#include "creditotest.h"

void CreditoTest::SetUp()
{
    // The base fixture sets up first; if it was skipped or failed fatally, the members used below
    // may not exist, so setup stops here.
    FacturaTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    int id = 100;
    // Inserts one active range per document type, with ids 100 to 104; for "112" id_DGI is
    // "9024000" + "112" + "0", while "C01" puts "902" in the middle instead.
    for (const char *tipo : {"112", "102", "142", "132", "C01"})
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (%1, '%2', 'A', 1, 100000, '%3', "
                                  "'20240101', '20991231', 1)")
                       .arg(id++)
                       .arg(QStringLiteral("9024000") + QLatin1String(tipo[0] == 'C' ? "902" : tipo) + u'0',
                            QLatin1String(tipo)));
    config->cargo();
    estado = std::make_unique<feCuentaCorriente>(db());
    estado->vinculo(f.get(), &sobre->tipos());
    n = std::make_unique<credito>(db());
    // The note gets all its collaborators through one Vinculos, taking tipos from sobre just as
    // estado does.
    credito::Vinculos v;
    v.clientes = clientes.get();
    v.monedas = monedas.get();
    v.cambio = cambio.get();
    v.paises = paises.get();
    v.empresa = empresa.get();
    v.config = config.get();
    v.sobre = sobre.get();
    v.numeracion = numeracion.get();
    v.indicadores = indicadores.get();
    v.factura = f.get();
    v.cuenta = estado.get();
    v.movimientos = cuentas.get();
    v.tipos = &sobre->tipos();
    n->vinculo(v);
}

void CreditoTest::TearDown()
{
    // The note and the account are released before the base teardown, because they hold pointers
    // to objects that teardown destroys.
    n.reset();
    estado.reset();
    FacturaTest::TearDown();
}

// Saves a type "111" invoice with one "Flete" line per amount. It then clears recorded requests
// and dialogs so later checks see only what the note produces.
int CreditoTest::factura_guardada(QList<double> importes)
{
    nueva(QStringLiteral("111"), clienteRut);
    for (const double i : importes)
        linea(QStringLiteral("Flete"), i);
    EXPECT_TRUE(f->salvo()) << cuadros();
    ws->clearRequests();
    dialogos->clear();
    return f->codigo;
}

void CreditoTest::nueva_nota(const QString &tipo, int cliente)
{
    n->inicializo();
    n->adenda.clear();
    n->empresa.clear();
    n->TipoCFE = tipo;
    n->cliente = cliente;
    n->clienteNombre = clientes->doy_nombre(cliente);
    n->moneda = 858;
    n->fecha = kFecha.startOfDay();
}

item_credito *CreditoTest::linea_nota(int factura, int item, double importe, double cantidad)
{
    item_credito *l = n->add();
    l->CodFact = factura;
    l->facturaItem = item;
    l->descripcion = QStringLiteral("Bonificacion flete");
    l->iva = true;
    l->TasaIVA = 22;
    l->ivaIndicador = 3;
    l->cantidad = cantidad;
    // A zero cantidad makes precioUnitario equal to importe instead of dividing by zero; importe
    // 50 with cantidad 2 gives 25.
    l->precioUnitario = cantidad != 0 ? importe / cantidad : importe;
    l->importe = importe;
    // The total adds 22% IVA to each line, so importe 100 adds 122.
    n->total += importe * 1.22;
    return l;
}
