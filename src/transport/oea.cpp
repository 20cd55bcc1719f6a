// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/oea.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/paises.h"
#include "transport/oearoles.h"

using namespace sql;

namespace Obj_OEA {

QList<Campo> TOperadorEconomicoAutorizado::campos()
{
    return {{"pais", Pais}, {"idfiscal", IdFiscal}, {"rol", Rol}, {"operacion", operacion}, {"numerado", numerado}};
}

TOperadoresEconomicosAutorizados::TOperadoresEconomicosAutorizados(DBConn *Db) : cons(Db)
{
    // Another workstation may be making it at the same moment.
    sin_error([this] { aseguro_tabla(cons, tablas::DUA00207); });
    cons.Close();
}

void TOperadoresEconomicosAutorizados::Cargo(int Cod)
{
    inicializar();
    for (abro(cons, lineas_select({tablas::DUA00207, TOperadorEconomicoAutorizado().campos()},
                                  {"where cod=" + num(Cod), "order by orden"}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, {tablas::DUA00207, add()->campos()});
    cons.Close();
    Modificado = false;
}

void TOperadoresEconomicosAutorizados::Salvo(int Cod)
{
    // A refused operator must not leave the MIC without the stored ones.
    Transaccion transaccion(cons.Database);
    Elimino(Cod);
    for (int i = 0; i < count(); ++i)
        inserto_fila(cons, {tablas::DUA00207,
                            QList<Campo>{Campo::fijo("cod", Cod), Campo::fijo("orden", i)} + get_item(i)->campos()});
    transaccion.confirmo();
    Modificado = false;
}

void TOperadoresEconomicosAutorizados::Elimino(int Cod)
{
    ejecuto(cons, {"delete from DUA00207", "where cod=" + num(Cod)});
}

bool TOperadoresEconomicosAutorizados::Esta_OEA(int pais, const QString &IdFiscal) const
{
    for (const auto &o : items_)
        if (o->Pais == pais && o->IdFiscal == IdFiscal)
            return true;
    return false;
}

QString TOperadoresEconomicosAutorizados::Xml() const
{
    // Identifiers are typed by the clerk: an "&" or "<" in one must not break
    // the document the fragment goes into.
    QStringList l{"<OperadoresAutorizados>"};
    for (const auto &o : items_) {
        const QString pais = paises_ ? paises_->doy_codigo_pais(o->Pais) : QString();
        l << "<OperadorAutorizado>"
          << "<OperadorPais>" + pais.toHtmlEscaped() + "</OperadorPais>"
          << "<OperadorEmpresa>" + o->IdFiscal.toHtmlEscaped() + "</OperadorEmpresa>"
          << "<OperadorRol>" + o->Rol.toHtmlEscaped() + "</OperadorRol>"
          << "</OperadorAutorizado>";
    }
    l << "</OperadoresAutorizados>";
    return l.join("\r\n") + "\r\n";
}

orv::FilasLista
TOperadoresEconomicosAutorizados::filas(obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles,
                                        paises *listaPaises) const
{
    orv::FilasLista r;
    for (const auto &o : items_)
        r << orv::FilaLista{{roles ? roles->doy_nombre(o->Rol) : QString(),
                             listaPaises ? listaPaises->doy_nombre(o->Pais) : QString(), o->IdFiscal},
                            orv::Marca::Ninguna,
                            QVariant()};
    return r;
}

} // namespace Obj_OEA
