// SPDX-License-Identifier: LicenseRef-Orvelina
// What the invoice does to saved documents rather than the one being
// entered: annulment, deleting a proforma, numbering a proforma later, and
// the balance questions of the listings and entry forms, all on the one
// balance rule (billing/saldos.h).
#include "billing/factura.h"
#include "billing/tablasdocumentos.h"

#include "billing/cfecomun.h"
#include "billing/credito.h"
#include "billing/cuenta_cte.h"
#include "billing/saldos.h"
#include "common/error.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/indicadoresfacturacion.h"
#include "masterdata/configuracion.h"
#include "transport/crt.h"

#include <algorithm>

using namespace sql;

namespace {

const QString kLetra = QLatin1String(letra_registro::Factura);

// No number could be claimed: the numbering rolls back.
struct SinNumeroPosterior {};

Dinero dinero(double x) { return Dinero::de_double(x); }

} // namespace

// ---------------------------------------------------------------- annulment and deletion

QString factura::anular(int codigo)
{
    // The number the clerk was shown and confirmed: the loaded invoice's.
    const int visto = this->codigo == codigo ? numero : doy_Numero(codigo);
    const auto yaAnulada = [&] {
        return doy_entero(cons, {QStringLiteral("select anulado from ") + tablasdoc::facturas(),
                                 QStringLiteral("where codigo=") + num(codigo)}) == 1;
    };
    const QString yaLoEsta = QStringLiteral("La factura ya esta anulada.");
    const QString primero = QStringLiteral("Anule esos documentos antes de anular la factura.");
    // Annulled once, its CRTs went back then and may since be taken by
    // another invoice, saved or still in its form: a second annulment would
    // give them back from under it.
    if (yaAnulada())
        return yaLoEsta;
    if (const QString afectan = documentos_que_afectan(codigo, true, QStringLiteral("\n")); !afectan.isEmpty())
        return afectan + primero;

    // The CRTs live in the transport database, which this transaction cannot
    // hold: they go back first, and are taken again if the annulment does
    // not happen. Meanwhile the invoice, still live, keeps the chooser from
    // taking them. One that cannot be given back leaves the invoice as it
    // was, so that annulling it again tries every CRT again.
    const QList<int> vinculados = crts_vinculados(codigo);
    QList<int> devueltos;
    const auto retomo = [&] { retomo_devueltos(devueltos); };
    devueltos = devuelvo_crts_antes(vinculados, codigo, QStringLiteral("anuló"));
    try {
        Transaccion t(cons.Database);
        // Asked with the invoice locked: a receipt or credit note another
        // workstation is saving on it meanwhile is seen here once saved, or
        // waits for the annulment and then finds the invoice annulled.
        bloqueo_facturas(cons, {codigo});
        if (yaAnulada()) {
            t.confirmo(); // only the lock was taken
            retomo();
            return yaLoEsta;
        }
        const QString afectan = documentos_que_afectan(codigo, true, QStringLiteral("\n"));
        if (!afectan.isEmpty()) {
            t.confirmo();
            retomo();
            return afectan + primero;
        }
        // A CRT another workstation linked to it since would stay taken; a
        // proforma it numbered since is a CFE the clerk did not confirm, and
        // in production the tax authority has not annulled.
        QList<int> ahora = crts_vinculados(codigo), antes = vinculados;
        std::sort(ahora.begin(), ahora.end());
        std::sort(antes.begin(), antes.end());
        const int nro = doy_Numero(codigo);
        const int cli = doy_entero(cons, {QStringLiteral("select cod_cli from ") + tablasdoc::facturas(),
                                          QStringLiteral("where codigo=") + num(codigo)});
        if (ahora != antes || nro != visto) {
            t.confirmo();
            retomo();
            return QStringLiteral("La factura se modificó en otro puesto y no se anuló. Intente de nuevo.");
        }
        ejecuto(cons, {QStringLiteral("update ") + tablasdoc::facturas() + QStringLiteral(" set anulado = 1"),
                       QStringLiteral("where codigo= ") + num(codigo)});
        if (!v_.cuenta)
            throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
        v_.cuenta->elimino_de_documento(kLetra, codigo, nro, cli);
        t.confirmo();
    } catch (...) {
        retomo();
        throw;
    }
    if (this->codigo == codigo)
        anulada = 1;
    return QString();
}

