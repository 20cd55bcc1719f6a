// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tcaes.h"

#include "common/fechas.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/tipos_doc_dgi.h"

#include <QTreeWidget>

void TCaes::cargo(TImpQuery &cons)
{
    Clear();
    sql::abro(cons, {QStringLiteral("SELECT * FROM DGI00005"),
                       QStringLiteral("order by ") + cons.FieldName(QStringLiteral("Tipo_documento")) +
                           QStringLiteral(",hasta")});
    while (!cons.Eof()) {
        TCae *c = add();
        c->id = cons.FieldByName(QStringLiteral("id")).AsInteger();
        c->idDGI = cons.FieldByName(QStringLiteral("id_DGI")).AsString();
        c->serie = cons.FieldByName(QStringLiteral("serie")).AsString();
        c->nroInicio = cons.FieldByName(QStringLiteral("nro_inicio")).AsInteger();
        c->nroFin = cons.FieldByName(QStringLiteral("nro_fin")).AsInteger();
        c->tipoDocumento = cons.FieldByName(QStringLiteral("tipo_documento")).AsString();
        c->fechaInicio = cons.FieldByName(QStringLiteral("desde")).AsString();
        c->fechaVencimiento = cons.FieldByName(QStringLiteral("hasta")).AsString();
        c->activo = cons.FieldByName(QStringLiteral("activo")).AsInteger();
        cons.Next();
    }
    cons.Close();
}

void TCaes::salvo(TImpQuery &cons, Tipos_Doc_DGI *tipos)
{
    Transaccion transaccion(cons.Database);
    sql::ejecuto(cons, {QStringLiteral("delete from DGI00005")});
    for (int i = 0; i < Count(); ++i) {
        const TCae &c = *get_item(i);
        sql::ejecuto(cons, {QStringLiteral("insert into DGI00005 (id) values (") + QString::number(i) + u')'});
        sql::ejecuto(cons, {QStringLiteral("UPDATE DGI00005 SET "),
                              QStringLiteral("id_DGI=") + cons.StrQuoted(c.idDGI) + u',',
                              QStringLiteral("serie=") + cons.StrQuoted(c.serie) + u',',
                              QStringLiteral("nro_inicio=") + QString::number(c.nroInicio) + u',',
                              QStringLiteral("nro_fin=") + QString::number(c.nroFin) + u',',
                              QStringLiteral("tipo_documento=") + cons.StrQuoted(c.tipoDocumento) + u',',
                              QStringLiteral("desde=") + cons.StrQuoted(c.fechaInicio) + u',',
                              QStringLiteral("hasta=") + cons.StrQuoted(c.fechaVencimiento) + u',',
                              QStringLiteral("activo=") + QString::number(c.activo),
                              QStringLiteral("WHERE id=") + QString::number(i)});
    }
    transaccion.confirmo();
    for (int i = 0; i < Count(); ++i)
        get_item(i)->id = i;
    // Outside the transaction: it may wait on the service, and a failed
    // insert there must not undo the ranges.
    if (tipos)
        for (const TCae &c : *this)
            tipos->agregarCFE(c.tipoDocumento);
}

void TCaes::cargo_lv(QTreeWidget *lv) const
{
    lv->clear();
    const QString formato = QStringLiteral("dd/MM/yyyy");
    for (const TCae &c : *this) {
        auto *item = new QTreeWidgetItem(
            lv, QStringList{c.idDGI, c.serie, QStringLiteral("%1").arg(c.nroInicio, 7),
                            QStringLiteral("%1").arg(c.nroFin, 7), c.tipoDocumento,
                            formateo_yyyymmdd(c.fechaInicio, formato),
                            formateo_yyyymmdd(c.fechaVencimiento, formato)});
        item->setData(0, Qt::UserRole, c.id);
        item->setData(0, Qt::UserRole + 1, c.activo);
    }
}

void TCaes::agrego_tipos_de_documentos_DGI(const QString &tipoDocumento, TImpQuery &Cons)
{
    struct Fila {
        const char *codigo, *nombre, *tag, *tipoDoc;
        int rut, ambiente;
    };
    static constexpr Fila filas[] = {
        {"101", "E-Ticket", "eTck", "F", 0, 1},
        {"102", "NC de e-Ticket", "eTck", "C", 0, 1},
        {"103", "ND de e-Ticket", "eTck", "D", 0, 1},
        {"111", "E-Factura", "eFact", "F", 1, 1},
        {"112", "NC de e-Factura", "eFact", "C", 1, 1},
        {"113", "ND de e-Factura", "eFact", "D", 1, 1},
        {"121", "E-Factura Exportacion", "eFact_Exp", "F", 0, 1},
        {"122", "NC E-Factura Exportacion", "eFact_Exp", "C", 0, 1},
        {"123", "ND E-Factura Exportacion", "eFact_Exp", "D", 0, 1},
        {"181", "E-Remito", "eRem", "H", 1, 1},
        {"182", "E-Resguardo", "eResg", "G", 1, 1},
        {"281", "E-Remito Contingencia", "eRem", "H", 1, 1},
        {"131", "E-Ticket Venta por cuenta Ajena", "eTck", "F", 0, 1},
        {"132", "NC de E-Ticket venta por cuenta Ajena", "eTck", "C", 0, 1},
        {"141", "E-Factura venta por cuenta Ajena", "eFact", "F", 1, 1},
        {"142", "NC de E-Factura venta por cuenta Ajena", "eFact", "C", 1, 1},
    };
    for (const Fila &f : filas) {
        if (tipoDocumento != QLatin1String(f.codigo))
            continue;
        const QString nombre = QString::fromLatin1(f.nombre);
        // The columns are named: the upgraded table has more than seven.
        sql::intento(Cons, {QStringLiteral("INSERT INTO DGI00009 (codigo,nombre,nombreImpr,tag,tipoDoc,rut,ambiente) VALUES (") +
                                  Cons.StrQuoted(tipoDocumento) + u',' + Cons.StrQuoted(nombre) + u',' +
                                  Cons.StrQuoted(nombre) + u',' + Cons.StrQuoted(QString::fromLatin1(f.tag)) + u',' +
                                  Cons.StrQuoted(QString::fromLatin1(f.tipoDoc)) + u',' + QString::number(f.rut) +
                                  u',' + QString::number(f.ambiente) + u')'});
        return;
    }
}
