// SPDX-License-Identifier: LicenseRef-Orvelina
// The authorised economic operators of one MIC (DUA00207 of the transport
// database, created here when missing): country, fiscal identifier and role
// of each, in order.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"
#include "transport/micpartes.h"

class DBConn;
class paises;
namespace obj_Operador_Economico_Autorizado {
class TOperadorEconomicoAutorizado;
}

namespace Obj_OEA {

class TOperadorEconomicoAutorizado {
public:
    int Pais = 0;
    QString IdFiscal;
    QString Rol;
    QString operacion;
    int numerado = 0;

    // Its row of DUA00207 but the MIC and order keys.
    QList<Campo> campos();
};

class TOperadoresEconomicosAutorizados : public coleccion<TOperadorEconomicoAutorizado> {
public:
    explicit TOperadoresEconomicosAutorizados(DBConn *Db);

    // The countries (customs reference) and roles the list, its forms and
    // the XML name codes with.
    void vinculo(paises *p, obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles)
    {
        paises_ = p;
        roles_ = roles;
    }
    paises *Paises() const { return paises_; }
    obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *Roles() const { return roles_; }

    TOperadorEconomicoAutorizado *Get_Item(int i) const { return get_item(i); }
    void Cargo(int Cod);
    void Salvo(int Cod);
    // Deletes the operators of a MIC.
    void Elimino(int Cod);
    bool Esta_OEA(int pais, const QString &IdFiscal) const;
    // The fragment that lists the operators, each line followed by CR LF;
    // the values are XML-escaped.
    QString Xml() const;
    // A row per operator: role name, country name and fiscal identifier, the
    // names from the catalogues given (empty without one).
    orv::FilasLista filas(obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles,
                          paises *listaPaises) const;

    TImpQuery cons;
    bool Modificado = false;

private:
    paises *paises_ = nullptr;
    obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles_ = nullptr;
};

} // namespace Obj_OEA
