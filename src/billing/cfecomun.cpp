// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/cfecomun.h"

#include "common/error.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"
#include "efactura/numeroscfe.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/clientes.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"

// Returns a fragment that starts with "and", to append to a where clause. Series "A" also matches
// rows whose series is null or empty, so that rows saved without a series count as series A. Any
// other series matches only itself, e.g. "B" gives "and serie=" plus the quoted B.
QString condicion_serie(const TImpQuery &q, const QString &serie)
{
    const QString s = QStringLiteral("serie=") + q.StrQuoted(serie);
    if (serie != u"A")
        return QStringLiteral("and ") + s;
    return QStringLiteral("and (") + s + QStringLiteral(" or serie is null or serie=") + q.StrQuoted(QString()) + u')';
}

// Trims the series and maps a blank one to "A", the same default that condicion_serie applies when
// it reads rows back.
QString en_serie(const QString &serie)
{
    const QString s = serie.trimmed();
    return s.isEmpty() ? QStringLiteral("A") : s;
}

// The client's stored DGI type wins; otherwise the local document type is mapped. When both give
// 0, the result is 4.
int tipo_doc_receptor(const clientes &c)
{
    const int tipo = c.TipoDocumentoDGI != 0 ? c.TipoDocumentoDGI : clientes::tipo_dgi_de_local(c.TipoDocumento);
    return tipo != 0 ? tipo : 4;
}

// The record is reset and reloaded by id before the check. The result is the RUT check's message,
// empty when the number is accepted.
QString receptor_rechazado(clientes &c, int cliente, int (*tipo_doc)(const clientes &))
{
    c.inicializo();
    c.cargo_por_id(cliente, false);
    return EDocumento::reviso_rut_receptor(tipo_doc(c), c.NumeroDocumento.trimmed());
}

// The RUT check comes first. An e-Ticket without nombraReceptor is never checked further. For
// other cases the receiver is filled as the writer would fill it.
QString receptor_rechazado(clientes &c, int cliente, paises &p, Tipos_Doc_DGI &tipos, const QString &tipoCfe,
                           const std::function<bool()> &nombraReceptor)
{
    if (const QString rut = receptor_rechazado(c, cliente); !rut.isEmpty())
        return rut;
    // An e-Ticket names its receiver only from an amount on.
    const bool eticket = es_eticket(tipoCfe);
    if (eticket && !nombraReceptor)
        return QString();
    EDocumento d;
    lleno_receptor(d, c, p);
    // By the type's body element, as the writer checks it: the forms offer
    // an e-Factura only to a client with a RUT, but a proforma keeps its
    // type while its client's document may change before it is numbered.
    const QString rechazo = receptor_lleno_rechazado(d, tipos.doy_Tag(tipoCfe));
    // nombraReceptor is called only when there is a rejection, so its work is done only then. An
    // e-Ticket that need not name its receiver drops the rejection.
    if (!rechazo.isEmpty() && eticket && !nombraReceptor())
        return QString();
    return rechazo;
}

// After the element check, an identity card (type 3) must also pass ValidarCedula. Other types
// stop at the element check.
QString receptor_lleno_rechazado(const EDocumento &d, const QString &tag)
{
    if (const QString rechazo = d.reviso_receptor(tag); !rechazo.isEmpty())
        return rechazo;
    if (d.Tipo_doc_Receptor != 3 || ValidarCedula(d.Nro_doc_Receptor_Uruguayo.trimmed()))
        return QString();
    return QStringLiteral("Cedula del receptor invalida.");
}

// Only internal types depend on the client. They resolve by whether the client's receiver type is
// 2, so a null client is an error only for them.
QString tipo_cfe_para(const QString &tipo, clientes *c, int cliente)
{
    if (!es_tipo_interno(tipo))
        return tipo;
    if (!c)
        throw EOrvError(QStringLiteral("Falta el cliente del documento"));
    c->inicializo();
    c->cargo_por_id(cliente, false);
    return tipo_cfe_posteado(tipo, tipo_doc_receptor(*c) == 2);
}

void lleno_emisor(EDocumento &d, const efactConfig &config)
{
    d.Nombre_Emisor = config.nombre;
    d.Rut_Emisor = config.rut;
    d.Domicilio_Fiscal = config.direccion;
    d.Ciudad = config.ciudad;
    d.Departamento = config.Departamento;
}

