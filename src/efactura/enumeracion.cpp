// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/enumeracion.h"

#include "common/error.h"
#include "common/httpsclient.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/calculosdocumento.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/esquemacfe.h"
#include "efactura/servicioefactura.h"
#include "efactura/tcaes.h"

#include <algorithm>

using sql::abro;
using sql::ejecuto;
using sql::intento;
using sql::num;

namespace {

const QString kIndiceRegistro = QStringLiteral("DGI00002PX");

QString hoy_o(const QDate &fecha)
{
    return (fecha.isValid() ? fecha : QDate::currentDate()).toString(QStringLiteral("yyyyMMdd"));
}

// "yyyyMMdd" as "yyyy-MM-dd"; other texts as they are.
QString con_guiones(const QString &yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.left(4) + u'-' + yyyymmdd.mid(4, 2) + u'-' + yyyymmdd.mid(6, 2);
}

// The numbers of a range that a CFE can carry, 1 to 9,999,999. A range
// stored before ranges were checked may start at 0 (a download that lacked
// the first number): a 0 claimed would be a register row that reads as "not
// numbered", and would keep its document from ever being numbered. Its
// numbers go out with these bounds as their CAE's too: the writer refuses a
// CAE range a CFE cannot carry, and the document would stay numbered unsent.
int primer_numero(int desde) { return std::max(desde, 1); }
int ultimo_numero(int hasta) { return std::min(hasta, esquema_cfe::kNumeroMaximo); }
int primer_numero(const ENumeracion::TCae &c) { return primer_numero(c.NroDesde); }
int ultimo_numero(const ENumeracion::TCae &c) { return ultimo_numero(c.NroHasta); }

QString sin_cae(const QString &tipo)
{
    return QStringLiteral("No se encontro CAE valido para tipo de Documento: ") + tipo +
           QStringLiteral(". Verifique vencimiento y ultimo numero emitido.");
}

} // namespace

ENumeracion::ENumeracion(DBConn *db)
    : cons(std::make_unique<TImpQuery>(db)), ConsNumeros(std::make_unique<TImpQuery>(db)),
      pag(std::make_unique<THttpsClient>(THttpsClient::Edicion::HttpsClientX))
{
    TImpQuery &q = *cons;
    if (db)
        sql::aseguro_tabla(q, tablas::DGI00010, [&q] {
            for (const char *fila : {"(2016,32426)", "(2017,35077)", "(2018,37275)"})
                ejecuto(q, {QStringLiteral("insert into DGI00010 (ano,valor) values ") + QLatin1String(fila)});
        });
    q.Close();
}

namespace {
const ENumeracion *fuente_minimo = nullptr;
} // namespace

ENumeracion::~ENumeracion()
{
    if (fuente_minimo == this) {
        EDocumento::set_fuente_monto_minimo({});
        fuente_minimo = nullptr;
    }
}

void ENumeracion::soy_fuente_del_monto_minimo()
{
    fuente_minimo = this;
    EDocumento::set_fuente_monto_minimo([this](const QDate &fecha) { return doy_monto_minimo_pesos(fecha); });
}

// ---------------------------------------------------------------- ranges

QList<ENumeracion::TCae> ENumeracion::leo_caes(const QStringList &donde)
{
    TImpQuery &q = *cons;
    // Read through the configuration's own binding of the table.
    ::TCae fila;
    const Campos campos = fila.campos();
    QList<TCae> leidos;
    for (abro(q, sql::lineas_select(campos, donde)); !q.Eof(); q.Next()) {
        sql::leo_fila(q, campos);
        TCae c;
        c.IdCae = fila.idDGI.trimmed();
        c.TipoCFE = fila.tipoDocumento.trimmed();
        c.NroDesde = fila.nroInicio;
        c.NroHasta = fila.nroFin;
        c.FechaDesde = fila.fechaInicio.trimmed();
        c.FechaHasta = fila.fechaVencimiento.trimmed();
        c.Serie = fila.serie.trimmed();
        leidos << c;
    }
    q.Close();
    return leidos;
}

int ENumeracion::UltimoNumeroCae(const TCae &cae)
{
    return sql::doy_entero(*ConsNumeros, {QStringLiteral("select max(numero) from DGI00002"),
                                          QStringLiteral("where caeid=") + ConsNumeros->StrQuoted(cae.IdCae),
                                          QStringLiteral("and numero>=") + num(cae.NroDesde),
                                          QStringLiteral("and numero<=") + num(cae.NroHasta)});
}

