// SPDX-License-Identifier: LicenseRef-Orvelina
// Small fixtures of the data-check screens: invoices, receipts, credit
// notes and paper debit notes written straight into their tables on the
// sample site, with the stored balance each test wants (a wrong one
// included), and the tables read back as text to compare before and after.
#pragma once

#include "sitiodemo.h"
#include "variableentorno.h"

#include "common/lanzador.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <initializer_list>

// A fixture on top of the sample site. It writes documents straight into their tables, so each
// test controls every stored value, including a balance that disagrees with its payments.
class DocumentosControlTest : public SitioDemoTest {
protected:
    // What the desktop was asked to open (spreadsheets and reports, written
    // under a home folder of the test's own); abre false: nothing opens.
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        // When the base setup skipped the test (for example, with no sample site) or failed, no
        // opener is installed and nothing further is prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This replaces the desktop opener for the test. Every URL is recorded in abiertos, and
        // the value of abre decides whether the open counts as done, so a test can set abre false
        // to see how an unopenable file is handled.
        orv::setAbridor([this](const QUrl &u) {
            abiertos << u;
            return abre;
        });
    }
    QList<QUrl> abiertos;
    bool abre = true;
    // casa is declared before home_ and config_. Members are built in declaration order, so the
    // folder exists before HOME and XDG_CONFIG_HOME point into it. They are destroyed in reverse
    // order, so both variables are restored before the folder goes.
    QTemporaryDir casa;
    VariableEntorno home_{"HOME", casa.path().toLocal8Bit()};
    VariableEntorno config_{"XDG_CONFIG_HOME", (casa.path() + QStringLiteral("/.config")).toLocal8Bit()};

    // The values written to the moneda columns for the two currencies the tests use.
    static constexpr int kPesos = 858;
    static constexpr int kDolares = 840;

    // One payment of a receipt, or one line of a credit note. Only credit notes use tasa, and it
    // defaults to "0".
    struct Aplicado {
        int factura;
        const char *importe;
        const char *tasa = "0";
    };

    // Each QString::arg call fills the lowest-numbered marker still left, so the calls must follow
    // %1 to %9 in order. The two-argument calls fill %3 and %4, then %7 and %8. total and saldo go
    // into the SQL unquoted, so they must be plain numbers such as "100.50". A saldo different
    // from total plants a balance that the payments do not explain.
    void factura(int codigo, int numero, int cliente, int moneda, const char *total, const char *saldo, int anulado = 0,
                 const char *fecha = "2024-05-02", const QString &nombre = QString())
    {
        exec(db(),
             QStringLiteral("insert into TR000043 (codigo, numero, TipoCFE, serie, fecha, cliente, cod_cli, moneda, "
                            "total, saldo, anulado, formapago) values (%1, %2, '111', 'A', '%3', '%4', %5, %6, %7, "
                            "%8, %9, 1)")
                 .arg(codigo)
                 .arg(numero)
                 .arg(QLatin1String(fecha), nombre.isEmpty() ? QStringLiteral("CLIENTE %1").arg(cliente) : nombre)
                 .arg(cliente)
                 .arg(moneda)
                 .arg(QLatin1String(total), QLatin1String(saldo))
                 .arg(anulado));
    }

    void recibo(int numero, int cliente, int moneda, const char *total, std::initializer_list<Aplicado> items,
                int anulado = 0, const QString &nombre = QString())
    {
        // The receipt header is stored with the total given here. It is not summed from the items,
        // so a test can make the two disagree.
        exec(db(),
             QStringLiteral("insert into TR000046 (numero, fecha, cod_cli, cliente, moneda, total, anulado) values "
                            "(%1, '2024-05-10', %2, '%3', %4, %5, %6)")
                 .arg(numero)
                 .arg(cliente)
                 .arg(nombre.isEmpty() ? QStringLiteral("CLIENTE %1").arg(cliente) : nombre)
                 .arg(moneda)
                 .arg(QLatin1String(total))
                 .arg(anulado));
        // Items are numbered from 1, in the order they are listed.
        int item = 0;
        for (const Aplicado &a : items)
            exec(db(),
                 QStringLiteral("insert into TR000047 (numero, item, concepto, factura, importe, comision) values "
                                "(%1, %2, 'PAGO', %3, %4, 0)")
                     .arg(numero)
                     .arg(++item)
                     .arg(a.factura)
                     .arg(QLatin1String(a.importe)));
    }

    void credito(int codigo, int numero, int cliente, int moneda, const char *total,
                 std::initializer_list<Aplicado> lineas, int anulado = 0, const QString &nombre = QString())
    {
        // The credit note header is keyed by codigo. Its lines below store that codigo in their
        // numero column.
        exec(db(),
             QStringLiteral("insert into TR000051 (codigo, numero, TipoCFE, serie, fecha, cod_cli, cliente, moneda, "
                            "total, anulado) values (%1, %2, '112', 'A', '2024-05-12', %3, '%4', %5, %6, %7)")
                 .arg(codigo)
                 .arg(numero)
                 .arg(cliente)
                 .arg(nombre.isEmpty() ? QStringLiteral("CLIENTE %1").arg(cliente) : nombre)
                 .arg(moneda)
                 .arg(QLatin1String(total))
                 .arg(anulado));
        int item = 0;
        // The iva flag is 0 only when tasa is exactly the text "0". Any other text, even "0.0",
        // gives 1, and tasa is also stored as the line's rate.
        for (const Aplicado &l : lineas)
            exec(db(),
                 QStringLiteral("insert into TR000052 (numero, item, factura, descripcion, iva, importe, TasaIVA) "
                                "values (%1, %2, %3, 'BONIFICACION', %4, %5, %6)")
                     .arg(codigo)
                     .arg(++item)
                     .arg(l.factura)
                     .arg(QLatin1String(l.tasa) == QLatin1String("0") ? 0 : 1)
                     .arg(QLatin1String(l.importe), QLatin1String(l.tasa)));
    }

    // A current-account movement; an empty name is stored as none.
    void movimiento(int codigo, const char *tipo, int documento, int numero, int cliente, const QString &nombre)
    {
        // Every movement is stored with moneda 858, an amount of 100 and the same date. The name
        // is filled into %3 and the type into %4 by the two-argument call. A documento of 0 or
        // less is stored as null.
        exec(db(),
             QStringLiteral("insert into TR000045 (codigo, cod_cli, cliente, tipo, moneda, numero, importe, fecha, "
                            "documento) values (%1, %2, %3, '%4', 858, %5, 100, '2024-05-02', %6)")
                 .arg(codigo)
                 .arg(cliente)
                 .arg(nombre.isEmpty() ? QStringLiteral("null") : u'\'' + nombre + u'\'', QLatin1String(tipo))
                 .arg(numero)
                 .arg(documento > 0 ? QString::number(documento) : QStringLiteral("null")));
    }

    // Each stored balance, "key|balance" by key, to the cent.
    QStringList saldos()
    {
        QStringList s;
        // Null cells come back as the text "null" and are kept as they are. Any other balance is
        // re-read as Dinero and printed with two decimals, so "100.5" and "100.50" compare equal.
        for (const QString &f : filas_sql(db(), QStringLiteral("select codigo, saldo from TR000043 order by codigo"),
                                          QStringLiteral("null"))) {
            const QStringList p = f.split(u'|');
            s << p[0] + u'|' + (p[1] == QLatin1String("null") ? p[1] : Dinero::de_texto(p[1]).texto(2));
        }
        return s;
    }

    // The client columns of the tables a move writes, row by row.
    QStringList clientes_guardados()
    {
        QStringList t;
        // Every row is prefixed with its table's letter, so all four tables can be compared as one
        // list. Null names show as "null".
        for (const char *s : {"select 'F', codigo, cod_cli, cliente from TR000043 order by codigo",
                              "select 'R', numero, cod_cli, cliente from TR000046 order by numero",
                              "select 'C', codigo, cod_cli, cliente from TR000051 order by codigo",
                              "select 'M', codigo, cod_cli, cliente from TR000045 order by codigo"})
            t << filas_sql(db(), QLatin1String(s), QStringLiteral("null"));
        return t;
    }
};
