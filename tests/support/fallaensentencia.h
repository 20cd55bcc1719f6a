// SPDX-License-Identifier: LicenseRef-Orvelina
// While it lives, makes one statement the program runs on a connection fail:
// the first one, from the desde-th on (counting from 1), that names a table
// of the connection after into, update, from or join. Just before it the
// table is renamed away on the same connection, so the statement fails as a
// missing table does on either engine; inside the program's transaction the
// rename goes with its rollback, and whatever is left of it is undone before
// the next statement and when the object dies. fallo_cada_sentencia (below)
// walks a save through each of its statements in turn.
#pragma once

#include "antesdesentencia.h"

#include "data/dbconn.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <exception>
#include <functional>
#include <gtest/gtest.h>

class FallaEnSentencia {
public:
    FallaEnSentencia(DBConn *db, int desde)
        : base_(QSqlDatabase::database(db->connectionName(), false)), desde_(desde),
          antes_([this](const QString &sentencia) { antes_de(sentencia); })
    {}
    ~FallaEnSentencia() { devuelvo(); }
    FallaEnSentencia(const FallaEnSentencia &) = delete;
    FallaEnSentencia &operator=(const FallaEnSentencia &) = delete;

    // The number of the statement made to fail; 0 when none was.
    int fallada() const { return fallada_; }
    // Its text.
    QString sentencia() const { return sentencia_; }

private:
    static QString aparte(const QString &tabla) { return QStringLiteral("orv_falla_") + tabla; }

    void antes_de(const QString &sentencia)
    {
        devuelvo();
        ++vistas_;
        if (fallada_ != 0 || vistas_ < desde_)
            return;
        static const QRegularExpression re(QStringLiteral("\\b(?:into|update|from|join)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sentencia);
        if (!m.hasMatch())
            return;
        const QString tabla = m.captured(1);
        if (!QSqlQuery(base_).exec(QStringLiteral("alter table ") + tabla + QStringLiteral(" rename to ") +
                                   aparte(tabla)))
            return;
        apartada_ = tabla;
        fallada_ = vistas_;
        sentencia_ = sentencia;
    }

    // The table renamed away back under its name, unless a rollback already
    // gave it back.
    void devuelvo()
    {
        if (apartada_.isEmpty())
            return;
        QSqlQuery(base_).exec(QStringLiteral("alter table ") + aparte(apartada_) + QStringLiteral(" rename to ") +
                              apartada_);
        apartada_.clear();
    }

    QSqlDatabase base_;
    int desde_;
    int vistas_ = 0;
    int fallada_ = 0;
    QString apartada_;
    QString sentencia_;
    AntesDeSentencia antes_;
};

// What one try of a save gave: whether it stored the document, and what the
// clerk is told (empty for nothing).
struct Intento {
    bool grabado = false;
    QString aviso;
};

// Runs salvo with its 1st, 2nd, ... statement on db failing, until a try
// stores the document; after each try that did not, checks that the clerk
// was told, that no transaction is left open, and whatever revision checks
// (under a trace naming the failed statement). A failure raised by salvo
// counts as told. Gives how many tries failed.
inline int fallo_cada_sentencia(DBConn *db, const std::function<Intento()> &salvo,
                                const std::function<void()> &revision)
{
    int fallos = 0;
    for (int n = 1;; ++n) {
        Intento i;
        QString sentencia;
        {
            FallaEnSentencia falla(db, n);
            try {
                i = salvo();
            } catch (const std::exception &e) {
                i = {false, QString::fromUtf8(e.what())};
                if (i.aviso.isEmpty())
                    i.aviso = QStringLiteral("?");
            }
            n = falla.fallada();
            sentencia = falla.sentencia();
        }
        if (i.grabado || n == 0) {
            // Nothing failed, or a failure past the commit told beside the
            // stored document.
            EXPECT_TRUE(i.grabado) << i.aviso.toStdString();
            EXPECT_TRUE(n == 0 || !i.aviso.isEmpty()) << sentencia.toStdString();
            return fallos;
        }
        SCOPED_TRACE(sentencia.toStdString());
        ++fallos;
        EXPECT_FALSE(i.aviso.isEmpty());
        EXPECT_FALSE(hay_transaccion_abierta());
        revision();
    }
}
