// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/programa.h"

#include "app/datosdemo.h"
#include "app/dialogosstderr.h"
#include "app/entornodemo.h"
#include "app/tinicio.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "common/error.h"
#include "common/mensajes.h"
#include "data/objetosglobales.h"
#include "transport/oeaform.h"
#include "transport/oeaoperador.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <fenv.h>

int programa(int argc, char **argv, const char *version)
{
    // Division by zero, overflow and invalid operations give infinity or NaN.
    fedisableexcept(FE_ALL_EXCEPT);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    QApplication::setApplicationVersion(QString::fromLatin1(version));
    const QStringList parametros = app.arguments().mid(1);
    if (parametros.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "Facturacion Orvelina " << version << Qt::endl;
        return 0;
    }
    instalo_dialogos_segun_entorno();

    const bool demo = parametros.contains(QStringLiteral("--demo"));
    if (demo) {
        QString error;
        if (!preparo_entorno_demo(&error)) {
            mensaje_error(error);
            return 1;
        }
    }
    leo_usuario_aduana();

    auto *inicio = new Tinicio;
    inicio->show();
    inicio->repaint();
    QApplication::processEvents();

    TPrincipal principal;
    Tt t;
    if (const auto fin = t.FormCreate(parametros)) {
        delete inicio;
        return *fin;
    }
    // The print-parameter form and the spreadsheet-output chooser are
    // created here when their subsystems land.
    ObjetosGlobales &og = *t.objetos();
    TformOEA formOEA(og.paises1, og.rolesOea);
    TformOperador formOperador(og.paises1, og.rolesOea);
    principal.setObjetos(&og);
    principal.setSplash(inicio);
    if (demo) {
        try {
            cargo_datos_demo(og);
        } catch (const std::exception &e) {
            mensaje_error(QStringLiteral("No se pudieron cargar los datos de muestra:\n") + exceptionText(e));
            return 1;
        }
    }

    const bool salir = qEnvironmentVariable("ORV_EXIT_AFTER_START") == u"1";
    if (salir) {
        QObject::connect(&principal, &TPrincipal::activado, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    principal.showMaximized();
    principal.activateWindow();
    if (salir) {
        // A platform without window activation still completes start-up.
        QTimer::singleShot(0, &principal, [&principal] {
            if (principal.Primera)
                principal.FormActivate();
        });
    }
    return app.exec();
}
