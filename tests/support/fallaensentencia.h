// SPDX-License-Identifier: LicenseRef-Orvelina
// While it lives, makes one statement the program runs on a connection fail:
// the first one, from the desde-th on (counting from 1), that names a table
// of the connection after into, update, from or join. Just before it the
// table is renamed away on the same connection, so the statement fails as a
// missing table does on either engine; inside the program's transaction the
// rename goes with its rollback. Whatever is left of it is undone before each
// later statement and when the object dies, also when a rollback of the
// program's took back a renaming back; a name that is no table of the
// connection is left alone, so that no statement of the test's fails inside
// the program's transaction (PostgreSQL would refuse the rest of it).
// fallo_cada_sentencia (below) walks a save through each of its statements
// in turn.
//
// With rehuso, the engine instead refuses the commit of the first
// transaction opened before that statement: a row that a deferred reference
// refuses is written before the transaction's first statement, and such a
// reference is checked only at commit, on either engine. The rollback takes
// the row away.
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
    FallaEnSentencia(DBConn *db, int desde, bool rehuso = false)
        : db_(db), base_(QSqlDatabase::database(db->connectionName(), false)), desde_(desde), rehuso_(rehuso),
          antes_([this](const QString &sentencia) { antes_de(sentencia); })
    {
        if (!rehuso_)
            return;
        QSqlQuery q(base_);
        q.exec(QStringLiteral("create table orv_rehuso_padre (id integer primary key)"));
        q.exec(QStringLiteral("create table orv_rehuso_hijo (padre integer references orv_rehuso_padre (id) "
                              "deferrable initially deferred)"));
        if (db_->motor == Motor::Sqlite)
            q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    ~FallaEnSentencia()
    {
        devuelvo();
        if (!rehuso_)
            return;
        QSqlQuery q(base_);
        if (db_->motor == Motor::Sqlite)
            q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        q.exec(QStringLiteral("drop table orv_rehuso_hijo"));
        q.exec(QStringLiteral("drop table orv_rehuso_padre"));
    }
    FallaEnSentencia(const FallaEnSentencia &) = delete;
    FallaEnSentencia &operator=(const FallaEnSentencia &) = delete;

    // The number of the statement made to fail; 0 when none was.
    int fallada() const { return fallada_; }
    // Its text.
    QString sentencia() const { return sentencia_; }
    // Whether a transaction was opened, before any statement failed, and its
    // commit refused.
    bool rehusado() const { return rehusado_; }

private:
    static QString aparte(const QString &tabla) { return QStringLiteral("orv_falla_") + tabla; }

    void antes_de(const QString &sentencia)
    {
        devuelvo();
        if (rehuso_ && !rehusado_ && fallada_ == 0 && db_->inTransaction())
            rehusado_ = QSqlQuery(base_).exec(QStringLiteral("insert into orv_rehuso_hijo (padre) values (1)"));
        ++vistas_;
        // One failure at a time: a try whose commit is refused has no
        // statement failing as well.
        if (fallada_ != 0 || rehusado_ || vistas_ < desde_)
            return;
        static const QRegularExpression re(QStringLiteral("\\b(?:into|update|from|join)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sentencia);
        if (!m.hasMatch())
            return;
        const QString tabla = m.captured(1);
        if (!existe(tabla) || !QSqlQuery(base_).exec(QStringLiteral("alter table ") + tabla +
                                                     QStringLiteral(" rename to ") + aparte(tabla)))
            return;
        apartada_ = tabla;
        fallada_ = vistas_;
        sentencia_ = sentencia;
    }

    // The table renamed away back under its name, unless a rollback already
    // gave it back. Kept in mind for the object's life: a renaming back done
    // inside a transaction the program then rolls back is done again.
    void devuelvo()
    {
        if (!apartada_.isEmpty() && existe(aparte(apartada_)))
            QSqlQuery(base_).exec(QStringLiteral("alter table ") + aparte(apartada_) + QStringLiteral(" rename to ") +
                                  apartada_);
    }

    // Asked of the catalogue, which refuses nothing inside a transaction.
    bool existe(const QString &tabla)
    {
        QSqlQuery q(base_);
        q.prepare(db_->motor == Motor::Postgresql
                      ? QStringLiteral("select to_regclass(?) is not null")
                      : QStringLiteral("select count(*) > 0 from sqlite_master where type = 'table' and "
                                       "lower(name) = lower(?)"));
        q.addBindValue(tabla);
        return q.exec() && q.next() && q.value(0).toBool();
    }

    DBConn *db_;
    QSqlDatabase base_;
    int desde_;
    bool rehuso_;
    bool rehusado_ = false;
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

// What salvo gave; a failure it raised is a save told as not done, with the
// failure's text (never an empty one) as what the clerk was told.
inline Intento intento_de(const std::function<Intento()> &salvo)
{
    try {
        return salvo();
    } catch (const std::exception &e) {
        const QString aviso = QString::fromUtf8(e.what());
        return {false, aviso.isEmpty() ? QStringLiteral("?") : aviso};
    }
}

// Runs salvo with its 1st, 2nd, ... statement on db failing, and then with
// the commit of its transaction refused (a try that opens none, a read, has
// nothing to refuse), until a try stores the document; after each try that did not, checks that the clerk
// was told, that no transaction is left open, and whatever revision checks
// (under a trace naming the failed statement). A failure raised by salvo
// counts as told. Gives how many tries failed.
inline int fallo_cada_sentencia(DBConn *db, const std::function<Intento()> &salvo,
                                const std::function<void()> &revision)
{
    int fallos = 0;
    bool rehusado = false;
    for (int n = 1;; ++n) {
        Intento i;
        QString sentencia;
        bool commit = false;
        {
            FallaEnSentencia falla(db, n, !rehusado);
            i = intento_de(salvo);
            const int vistas = n;
            n = falla.fallada();
            sentencia = falla.sentencia();
            if (n == 0 && falla.rehusado()) {
                rehusado = commit = true;
                n = vistas - 1;
                sentencia = QStringLiteral("commit");
                // Told as stored, it is not: the loop goes on to the checks.
                EXPECT_FALSE(i.grabado) << "a refused commit told as stored";
                i.grabado = false;
            }
        }
        if (!commit && (i.grabado || n == 0)) {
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

// Saves a new document, that prepara makes each time, with its 1st, 2nd, ...
// statement on db failing, to the last statement it runs: after the commit
// too (the sending, the texts the clerk is shown). After each try checks
// that the save was told as done exactly when guardado finds the document
// stored, that a save not done was told why, and that no transaction is left
// open (under a trace naming the failed statement). A failure raised by
// salvo is a save told as not done. Gives how many failed tries stored it.
inline int fallo_cada_sentencia_aun_tras_el_commit(DBConn *db, const std::function<void()> &prepara,
                                                   const std::function<Intento()> &salvo,
                                                   const std::function<bool()> &guardado)
{
    int tras = 0;
    for (int n = 1;; ++n) {
        prepara();
        Intento i;
        QString sentencia;
        {
            FallaEnSentencia falla(db, n);
            i = intento_de(salvo);
            n = falla.fallada();
            sentencia = falla.sentencia();
        }
        if (n == 0) {
            EXPECT_TRUE(i.grabado) << i.aviso.toStdString();
            return tras;
        }
        SCOPED_TRACE(sentencia.toStdString());
        const bool esta = guardado();
        EXPECT_EQ(i.grabado, esta) << i.aviso.toStdString();
        EXPECT_TRUE(esta || !i.aviso.isEmpty());
        EXPECT_FALSE(hay_transaccion_abierta());
        tras += esta ? 1 : 0;
    }
}
