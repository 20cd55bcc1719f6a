// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/configuracion.h"

#include "common/dialogs.h"
#include "common/settings.h"
#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

namespace {
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

Configuracion::Configuracion(DBConn *db) : cons(db)
{
    if (!existe_tabla())
        creo_tabla();
    for (const char *campo : {"concepto_oblig", "concepto_valorNulo", "adendaMultiplePorDefecto", "EnvioRecibos"})
        cons.verificar_campo(QString::fromLatin1(campo), QStringLiteral("CONFIG_FACT"), ftInteger, 0);
    tiene_impresion = false;
}

bool Configuracion::existe_tabla()
{
    const bool existe = sondeo(cons, {"select empresa from CONFIG_FACT"});
    cons.Close();
    return existe;
}

void Configuracion::creo_tabla()
{
    try {
        ejecuto(cons, {"create table CONFIG_FACT (", "empresa varchar(200)", ",concepto_oblig integer", ")"});
        ejecuto(cons, {"INSERT INTO CONFIG_FACT VALUES (" + cons.StrQuoted(QString()) + ",0)"});
    } catch (const std::exception &) {
        // another workstation may have created it first
    }
}

void Configuracion::cargo()
{
    if (!abro(cons, {"select * from CONFIG_FACT"})) {
        cons.Close();
        nombre_empresa = QStringLiteral("-");
        salvo();
        cargo_regWindows();
        return;
    }
    nombre_empresa = cons.FieldByName("empresa").AsString();
    concepto_obligatorio = cons.FieldByName("concepto_oblig").AsInteger() == 1;
    concepto_valorNulo = cons.FieldByName("concepto_valorNulo").AsInteger() == 1;
    caractlinea = cons.FieldByName("caractlinea").AsInteger();
    AdendaMultiplePorDefecto = cons.FieldByName("adendaMultiplePorDefecto").AsInteger() == 1;
    EnvioRecibos = cons.FieldByName("envioRecibos").AsInteger() == 1;
    EnvioMail_Host = cons.FieldByName("mail_host").AsString();
    EnvioMail_Port = cons.FieldByName("mail_port").AsInteger();
    EnvioMail_Username = cons.FieldByName("mail_usuario").AsString();
    EnvioMail_Password = cons.FieldByName("mail_password").AsString();
    EnvioMail_Remitente = cons.FieldByName("mail_remitente").AsString();
    EnvioMail_Nombre = cons.FieldByName("mail_nombre").AsString();
    EnvioMail_cco = cons.FieldByName("mail_copia").AsString();
    EnvioMail_valida_mail = cons.FieldByName("mail_validar").AsInteger() == 1;
    cons.Close();
    cargo_regWindows();
}

bool Configuracion::salvo()
{
    if (!abro(cons, {"select * from CONFIG_FACT"}))
        ejecuto(cons, {"insert into CONFIG_FACT (empresa,caractlinea) values (" + cons.StrQuoted(nombre_empresa) + ",0)"});
    cons.Close();
    bool escrito = true;
    try {
        ejecuto(cons, {"update CONFIG_FACT set ",
                       "concepto_oblig=" + flag(concepto_obligatorio) + ",",
                       "concepto_valorNulo = " + flag(concepto_valorNulo) + ",",
                       "adendaMultiplePorDefecto = " + flag(AdendaMultiplePorDefecto) + ",",
                       "caractlinea = " + num(caractlinea) + ",",
                       "EnvioRecibos = " + flag(EnvioRecibos) + ",",
                       "mail_host = " + cons.StrQuoted(EnvioMail_Host) + ",",
                       "mail_port = " + num(EnvioMail_Port) + ",",
                       "mail_usuario = " + cons.StrQuoted(EnvioMail_Username) + ",",
                       "mail_password = " + cons.StrQuoted(EnvioMail_Password) + ",",
                       "mail_remitente = " + cons.StrQuoted(EnvioMail_Remitente) + ",",
                       "mail_nombre = " + cons.StrQuoted(EnvioMail_Nombre) + ",",
                       "mail_copia = " + cons.StrQuoted(EnvioMail_cco) + ",",
                       "mail_validar = " + flag(EnvioMail_valida_mail) + ",",
                       "empresa=" + cons.StrQuoted(nombre_empresa),
                       "where 1=1"});
    } catch (const std::exception &) {
        // Reported to the caller: the settings were not saved.
        escrito = false;
    }
    salvo_regWindows();
    return escrito;
}

void Configuracion::cargo_regWindows()
{
    cantidadPorImporte = leo_reg_bool(QStringLiteral("cantidadPorImporte"));
    NoImprimirCeroEnCantidades = leo_reg_bool(QStringLiteral("NoImprimirCeroEnCantidades"));
    NoImprimirCeroEnLineas = leo_reg_bool(QStringLiteral("NoImprimirCeroEnLineas"));
}

void Configuracion::salvo_regWindows()
{
    grabo_reg_bool(QStringLiteral("cantidadPorImporte"), cantidadPorImporte);
    grabo_reg_bool(QStringLiteral("NoImprimirCeroEnCantidades"), NoImprimirCeroEnCantidades);
    grabo_reg_bool(QStringLiteral("NoImprimirCeroEnLineas"), NoImprimirCeroEnLineas);
}

QString Configuracion::impresora_factura() const
{
    const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), 1);
    return eleccion ? eleccion->printer : QString();
}

QString Configuracion::ruc() const
{
    if (!fuente_rut)
        return QString();
    try {
        return fuente_rut();
    } catch (const std::exception &) {
        return QString();
    }
}