// Types 1 to 3 fill the Uruguayan number and every other type fills the foreign one. The postal
// code is always left empty.
void lleno_receptor(EDocumento &d, const clientes &c, paises &p)
{
    const int tipo = tipo_doc_receptor(c);
    d.Tipo_doc_Receptor = tipo;
    // A NIE is the number Uruguay gives a foreigner: the CFE carries it as
    // it carries a RUT or an identity card.
    if (tipo == 1 || tipo == 2 || tipo == 3)
        d.Nro_doc_Receptor_Uruguayo = c.NumeroDocumento.trimmed();
    else
        d.Nro_doc_Receptor_Extranjero = c.NumeroDocumento.trimmed();
    d.Nombre_Receptor = c.Nombre;
    d.Direccion_Receptor = c.Direccion;
    d.Ciudad_Receptor = c.ciudad;
    d.Pais_Receptor = p.doy_codigo_pais(c.Pais);
    d.Nombre_Pais_Receptor = p.doy_nombre(c.Pais);
    d.cod_postal_receptor.clear();
}

// Types that take no complement leave the document untouched. Otherwise the company is loaded by
// its name and one complement entry is added, with its country in DGI coding.
void agrego_complemento(EDocumento &d, const QString &tipoCfe, const QString &nombreEmpresa, empresa &e, paises &p,
                        const QString &rutEmisor)
{
    if (!EDocumento::lleva_complemento(tipoCfe))
        return;
    e.cargo(e.doy_codigo(nombreEmpresa));
    Complemento_Fiscal *c = d.Complemento_Fiscal.add();
    c->RUCEmisor = rutEmisor;
    c->DocMdte = e.nro_doc_ex;
    c->TipoDocMdte = e.TipoDocumentoDGI;
    c->NombreMdte = e.nombre;
    c->Pais = p.doy_codigo_pais_DGI(e.pais);
}

// The complement is built on a throwaway document only to obtain its check message.
QString complemento_rechazado(const QString &tipoCfe, const QString &nombreEmpresa, empresa &e, paises &p,
                              const QString &rutEmisor)
{
    EDocumento d;
    agrego_complemento(d, tipoCfe, nombreEmpresa, e, p, rutEmisor);
    return d.reviso_complemento();
}

// TipoRango is left empty when it equals the document type. Success needs both a true return and a
// nonzero number.
bool reclamo_numero(ENumeracion *numeracion, const QString &letra, int codigo, const QString &tipo, const QDate &fecha,
                    Numeracion_EDoc &n, const QString &tipoRango)
{
    if (!numeracion)
        throw EOrvError(QStringLiteral("Falta la numeracion de los CFE"));
    n.Tipo = letra;
    n.Codigo = codigo;
    n.TipoDoc = tipo;
    n.TipoRango = tipoRango == tipo ? QString() : tipoRango;
    n.Fecha = fecha;
    return numeracion->Numero_Doc_DGI(n) && n.NroDoc != 0;
}

// The series and number are written only on success; on failure they keep their previous values.
bool reclamo_numero(ENumeracion *numeracion, const QString &letra, int codigo, const QString &tipo, const QDate &fecha,
                    QString &serie, int &numero, const QString &tipoRango)
{
    Numeracion_EDoc n;
    if (!reclamo_numero(numeracion, letra, codigo, tipo, fecha, n, tipoRango))
        return false;
    serie = n.Serie;
    numero = n.NroDoc;
    return true;
}

// The row is locked before it is read, so two sessions cannot both see it as unnumbered. A missing
// row, a positive number or anulado equal to 1 each give false.
bool sigue_sin_numero(TImpQuery &q, const QString &tabla, int codigo)
{
    sql::bloqueo_fila(q, tabla, QStringLiteral("codigo"), codigo);
    const bool hay = sql::abro(q, {QStringLiteral("select numero, anulado from ") + tabla,
                                   QStringLiteral("where codigo=") + sql::num(codigo)});
    const bool sinNumero = hay && q.FieldByName(QStringLiteral("numero")).AsInteger() <= 0 &&
                           q.FieldByName(QStringLiteral("anulado")).AsInteger() != 1;
    q.Close();
    return sinNumero;
}

// A code of 0 or less returns empty without a lookup. A registered type is returned only once it
// has a number and is not internal.
QString tipo_cfe_registrado(ENumeracion &numeracion, const QString &letra, int codigo)
{
    if (codigo <= 0)
        return QString();
    QString serie, tipo;
    int numero = 0;
    numeracion.doy_Datos_DGI_por_Doc(codigo, letra, serie, numero, tipo);
    if (numero <= 0 || tipo.trimmed().isEmpty() || es_tipo_interno(tipo))
        return QString();
    return tipo;
}

