// SPDX-License-Identifier: LicenseRef-Orvelina
// The port the tests use for "nothing answers there" stays so while the
// test runs: the tests of other binaries run at the same time and open
// servers of their own, on ports the system hands out.
#include "loopbackserver.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

TEST(PuertoCerrado, NoServerCanTakeItAndAConnectionIsRefused)
{
    const quint16 puerto = LoopbackServer::closedPort();
    ASSERT_NE(puerto, 0);
    for (const QHostAddress &direccion : {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::AnyIPv4)}) {
        QTcpServer otro;
        EXPECT_FALSE(otro.listen(direccion, puerto))
            << "a server took the closed port on " << direccion.toString().toStdString();
    }
    for (int vez = 0; vez < 2; ++vez) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, puerto);
        EXPECT_FALSE(s.waitForConnected(10000));
        EXPECT_EQ(s.error(), QAbstractSocket::ConnectionRefusedError) << s.errorString().toStdString();
    }
}
