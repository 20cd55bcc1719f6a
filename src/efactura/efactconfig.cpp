// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/efactconfig.h"

#include "common/dialogs.h"
#include "common/mensajes.h"
#include "common/settings.h"
#include "data/campos.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/servicioefactura.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"

#include <QTreeWidget>

using namespace sql;

namespace {

const QString kSilenceMail = QStringLiteral("SilenceMail");

} // namespace

efactConfig::efactConfig(DBConn *db, Tipos_Doc_DGI *tipos) : cons(std::make_unique<TImpQuery>(db)), tipos_(tipos)
{
    if (db)
        creo_tablas();
}

efactConfig::~efactConfig() = default;

void efactConfig::inserto_fila_inicial()
{
    inserto_fila(*cons, {tablas::DGI00004,
                         {Campo::fijo("rut", QStringLiteral("0")), Campo::fijo("host", efact_direccion_base())}});
}

void efactConfig::creo_tablas()
{
    TImpQuery &q = *cons;
    // The row (made with the table), the CAE ranges, the stored default print
    // template, the branches and the addenda rules with their texts.
    const Creacion fila = aseguro_tabla(q, tablas::DGI00004);
    if (fila.creada)
        inserto_fila_inicial();
    for (const Tabla *t : {&tablas::DGI00005, &tablas::DGI00008, &tablas::DGI00011, &tablas::DGI00014,
                           &tablas::DGI00015})
        aseguro_tabla(q, *t);
    // Rows there before these settings existed: CAE numbering, and the
    // authentication of the mail account.
    if (fila.nueva("numera"))
        ejecuto(q, {QStringLiteral("update DGI00004 set numera = 1"), QStringLiteral("where 1=1")});
    if (fila.nueva("autenticacion"))
        intento(q, {QStringLiteral("update DGI00004 set autenticacion=1"), QStringLiteral("where 1=1")});
    // The print scale is fixed: a row that lacks it or holds another one gets
    // it back. The row is shared by every workstation, so one that holds it
    // already is not written (a start writes nothing of the shared settings).
    intento(q, {QStringLiteral("update DGI00004 set sizeCmBase = 7.12, sizeCmPixelBase = 269.12616"),
                QStringLiteral("where sizeCmBase is null or sizeCmBase <> 7.12 or sizeCmPixelBase is null or "
                               "sizeCmPixelBase <> 269.12616")});
}

// What a save writes; a load also reads the forced print scale.
QList<Campo> efactConfig::campos()
{
    return {{"rut", rut},
            {"nombre", nombre},
            {"razon_social", razonSocial},
            {"direccion", direccion},
            {"ciudad", ciudad},
            {"departamento", Departamento},
            {"textoproforma", TextoProforma},
            {"sucursal", sucursal},
            {"separa", Separa_redondeo},
            {"envia_recep", Siempre_envia_receptor},
            {"ajustar_adenda", ajustarAdenda},
            {"igncerocant", ignorarCeroEnImpresionCantidad},
            {"ignceroval", ignorarCeroEnImpresionLineas},
            {"agregaretlista", agregarRetencionesPercepcionesEnLineas},
            {"declararRecibos", declararRecibos},
            {"imprimeguion", imprimir_guion},
            {"addfonts", Agregar_Fuentes},
            {"nombreemail", Mail.Nombre},
            {"hostemail", Mail.Host},
            {"puerto", Mail.Port},
            {"cuentamail", Mail.Account},
            {"usermail", Mail.UserName},
            {"passmail", Mail.Password},
            {"cc", Mail.CC},
            {"bcc", Mail.Bcc},
            {"seguridadmail", Mail.Seguridad},
            {"autenticacion", Mail.Autenticacion},
            {"ambiente", Ambiente},
            {"gen_email", GenerarEmail},
            {"TipoDocEmail", TipoDocEmail},
            {"numera", Numeracion},
            {"imprdescrec", ImpresionDescRec},
            {"dirPdf", dirPdf},
            {"dirrec", dirRecibos},
            {"dirrem", dirRemitos},
            {"cp", codigoPostal},
            {"anchoRenglon", anchoRenglon},
            {"sucursalParaCae", sucursalParaCae}};
}

