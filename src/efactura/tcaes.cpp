// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tcaes.h"

#include "common/fechas.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/esquemacfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "common/error.h"

QString TCae::error_rango() const
{
    using esquema_cfe::kNumeroMaximo;
    // Both ends are checked with esquema_cfe::numero_cfe before their order is checked. A range
    // such as 0 to 10 therefore reports the allowed bounds rather than its order.
    if (!esquema_cfe::numero_cfe(nroInicio) || !esquema_cfe::numero_cfe(nroFin))
        return QStringLiteral("El rango del CAE %1 (%2 a %3) no se puede usar: los números de un CFE van de 1 a %4")
            .arg(idDGI)
            .arg(nroInicio)
            .arg(nroFin)
            .arg(kNumeroMaximo);
    // A range whose start equals its end is accepted: it holds a single number.
    if (nroInicio > nroFin)
        return QStringLiteral("El rango del CAE %1 empieza en %2, después de su último número %3")
            .arg(idDGI)
            .arg(nroInicio)
            .arg(nroFin);
    // An empty text means the range can be used. Callers test for emptiness instead of using a
    // flag.
    return QString();
}

Campos TCae::campos()
{
    return {tablas::DGI00005,
            {{"id", id},
             {"id_DGI", idDGI},
             {"serie", serie},
             {"nro_inicio", nroInicio},
             {"nro_fin", nroFin},
             {"tipo_documento", tipoDocumento},
             {"desde", fechaInicio},
             {"hasta", fechaVencimiento},
             {"activo", activo}}};
}

void TCaes::cargo(TImpQuery &cons)
{
    // rechazos is cleared together with the list. After a reload it holds only the reasons for
    // rows of this load that agrego refused.
    Clear();
    rechazos.clear();
    // Rows arrive ordered by document type and then by expiry date. A row whose range fails
    // error_rango is kept out of the list.
    for (sql::abro(cons, sql::lineas_select(TCae().campos(), {QStringLiteral("order by ") +
                                                              cons.FieldName(QStringLiteral("Tipo_documento")) +
                                                              QStringLiteral(",hasta")}));
         !cons.Eof(); cons.Next()) {
        TCae c;
        sql::leo_fila(cons, c.campos());
        if (const QString error = agrego(c); !error.isEmpty())
            rechazos << error;
    }
    cons.Close();
}

QString TCaes::agrego(const TCae &cae)
{
    // The CAE is added only when its range is valid, and the reason is returned either way (empty
    // on success).
    QString error = cae.error_rango();
    if (error.isEmpty())
        *add() = cae;
    return error;
}

void TCaes::salvo(TImpQuery &cons, Tipos_Doc_DGI *tipos)
{
    // Every range is checked before the transaction opens, so a bad one raises with nothing
    // deleted from DGI00005.
    for (const TCae &c : *this)
        if (const QString error = c.error_rango(); !error.isEmpty())
            throw EOrvError(error);
    Transaccion transaccion(cons.Database);
    // The whole table is replaced. Each row is written with id equal to its position, and the
    // list's ids are updated only after the commit.
    sql::ejecuto(cons, {QStringLiteral("delete from DGI00005")});
    for (int i = 0; i < Count(); ++i) {
        TCae c = *get_item(i);
        c.id = i;
        sql::inserto_fila(cons, c.campos());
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

orv::FilasLista TCaes::cargo_lv() const
{
    orv::FilasLista filas;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // The numbers are right-aligned to width 7 (42 becomes "     42"). The dates go from yyyymmdd
    // to dd/MM/yyyy, and the row's data is the CAE's id.
    for (const TCae &c : *this)
        filas << orv::FilaLista{{c.idDGI, c.serie, QStringLiteral("%1").arg(c.nroInicio, 7),
                                 QStringLiteral("%1").arg(c.nroFin, 7), c.tipoDocumento,
                                 formateo_yyyymmdd(c.fechaInicio, formato),
                                 formateo_yyyymmdd(c.fechaVencimiento, formato)},
                                orv::Marca::Ninguna,
                                c.id};
    return filas;
}

void TCaes::agrego_tipos_de_documentos_DGI(const QString &tipoDocumento, TImpQuery &Cons)
{
    struct Fila {
        const char *codigo, *nombre, *tag, *tipoDoc;
        int rut, ambiente;
    };
    // Each entry gives a type code with its name, tag, document letter and two integers passed on
    // as rut and ambiente.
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
    // Only the entry with the same code is inserted, then the function returns. A code not in the
    // table does nothing.
    for (const Fila &f : filas) {
        if (tipoDocumento != QLatin1String(f.codigo))
            continue;
        // The columns are named: the upgraded table has more than seven.
        sql::intento(Cons,
                     lineas_alta_tipo(Cons, tipoDocumento, QString::fromLatin1(f.nombre), QString::fromLatin1(f.tag),
                                      QString::fromLatin1(f.tipoDoc), f.rut, f.ambiente));
        return;
    }
}
