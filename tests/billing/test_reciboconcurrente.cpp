// SPDX-License-Identifier: LicenseRef-Orvelina
// Two processes save new receipts under the same numbers at the same time,
// as two workstations whose clerks were offered the same number do: each
// number goes to exactly one of them, whole; the other is told and none of
// its rows stays; nothing is lost.
#include "efactdbtest.h"
#include "puestos.h"
#include "scripteddialogs.h"

#include "billing/cuentacorriente.h"
#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "data/dbconn.h"
#include "data/tablas.h"
#include "data/timpquery.h"

#include <QMap>
#include <QTextStream>

namespace {

constexpr int kRecibos = 60;

} // namespace

// One workstation, run as a child process by the test below: saves new
// receipts 1 to ORV_RECIBOS on the data source ORV_RECIBO_ALIAS, each with
// an item and an instrument named after ORV_RECIBO_PUESTO, and prints
// "tomado N" for each it got and "avisado N" for each it was told is taken.
TEST(ReciboConcurrente, Puesto)
{
    const QString alias = qEnvironmentVariable("ORV_RECIBO_ALIAS");
    if (alias.isEmpty())
        GTEST_SKIP() << "a workstation of the two-process test";
    DBConn c;
    TDBParameters p;
    p.Alias = alias;
    ASSERT_TRUE(c.Connect(p)) << c.lastError().toStdString();
    const QString puesto = qEnvironmentVariable("ORV_RECIBO_PUESTO");
    numeros contadores(&c);
    Pagos pagos(&c);
    feCuentaCorriente cuenta(&c);
    recibo r(&c);
    recibo::Vinculos v;
    v.cuenta = &cuenta;
    v.pagos = &pagos;
    v.numeros = &contadores;
    r.vinculo(v);
    ScriptedDialogs dialogos;
    QTextStream salida(stdout);

    espero_largada();
    for (int n = 1; n <= qEnvironmentVariableIntValue("ORV_RECIBOS"); ++n) {
        r.inicializo();
        pagos.inicializar();
        r.numero = n;
        r.cliente = 1;
        r.moneda = 858;
        item_recibo *i = r.add();
        i->concepto = puesto;
        i->importe = n;
        Pago *pago = pagos.add();
        pago->documento = puesto;
        pago->moneda = 858;
        pago->importe = n;
        dialogos.messages.clear();
        const recibo::Grabacion g = r.salvo();
        ASSERT_TRUE(dialogos.messages.isEmpty());
        if (g) {
            salida << "tomado " << n << Qt::endl;
        } else {
            ASSERT_TRUE(g.aviso.contains(QStringLiteral("ya fue tomado"))) << g.aviso.toStdString();
            salida << "avisado " << n << Qt::endl;
        }
    }
}

class ReciboConcurrenteTest : public EfactDbTest {};

TEST_P(ReciboConcurrenteTest, EachNumberGoesWholeToOneWorkstationAndTheOtherIsTold)
{
    {
        // The tables, as the table script and the first workstation to
        // start make them.
        TImpQuery q(db());
        for (const Tabla *t : {&tablas::TR000046, &tablas::TR000047, &tablas::C0000016, &tablas::TR000050})
            sql::aseguro_tabla(q, *t);
        recibo primero(db());
    }
    const QStringList nombres{"PUESTO A", "PUESTO B"};
    QList<QList<QPair<QString, QString>>> puestos;
    for (const QString &puesto : nombres)
        puestos.append({{"ORV_RECIBO_ALIAS", "TESTDB"},
                        {"ORV_RECIBO_PUESTO", puesto},
                        {"ORV_RECIBOS", QString::number(kRecibos)}});
    const QList<SalidaPuesto> salidas = corro_puestos("ReciboConcurrente.Puesto", odbcIniPath(), tempDir(), puestos);
    QMap<int, QString> tomados;
    QMap<int, int> avisos;
    for (int k = 0; k < salidas.size(); ++k) {
        EXPECT_TRUE(salidas[k].paso()) << salidas[k].codigo << salidas[k].salida.toStdString();
        for (const QString &linea : salidas[k].salida.split(u'\n')) {
            const QStringList partes = linea.trimmed().split(u' ');
            if (partes.size() != 2)
                continue;
            if (partes[0] == QLatin1String("tomado")) {
                EXPECT_FALSE(tomados.contains(partes[1].toInt())) << linea.toStdString();
                tomados.insert(partes[1].toInt(), nombres[k]);
            } else if (partes[0] == QLatin1String("avisado")) {
                ++avisos[partes[1].toInt()];
            }
        }
    }

    // Every number saved once, whole, by the workstation that was not told.
    ASSERT_EQ(tomados.size(), kRecibos);
    for (int n = 1; n <= kRecibos; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(avisos.value(n), 1);
        const QString cerca = QStringLiteral(" where %1 = %2");
        EXPECT_EQ(filas("select total from TR000046" + cerca.arg("numero").arg(n)), QStringList{QString::number(n)});
        EXPECT_EQ(filas("select concepto, importe from TR000047" + cerca.arg("numero").arg(n)),
                  QStringList{tomados[n] + u'|' + QString::number(n)});
        EXPECT_EQ(filas("select documento from C0000016" + cerca.arg("recibo").arg(n)), QStringList{tomados[n]});
    }
    EXPECT_EQ(cuenta("select count(*) from TR000046"), kRecibos);
    EXPECT_EQ(cuenta("select count(*) from TR000047"), kRecibos);
    EXPECT_EQ(cuenta("select count(*) from C0000016"), kRecibos);
    EXPECT_EQ(cuenta("select count(distinct codigo) from C0000016"), kRecibos);
    EXPECT_EQ(filas("select numero from TR000050 where tipo = 'R'"), QStringList{QString::number(kRecibos + 1)});
}

ORV_DB_TEST_SUITE(ReciboConcurrenteTest);
