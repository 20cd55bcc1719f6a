// SPDX-License-Identifier: LicenseRef-Orvelina
// The documents stored without a client code: their names by kind, the move
// of one name's documents of one kind to a client in one transaction (with
// their current-account movements; documents that carry a code, and the
// other kinds, untouched; a failure leaves every table as it was), the
// checks of "Saldos / Montos", and the screen that runs them.
#include "fallaensentencia.h"
#include "documentoscontrol.h"
#include "documentoslistados.h"

#include "app/tprincipal.h"
#include "entry/tclientes.h"
#include "listings/incongruencias.h"
#include "listings/tfrmvericarincongruencias.h"
#include "masterdata/clientes.h"

#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <chrono>
#include <future>
#include <thread>

namespace {

class IncongruenciasTest : public DocumentosControlTest {
protected:
    // "TRANSPORTES SUR" without a code on two invoices (one with its
    // movement, one of an older site's movement by name), a receipt and a
    // note; the same name with a code on an invoice of client 9; another
    // bare name on a receipt; a name never set on a note.
    void prepara()
    {
        const QString sur = QStringLiteral("TRANSPORTES SUR");
        factura(1, 101, 0, kPesos, "100", "100", 0, "2024-05-02", sur);
        factura(2, 102, 0, kPesos, "200", "200", 0, "2024-05-02", sur);
        factura(3, 103, 9, kPesos, "300", "300", 0, "2024-05-02", sur);
        exec(db(), QStringLiteral("update TR000043 set cod_cli=null where codigo=2"));
        movimiento(1, "F", 1, 101, 0, QString());
        movimiento(2, "F", 0, 102, 0, sur);
        movimiento(3, "F", 3, 103, 9, QString());
        movimiento(4, "R", 0, 7, 0, sur);
        recibo(7, 0, kPesos, "50", {{1, "50"}}, 0, sur);
        recibo(8, 0, kPesos, "60", {}, 0, QStringLiteral("ACME VIEJO"));
        credito(1, 11, 0, kPesos, "10", {{2, "10"}}, 0, sur);
        credito(2, 12, 0, kPesos, "20", {{2, "20"}});
        exec(db(), QStringLiteral("update TR000051 set cliente=null where codigo=2"));
    }

    int cliente() { return og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0])); }
};
ORV_DB_TEST_SUITE(IncongruenciasTest);

TEST_P(IncongruenciasTest, NamesWithoutACodeByKind)
{
    prepara();
    TImpQuery q(og->fact);
    Incongruencias datos(q);
    EXPECT_EQ(datos.nombres_sin_codigo(ClaseSinCliente::Facturas), QStringList{"TRANSPORTES SUR"});
    EXPECT_EQ(datos.nombres_sin_codigo(ClaseSinCliente::Recibos), (QStringList{"ACME VIEJO", "TRANSPORTES SUR"}));
    EXPECT_EQ(datos.nombres_sin_codigo(ClaseSinCliente::Creditos), (QStringList{"", "TRANSPORTES SUR"}));
}

