// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/ttipo_doc_dgi.h"

#include "data/campos.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/timpdataset.h"

using namespace sql;

namespace {

struct Semilla {
    int codigo;
    const char *nombre;
};
constexpr Semilla kSemillas[] = {
    {1, "NIE"},
    {2, "R.U.T."},
    {3, "CEDULA DE IDENTIDAD"},
    {4, "OTROS"},
    {5, "PASAPORTE"},
    {6, "DNI - DOC NAC IDENTIDAD"},
    {7, "NIFE - NUMERO DE IDENTIFICACION FISCAL"},
};

} // namespace

TTipo_doc_DGI::TTipo_doc_DGI(DBConn *db) : cons(db)
{
    // Asked of the catalogue: a probe that fails leaves an error in a shared
    // server's log.
    if (!existe_columna(db, QStringLiteral("DGI00018"), QStringLiteral("nombre"))) {
        const auto siembro = [this] {
            for (const Semilla &s : kSemillas)
                intento(cons, lineas_insert(cons, {tablas::DGI00018,
                                                   {Campo::fijo("codigo", s.codigo),
                                                    Campo::fijo("nombre", QString::fromLatin1(s.nombre))}}));
        };
        // Written with the table that is made now, so that another
        // workstation never finds it without them; a table that was there
        // without its names gets them all the same.
        if (!aseguro_tabla(cons, tablas::DGI00018, siembro).creada)
            siembro();
    }
    cons.Close();
    Data = ImpDataSet().CreateDataSet(QStringLiteral("DGI00018"), &cons, QStringLiteral("nombre"), false, 0, QString(),
                                      QString());
}

TTipo_doc_DGI::~TTipo_doc_DGI() = default;

orv::ListaCombo TTipo_doc_DGI::cargo_combo() { return ImpDataSet().cargo_combo_nombre(*Data); }

int TTipo_doc_DGI::doy_codigo(const QString &nombre) { return ImpDataSet().doy_codigo(nombre, *Data); }

QString TTipo_doc_DGI::doy_nombre(int codigo) { return ImpDataSet().doy_nombre(codigo, *Data); }