bool factura::eliminar_proforma(int num)
{
    if (!hay_fila(cons, {QStringLiteral("select codigo from ") + tablasdoc::facturas(),
                         QStringLiteral("where codigo=") + sql::num(num), QStringLiteral("and numero=0")}))
        return false;
    return eliminar(num).isEmpty();
}

// ---------------------------------------------------------------- numbering later

bool factura::numerar(int &resNro)
{
    if (numero > 0 || codigo == 0)
        return false;
    // Checked as for a document this save numbers: a CFE in a foreign
    // currency needs the day's rate before its number is taken.
    proforma = false;
    const QString sinCotizacion = sin_cotizacion(true);
    proforma = true;
    if (!sinCotizacion.isEmpty())
        throw EOrvError(sinCotizacion);
    if (const QString rechazo = no_admitido_en_el_cfe(true); !rechazo.isEmpty())
        throw EOrvError(rechazo);
    const QString tipoAntes = TipoCFE, serieAntes = Serie;
    const double saldoAntes = saldo;
    const auto deshago = [&] {
        numero = 0;
        TipoCFE = tipoAntes;
        Serie = serieAntes;
        saldo = saldoAntes;
        proforma = true;
    };
    try {
        Transaccion t(cons.Database);
        // The proforma as stored, its row locked first: another workstation
        // may have numbered, deleted or annulled it since it was loaded here,
        // or be numbering it now (this waits for it). Such a proforma is not
        // numbered a second time.
        if (!sigue_sin_numero(cons, tablasdoc::facturas(), codigo))
            throw SinNumeroPosterior();
        // The type registered may differ from the one asked for; an internal
        // kind stays the document's kind outside production (the register
        // holds the CFE type).
        Numeracion_EDoc n;
        if (!reclamo_numero(v_.numeracion, kLetra, codigo, tipo_cfe(), fecha.date(), n, TipoCFE))
            throw SinNumeroPosterior();
        TipoCFE = tipo_numerado(TipoCFE, n.TipoDoc, v_.config);
        Serie = n.Serie;
        proforma = false;
        // Posted under no number first, then numbered, as a new invoice's
        // save does: a proforma has no movement, so a row of its new number
        // without a key is an older invoice's and not one to take over.
        numero = 0;
        salvo_movimiento();
        numero = n.NroDoc;
        escribo_numero();
        saldo = saldo_de_factura(cons, codigo).a_double();
        ejecuto(cons, {QStringLiteral("update ") + tablasdoc::facturas() + QStringLiteral(" set saldo=") +
                           cons.FloatToStr(saldo),
                       QStringLiteral("where codigo=") + num(codigo)});
        t.confirmo();
    } catch (const SinNumeroPosterior &) {
        deshago();
        return false;
    } catch (...) {
        deshago();
        throw;
    }
    resNro = numero;
    // Numbered whatever the sending meets: a CFE that could not be made is
    // told as not sent, to be sent again.
    if (v_.config && v_.config->Ambiente > 0) {
        try {
            Envio_Dgi(false);
        } catch (const std::exception &e) {
            ultimoEnvio = {};
            ultimoEnvio.errores << QStringLiteral("La factura se guardo, pero su CFE no se pudo enviar: ") +
                                       exceptionText(e);
        }
    }
    return true;
}

int factura::proximo_numero(bool tiene_rut, int ambiente, QString &tipoCFE)
{
    tipoCFE = ambiente == 0 ? QStringLiteral("XXX") : tiene_rut ? QStringLiteral("111") : QStringLiteral("101");
    return doy_entero(cons, {QStringLiteral("SELECT max(numero)"), QStringLiteral("FROM ") + tablasdoc::facturas(),
                             QStringLiteral("WHERE TipoCFE = ") + cons.StrQuoted(tipoCFE)}) +
           1;
}

// ---------------------------------------------------------------- balances

credito &factura::acreditadas()
{
    if (!v_.credito)
        throw EOrvError(QStringLiteral("Faltan las notas de credito"));
    return *v_.credito;
}

Dinero factura::Saldo_a_Fecha(int Codigo, const QDate &fechaSaldo)
{
    return saldo_de_factura(cons, Codigo, fechaSaldo);
}

Dinero factura::calculo_saldo(int Codigo, const QString &tipo, int numtipo)
{
    if (tipo == QLatin1String("R") || tipo == QLatin1String("C"))
        return saldo_de_factura_sin(cons, Codigo, tipo.at(0), numtipo);
    return saldo_de_factura(cons, Codigo);
}