// Each kind moves its own documents and their movements; documents of the
// name that carry a code and the other kinds stay as they were.
TEST_P(IncongruenciasTest, AMoveTakesOnlyTheBareDocumentsOfItsKind)
{
    prepara();
    const int c = cliente();
    const QString nuevo = QString::fromLatin1(kClientesDemo[0]);
    TImpQuery q(og->fact);
    Incongruencias datos(q);
    const QStringList antes = clientes_guardados();

    EXPECT_EQ(datos.asocio(ClaseSinCliente::Recibos, QStringLiteral("TRANSPORTES SUR"), c, nuevo), 1);
    QStringList esperado = antes;
    const QString movido = QStringLiteral("%1|") + QString::number(c) + u'|' + nuevo;
    esperado.replace(esperado.indexOf(QStringLiteral("R|7|0|TRANSPORTES SUR")), movido.arg(QStringLiteral("R|7")));
    esperado.replace(esperado.indexOf(QStringLiteral("M|4|0|TRANSPORTES SUR")), movido.arg(QStringLiteral("M|4")));
    EXPECT_EQ(clientes_guardados(), esperado);

    EXPECT_EQ(datos.asocio(ClaseSinCliente::Facturas, QStringLiteral("TRANSPORTES SUR"), c, nuevo), 2);
    esperado.replace(esperado.indexOf(QStringLiteral("F|1|0|TRANSPORTES SUR")), movido.arg(QStringLiteral("F|1")));
    esperado.replace(esperado.indexOf(QStringLiteral("F|2|null|TRANSPORTES SUR")), movido.arg(QStringLiteral("F|2")));
    esperado.replace(esperado.indexOf(QStringLiteral("M|1|0|null")), movido.arg(QStringLiteral("M|1")));
    esperado.replace(esperado.indexOf(QStringLiteral("M|2|0|TRANSPORTES SUR")), movido.arg(QStringLiteral("M|2")));
    EXPECT_EQ(clientes_guardados(), esperado);

    // A name never set is a name too.
    EXPECT_EQ(datos.asocio(ClaseSinCliente::Creditos, QString(), c, nuevo), 1);
    esperado.replace(esperado.indexOf(QStringLiteral("C|2|0|null")), movido.arg(QStringLiteral("C|2")));
    EXPECT_EQ(clientes_guardados(), esperado);
    EXPECT_EQ(datos.nombres_sin_codigo(ClaseSinCliente::Creditos), QStringList{"TRANSPORTES SUR"});
    EXPECT_TRUE(datos.nombres_sin_codigo(ClaseSinCliente::Facturas).isEmpty());
}

// A failure at any step of any kind's move leaves the invoices, receipts,
// credit notes and movements as they were.
TEST_P(IncongruenciasTest, AFailedMoveLeavesEveryTableAsItWas)
{
    prepara();
    const QStringList antes = clientes_guardados();
    TImpQuery q(og->fact);
    Incongruencias datos(q);
    for (const ClaseSinCliente clase : {ClaseSinCliente::Facturas, ClaseSinCliente::Recibos, ClaseSinCliente::Creditos})
        for (const char *falla : {"movimientos", "documentos"}) {
            SCOPED_TRACE(std::string(falla) + " " + std::to_string(int(clase)));
            datos.alAsociar = [falla](const char *paso) {
                if (qstrcmp(paso, falla) == 0)
                    throw EOrvError(QStringLiteral("falla"));
            };
            EXPECT_THROW(datos.asocio(clase, QStringLiteral("TRANSPORTES SUR"), cliente(), QStringLiteral("OTRO")),
                         EOrvError);
            EXPECT_EQ(clientes_guardados(), antes);
        }
}

// "Asociar a otro cliente" with the database failing at each statement in
// turn, for each kind: each failure is told and leaves every row as it was;
// the try that works moves the documents once.
TEST_P(IncongruenciasTest, AMoveFailingAtAnyStatementLeavesEveryRowAndTheNextMovesThem)
{
    prepara();
    TImpQuery q(og->fact);
    Incongruencias datos(q);
    const struct {
        ClaseSinCliente clase;
        int movidos;
    } casos[] = {{ClaseSinCliente::Facturas, 2}, {ClaseSinCliente::Recibos, 1}, {ClaseSinCliente::Creditos, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.clase));
        const QStringList antes = todas_las_filas(db());
        int movidos = 0;
        EXPECT_GT(fallo_cada_sentencia(
                      og->fact,
                      [&] {
                          movidos = datos.asocio(c.clase, QStringLiteral("TRANSPORTES SUR"), cliente(),
                                                 QStringLiteral("OTRO"));
                          return Intento{true, QString()};
                      },
                      [&] {
                          const QStringList despues = todas_las_filas(db());
                          EXPECT_EQ(despues, antes) << filas_cambiadas(antes, despues);
                      }),
                  1);
        EXPECT_EQ(movidos, c.movidos);
        EXPECT_FALSE(datos.nombres_sin_codigo(c.clase).contains(QStringLiteral("TRANSPORTES SUR")));
    }
}