ENumeracion::TCae *ENumeracion::Doy_Cae(const QString &TipoCFE, const QDate &fecha)
{
    Caes.Clear();
    TImpQuery &q = *cons;
    const QString dia = q.StrQuoted(hoy_o(fecha));
    // Only active ranges that cover the day asked: an expired or
    // withdrawn range must never number a document.
    QList<TCae> leidos = leo_caes({QStringLiteral("where tipo_Documento=") + q.StrQuoted(TipoCFE),
                                   QStringLiteral("and desde<=") + dia, QStringLiteral("and hasta>=") + dia,
                                   QStringLiteral("and activo=1"), QStringLiteral("order by serie,nro_inicio")});
    for (TCae &c : leidos) {
        c.NroMayor = UltimoNumeroCae(c);
        if (c.NroMayor < ultimo_numero(c))
            *Caes.add() = c;
    }
    return Caes.get_item(0);
}

ENumeracion::TCae *ENumeracion::Doy_Cae_Por_Tipo_y_Numero(const QString &TipoCFE, const QString &Serie, int Nro,
                                                          const QDate &fecha)
{
    TImpQuery &q = *cons;
    QStringList lineas{QStringLiteral("where tipo_Documento=") + q.StrQuoted(TipoCFE),
                       QStringLiteral("and serie=") + q.StrQuoted(Serie), QStringLiteral("and nro_inicio<=") + num(Nro),
                       QStringLiteral("and nro_fin>=") + num(Nro)};
    if (fecha.isValid())
        lineas << QStringLiteral("and desde<=") + q.StrQuoted(hoy_o(fecha))
               << QStringLiteral("and hasta>=") + q.StrQuoted(hoy_o(fecha));
    const QList<TCae> leidos = leo_caes(lineas);
    if (leidos.isEmpty())
        return nullptr;
    TCae *c = Caes.add();
    *c = leidos.first();
    c->FechaHasta = con_guiones(c->FechaHasta);
    return c;
}

bool ENumeracion::hayCaeDisponible(const QString &TipoCFE) { return Doy_Cae(TipoCFE) != nullptr; }

bool ENumeracion::tiene_Caes()
{
    return sql::hay_fila(*cons, {QStringLiteral("select * from DGI00005"), QStringLiteral("where activo=1")});
}

bool ENumeracion::esCfeInterno(const QString &tipoCfe) { return es_cfe_interno(tipoCfe); }

// ---------------------------------------------------------------- the claim

void ENumeracion::exijo_indice_unico()
{
    if (indiceVisto_)
        return;
    DBConn *db = cons->Database;
    // Where the engine's catalogue cannot be read, the index is taken on
    // trust (the envelope creates it with the register).
    if (!puede_leer_indices(db)) {
        indiceVisto_ = true;
        return;
    }
    if (!sql::aseguro_indice(*cons, tablas::DGI00002, kIndiceRegistro))
        throw EOrvError(QStringLiteral("No se puede numerar: el registro de documentos electronicos (DGI00002) no "
                                       "tiene su indice unico DGI00002PX, sin el cual dos puestos podrian tomar el "
                                       "mismo numero. Revise los numeros repetidos del registro y cree el indice."));
    indiceVisto_ = true;
}

bool ENumeracion::inserto_numero(const QString &TipoCFE, const QString &Serie, int numero, const Numeracion_EDoc &Dat)
{
    TImpQuery &q = *ConsNumeros;
    if (alReclamar)
        alReclamar(numero);
    // The row carries the document's key and kind from the start: the claim
    // and the link are one statement of the document's transaction.
    RegistroCFE r;
    r.TipoCFE = TipoCFE;
    r.serie = Serie;
    r.numero = numero;
    r.estado = QStringLiteral("IN");
    r.TipoDoc = Dat.Tipo;
    r.CodigoDoc = Dat.Codigo;
    r.CaeId = Dat.CaeId;
    r.CaeDesde = Dat.CaeDesde;
    r.CaeHasta = Dat.CaeHasta;
    r.CaeVenc = Dat.venc;
    try {
        sql::inserto_fila(q, r.campos_reclamo());
        return true;
    } catch (const EDatabaseError &e) {
        if (e.isUniqueViolation())
            return false;
        throw EOrvError(QStringLiteral("No se pudo registrar el numero %1 del CFE %2 serie %3: %4")
                            .arg(numero)
                            .arg(TipoCFE, Serie, exceptionText(e)));
    }
}

