// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/efactconfig.h"

#include "common/dialogs.h"
#include "common/mensajes.h"
#include "common/settings.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/servicioefactura.h"
#include "efactura/tipos_doc_dgi.h"

#include <QTreeWidget>

using sql::abro;
using sql::ejecuto;
using sql::intento;
using sql::sondeo;

namespace {

const QString kSilenceMail = QStringLiteral("SilenceMail");

// The mail texts through the engine's quoting (a backslash must not end a
// MySQL literal), but an empty text stays empty on every engine.
QString comillas(const TImpQuery &q, const QString &s)
{
    return s.isEmpty() ? QStringLiteral("''") : q.StrQuoted(s);
}

QString flag(const QString &columna, bool valor)
{
    return columna + (valor ? QStringLiteral("=1,") : QStringLiteral("=0,"));
}

QStringList select_de(const QString &columna, const QString &tabla = QStringLiteral("DGI00004"))
{
    return {QStringLiteral("select ") + columna + QStringLiteral(" from ") + tabla};
}

QStringList agrego(const QString &columnaYTipo)
{
    return {QStringLiteral("alter table DGI00004 add ") + columnaYTipo};
}

} // namespace

efactConfig::efactConfig(DBConn *db, Tipos_Doc_DGI *tipos) : cons(std::make_unique<TImpQuery>(db)), tipos_(tipos)
{
    if (db)
        creo_tablas();
}

efactConfig::~efactConfig() = default;

void efactConfig::inserto_fila_inicial()
{
    ejecuto(*cons, {QStringLiteral("INSERT INTO DGI00004(rut,host)"),
                    QStringLiteral("VALUES (") + cons->StrQuoted(QStringLiteral("0")) + u',' +
                        cons->StrQuoted(efact_direccion_base()) + u')'});
}

