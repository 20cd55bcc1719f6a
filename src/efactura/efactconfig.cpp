// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/efactconfig.h"

#include "common/registro.h"
#include "common/settings.h"
#include "data/campos.h"
#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/servicioefactura.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"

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
    // An older row gets its numbering and mail-login columns and has them
    // set in one transaction.
    Transaccion transaccion(le_falta_columna(q.Database, tablas::DGI00004.nombre(), {"numera", "autenticacion"})
                                ? q.Database
                                : nullptr);
    // The row (made with the table), the CAE ranges, the stored default print
    // template, the branches and the addenda rules with their texts.
    const Creacion fila = aseguro_tabla(q, tablas::DGI00004, [this] { inserto_fila_inicial(); });
    for (const Tabla *t :
         {&tablas::DGI00005, &tablas::DGI00008, &tablas::DGI00011, &tablas::DGI00014, &tablas::DGI00015})
        aseguro_tabla(q, *t);
    // Rows there before these settings existed: CAE numbering, and the
    // authentication of the mail account.
    if (fila.nueva("numera"))
        ejecuto(q, {QStringLiteral("update DGI00004 set numera = 1"), QStringLiteral("where 1=1")});
    if (fila.nueva("autenticacion"))
        intento(q, {QStringLiteral("update DGI00004 set autenticacion=1"), QStringLiteral("where 1=1")});
    transaccion.confirmo();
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

QStringList efactConfig::series_caes() const
{
    QStringList series;
    if (!cons->Database) {
        for (const TCae &c : Caes)
            series << c.serie;
        return series;
    }
    TImpQuery &q = *cons;
    for (abro(q, {QStringLiteral("select distinct serie from DGI00005")}); !q.Eof(); q.Next())
        series << q.FieldByName(QStringLiteral("serie")).AsString();
    q.Close();
    // A document keeps its series once the range that numbered it has left
    // the table (a new year's download keeps only the valid ranges): the
    // series of the register count too.
    if (existe_tabla(q.Database, QStringLiteral("DGI00002"))) {
        for (abro(q, {QStringLiteral("select distinct serie from DGI00002")}); !q.Eof(); q.Next())
            if (const QString serie = q.FieldByName(QStringLiteral("serie")).AsString();
                !serie.trimmed().isEmpty() && !series.contains(serie))
                series << serie;
        q.Close();
    }
    return series;
}