// An unnumbered document with numerar false succeeds without any change. guardo runs inside the
// same transaction as the numbering, so the number and the save are confirmed together. An ESinCae
// becomes the reason; other exceptions pass out before confirmo.
bool numeracion_del_envio(ENumeracion &numeracion, DBConn *db, Numeracion_EDoc &n, bool numerar,
                          const efactConfig &config, const std::function<void()> &guardo, QStringList *avisos)
{
    QString serieReg, tipoReg;
    int numeroReg = 0;
    numeracion.doy_Datos_DGI_por_Doc(n.Codigo, n.Tipo, serieReg, numeroReg, tipoReg);
    if (numeroReg <= 0 && !numerar)
        return true;
    QString motivo;
    // Numbered, a CFE its writer refuses would leave the number taken.
    if (numeroReg <= 0)
        motivo = EDocumento::reviso_emisor(config.rut, config.sucursal);
    if (motivo.isEmpty()) {
        Transaccion t(db);
        bool numerado = false;
        try {
            numerado = numeracion.Numero_Doc_DGI(n) && n.NroDoc != 0;
        } catch (const ESinCae &e) {
            motivo = e.message();
        }
        if (numerado)
            guardo();
        t.confirmo();
        if (numerado)
            return true;
    }
    // Without a list the caller gets only false. With one, the specific reason, if any, comes
    // before the general line.
    if (!avisos)
        return false;
    if (!motivo.isEmpty())
        *avisos << motivo;
    *avisos << QStringLiteral("No se pudo Numerar Documento para DGI");
    return false;
}

// With nothing registered the requested type stands. An internal type also stands unless config is
// present with Ambiente 2; in every other case the registered type wins.
QString tipo_numerado(const QString &tipo, const QString &registrado, const efactConfig *config)
{
    if (registrado.isEmpty())
        return tipo;
    if (es_tipo_interno(tipo) && !(config && config->Ambiente == 2))
        return tipo;
    return registrado;
}

void lleno_numeracion(EDocumento &d, const Numeracion_EDoc &n)
{
    d.Codigo = n.Codigo;
    d.TipoDocImp = n.Tipo;
    d.Cae_Id = n.CaeId;
    d.CaeNroDesde = n.CaeDesde;
    d.CaeNroHasta = n.CaeHasta;
    d.CaeFechaVenc = n.venc;
    d.Numero = n.NroDoc;
    d.Serie = n.Serie;
}

// Pesos, or a currency with no DGI code, need no rate, and cambio is not even called for them.
QString sin_cotizacion_del_dia(Tmonedas &monedas, int moneda, const QDateTime &fecha,
                               const std::function<double()> &cambio)
{
    const QString iso = monedas.doy_codigo_dgi(moneda);
    if (iso.isEmpty() || iso == QLatin1String("UYU"))
        return QString();
    // As the CFE writer reads the rate: to three decimals (a rate that
    // rounds to 0.000 is none), and no more than its format holds.
    const cfe::Fijo4 delDia = cfe::a_fijo4(cambio());
    // For example, a rate of 0.0004 becomes 0.000 at three decimals, so its sign is 0 and the
    // result is the missing-rate message. A positive rate can still be refused by
    // reviso_tipo_cambio.
    if (cfe::de_fijo4(delDia).redondeado(3).signo() > 0)
        return EDocumento::reviso_tipo_cambio(delDia);
    return QStringLiteral("No se ingreso tipo de Cambio del dia ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) +
           u'.';
}

QString sin_cotizacion_del_dia(Tmonedas &monedas, tipo_de_cambio &cambio, int moneda, const QDateTime &fecha)
{
    // The rate is the one for the start of that date, looked up by the currency's name.
    return sin_cotizacion_del_dia(monedas, moneda, fecha, [&] {
        return cambio.doy_valor_Cotizacion(fecha.date().startOfDay(), monedas.doy_nombre(moneda));
    });
}

// The complement is checked only when both empresa and paises are given. Without paises or sobre,
// only the RUT is checked.
QString mandante_y_receptor_rechazados(const ObjetosReceptor &o, EDocumento &d, const QString &rutEmisor, int cliente,
                                       const QString &nombreEmpresa, int moneda, const std::function<void()> &lineas)
{
    if (o.empresa && o.paises)
        if (const QString c = complemento_rechazado(d.TipoCFE, nombreEmpresa, *o.empresa, *o.paises, rutEmisor);
            !c.isEmpty())
            return c;
    if (!o.paises || !o.sobre)
        return receptor_rechazado(*o.clientes, cliente);
    // Without monedas or cambio, the receiver is taken as named. Otherwise the lambda fills the
    // lines, then the currency and the rate on d, and asks d itself, so d is modified by this
    // call.
    const auto nombraReceptor = [&] {
        if (!o.monedas || !o.cambio)
            return true;
        if (lineas)
            lineas();
        d.Tipo_moneda = o.monedas->doy_codigo_dgi(moneda);
        d.Tipo_cambio =
            cfe::a_fijo4(o.cambio->doy_valor_Cotizacion(d.fecha.startOfDay(), o.monedas->doy_nombre(moneda)));
        return d.nombra_receptor();
    };
    return receptor_rechazado(*o.clientes, cliente, *o.paises, o.sobre->tipos(), d.TipoCFE, nombraReceptor);
}