// Another workstation saves a document of the name: it has locked the
// document and is about to write its movement, as a save does. The move
// waits for it instead of holding that movement while it waits for the
// document: neither is aborted by the database, and the move takes them.
TEST_P(IncongruenciasTest, AMoveWhileAnotherWorkstationSavesADocumentOfTheNameWaitsForIt)
{
    const struct {
        const char *nombre;
        ClaseSinCliente clase;
        const char *tabla, *clave;
        int documento, movimiento, movidos;
    } casos[] = {
        {"factura", ClaseSinCliente::Facturas, "TR000043", "codigo", 1, 1, 2},
        {"recibo", ClaseSinCliente::Recibos, "TR000046", "numero", 7, 4, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char *t : {"TR000043", "TR000046", "TR000047", "TR000051", "TR000052", "TR000045"})
            exec(db(), QStringLiteral("delete from ") + QLatin1String(t));
        prepara();
        std::thread puesto = otro_puesto(
            [&](TImpQuery &q) { sql::bloqueo_fila(q, QLatin1String(c.tabla), QLatin1String(c.clave), c.documento); },
            [&](TImpQuery &q) {
                sql::ejecuto(q, {QStringLiteral("update TR000045 set importe = importe"),
                                 QStringLiteral("where codigo = %1").arg(c.movimiento)});
            });
        TImpQuery q(og->fact);
        Incongruencias datos(q);
        int movidos = 0;
        try {
            movidos = datos.asocio(c.clase, QStringLiteral("TRANSPORTES SUR"), cliente(), QStringLiteral("NUEVO"));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        puesto.join();
        EXPECT_EQ(movidos, c.movidos);
        EXPECT_EQ(filas_sql(db(), QStringLiteral("select cliente from TR000045 where codigo = %1").arg(c.movimiento)),
                  QStringList{"NUEVO"});
        EXPECT_EQ(filas_sql(db(), QStringLiteral("select cliente from %1 where %2 = %3")
                                      .arg(QLatin1String(c.tabla), QLatin1String(c.clave))
                                      .arg(c.documento)),
                  QStringList{"NUEVO"});
    }
}

TEST_P(IncongruenciasTest, BalancesAndAmountsThatDoNotAgree)
{
    factura(1, 101, 5, kPesos, "1000", "878", 0, "2024-05-02", QStringLiteral("BIEN"));
    factura(2, 102, 6, kPesos, "500", "500", 0, "2024-05-02", QStringLiteral("MAL GUARDADO"));
    factura(3, 103, 7, kPesos, "100", "0", 0, "2024-05-02", QStringLiteral("PAGO DE MAS"));
    factura(4, 0, 8, kPesos, "100", "0", 0, "2024-05-02", QStringLiteral("PROFORMA"));
    credito(1, 11, 5, kPesos, "122", {{1, "100", "22"}});
    recibo(1, 6, kPesos, "100", {{2, "100"}});
    recibo(2, 7, kPesos, "150", {{3, "150"}});
    // Lines of two rates, each rate's VAT to the cent: 10.01 + 2.20 +
    // 1.00 + 0.10 = 13.31; stored right, then wrong, then annulled wrong.
    credito(2, 12, 5, kPesos, "13.31", {{0, "10.01"}, {0, "1.80", "22"}, {0, "1.00", "10"}});
    credito(3, 13, 5, kPesos, "20", {{0, "10", "22"}});
    credito(4, 14, 5, kPesos, "0", {{0, "10"}}, 1);
    TImpQuery q(og->fact);
    Incongruencias datos(q);
    const Incongruencias::Saldos s = datos.clientes_con_saldos();
    EXPECT_EQ(s.distintos, (QStringList{"MAL GUARDADO", "PAGO DE MAS"}));
    EXPECT_EQ(s.negativos, QStringList{"PAGO DE MAS"});
    const QList<Incongruencias::CreditoDistinto> c = datos.creditos_con_total_distinto();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].numero, 13);
    EXPECT_EQ(c[0].total.texto(2), QStringLiteral("20.00"));
    EXPECT_EQ(c[0].totalLineas.texto(2), QStringLiteral("12.20"));
}

