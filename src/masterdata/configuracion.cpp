// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/configuracion.h"

#include "common/settings.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"

using namespace sql;

Configuracion::Configuracion(DBConn *db) : cons(db)
{
    // Another workstation may have created it first: nothing is lost then.
    sin_error([this] { aseguro_tabla(cons, tablas::CONFIG_FACT, [this] { creo_fila(QString()); }); });
    cons.Close();
    tiene_impresion = false;
}

Campos Configuracion::campos()
{
    return {tablas::CONFIG_FACT,
            {{"empresa", nombre_empresa},
             {"concepto_oblig", concepto_obligatorio},
             {"concepto_valorNulo", concepto_valorNulo},
             {"caractlinea", caractlinea},
             {"adendaMultiplePorDefecto", AdendaMultiplePorDefecto},
             {"EnvioRecibos", EnvioRecibos},
             {"mail_host", EnvioMail_Host},
             {"mail_port", EnvioMail_Port},
             {"mail_usuario", EnvioMail_Username},
             {"mail_password", EnvioMail_Password},
             {"mail_remitente", EnvioMail_Remitente},
             {"mail_nombre", EnvioMail_Nombre},
             {"mail_validar", EnvioMail_valida_mail},
             {"mail_copia", EnvioMail_cco}}};
}

void Configuracion::creo_fila(const QString &empresa)
{
    inserto_fila(cons,
                 {tablas::CONFIG_FACT,
                  {Campo::fijo("empresa", empresa), Campo::fijo("concepto_oblig", 0), Campo::fijo("caractlinea", 0)}});
}

void Configuracion::cargo()
{
    if (!cargo_fila(cons, campos(), {})) {
        // An empty table gets its row, named "-", with every setting at its
        // default; nothing the clerk set (the printing flags of the user) is
        // written over from the cleared fields.
        creo_fila(QStringLiteral("-"));
        cargo_fila(cons, campos(), {});
    }
    cargo_regWindows();
}

bool Configuracion::salvo_fila()
{
    if (!hay_fila(cons, {"select * from CONFIG_FACT"}))
        creo_fila(nombre_empresa);
    return sin_error([this] { ejecuto(cons, lineas_update(cons, campos(), {"where 1=1"})); });
}

bool Configuracion::salvo()
{
    // Reported to the caller: a row that could not be written is not saved,
    // and neither are this workstation's printing flags that go with it.
    return salvo_fila() && salvo_regWindows();
}

void Configuracion::cargo_regWindows()
{
    cantidadPorImporte = leo_reg_bool(QStringLiteral("cantidadPorImporte"));
    NoImprimirCeroEnCantidades = leo_reg_bool(QStringLiteral("NoImprimirCeroEnCantidades"));
    NoImprimirCeroEnLineas = leo_reg_bool(QStringLiteral("NoImprimirCeroEnLineas"));
}

bool Configuracion::salvo_regWindows()
{
    bool escritos = grabo_reg_bool(QStringLiteral("cantidadPorImporte"), cantidadPorImporte);
    escritos &= grabo_reg_bool(QStringLiteral("NoImprimirCeroEnCantidades"), NoImprimirCeroEnCantidades);
    escritos &= grabo_reg_bool(QStringLiteral("NoImprimirCeroEnLineas"), NoImprimirCeroEnLineas);
    return escritos;
}

QString Configuracion::ruc() const
{
    if (!fuente_rut)
        return QString();
    QString rut;
    sin_error([&] { rut = fuente_rut(); });
    return rut;
}
