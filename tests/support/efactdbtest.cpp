// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactdbtest.h"

#include "common/settings.h"
#include "data/timpquery.h"
#include "efactura/servicioefactura.h"

void EfactDbTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    registroAnterior_ = qgetenv("ORV_REGISTRY_FILE");
    registroPropio_ = true;
    qputenv("ORV_REGISTRY_FILE", (tempDir() + QStringLiteral("/registro.ini")).toLocal8Bit());
    ws = std::make_unique<FakeEfactService>();
    ASSERT_TRUE(ws->isListening());
    grabo_cfg(QString::fromLatin1(EFACT_SECCION_CFG), QString::fromLatin1(EFACT_CLAVE_DIRECCION), ws->baseUrl());
}

void EfactDbTest::TearDown()
{
    ws.reset();
    if (registroPropio_ && registroAnterior_.isEmpty())
        qunsetenv("ORV_REGISTRY_FILE");
    else if (registroPropio_)
        qputenv("ORV_REGISTRY_FILE", registroAnterior_);
    DbTest::TearDown();
}

QStringList EfactDbTest::filas(const QString &sql) { return filas_sql(db(), sql, QStringLiteral("~")); }