void efactConfig::inicializar()
{
    rut.clear();
    nombre.clear();
    sucursal.clear();
    ciudad.clear();
    direccion.clear();
    Departamento.clear();
    razonSocial.clear();
    codigoPostal.clear();
    Separa_redondeo = false;
    anchoRenglon = 0;
    sizeCmBase = 0.0;
    sizeCmPixelBase = 0.0;
}

void efactConfig::cargo()
{
    inicializar();
    TImpQuery &q = *cons;
    if (cargo_fila(q, {tablas::DGI00004, campos() << Campo("sizeCmBase", sizeCmBase)
                                                  << Campo("sizeCmPixelBase", sizeCmPixelBase)},
                   {})) {
        if (rut == QLatin1String("0"))
            rut.clear();
        Caes.cargo(q);
        Adendas.cargo(q);
        host = efact_direccion_base();
    }
    q.Close();
    Mail.Silence = leo_reg_bool(kSilenceMail);
    if (plantillas) {
        plantillas->cargo();
        migro_plantilla(*plantillas, q, plantillaDefecto_);
    }
}

void efactConfig::salvo()
{
    TImpQuery &q = *cons;
    if (!hay_fila(q, {QStringLiteral("SELECT *"), QStringLiteral("FROM DGI00004")}))
        inserto_fila_inicial();
    // A row that could not be written is an error for the caller to show,
    // never a silent "saved".
    ejecuto(q, lineas_update(q, {tablas::DGI00004, campos()}, {QStringLiteral("where 1=1")}));
    grabo_reg_bool(kSilenceMail, Mail.Silence);
    Caes.salvo(q, tipos_);
    Adendas.salvo(q);
}

void efactConfig::inicializar_DGI00002()
{
    // A claimed number is a CFE issued or being issued: emptying the register
    // would free it for another document.
    TImpQuery &q = *cons;
    const int numerados =
        doy_entero(q, {QStringLiteral("select count(*) from DGI00002"), QStringLiteral("where numero > 0")});
    if (numerados > 0)
        throw EOrvError(
            QStringLiteral("El registro de comprobantes electronicos tiene %1 numeros emitidos y no se vacia").arg(numerados));
    ejecuto(q, {QStringLiteral("delete from DGI00002"), QStringLiteral("where 1=1")});
}

void efactConfig::salvo_sucursales(QTreeWidget *l)
{
    TImpQuery &q = *cons;
    Transaccion transaccion(q.Database);
    ejecuto(q, {QStringLiteral("delete from DGI00011"), QStringLiteral("where 1=1")});
    for (int k = 1; k <= l->topLevelItemCount(); ++k) {
        const QTreeWidgetItem *item = l->topLevelItem(k - 1);
        auto sub = [item](int i) { return item->text(i + 1); };
        inserto_fila(q, {tablas::DGI00011,
                         {Campo::fijo("id", k), Campo::fijo("nombre", sub(0)), Campo::fijo("codcomercio", sub(1)),
                          Campo::fijo("codTerminal", sub(2)), Campo::fijo("codSucursal", sub(3).trimmed().toInt()),
                          Campo::fijo("aliasDatos", sub(4)), Campo::fijo("aliasFact", sub(5)),
                          Campo::fijo("direccion", sub(6))}});
    }
    transaccion.confirmo();
}