Dinero factura::calculo_saldo_hasta(const QDate &f, int num)
{
    const double cobrado = doy_real(
        cons, {QStringLiteral("select sum(i.importe) from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i, ") +
                   tablasdoc::recibos() + QStringLiteral(" r"),
               QStringLiteral("where i.factura=") + sql::num(codigo), QStringLiteral("and r.numero=i.numero"),
               QStringLiteral("and (r.anulado is null or r.anulado<>1)"),
               QStringLiteral("and r.fecha<=") + cons.fecha_sql(f), QStringLiteral("and r.numero<") + sql::num(num)});
    return dinero(cobrado);
}

void factura::actualizar_saldos(int codCli, bool solo_conSaldo)
{
    recalculo_saldos_de_cliente(cons, codCli,
                                solo_conSaldo ? QStringList{QStringLiteral("AND saldo > 0")} : QStringList(),
                                [this](int cod, const Dinero &saldo) { actualizar_saldo(cod, saldo.a_double()); });
}

Dinero factura::doy_saldo(int cod)
{
    return dinero(doy_real(cons, {QStringLiteral("select saldo from ") + tablasdoc::facturas(),
                                  QStringLiteral("where codigo=") + num(cod)}));
}

Dinero factura::doy_saldoTotal_de_cliente(int cli, int mon)
{
    return dinero(doy_real(cons, {QStringLiteral("select sum(saldo) from ") + tablasdoc::facturas(),
                                  QStringLiteral("where cod_cli=") + num(cli), QStringLiteral("and moneda=") + num(mon),
                                  QStringLiteral("and saldo>0"), QStringLiteral("and numero>0"),
                                  QStringLiteral("and (anulado is null or anulado<>1)")}));
}

Dinero factura::doy_saldoDeLinea(int cod, int lin, bool conIva)
{
    if (!abro(cons, {QStringLiteral("SELECT l.cantidad, l.importe"),
                     QStringLiteral("FROM ") + tablasdoc::lineas_factura() + QStringLiteral(" l, ") +
                         tablasdoc::facturas() + QStringLiteral(" f"),
                     QStringLiteral("WHERE l.numero = ") + num(cod), QStringLiteral("AND l.item = ") + num(lin),
                     QStringLiteral("AND f.codigo = l.numero")})) {
        cons.Close();
        return Dinero();
    }
    const Dinero cantidad = dinero(cons.FieldByName(QStringLiteral("cantidad")).AsFloat());
    Dinero base = dinero(cons.FieldByName(QStringLiteral("importe")).AsFloat());
    cons.Close();
    // The line as its invoice was stored: a setting changed since does not
    // change what it charged.
    if (cantidad > Dinero() && importes_por_cantidad(cod))
        base *= cantidad;
    // What the invoice added of the line: to 4 decimals, then to the cent.
    base = cfe::monto_linea(base);
    // The rate the line was invoiced at, as its credits take it. A
    // non-billable negative line is credited as its negative: what its
    // credits took back is their size.
    // A discount (a line of negative amount) went into the CFE without VAT,
    // and its whole credit takes it back so.
    const Dinero tasa = base.signo() < 0 ? Dinero() : dinero(doy_ivaTasaPorLinea(cod, lin));
    Dinero acreditado = acreditadas().doy_monto_acreditado_de_factura(cod, lin, true);
    if (doy_ivaIndicadorPorLinea(cod, lin) == 7)
        acreditado = acreditado.abs();
    Dinero resto = (tasa + 100) / 100 * base - acreditado;
    if (!conIva)
        resto = resto * 100 / (tasa + 100);
    return resto.redondeado(2);
}

Dinero factura::doySaldoCantidadDeLinea(int cod, int lin)
{
    if (!abro(cons, {QStringLiteral("SELECT cantidad"), QStringLiteral("FROM ") + tablasdoc::lineas_factura(),
                     QStringLiteral("WHERE numero = ") + num(cod), QStringLiteral("AND item = ") + num(lin)})) {
        cons.Close();
        return Dinero();
    }
    const Dinero cantidad = dinero(cons.FieldByName(QStringLiteral("cantidad")).AsFloat());
    cons.Close();
    return cantidad - acreditadas().doyCantidadAfectadaPorFacturaLinea(cod, lin);
}