int ENumeracion::TomarNumero(const TCae &cae, const Numeracion_EDoc &Dat)
{
    Numeracion_EDoc datos = Dat;
    datos.CaeId = cae.IdCae;
    datos.CaeDesde = primer_numero(cae);
    datos.CaeHasta = ultimo_numero(cae);
    datos.venc = con_guiones(cae.FechaHasta);
    for (int n = std::max(cae.NroMayor + 1, primer_numero(cae)); n <= ultimo_numero(cae); ++n)
        if (inserto_numero(Dat.TipoDoc, cae.Serie, n, datos))
            return n;
    return 0;
}

bool ENumeracion::Numero_Doc_DGI(Numeracion_EDoc &Dat)
{
    TImpQuery &q = *cons;
    Transaccion transaccion(q.Database);

    // A document in the register already keeps its number.
    if (RegistroCFE r; cargo_registro(q, r,
                                      {QStringLiteral("where TipoDoc=") + q.StrQuoted(Dat.Tipo),
                                       QStringLiteral("and CodigoDoc=") + num(Dat.Codigo)})) {
        Dat.Serie = r.serie;
        Dat.TipoDoc = r.TipoCFE;
        Dat.NroDoc = r.numero;
        Dat.CaeId = r.CaeId;
        if (!Dat.CaeId.isEmpty()) {
            // An older release registered the stored bounds of such a range.
            Dat.CaeDesde = primer_numero(r.CaeDesde);
            Dat.CaeHasta = ultimo_numero(r.CaeHasta);
            Dat.venc = r.CaeVenc;
        } else if (const TCae *c = Doy_Cae_Por_Tipo_y_Numero(Dat.TipoDoc, Dat.Serie, Dat.NroDoc, Dat.Fecha)) {
            Dat.CaeId = c->IdCae;
            Dat.CaeDesde = primer_numero(*c);
            Dat.CaeHasta = ultimo_numero(*c);
            Dat.venc = c->FechaHasta;
        }
        transaccion.confirmo();
        return true;
    }

    exijo_indice_unico();
    if (Dat.NroDoc != 0) {
        // A number the document brings: registered with its own CAE data.
        if (!inserto_numero(Dat.TipoDoc, Dat.Serie, Dat.NroDoc, Dat)) {
            transaccion.confirmo(); // nothing written: the caller's save may go on
            return false;
        }
    } else {
        // A number claimed from a range valid today, the day its CFE is
        // signed, whatever the document's date: a document dated before
        // midnight and saved after it must not take a range that ended then.
        const TCae *cae = Doy_Cae(Dat.TipoDoc);
        // A site outside production may keep ranges of the internal kind;
        // their CAE is made up, so a CFE for the tax authority never takes
        // one.
        const bool fueraDeProduccion = config_ && config_->Ambiente != 2;
        if (!cae && fueraDeProduccion && !Dat.TipoRango.isEmpty() && Dat.TipoRango != Dat.TipoDoc)
            cae = Doy_Cae(Dat.TipoRango);
        // Another workstation may take the last numbers of a range between
        // the choice and the claim: the next range that had numbers left
        // gives the number then.
        int n = 0;
        for (int i = 0; cae; cae = Caes.get_item(++i)) {
            n = TomarNumero(*cae, Dat);
            if (n != 0)
                break;
        }
        if (n == 0) {
            transaccion.confirmo(); // nothing written: the caller decides what rolls back
            throw ESinCae(sin_cae(Dat.TipoDoc));
        }
        Dat.NroDoc = n;
        Dat.Serie = cae->Serie;
        Dat.CaeId = cae->IdCae;
        Dat.CaeDesde = primer_numero(*cae);
        Dat.CaeHasta = ultimo_numero(*cae);
        Dat.venc = con_guiones(cae->FechaHasta);
    }
    transaccion.confirmo();
    return true;
}

bool ENumeracion::Renumero(const QString &TipoDoc, int cod, int numero)
{
    TImpQuery &q = *cons;
    return intento(q, {QStringLiteral("update DGI00002 set"), QStringLiteral("numero=") + num(numero),
                       QStringLiteral("where TipoDoc=") + q.StrQuoted(TipoDoc),
                       QStringLiteral("and CodigoDoc=") + num(cod)});
}

// ---------------------------------------------------------------- register lookups

void ENumeracion::doy_Datos_DGI_por_Doc(int codigo, const QString &tipo, QString &serie, int &numero, QString &TipoCFE)
{
    const RegistroCFE r = doy_Datos_DGI_por_DocEx(codigo, tipo);
    serie = r.serie;
    numero = r.numero;
    TipoCFE = r.TipoCFE;
}