TEST_P(IncongruenciasTest, TheScreenMovesTheChosenNameAfterConfirming)
{
    prepara();
    const QString nuevo = QString::fromLatin1(kClientesDemo[0]);
    TImpQuery q(og->fact);
    Incongruencias datos(q);
    TfrmVericarIncongruencias f(datos, *og->clientes1);
    f.FormCreate();
    EXPECT_EQ(::filas(f.lvCliFacturas), QStringList{"TRANSPORTES SUR"});
    EXPECT_EQ(::filas(f.lvCliRecibos), (QStringList{"ACME VIEJO", "TRANSPORTES SUR"}));
    EXPECT_EQ(cabeceras(f.lvCreditosDistintos), (QStringList{"Numero", "Total", "Total lineas"}));
    miro(&f, QStringLiteral("frmVericarIncongruencias"));
    f.PageControl1->setCurrentIndex(1);
    miro(&f, QStringLiteral("frmVericarIncongruencias_saldos"));
    f.PageControl1->setCurrentIndex(0);

    // No row chosen: nothing.
    f.PageControl2->setCurrentIndex(1);
    f.popCliFacturas->trigger();
    EXPECT_TRUE(dialogos.forms.isEmpty());

    // A picked client that no longer loads: nothing moves.
    const QStringList antes = clientes_guardados();
    f.lvCliRecibos->setCurrentItem(f.lvCliRecibos->topLevelItem(1));
    dialogos.answerForm<Tmodi_cli>([this](Tmodi_cli &m) {
        const QString otro = QString::fromLatin1(kClientesDemo[1]);
        m.cmbnombre->setCurrentIndex(m.cmbnombre->findText(otro));
        exec(db(), QStringLiteral("delete from IClientes where codigo=%1").arg(og->clientes1->doy_codigo(otro)));
        m.BitBtn1->click();
    });
    f.popCliFacturas->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"No se pudo cargar el cliente."});
    EXPECT_EQ(clientes_guardados(), antes);

    // Refused at the confirmation: nothing moves.
    const auto elijo = [&] {
        dialogos.answerForm<Tmodi_cli>([&](Tmodi_cli &m) {
            m.cmbnombre->setCurrentIndex(m.cmbnombre->findText(nuevo));
            m.BitBtn1->click();
        });
    };
    dialogos.clear();
    elijo();
    dialogos.confirmAnswers.enqueue(false);
    f.popCliFacturas->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{"Las facturas de TRANSPORTES SUR se asociaran a: " + nuevo + ".\r¿Desea continuar?"});
    EXPECT_EQ(clientes_guardados(), antes);

    // Confirmed: the receipts of the name move, the list loses it.
    dialogos.clear();
    elijo();
    dialogos.confirmAnswers.enqueue(true);
    f.popCliFacturas->trigger();
    EXPECT_EQ(::filas(f.lvCliRecibos), QStringList{"ACME VIEJO"});
    EXPECT_EQ(::filas(f.lvCliFacturas), QStringList{"TRANSPORTES SUR"});
    EXPECT_EQ(scalar(db(), QStringLiteral("select cod_cli from TR000046 where numero=7")).toInt(), cliente());
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TR000043 where cod_cli=%1").arg(cliente())).toInt(), 0);
}

TEST_P(IncongruenciasTest, TheCommandWarnsToBackUpFirst)
{
    TPrincipal p;
    p.setObjetos(og.get());
    dialogos.confirmAnswers.enqueue(false);
    p.ejecuto_comando(QStringLiteral("Verificarincongruencias1"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{"Se recomienda respaldar la base de datos antes de realizar este procedimiento.\r"
                          "¿Esta seguro que desea continuar?"});
    EXPECT_TRUE(dialogos.forms.isEmpty());
    dialogos.confirmAnswers.enqueue(true);
    p.ejecuto_comando(QStringLiteral("Verificarincongruencias1"));
    EXPECT_EQ(dialogos.forms, QStringList{"frmVericarIncongruencias"});
}

} // namespace

namespace {

class IncongruenciasListadosTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(IncongruenciasListadosTest);

// Withholding receipts issued from the invoice form are kept among the
// invoices, one that annuls an earlier one with a negative amount as total
// and stored balance; none is an invoice, so none puts its client among
// those with balances that do not agree or with an invoice owing below zero.
TEST_P(IncongruenciasListadosTest, WithholdingReceiptsKeptAmongInvoicesAreNoInvoices)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    resguardo_de(kDia(20), 35);
    resguardo_de(kDia(21), 20, 7); // annuls a withholding of an earlier month
    const int anulado = resguardo_de(kDia(22), 15, 8);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(og->facturas->anular(anulado), QString()) << cuadros();
    TImpQuery q(og->fact);
    const Incongruencias::Saldos s = Incongruencias(q).clientes_con_saldos();
    EXPECT_EQ(s.distintos, QStringList());
    EXPECT_EQ(s.negativos, QStringList());
}

} // namespace
