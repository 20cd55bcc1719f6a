// SPDX-License-Identifier: LicenseRef-Orvelina
// The one way to run statements in a transaction. A document's save goes
// through salvo_en_transaccion (below); a delete or any other group of
// statements opens a guard on its connection, runs them and confirms:
//
//     Transaccion t(cons.Database);
//     ...statements...
//     t.confirmo();
//
// Guards nest: the outermost begins and commits, an inner one joins it. A
// guard destroyed without confirming (an exception went through it) rolls
// back; inside another guard it dooms the whole transaction, so the outer
// confirm raises instead of committing half a document. A commit the engine
// refuses raises too: the stored rows are as they were, and the caller must
// not report the document as saved.
//
// No network call (posting a CFE, mail, a download) runs while a guard is
// open: such calls begin with exijo_sin_transaccion().
#pragma once

#include <QString>
#include <QtGlobal>

class DBConn;

class Transaccion {
public:
    // Begins (outermost) or joins the connection's transaction; raises when
    // the engine refuses to begin. A null connection makes a guard that does
    // nothing.
    explicit Transaccion(DBConn *db);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    // Ends this level: the outermost commits. Raises when the commit is
    // refused or an inner level failed.
    void confirmo();

private:
    DBConn *db_;
    bool cerrada_ = false;
};

// A turn several workstations take one after the other on a shared
// database, held from construction to destruction: on a server, a lock of
// the session under that key, taken waiting as long as the holder takes
// (another workstation's upgrade or first copy), and let go at the end;
// where the engine has none (SQLite, whose transactions take the write
// lock as they begin), nothing. Taken outside any transaction.
class TurnoSesion {
public:
    TurnoSesion(DBConn *db, qint64 clave);
    ~TurnoSesion();
    TurnoSesion(const TurnoSesion &) = delete;
    TurnoSesion &operator=(const TurnoSesion &) = delete;

private:
    DBConn *db_;
    qint64 clave_;
    bool tomado_ = false;
};

// Raises when any connection has a transaction open: called before a
// network call, named by que in the message.
void exijo_sin_transaccion(const QString &que);

// The one way to save a document: f runs inside one transaction of db. A key
// the save gave the document (codigo was 0 before) goes back to 0 when the
// save fails: the rolled-back reservation no longer holds it, and the next
// save must reserve again.
//
//     salvo_en_transaccion(cons.Database, Codigo, [&] {
//         if (Codigo == 0)
//             Codigo = proximo_codigo(cons, "TR000043");
//         actualizo_fila(cons, campos());
//         ...lines, links...
//     });
template <typename F>
void salvo_en_transaccion(DBConn *db, int &codigo, F &&f)
{
    const int antes = codigo;
    try {
        Transaccion transaccion(db);
        f();
        transaccion.confirmo();
    } catch (...) {
        codigo = antes;
        throw;
    }
}