void efactConfig::cargo_sucursales(QTreeWidget *lista)
{
    lista->setUpdatesEnabled(false);
    lista->clear();
    TImpQuery &q = *cons;
    try {
        abro(q, {QStringLiteral("select * from DGI00011"), QStringLiteral("order by id")});
        while (!q.Eof()) {
            auto texto = [&q](const char *c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
            new QTreeWidgetItem(lista, QStringList{texto("id"), texto("nombre"), texto("codcomercio"),
                                                   texto("codterminal"),
                                                   QString::number(q.FieldByName(QStringLiteral("codsucursal")).AsInteger()),
                                                   texto("aliasdatos"), texto("aliasfact"), texto("direccion")});
            q.Next();
        }
    } catch (...) {
        q.Close();
        lista->setUpdatesEnabled(true);
        throw;
    }
    q.Close();
    lista->setUpdatesEnabled(true);
}

void efactConfig::seteo_sucursal_por_alias(const QString &AliasDatos, const QString &AliasFact, int IdSuc)
{
    TImpQuery &q = *cons;
    QStringList lineas{QStringLiteral("select * from DGI00011")};
    if (IdSuc > 0)
        lineas << QStringLiteral("where id=") + QString::number(IdSuc);
    else
        lineas << QStringLiteral("where aliasdatos=") + q.StrQuoted(AliasDatos.toUpper())
               << QStringLiteral("and aliasfact=") + q.StrQuoted(AliasFact.toUpper());
    if (!abro(q, lineas) && !abro(q, {QStringLiteral("select * from DGI00011"), QStringLiteral("order by id")})) {
        q.Close();
        return;
    }
    sucursal = QString::number(q.FieldByName(QStringLiteral("codsucursal")).AsInteger());
    CodTerminal = q.FieldByName(QStringLiteral("codTerminal")).AsString();
    Sucursal_Nombre = q.FieldByName(QStringLiteral("nombre")).AsString();
    direccionSucursal = q.FieldByName(QStringLiteral("direccion")).AsString();
    CodComercio = q.FieldByName(QStringLiteral("codcomercio")).AsString();
    q.Close();
}

void efactConfig::salvoTipoDoc()
{
    if (!tipos_)
        return;
    for (int i = 0; i < Caes.Count(); ++i)
        tipos_->agregarCFE(Caes.get_item(i)->tipoDocumento);
}

bool efactConfig::mostrar_Numero_Documento(const QString &tipoCFE, const QString &serie, const QString &Numero,
                                           bool preguntar)
{
    const QString t = (tipos_ ? tipos_->doy_Nombre(tipoCFE) : QString()) + u' ' + serie + u' ' + Numero;
    if (!preguntar) {
        mensaje_informacion(QStringLiteral("Emitido : ") + t);
        return false;
    }
    return orv::dialogs().message(orv::MsgKind::Information, orv::captionOf(orv::MsgKind::Information),
                                  QStringLiteral("Emitido : ") + t + QStringLiteral(". ¿Desea imprimir el documento?"),
                                  orv::MsgButtons::OkNo);
}

void efactConfig::mostrar_Numero_Documento(const QString &tipoCFE, const QString &serie, int Numero)
{
    mostrar_Numero_Documento(tipoCFE, serie, QString::number(Numero), false);
}

QStringList efactConfig::seteo_Adenda(const QString &TipoCFE, int Moneda, int Pais, int Pago) const
{
    int mejor = 0;
    const TAdenda *elegida = nullptr;
    for (int i = 0; i < Adendas.Count(); ++i) {
        const TAdenda &a = *Adendas.get_item(i);
        const int tipo = a.tipo == TipoCFE ? 5 : (a.tipo.trimmed().isEmpty() ? 1 : 0);
        const int moneda = a.moneda == Moneda ? 4 : (a.moneda == 0 ? 1 : 0);
        const int pais = a.pais == Pais ? 3 : (a.pais == 0 ? 1 : 0);
        const int pago = a.pago == Pago ? 2 : ((a.pago == 0 || a.pago == -1) ? 1 : 0);
        const int puntos = tipo * moneda * pais * pago;
        if (puntos > mejor) {
            mejor = puntos;
            elegida = &a;
        }
    }
    return elegida ? elegida->texto : QStringList();
}
