// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/oea.h"

#include "common/dialogs.h"
#include "data/sentencias.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "transport/oeaform.h"

using namespace patron;
using namespace sql;

namespace Obj_OEA {

TOperadoresEconomicosAutorizados::TOperadoresEconomicosAutorizados(DBConn *Db) : cons(Db)
{
    if (!existe_tabla())
        creo_tabla();
}

bool TOperadoresEconomicosAutorizados::existe_tabla()
{
    const bool existe = sondeo(cons, {"select cod from DUA00207", "where cod=0"});
    cons.Close();
    return existe;
}

void TOperadoresEconomicosAutorizados::creo_tabla()
{
    ejecuto_cada_ignorando(cons, {{"create table DUA00207 (cod integer, orden integer, pais integer, idfiscal "
                                   "varchar(100), rol varchar(3), operacion varchar(1), numerado integer)"},
                                  {"create unique index DUA00207PX on DUA00207 (cod,orden)"}});
}

void TOperadoresEconomicosAutorizados::Cargo(int Cod)
{
    inicializar();
    preparo(cons, {"select * from DUA00207", "where cod=" + num(Cod), "order by orden"});
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        TOperadorEconomicoAutorizado *o = add();
        o->Pais = cons.FieldByName("pais").AsInteger();
        o->IdFiscal = cons.FieldByName("idfiscal").AsString();
        o->Rol = cons.FieldByName("rol").AsString();
        o->operacion = cons.FieldByName("operacion").AsString();
        o->numerado = cons.FieldByName("numerado").AsInteger();
    }
    cons.Close();
    Modificado = false;
}

void TOperadoresEconomicosAutorizados::Salvo(int Cod)
{
    const QString cod = num(Cod);
    Elimino(Cod);
    for (int i = 0; i < count(); ++i) {
        const TOperadorEconomicoAutorizado &o = *get_item(i);
        ejecuto(cons, {"insert into DUA00207 (cod,orden) values (", cod + ",", num(i) + ")"});
        ejecuto(cons, {"update DUA00207 set", "pais=" + num(o.Pais) + ",", "idfiscal=" + cons.StrQuoted(o.IdFiscal) + ",",
                       "rol=" + cons.StrQuoted(o.Rol) + ",", "operacion=" + cons.StrQuoted(o.operacion) + ",",
                       "numerado=" + num(o.numerado), "where cod=" + cod, "and orden=" + num(i)});
    }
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
        l << "<OperadorAutorizado>" << "<OperadorPais>" + pais.toHtmlEscaped() + "</OperadorPais>"
          << "<OperadorEmpresa>" + o->IdFiscal.toHtmlEscaped() + "</OperadorEmpresa>"
          << "<OperadorRol>" + o->Rol.toHtmlEscaped() + "</OperadorRol>" << "</OperadorAutorizado>";
    }
    l << "</OperadoresAutorizados>";
    return l.join("\r\n") + "\r\n";
}

void TOperadoresEconomicosAutorizados::Cargo_Form()
{
    TformOEA form(paises_, roles_);
    form.Operadores = this;
    form.Cargo_Form();
    orv::dialogs().exec(form);
}

} // namespace Obj_OEA
