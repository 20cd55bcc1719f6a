// SPDX-License-Identifier: LicenseRef-Orvelina
// A system with the printers "Oficina" and "Deposito" where lp only records
// what it would print (and keeps a copy of the file, as the spooler does),
// and a clerk who answers the print dialog as told. Each puts the previous
// function back when it goes.
#pragma once

#include "lanzamientos.h"
#include "report/impresionpdf.h"

#include <QFile>
#include <QQueue>
#include <QTemporaryDir>

class ImpresorasDePrueba {
public:
    ImpresorasDePrueba()
    {
        lista_ = setListaImpresoras([] { return QStringList{QStringLiteral("Oficina"), QStringLiteral("Deposito")}; });
        elige_ = setEligeImpresora([this](const QString &actual, int copias) -> std::optional<EleccionImpresora> {
            preguntas << QStringLiteral("%1 x%2").arg(actual).arg(copias);
            return respuestas.isEmpty() ? std::nullopt : respuestas.dequeue();
        });
        lp.alEjecutar = [this](const QStringList &a) {
            copia_ = a.isEmpty() ? QString() : spool_.filePath(QString::number(lp.runs) + QStringLiteral(".pdf"));
            if (!copia_.isEmpty())
                QFile::copy(a.last(), copia_);
        };
    }
    ~ImpresorasDePrueba()
    {
        setListaImpresoras(lista_);
        setEligeImpresora(elige_);
    }
    ImpresorasDePrueba(const ImpresorasDePrueba &) = delete;
    ImpresorasDePrueba &operator=(const ImpresorasDePrueba &) = delete;

    // The last lp command without its file, the file it was given, and the
    // spooler's copy of it.
    QStringList orden() const { return lp.args.mid(0, lp.args.size() - 1); }
    QString archivo() const { return lp.args.isEmpty() ? QString() : lp.args.last(); }
    QString impreso() const { return copia_; }

    EjecucionRecorder lp; // lp.result false: lp fails (an unknown queue, no spooler)
    QQueue<std::optional<EleccionImpresora>> respuestas; // empty: cancelled
    QStringList preguntas;                               // "<offered printer> x<copies>" each time asked

private:
    ListaImpresoras lista_;
    EligeImpresora elige_;
    QTemporaryDir spool_;
    QString copia_;
};
