// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/registrocfe.h"

#include "data/tablas.h"

Campos RegistroCFE::campos()
{
    return {tablas::DGI00002,
            {{"TipoCFE", TipoCFE},
             {"serie", serie},
             {"numero", numero},
             {"fecha", fecha},
             {"estado", estado},
             {"TipoDoc", TipoDoc},
             {"CodigoDoc", CodigoDoc},
             {"CodSeg", CodSeg},
             {"Link", Link},
             {"CaeId", CaeId},
             {"CaeDesde", CaeDesde},
             {"CaeHasta", CaeHasta},
             {"CaeVenc", CaeVenc}}};
}

Campos RegistroCFE::campos_reclamo()
{
    const QStringList respuesta{QStringLiteral("fecha"), QStringLiteral("CodSeg"), QStringLiteral("Link")};
    const Campos todos = campos();
    QList<Campo> reclamo;
    for (const Campo &c : todos.lista())
        if (!respuesta.contains(c.columna))
            reclamo << c;
    return {tablas::DGI00002, reclamo};
}

bool cargo_registro(TImpQuery &q, RegistroCFE &r, const QStringList &donde)
{
    RegistroCFE leido;
    if (!sql::cargo_fila(q, leido.campos(), donde))
        return false;
    // Engines that pad fixed-width texts give them back with blanks.
    for (QString *t : {&leido.TipoCFE, &leido.serie, &leido.fecha, &leido.estado, &leido.TipoDoc, &leido.CodSeg,
                       &leido.Link, &leido.CaeId, &leido.CaeVenc})
        *t = t->trimmed();
    r = leido;
    return true;
}