RegistroCFE ENumeracion::doy_Datos_DGI_por_DocEx(int codigo, const QString &tipo)
{
    TImpQuery &q = *cons;
    RegistroCFE r;
    cargo_registro(
        q, r, {QStringLiteral("where TipoDoc=") + q.StrQuoted(tipo), QStringLiteral("and CodigoDoc=") + num(codigo)});
    return r;
}

// ---------------------------------------------------------------- minimum amount

Dinero ENumeracion::doy_monto_minimo_pesos(const QDate &fecha)
{
    exijo_sin_transaccion(QStringLiteral("La consulta del monto minimo"));
    const QString cuerpo = pag->Get(efact_direccion_base() + QStringLiteral("/wsui.exe?fecha=") + hoy_o(fecha));
    if (pag->httpRes != 200)
        return Dinero();
    bool ok = false;
    const Dinero monto = Dinero::de_texto(cuerpo.trimmed(), &ok);
    return ok ? monto : Dinero();
}

// ---------------------------------------------------------------- pre-check

bool ENumeracion::sePuedeNumerar(EDocumento &EDoc, bool silence)
{
    QStringList errores;
    const QString tipo = EDoc.TipoCFE;
    if (!hayCaeDisponible(tipo) && !esCfeInterno(tipo))
        errores << QStringLiteral("No se encontro un cae disponible para el tipo de documento: ") + tipo;
    if (!es_eremito(tipo) && EDoc.Tipo_moneda != QLatin1String("UYU") && EDoc.Tipo_cambio == 0)
        errores << QStringLiteral("No se ingreso tipo de Cambio del dia ") +
                       EDoc.fecha.toString(QStringLiteral("dd/MM/yyyy")) + u'.';
    if (EDoc.hayQueEnviarReceptor(doy_monto_minimo_pesos())) {
        bool direccion = false;
        switch (EDoc.Tipo_doc_Receptor) {
        case 0:
        case 1:
            errores << QStringLiteral("Falta tipo y numero de documento del receptor.");
            break;
        case 2:
            if (!ValidarRut(EDoc.Nro_doc_Receptor_Uruguayo.trimmed()))
                errores << QStringLiteral("Rut del receptor invalido.");
            direccion = true;
            break;
        case 3:
            if (!ValidarCedula(EDoc.Nro_doc_Receptor_Uruguayo.trimmed()))
                errores << QStringLiteral("Cedula del receptor invalida.");
            direccion = true;
            break;
        default:
            if (EDoc.Nro_doc_Receptor_Extranjero.trimmed().isEmpty())
                errores << QStringLiteral("Nro. de Documento del receptor extranjero invalido.");
            direccion = es_exportacion(tipo);
            break;
        }
        if (direccion) {
            const struct {
                const QString *campo;
                const char *error;
            } campos[] = {{&EDoc.Pais_Receptor, "Pais del receptor invalido."},
                          {&EDoc.Direccion_Receptor, "Direccion del receptor invalida."},
                          {&EDoc.Departamento_Receptor, "Departamento del receptor invalido."},
                          {&EDoc.Ciudad_Receptor, "Ciudad del receptor invalida."}};
            for (const auto &c : campos)
                if (c.campo->trimmed().isEmpty())
                    errores << QString::fromLatin1(c.error);
        }
    }
    int i = 0;
    for (const ELinea &l : EDoc.Lineas) {
        ++i;
        if (l.Indicador_de_facturacion == 5 && !l.Monto_Item.es_cero())
            errores << QStringLiteral("Linea %1 tiene indicador de facturacion igual a 5 (ENTREGA GRATUITA). Entonces "
                                      "su total tiene que ser igual a 0.")
                           .arg(i);
        else if (l.Indicador_de_facturacion != 5 && l.Monto_Item.es_cero() && !es_eremito(tipo))
            errores << QStringLiteral("Linea %1 tiene total igual a 0. Entonces su indicador de facturacion tiene que "
                                      "ser 5 (ENTREGA GRATUITA).")
                           .arg(i);
        if (l.descuentaRetenciones)
            for (const RetencPercep &r : l.Retenciones_Percepciones)
                if (r.CodRet.contains(u' '))
                    errores << QStringLiteral("Codigo de retencion en linea [%1]: %2 no puede tener espacios.")
                                   .arg(i)
                                   .arg(r.CodRet);
    }
    if (errores.isEmpty())
        return true;
    errores.prepend(QStringLiteral("Errores:"));
    errores.prepend(QStringLiteral("No se puede numerar el documento."));
    if (!silence)
        throw EOrvError(errores.join(u'\n'));
    return false;
}
