// SPDX-License-Identifier: LicenseRef-Orvelina
// A site as a clerk finds it after the sample environment's first start,
// on both engines: the transport and invoicing tables in db() (one database,
// as by default, reached through two connections as the start-up opens
// them), the customs reference in "DNA", every shared object made by the
// start-up factory and the first activation, the sample data (clients,
// companies, concepts, CRTs with their MICs, CAE ranges), the invoice line
// templates of data/lineas.txt stored, a working folder holding the paper
// print template data/factura.rtf, a PDF folder, and the loopback
// e-invoicing service. Header only: the binaries that include it link the
// program's library.
#pragma once

#include "efactdbtest.h"
#include "formularios.h"

#include "app/comandosentrada.h"
#include "app/datosdemo.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "billing/factura.h"
#include "billing/plantillalineas.h"
#include "common/lanzador.h"
#include "data/actualizacionesfacturacion.h"
#include "data/tablas.h"
#include "efactura/efactconfig.h"
#include "efactura/esobre.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/tmonedas.h"

#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

class SitioDemoTest : public EfactDbTest {
protected:
    void SetUp() override
    {
        EfactDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DBConn *mic = db();
        dna = extraDb(QStringLiteral("DNA"));
        ASSERT_NE(dna, nullptr);
        creo_tablas_de_otros_programas(mic, Base::Transporte);
        creo_tablas_de_otros_programas(dna, Base::Aduana);
        ActualizacionesFacturacion(mic, mic, dna).actualizo_esquema();
        // A PDF is never opened on the test machine.
        orv::setAbridor([](const QUrl &) { return true; });

        og = std::make_unique<ObjetosGlobales>();
        fact = openSecond();
        ASSERT_NE(fact, nullptr);
        og->mic = mic;
        og->fact = fact.get();
        og->aduana = dna;
        crear_objetos_globales(*og);
        og->configuracion->cargo();
        crear_objetos_de_la_primera_activacion(*og);
        cargo_datos_demo(*og);

        const QString datos = qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/");
        QFile lineas(datos + QLatin1String(kArchivoLineas));
        ASSERT_TRUE(lineas.open(QIODevice::ReadOnly));
        og->facturas->definicion_lineas_facturacion = lineas_de_plantilla(lineas.readAll());
        og->facturas->salvo_definicion_lineas_facturacion();
        trabajo = tempDir() + QStringLiteral("/trabajo");
        QDir().mkpath(trabajo);
        ASSERT_TRUE(
            QFile::copy(datos + QLatin1String(kPlantillaFactura), trabajo + u'/' + QLatin1String(kPlantillaFactura)));
        dir_trabajo = trabajo;
        carpetaPdf = tempDir() + QStringLiteral("/pdf");
        QDir().mkpath(carpetaPdf);
        og->configEFact->dirPdf = carpetaPdf;
        og->configEFact->salvo();
        og->configEFact->cargo();
        og->sobre->TiempoEspera = 5000;
        dialogos.clear();
    }

    void TearDown() override
    {
        og.reset();
        fact.reset();
        orv::setAbridor({});
        dir_trabajo.clear();
        EfactDbTest::TearDown();
    }

    // The e-invoicing environment (0 numbers without sending).
    void ambiente(int a)
    {
        og->configEFact->Ambiente = a;
        og->configEFact->salvo();
        og->configEFact->cargo();
    }

    // The shared invoice object started afresh as a document of that type
    // in pesos, dated today, on credit, for the first sample client and the
    // sample company, with one line taxed at the basic rate.
    factura &factura_nueva(const QString &tipo, const QString &concepto, int importe)
    {
        factura &f = *og->facturas;
        f.inicializar();
        f.TipoCFE = tipo;
        f.cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
        f.nombre_cliente = QString::fromLatin1(kClientesDemo[0]);
        f.moneda = 858;
        f.fecha = QDate::currentDate().startOfDay();
        f.vencimiento = f.fecha.addDays(30);
        f.formaPago = 1;
        f.empresa = kEmpresaDemo;
        item_factura *l = f.add();
        l->concepto = concepto;
        l->importe = importe;
        l->iva = true;
        l->ivaIndicador = 3;
        l->TasaIVA = 22;
        return f;
    }

    // The basic VAT rate (indicator 3) changes to tasa from tomorrow: today's
    // rate, the one of a document dated today, is no longer the table's
    // latest.
    void tasa_basica_desde_manana(int tasa)
    {
        const QDate hoy = QDate::currentDate();
        exec(db(), QStringLiteral("update DGI00013 set hasta = '%1' where codigo = 3")
                       .arg(hoy.toString(QStringLiteral("yyyyMMdd"))));
        exec(db(), QStringLiteral("insert into DGI00013 (codigo, orden, desde, hasta, tasa) "
                                  "values (3, 1, '%1', '20991231', %2)")
                       .arg(hoy.addDays(1).toString(QStringLiteral("yyyyMMdd")))
                       .arg(tasa));
    }

    // Return and Enter pressed in each field of a shown form: no form and
    // no box appears, and the form stays open, neither accepted nor
    // rejected; despues checks what each field must have left as it was.
    void enter_sin_efecto(QDialog &form, std::initializer_list<QWidget *> campos,
                          const std::function<void()> &despues = {})
    {
        dialogos.clear();
        form.setResult(-1);
        const QStringList formsAntes = dialogos.forms;
        for (QWidget *campo : campos) {
            SCOPED_TRACE(campo->objectName().toStdString());
            for (const auto tecla : {Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(campo, tecla);
            EXPECT_EQ(dialogos.forms, formsAntes);
            EXPECT_EQ(cuadros(), std::string());
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.result(), -1);
            if (despues)
                despues();
        }
    }

    // The text of every box shown, for failure messages.
    std::string cuadros() const { return dialogos.allTexts().join(QStringLiteral(" | ")).toStdString(); }

    // The entry forms' objects with the currency catalogue read again from
    // "DNA", after a test changed the catalogue there.
    struct EntradaConMonedas {
        EntradaConMonedas(ObjetosGlobales &og, DBConn *aduana) : monedas(aduana, false), o(objetos_entrada(og))
        {
            o.monedas = &monedas;
        }
        EntradaConMonedas(const EntradaConMonedas &) = delete;
        EntradaConMonedas &operator=(const EntradaConMonedas &) = delete;

        Tmonedas monedas;
        ObjetosEntrada o;
    };

    ScriptedDialogs dialogos;
    DBConn *dna = nullptr;
    std::unique_ptr<DBConn> fact; // the invoicing connection
    std::unique_ptr<ObjetosGlobales> og;
    QString trabajo;
    QString carpetaPdf;
};
