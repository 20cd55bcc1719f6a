// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/programa.h"

#include "app/configuracionfuentes.h"
#include "app/datosdemo.h"
#include "app/dialogosstderr.h"
#include "app/entornodemo.h"
#include "app/lineacomandos.h"
#include "app/objetosglobales.h"
#include "app/preparoservidor.h"
#include "app/tinicio.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "common/error.h"
#include "entry/mensajes.h"
#include "common/presentacion.h"
#include "entry/preguntasreporte.h"

#include <QApplication>
#include <QLayout>
#include <QLockFile>
#include <QTextStream>
#include <QTimer>
#include <fenv.h>

int programa(int argc, char **argv, const char *version)
{
    // Division by zero, overflow and invalid operations give infinity or NaN.
    fedisableexcept(FE_ALL_EXCEPT);
    // The options are answered before the application object exists, which
    // needs a display.
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const LineaComandos linea = leo_linea_comandos(argumentos);
    switch (linea.accion) {
    case LineaComandos::Version:
        QTextStream(stdout) << "Facturacion Orvelina " << version << Qt::endl;
        return 0;
    case LineaComandos::Ayuda:
        QTextStream(stdout) << texto_ayuda();
        return 0;
    case LineaComandos::Error:
        QTextStream(stderr) << linea.error << "\nPruebe «orvelina --help».\n";
        return 2;
    case LineaComandos::PreparoServidor:
        return preparo_servidor_en_consola(argc, argv, linea.parametros);
    case LineaComandos::Arranco:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    QApplication::setApplicationVersion(QString::fromLatin1(version));
    instalo_traducciones();
    instalo_tema_iconos();
    instalo_dialogos_segun_entorno();
    instalo_preguntas_reporte();

    // Until the samples are loaded.
    std::unique_ptr<QLockFile> turnoDemo;
    if (linea.demo) {
        turnoDemo = espero_turno_demo();
        QString error;
        if (!preparo_entorno_demo(&error)) {
            mensaje_error(error);
            return 1;
        }
    }
    leo_usuario_aduana();

    // The connections are opened while the splash and the main window are
    // made.
    AperturaConexiones apertura(linea.parametros);
    // Before the first font is looked up (the splash's), while the
    // connections open.
    cargo_configuracion_fuentes();
    auto *inicio = new Tinicio;
    inicio->show();
    inicio->repaint();
    QApplication::processEvents();

    TPrincipal principal;
    Tt t;
    t.conservo_columnas = true;
    if (const auto fin = t.FormCreate(linea.parametros, &apertura)) {
        delete inicio;
        return *fin;
    }
    ObjetosGlobales &og = *t.objetos();
    principal.setObjetos(&og);
    principal.setSplash(inicio);
    // The print-parameter, spreadsheet-output and operator forms are made
    // where they are shown (a print job makes its own print-parameter form):
    // none is needed before the main window, and an instance made here would
    // never be shown.
    try {
        if (linea.demo) {
            cargo_datos_demo(og);
            preparo_efactura_demo(og, linea.servicioEfactura);
        }
    } catch (const std::exception &e) {
        mensaje_error(QStringLiteral("No se pudo iniciar el sistema:\n") + exceptionText(e));
        principal.setSplash(nullptr);
        delete inicio;
        return 1;
    }
    turnoDemo.reset();

    // The first activation's objects check their columns from the start-up's
    // catalogue read; it is let go once they are made.
    QObject::connect(&principal, &TPrincipal::activado, &principal, [&t] { t.suelto_columnas(); });
    const bool salir = qEnvironmentVariable("ORV_EXIT_AFTER_START") == u"1";
    if (salir) {
        QObject::connect(&principal, &TPrincipal::activado, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    // Laid out before its window exists, so that the window is made with its
    // size limits instead of being told them afterwards.
    principal.layout()->activate();
    principal.showMaximized();
    principal.activateWindow();
    if (salir) {
        // A platform without window activation still completes start-up.
        QTimer::singleShot(0, &principal, [&principal] {
            if (!principal.Primera)
                return;
            try {
                principal.FormActivate();
            } catch (const std::exception &e) {
                mensaje_error(exceptionText(e));
                QCoreApplication::exit(1);
            }
        });
    }
    return app.exec();
}
