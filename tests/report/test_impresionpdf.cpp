// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/impresionpdf.h"
#include "variableentorno.h"

#include "common/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The job goes to CUPS through lp: a workstation without the CUPS client
// has no lp, and that is what the clerk is told, not that lp refused the
// job; one lp refuses is told as refused.
TEST(EnvioACups, AMissingLpIsToldApartFromOneThatRefusesTheJob)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    QFile(pdf).open(QIODevice::WriteOnly);
    const QString lp = dir.filePath(QStringLiteral("lp"));
    VariableEntorno path("PATH", QFile::encodeName(dir.path()));
    const struct {
        const char *caso;
        const char *guion; // nullptr: no lp at all
        QString error;
    } casos[] = {
        {"no lp on the workstation", nullptr,
         QStringLiteral("No se pudo enviar el PDF a la impresora Oficina: no se encontro el programa de impresion lp")},
        {"lp refuses the job", "exit 1",
         QStringLiteral("No se pudo enviar el PDF a la impresora Oficina: el programa de impresion lp no lo acepto")},
        {"lp takes the job", "exit 0", QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(lp);
        if (c.guion) {
            QFile f(lp);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("#!/bin/sh\n") + c.guion + '\n');
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QString error;
        try {
            envio_a_cups(pdf, QStringLiteral("Oficina"), 1);
        } catch (const EOrvError &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
    }
}
