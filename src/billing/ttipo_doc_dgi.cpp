// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/ttipo_doc_dgi.h"

#include "data/campos.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/timpdataset.h"

#include <algorithm>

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
        aseguro_tabla(cons, tablas::DGI00018);
        for (const Semilla &s : kSemillas)
            intento(cons, lineas_insert(cons, {tablas::DGI00018, {Campo::fijo("codigo", s.codigo),
                                                                  Campo::fijo("nombre", QString::fromLatin1(s.nombre))}}));
    }
    cons.Close();
    Data = ImpDataSet().CreateDataSet(QStringLiteral("DGI00018"), &cons, QStringLiteral("nombre"), false, 0, QString(),
                                      QString());
}

TTipo_doc_DGI::~TTipo_doc_DGI() = default;

orv::ListaCombo TTipo_doc_DGI::cargo_combo()
{
    orv::ListaCombo l;
    l.seleccionUnica = true;
    TImpClientDataset &data = *Data;
    if (!data.activa) {
        l.limpiar = false; // a list that could not be read leaves the combo as it is
        return l;
    }
    ImpDataSet().ValidData(data);
    // Only text and 32-bit integer codes are carried.
    const TFieldType tipo = data.DataType(QStringLiteral("codigo"));
    for (data.First(); !data.Eof(); data.Next()) {
        const auto n = data.FieldByName(QStringLiteral("nombre"));
        const auto c = data.FieldByName(QStringLiteral("codigo"));
        if (!n || !c)
            break;
        if (tipo == ftString)
            l.agrego(n->AsString(), c->AsString());
        else if (tipo == ftInteger)
            l.agrego(n->AsString(), c->AsInteger());
    }
    std::stable_sort(l.items.begin(), l.items.end(), [](const orv::ItemCombo &a, const orv::ItemCombo &b) {
        return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
    });
    return l;
}

int TTipo_doc_DGI::doy_codigo(const QString &nombre) { return ImpDataSet().doy_codigo(nombre, *Data); }

QString TTipo_doc_DGI::doy_nombre(int codigo) { return ImpDataSet().doy_nombre(codigo, *Data); }