void efactConfig::cargo()
{
    TImpQuery &q = *cons;
    // Everything is read before anything held is replaced: a sending reloads
    // the settings, and a read the database fails there must leave them as
    // they were, not emptied for every later document of this workstation.
    // The row's read fails before it sets any of them.
    TCaes caes;
    TAdendas adendas;
    caes.cargo(q);
    adendas.cargo(q);
    if (cargo_fila(q,
                   {tablas::DGI00004,
                    campos() << Campo("sizeCmBase", sizeCmBase) << Campo("sizeCmPixelBase", sizeCmPixelBase)},
                   {})) {
        if (rut == QLatin1String("0"))
            rut.clear();
        Caes.copio_items(caes);
        Caes.rechazos = caes.rechazos;
        Adendas.copio_items(adendas);
        host = efact_direccion_base();
    } else {
        inicializar();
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
    {
        Transaccion transaccion(cons->Database);
        salvo_en_base();
        salvo_silencio();
        transaccion.confirmo();
    }
    tras_salvar();
}

void efactConfig::salvo_en_base()
{
    TImpQuery &q = *cons;
    Transaccion transaccion(q.Database);
    if (!hay_fila(q, {QStringLiteral("SELECT *"), QStringLiteral("FROM DGI00004")}))
        inserto_fila_inicial();
    // A row that could not be written is an error for the caller to show,
    // never a silent "saved".
    ejecuto(q, lineas_update(q, {tablas::DGI00004, campos()}, {QStringLiteral("where 1=1")}));
    Caes.salvo(q, nullptr);
    Adendas.salvo(q);
    transaccion.confirmo();
}

QString efactConfig::guardada()
{
    TImpQuery &q = *cons;
    QStringList texto;
    for (const Tabla *t :
         {&tablas::DGI00004, &tablas::DGI00005, &tablas::DGI00011, &tablas::DGI00014, &tablas::DGI00015}) {
        // Sorted here: the engines order rows each their own way.
        QStringList filas;
        for (abro(q, {QStringLiteral("select * from ") + t->nombre()}); !q.Eof(); q.Next()) {
            QStringList campos;
            for (int i = 0; i < q.GetFieldNames().size(); ++i)
                campos << q.Field(i).AsString();
            filas << campos.join(QChar(0x1f));
        }
        q.Close();
        filas.sort();
        texto << t->nombre() << filas;
    }
    // Which CFE types are mailed: the screen stores its marks with the rest.
    if (existe_tabla(q.Database, tablas::DGI00009.nombre())) {
        QStringList marcas;
        for (abro(q, {QStringLiteral("select codigo, nombre, email from DGI00009")}); !q.Eof(); q.Next())
            marcas << q.Field(0).AsString() + QChar(0x1f) + q.Field(1).AsString() + QChar(0x1f) + q.Field(2).AsString();
        q.Close();
        marcas.sort();
        texto << tablas::DGI00009.nombre() << marcas;
    }
    return texto.join(u'\n');
}

void efactConfig::exijo_guardada(const QString &leida)
{
    TImpQuery &q = *cons;
    // Every save of the settings writes the row first: one still being
    // written elsewhere is waited for here, and what it stored is seen.
    ejecuto(q, {QStringLiteral("update DGI00004 set rut = rut"), QStringLiteral("where 1=1")});
    if (guardada() != leida)
        throw EOrvError(QStringLiteral("Otro puesto guardó la configuración de facturación electrónica mientras "
                                       "estaba abierta aquí, y estos cambios no se guardaron para no deshacer los "
                                       "suyos. Ciérrela y ábrala de nuevo."));
}

void efactConfig::salvo_silencio()
{
    if (!grabo_reg_bool(kSilenceMail, Mail.Silence))
        throw EOrvError(QStringLiteral("el aviso de errores del correo de este puesto no se pudo escribir en ") +
                        TRegistro::FileName());
}

void efactConfig::tras_salvar() { salvoTipoDoc(); }

void efactConfig::inicializar_DGI00002()
{
    // A claimed number is a CFE issued or being issued: emptying the register
    // would free it for another document.
    TImpQuery &q = *cons;
    const int numerados =
        doy_entero(q, {QStringLiteral("select count(*) from DGI00002"), QStringLiteral("where numero > 0")});
    if (numerados > 0)
        throw EOrvError(
            QStringLiteral("El registro de comprobantes electronicos tiene %1 numeros emitidos y no se vacia")
                .arg(numerados));
    ejecuto(q, {QStringLiteral("delete from DGI00002"), QStringLiteral("where 1=1")});
}

namespace {

// One row of DGI00011.
struct Sucursal {
    int id = 0;
    QString nombre, codcomercio, codTerminal;
    int codSucursal = 0;
    QString aliasDatos, aliasFact, direccion;

    Campos campos()
    {
        return {tablas::DGI00011,
                {{"id", id},
                 {"nombre", nombre},
                 {"codcomercio", codcomercio},
                 {"codTerminal", codTerminal},
                 {"codSucursal", codSucursal},
                 {"aliasDatos", aliasDatos},
                 {"aliasFact", aliasFact},
                 {"direccion", direccion}}};
    }
};

} // namespace

void efactConfig::salvo_sucursales(const orv::FilasLista &filas)
{
    TImpQuery &q = *cons;
    Transaccion transaccion(q.Database);
    ejecuto(q, {QStringLiteral("delete from DGI00011"), QStringLiteral("where 1=1")});
    int k = 0;
    for (const orv::FilaLista &f : filas) {
        auto sub = [&f](int i) { return f.textos.value(i + 1); };
        Sucursal s{++k, sub(0), sub(1), sub(2), sub(3).trimmed().toInt(), sub(4), sub(5), sub(6)};
        inserto_fila(q, s.campos());
    }
    transaccion.confirmo();
}

orv::FilasLista efactConfig::cargo_sucursales()
{
    orv::FilasLista filas;
    TImpQuery &q = *cons;
    Sucursal s;
    const Campos c = s.campos();
    for (abro(q, lineas_select(c, {QStringLiteral("order by id")})); !q.Eof(); q.Next()) {
        leo_fila(q, c);
        filas << orv::FilaLista{{QString::number(s.id), s.nombre, s.codcomercio, s.codTerminal,
                                 QString::number(s.codSucursal), s.aliasDatos, s.aliasFact, s.direccion},
                                orv::Marca::Ninguna,
                                {}};
    }
    q.Close();
    return filas;
}

void efactConfig::seteo_sucursal_por_alias(const QString &AliasDatos, const QString &AliasFact, int IdSuc)
{
    TImpQuery &q = *cons;
    QStringList donde;
    if (IdSuc > 0)
        donde << QStringLiteral("where id=") + QString::number(IdSuc);
    else
        donde << QStringLiteral("where aliasdatos=") + q.StrQuoted(AliasDatos.toUpper())
              << QStringLiteral("and aliasfact=") + q.StrQuoted(AliasFact.toUpper());
    // None chosen: the first branch.
    Sucursal s;
    if (!cargo_fila(q, s.campos(), donde) && !cargo_fila(q, s.campos(), {QStringLiteral("order by id")}))
        return;
    sucursal = QString::number(s.codSucursal);
    CodTerminal = s.codTerminal;
    Sucursal_Nombre = s.nombre;
    direccionSucursal = s.direccion;
    CodComercio = s.codcomercio;
}

void efactConfig::salvoTipoDoc()
{
    if (!tipos_)
        return;
    for (int i = 0; i < Caes.Count(); ++i)
        tipos_->agregarCFE(Caes.get_item(i)->tipoDocumento);
}

QString efactConfig::texto_Numero_Documento(const QString &tipoCFE, const QString &serie, const QString &Numero,
                                            bool preguntar) const
{
    // Told once the document is stored: a name the database cannot give
    // then leaves the type's code, and the document is still told as issued.
    QString nombre;
    if (tipos_ && !sin_error([&] { nombre = tipos_->doy_Nombre(tipoCFE); }))
        nombre = tipoCFE;
    const QString t = QStringLiteral("Emitido : ") + nombre + u' ' + serie + u' ' + Numero;
    return preguntar ? t + QStringLiteral(". ¿Desea imprimir el documento?") : t;
}

QString efactConfig::texto_Numero_Documento(const QString &tipoCFE, const QString &serie, int Numero) const
{
    return texto_Numero_Documento(tipoCFE, serie, QString::number(Numero));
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
