// SPDX-License-Identifier: LicenseRef-Orvelina
// A database test of the e-invoicing objects: a fresh database, a settings
// store of its own, and the loopback e-invoicing service that the service
// base address setting points to.
#pragma once

#include "fakeefactservice.h"
#include "testdb.h"

#include <QByteArray>
#include <memory>

class EfactDbTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of a query as "a|b|c" texts (NULL shown as "~"), for comparing tables.
    QStringList filas(const QString &sql);
    int cuenta(const QString &sql) { return scalar(db(), sql).toInt(); }

    std::unique_ptr<FakeEfactService> ws;

private:
    QByteArray registroAnterior_;
    bool registroPropio_ = false;
};