void efactConfig::creo_tablas()
{
    TImpQuery &q = *cons;
    const QString dobl = q.DoubleDef();

    // 1. The row and the CAE ranges.
    if (!sondeo(q, {QStringLiteral("select * from DGI00004")}) || !sondeo(q, {QStringLiteral("select * from DGI00005")})) {
        if (intento(q, {QStringLiteral("create table DGI00004 ("), QStringLiteral("rut varchar(50),"),
                        QStringLiteral("nombre varchar(200),"), QStringLiteral("razon_social varchar(200),"),
                        QStringLiteral("direccion varchar(200),"), QStringLiteral("ciudad varchar(200),"),
                        QStringLiteral("departamento varchar(200),"), QStringLiteral("sucursal varchar(20),"),
                        QStringLiteral("cp varchar(50),"), QStringLiteral("dirPdf varchar(200),"),
                        QStringLiteral("tiempo integer,"), QStringLiteral("host varchar(200))")}))
            inserto_fila_inicial();
        intento(q, {QStringLiteral("create table DGI00005 ("), QStringLiteral("id integer,"),
                    QStringLiteral("id_DGI varchar(50),"), QStringLiteral("serie varchar(3),"),
                    QStringLiteral("nro_inicio integer,"), QStringLiteral("nro_fin integer,"),
                    QStringLiteral("tipo_documento varchar(3),"), QStringLiteral("desde varchar(8),"),
                    QStringLiteral("hasta varchar(8),"), QStringLiteral("activo integer)")});
    }

    // 2. The stored default print template.
    if (!sondeo(q, {QStringLiteral("select * from DGI00008"), QStringLiteral("where orden=0")})) {
        QStringList crear{QStringLiteral("create table DGI00008 ("), QStringLiteral("orden integer,")};
        for (int i = 1; i <= 10; ++i)
            crear << QStringLiteral("txt%1 varchar(200)").arg(i, 2, 10, QLatin1Char('0')) + (i < 10 ? u',' : u')');
        ejecuto(q, crear);
        ejecuto(q, {QStringLiteral("create unique index DGI00008PX on DGI00008 (orden)")});
    }

    // 3 to 5.
    if (!sondeo(q, select_de(QStringLiteral("separa"))))
        intento(q, agrego(QStringLiteral("separa integer")));
    if (!sondeo(q, select_de(QStringLiteral("ambiente"))))
        intento(q, agrego(QStringLiteral("ambiente integer")));
    if (!sondeo(q, select_de(QStringLiteral("numera"))) && intento(q, agrego(QStringLiteral("numera integer"))))
        ejecuto(q, {QStringLiteral("update DGI00004 set numera = 1"), QStringLiteral("where 1=1")});

    // 6. The branches.
    if (!sondeo(q, select_de(QStringLiteral("nombre"), QStringLiteral("DGI00011"))))
        ejecuto(q, {QStringLiteral("create table DGI00011 ("), QStringLiteral("id integer,"),
                    QStringLiteral("nombre varchar(50),"), QStringLiteral("codcomercio varchar(20),"),
                    QStringLiteral("codTerminal varchar(20),"), QStringLiteral("codSucursal integer,"),
                    QStringLiteral("aliasDatos varchar(20),"), QStringLiteral("aliasFact varchar(20),"),
                    QStringLiteral("direccion varchar(100))")});

    // 7 to 11.
    for (const char *columna : {"gen_email", "TipoDocEmail", "imprdescrec", "envia_recep", "ajustar_adenda"})
        if (!sondeo(q, select_de(QString::fromLatin1(columna))))
            intento(q, agrego(QString::fromLatin1(columna) + QStringLiteral(" integer")));

    // 12 and 13. The addenda rules and their texts.
    if (!sondeo(q, select_de(QStringLiteral("codigo"), QStringLiteral("DGI00014")))) {
        ejecuto(q, {QStringLiteral("create table DGI00014 ("), QStringLiteral("codigo integer,"),
                    QStringLiteral("tipo varchar(3),"), QStringLiteral("pais integer,"), QStringLiteral("pago integer)")});
        ejecuto(q, {QStringLiteral("create table DGI00015 ("), QStringLiteral("codigoAdenda integer,"),
                    QStringLiteral("orden integer,"), QStringLiteral("texto varchar(200))")});
    }
    if (!sondeo(q, select_de(QStringLiteral("moneda"), QStringLiteral("DGI00014"))))
        ejecuto(q, {QStringLiteral("alter table DGI00014 add moneda integer")});

    // 14 to 20, the print scale forced at every start.
    const struct {
        const char *columna;
        QString tipo;
    } columnas[] = {{"dirrec", QStringLiteral("varchar(200)")},
                    {"anchoRenglon", QStringLiteral("integer")},
                    {"dirrem", QStringLiteral("varchar(200)")},
                    {"sizeCmBase", dobl}};
    for (const auto &c : columnas)
        if (!sondeo(q, select_de(QString::fromLatin1(c.columna))))
            intento(q, agrego(QString::fromLatin1(c.columna) + u' ' + c.tipo));
    intento(q, {QStringLiteral("update DGI00004 set sizeCmBase = 7.12"), QStringLiteral("where 1=1")});
    if (!sondeo(q, select_de(QStringLiteral("sizeCmPixelBase"))))
        intento(q, agrego(QStringLiteral("sizeCmPixelBase ") + dobl));
    intento(q, {QStringLiteral("update DGI00004 set sizeCmPixelBase = 269.12616"), QStringLiteral("where 1=1")});

    // 21 to 26.
    const struct {
        const char *sonda;
        QStringList columnas;
    } grupos[] = {
        {"igncerocant", {"igncerocant integer", "ignceroval integer", "agregaretlista integer"}},
        {"sucursalParaCae", {"sucursalParaCae integer"}},
        {"declararRecibos", {"declararRecibos integer"}},
        {"imprimeguion", {"imprimeguion integer"}},
        {"nombreemail",
         {"nombreemail varchar(200)", "hostemail varchar(200)", "puerto integer", "cuentamail varchar(200)",
          "usermail varchar(200)", "passmail varchar(200)", "cc varchar(200)", "bcc varchar(200)",
          "seguridadmail integer", "usoseguridadmail integer"}},
        {"addfonts", {"addfonts integer"}},
    };
    for (const auto &g : grupos)
        if (!sondeo(q, select_de(QString::fromLatin1(g.sonda))))
            for (const QString &c : g.columnas)
                intento(q, agrego(c));

    // 27 and 28.
    if (!sondeo(q, select_de(QStringLiteral("autenticacion")))) {
        intento(q, agrego(QStringLiteral("autenticacion integer")));
        intento(q, {QStringLiteral("update DGI00004 set autenticacion=1"), QStringLiteral("where 1=1")});
    }
    if (!sondeo(q, select_de(QStringLiteral("textoproforma"))))
        intento(q, agrego(QStringLiteral("textoproforma varchar(100)")));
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
    if (abro(q, {QStringLiteral("SELECT * "), QStringLiteral("FROM DGI00004")})) {
        auto texto = [&q](const char *c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
        auto entero = [&q](const char *c) { return q.FieldByName(QString::fromLatin1(c)).AsInteger(); };
        auto marca = [&q](const char *c) { return q.FieldByName(QString::fromLatin1(c)).AsInteger() == 1; };
        rut = texto("rut");
        if (rut == QLatin1String("0"))
            rut.clear();
        nombre = texto("nombre");
        razonSocial = texto("razon_social");
        direccion = texto("direccion");
        ciudad = texto("ciudad");
        Departamento = texto("departamento");
        sucursal = texto("sucursal");
        codigoPostal = texto("cp");
        dirPdf = texto("dirpdf");
        dirRecibos = texto("dirrec");
        dirRemitos = texto("dirrem");
        Ambiente = entero("ambiente");
        Numeracion = entero("numera");
        GenerarEmail = entero("gen_email");
        TipoDocEmail = entero("TipoDocEmail");
        ImpresionDescRec = entero("imprdescrec");
        anchoRenglon = entero("anchoRenglon");
        sucursalParaCae = entero("sucursalParaCae");
        sizeCmBase = q.FieldByName(QStringLiteral("sizeCmBase")).AsFloat();
        sizeCmPixelBase = q.FieldByName(QStringLiteral("sizeCmPixelBase")).AsFloat();
        TextoProforma = texto("textoproforma");
        Separa_redondeo = marca("separa");
        Siempre_envia_receptor = marca("envia_recep");
        ajustarAdenda = marca("ajustar_adenda");
        ignorarCeroEnImpresionCantidad = marca("igncerocant");
        ignorarCeroEnImpresionLineas = marca("ignceroval");
        agregarRetencionesPercepcionesEnLineas = marca("agregaretlista");
        declararRecibos = marca("declararRecibos");
        imprimir_guion = marca("imprimeguion");
        Agregar_Fuentes = marca("addfonts");
        Mail.Nombre = texto("nombreemail");
        Mail.Host = texto("hostemail");
        Mail.Port = entero("puerto");
        Mail.Account = texto("cuentamail");
        Mail.UserName = texto("usermail");
        Mail.Password = texto("passmail");
        Mail.CC = texto("cc");
        Mail.Bcc = texto("bcc");
        Mail.Seguridad = entero("seguridadmail");
        Mail.Autenticacion = entero("autenticacion");
        q.Close();
        Caes.cargo(q);
        Adendas.cargo(q);
        host = efact_direccion_base();
    }
    q.Close();
    Mail.Silence = leo_reg_bool(kSilenceMail);
}

void efactConfig::salvo()
{
    TImpQuery &q = *cons;
    const bool hayFila = abro(q, {QStringLiteral("SELECT *"), QStringLiteral("FROM DGI00004")});
    q.Close();
    if (!hayFila)
        inserto_fila_inicial();
    // A row that could not be written is an error for the caller to show,
    // never a silent "saved".
    ejecuto(q, {QStringLiteral("UPDATE DGI00004 SET "),
                QStringLiteral("rut=") + q.StrQuoted(rut) + u',',
                QStringLiteral("nombre=") + q.StrQuoted(nombre) + u',',
                QStringLiteral("razon_social=") + q.StrQuoted(razonSocial) + u',',
                QStringLiteral("direccion=") + q.StrQuoted(direccion) + u',',
                QStringLiteral("ciudad=") + q.StrQuoted(ciudad) + u',',
                QStringLiteral("departamento=") + q.StrQuoted(Departamento) + u',',
                QStringLiteral("TextoProforma=") + q.StrQuoted(TextoProforma) + u',',
                QStringLiteral("sucursal=") + q.StrQuoted(sucursal) + u',',
                flag(QStringLiteral("Separa"), Separa_redondeo),
                flag(QStringLiteral("envia_recep"), Siempre_envia_receptor),
                flag(QStringLiteral("ajustar_adenda"), ajustarAdenda),
                flag(QStringLiteral("igncerocant"), ignorarCeroEnImpresionCantidad),
                flag(QStringLiteral("ignceroval"), ignorarCeroEnImpresionLineas),
                flag(QStringLiteral("agregaretlista"), agregarRetencionesPercepcionesEnLineas),
                flag(QStringLiteral("declararRecibos"), declararRecibos),
                flag(QStringLiteral("imprimeguion"), imprimir_guion),
                flag(QStringLiteral("addfonts"), Agregar_Fuentes),
                QStringLiteral("nombreemail=") + comillas(q, Mail.Nombre) + u',',
                QStringLiteral("hostemail=") + comillas(q, Mail.Host) + u',',
                QStringLiteral("puerto=") + QString::number(Mail.Port) + u',',
                QStringLiteral("cuentamail=") + comillas(q, Mail.Account) + u',',
                QStringLiteral("usermail=") + comillas(q, Mail.UserName) + u',',
                QStringLiteral("passmail=") + comillas(q, Mail.Password) + u',',
                QStringLiteral("cc=") + comillas(q, Mail.CC) + u',',
                QStringLiteral("bcc=") + comillas(q, Mail.Bcc) + u',',
                QStringLiteral("seguridadmail=") + QString::number(Mail.Seguridad) + u',',
                QStringLiteral("autenticacion=") + QString::number(Mail.Autenticacion) + u',',
                QStringLiteral("ambiente=") + QString::number(Ambiente) + u',',
                QStringLiteral("gen_email=") + QString::number(GenerarEmail) + u',',
                QStringLiteral("TipoDocEmail=") + QString::number(TipoDocEmail) + u',',
                QStringLiteral("numera=") + QString::number(Numeracion) + u',',
                QStringLiteral("imprdescrec=") + QString::number(ImpresionDescRec) + u',',
                QStringLiteral("dirpdf=") + q.StrQuoted(dirPdf) + u',',
                QStringLiteral("dirrec=") + q.StrQuoted(dirRecibos) + u',',
                QStringLiteral("dirrem=") + q.StrQuoted(dirRemitos) + u',',
                QStringLiteral("cp=") + q.StrQuoted(codigoPostal),
                QStringLiteral(",anchoRenglon=") + QString::number(anchoRenglon),
                QStringLiteral(",sucursalParaCae=") + QString::number(sucursalParaCae),
                QStringLiteral("where 1=1")});
    grabo_reg_bool(kSilenceMail, Mail.Silence);
    Caes.salvo(q, tipos_);
    Adendas.salvo(q);
}

void efactConfig::inicializar_DGI00002()
{
    ejecuto(*cons, {QStringLiteral("delete from DGI00002"), QStringLiteral("where 1=1")});
}

void efactConfig::salvo_sucursales(QTreeWidget *l)
{
    TImpQuery &q = *cons;
    Transaccion transaccion(q.Database);
    ejecuto(q, {QStringLiteral("delete from DGI00011"), QStringLiteral("where 1=1")});
    for (int k = 1; k <= l->topLevelItemCount(); ++k) {
        const QTreeWidgetItem *item = l->topLevelItem(k - 1);
        auto sub = [item](int i) { return item->text(i + 1); };
        ejecuto(q, {QStringLiteral("insert into DGI00011"),
                    QStringLiteral("(Id,Nombre,codcomercio,codTerminal,CodSucursal,AliasDatos,AliasFact,direccion) values ("),
                    QString::number(k) + u',', q.StrQuoted(sub(0)) + u',', q.StrQuoted(sub(1)) + u',',
                    q.StrQuoted(sub(2)) + u',', QString::number(sub(3).trimmed().toInt()) + u',',
                    q.StrQuoted(sub(4)) + u',', q.StrQuoted(sub(5)) + u',', q.StrQuoted(sub(6)) + u')'});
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
