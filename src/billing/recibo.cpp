// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/recibo.h"
#include "billing/tablasdocumentos.h"

#include "billing/cuentacorriente.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/saldos.h"
#include "common/error.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/efactconfig.h"
#include "masterdata/clientes.h"
#include "masterdata/patron.h"
#include "masterdata/tmonedas.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace sql;

namespace {

// The number of a new receipt was taken by another one: the save rolls back.
struct NumeroTomado {};

// The PDF under a receipt's number, which shows the receipt as it was before
// a save (or one deleted that had the number): set aside just before the
// save is committed, put back when it is not, and removed once it is. Made
// again only after the commit, it would otherwise stay under the name when
// the program ended in between, and be mailed later as the receipt stored.
class PdfAnterior {
public:
    explicit PdfAnterior(QString pdf) : pdf_(std::move(pdf)) {}
    PdfAnterior(const PdfAnterior &) = delete;
    PdfAnterior &operator=(const PdfAnterior &) = delete;
    ~PdfAnterior()
    {
        if (apartado_)
            (void)QFile::rename(aparte(), pdf_);
    }
    void aparto()
    {
        if (pdf_.isEmpty() || !QFileInfo::exists(pdf_))
            return;
        QFile::remove(aparte());
        apartado_ = QFile::rename(pdf_, aparte());
    }
    void descarto()
    {
        if (apartado_)
            QFile::remove(aparte());
        apartado_ = false;
    }

private:
    QString aparte() const { return pdf_ + QStringLiteral(".anterior"); }
    QString pdf_;
    bool apartado_ = false;
};

// The stored receipt is no longer the one the form read: the save rolls back
// and the clerk is told why.
struct CambiadoEnOtroPuesto {
    QString porque;
};

// Another workstation may have deleted or annulled the receipt since the
// form read it. Writing the form's copy over it would bring the receipt back,
// or undo the annulment, and its items would pay the invoices again. The row
// is locked first, so that it stays as read until this save ends. A copy
// read while annulled may be restored, and one that annuls it too changes
// nothing of what the other did.
void sigue_como_se_leyo(TImpQuery &q, int numero, int anuladoLeido, int anulado)
{
    bloqueo_fila(q, tablasdoc::recibos(), QStringLiteral("numero"), numero);
    if (!abro(q, {QStringLiteral("select anulado from ") + tablasdoc::recibos(),
                  QStringLiteral("where numero=") + num(numero)})) {
        q.Close();
        throw CambiadoEnOtroPuesto{
            QStringLiteral("El recibo %1 fue eliminado desde otro puesto y no se guardó.").arg(numero)};
    }
    const bool anuladoAhora = q.FieldByName(QStringLiteral("anulado")).AsInteger() == 1;
    q.Close();
    if (anuladoAhora && anuladoLeido != 1 && anulado != 1)
        throw CambiadoEnOtroPuesto{
            QStringLiteral("El recibo %1 fue anulado desde otro puesto y estos cambios no se guardaron.").arg(numero)};
}

// A receipt that is not annulled (a flag never set counts as not annulled).
using tablasdoc::vivo;

// Refuses the save when the receipt pays more of an invoice than it owes
// without this receipt, or pays an annulled one: the form checked the
// balance it read, and another workstation may have paid, credited or
// annulled the invoice since. The invoices are locked already.
void exijo_saldos(TImpQuery &q, const recibo &r)
{
    QMap<int, Dinero> paga;
    if (r.anulado != 1)
        for (const item_recibo &l : r.lineas)
            if (l.CodFact != 0)
                paga[l.CodFact] += Dinero::de_double(l.importe);
    const QList<FacturaExcedida> excedidas = facturas_excedidas(
        q, u'R', r.numero, paga, [](const Dinero &saldo, const Dinero &importe) { return saldo >= importe; });
    if (excedidas.isEmpty())
        return;
    QStringList m;
    if (std::any_of(excedidas.cbegin(), excedidas.cend(), [](const FacturaExcedida &e) { return !e.anulada; }))
        m << QStringLiteral("Importe mayor al saldo de la factura.");
    for (const FacturaExcedida &e : excedidas)
        m << (e.anulada ? QStringLiteral("La factura %1 fue anulada.").arg(e.numero)
                        : QStringLiteral("Factura: %1. Saldo: %2. Importe: %3.")
                              .arg(e.numero)
                              .arg(e.saldo.texto(2), e.toma.texto(2)));
    m << QStringLiteral("El recibo no se guardó.");
    throw ESaldoInsuficiente(m.join(u'\n'));
}

} // namespace

Campos item_recibo::campos(int &recibo)
{
    return {tablas::TR000047,
            {{"numero", recibo},
             {"item", item},
             {"concepto", concepto},
             {"factura", CodFact},
             {"importe", importe},
             {"comision", comision}}};
}

// ---------------------------------------------------------------- the receipt

recibo::recibo(DBConn *db) : TRecibo(db), cons2(db)
{
    for (const Tabla *t : {&tablas::TR000046, &tablas::TR000047, &tablas::C0000016})
        completo_tabla(cons, *t);
    if (existe_tabla(db, tablas::TR000046.nombre()))
        aseguro_indice(cons, tablas::TR000046, QStringLiteral("TR000046PX"));
    cons.Close();
    inicializo();
}

recibo::recibo(const recibo &otro) : TRecibo(otro), cons2(otro.cons2.Database), alSalvar(otro.alSalvar), v_(otro.v_)
{
    tomo_documento(otro);
}

void recibo::tomo_documento(const recibo &otro)
{
    if (&otro == this)
        return;
    facturas = otro.facturas;
    numero = otro.numero;
    cliente = otro.cliente;
    moneda = otro.moneda;
    fecha = otro.fecha;
    anulado = otro.anulado;
    lineas.copio_items(otro.lineas);
    cargado_ = otro.cargado_;
    anuladoCargado_ = otro.anuladoCargado_;
}

Campos recibo::campos()
{
    return {tablas::TR000046,
            {{"numero", numero},
             {"fecha", fecha},
             {"cod_cli", cliente},
             {"moneda", moneda},
             {"anulado", anulado},
             Campo::fijo("total", total().a_double())}};
}

void recibo::inicializo()
{
    numero = 0;
    cliente = 0;
    moneda = 0;
    anulado = 0;
    fecha = QDate::currentDate().startOfDay();
    facturas.clear();
    lineas.Clear();
    cargado_ = 0;
    anuladoCargado_ = 0;
}

Dinero recibo::total() const
{
    Dinero s;
    for (const item_recibo &l : lineas)
        s += Dinero::de_double(l.importe);
    return s;
}

bool recibo::esta_factura(int codFact) const
{
    for (const item_recibo &l : lineas)
        if (l.CodFact == codFact)
            return true;
    return false;
}

QString recibo::doy_facturas_del_recibo() const
{
    QStringList n;
    for (const item_recibo &l : lineas)
        n << QString::number(l.Numero);
    return n.join(u'-');
}

void recibo::anoto_factura(int codFact)
{
    const QString c = QString::number(codFact);
    if (!facturas.contains(c))
        facturas << c;
}

// ---------------------------------------------------------------- load

bool recibo::cargo(int n)
{
    inicializo();
    if (!cargo_fila(cons, campos(), {QStringLiteral("where numero=") + num(n)}))
        return false;
    for (abro(cons, lineas_select(item_recibo().campos(numero),
                                  {QStringLiteral("where numero=") + num(n), QStringLiteral("order by item")}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, lineas.add()->campos(numero));
    cons.Close();
    for (item_recibo &l : lineas) {
        if (l.CodFact != 0 && v_.factura)
            v_.factura->datos_CFE(l.CodFact, l.TipoCFE, l.Serie, l.Numero);
        anoto_factura(l.CodFact);
    }
    cargado_ = numero;
    anuladoCargado_ = anulado;
    return true;
}

bool recibo::existe(int n)
{
    return hay_fila(cons, {QStringLiteral("select numero from ") + tablasdoc::recibos() +
                           QStringLiteral(" where numero=") + num(n)});
}

bool recibo::estaAnulado(int n)
{
    return doy_entero(cons, {QStringLiteral("select anulado from ") + tablasdoc::recibos() +
                             QStringLiteral(" where numero=") + num(n)}) == 1;
}

int recibo::doy_proximo_rec()
{
    return doy_entero(cons, {QStringLiteral("select max(numero) from ") + tablasdoc::recibos()}) + 1;
}

int recibo::proximo_libre()
{
    int n = doy_proximo_rec();
    if (v_.numeros) {
        bool numera = true;
        n = std::max(n, v_.numeros->doy_nuevo_recibo(numera));
    }
    while (existe(n))
        ++n;
    return n;
}

// ---------------------------------------------------------------- save

void recibo::paso(const char *nombre)
{
    if (alSalvar)
        alSalvar(nombre);
}

QList<int> recibo::facturas_guardadas(int n)
{
    QList<int> f;
    for (abro(cons, {QStringLiteral("select factura from ") + tablasdoc::lineas_recibo(),
                     QStringLiteral("where numero=") + num(n), QStringLiteral("order by item")});
         !cons.Eof(); cons.Next())
        f << cons.FieldByName(QStringLiteral("factura")).AsInteger();
    cons.Close();
    return f;
}

bool recibo::reclamo_numero()
{
    try {
        ejecuto(cons, {QStringLiteral("insert into ") + tablasdoc::recibos() + QStringLiteral(" (numero) values (") +
                       num(numero) + u')'});
        return true;
    } catch (const EDatabaseError &e) {
        if (e.isUniqueViolation())
            return false;
        throw;
    }
}

recibo::Grabacion recibo::salvo()
{
    if (numero <= 0)
        throw EOrvError(QStringLiteral("Numero de Recibo incorrecto"));
    // Only the receipt loaded under this number is rewritten; any other save
    // is of a new receipt, which must get its number.
    const bool modifica = cargado_ == numero;
    QList<int> tocadas;
    PdfAnterior pdf(v_.config ? v_.config->ruta_pdf(QStringLiteral("R00"), QString(), numero) : QString());
    try {
        Transaccion t(cons.Database);
        const bool nuevo = !modifica;
        if (modifica)
            sigue_como_se_leyo(cons, numero, anuladoCargado_, anulado);
        if (nuevo && !reclamo_numero())
            throw NumeroTomado();
        paso("numero");

        // The invoices the receipt paid before this save get their balance
        // back when it no longer pays them.
        for (const item_recibo &l : lineas)
            if (!tocadas.contains(l.CodFact))
                tocadas << l.CodFact;
        for (const int f : facturas_guardadas(numero))
            if (!tocadas.contains(f))
                tocadas << f;
        bloqueo_facturas(cons, tocadas);
        exijo_saldos(cons, *this);

        actualizo_fila(cons, campos());
        ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::lineas_recibo() + QStringLiteral(" where numero=") +
                       num(numero)});
        int i = 0;
        for (item_recibo &l : lineas) {
            l.item = ++i;
            inserto_fila(cons, l.campos(numero));
        }
        paso("lineas");
        if (v_.pagos)
            v_.pagos->salvo(numero);
        paso("pagos");
        if (!v_.cuenta)
            throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
        for (const int f : std::as_const(tocadas))
            v_.cuenta->actualizarSaldo_deFactura(f);
        paso("saldos");
        if (nuevo && v_.numeros)
            v_.numeros->salvo(QStringLiteral("R"), numero);
        pdf.aparto();
        t.confirmo();
    } catch (const NumeroTomado &) {
        // The transaction has rolled back: the next free number is read anew.
        return {false, QStringLiteral("El número de recibo %1 ya fue tomado, quizás desde otro puesto, y este recibo "
                                      "no se guardó. El próximo número libre es %2.")
                           .arg(numero)
                           .arg(proximo_libre())};
    } catch (const CambiadoEnOtroPuesto &e) {
        return {false, e.porque};
    }
    pdf.descarto();
    for (const int f : std::as_const(tocadas))
        anoto_factura(f);
    cargado_ = numero;
    anuladoCargado_ = anulado;
    return {};
}

// ---------------------------------------------------------------- delete

bool recibo::eliminar(int n)
{
    Transaccion t(cons.Database);
    // The stored items say which invoices get their balance back, whatever
    // the object holds. Read with the receipt locked: another workstation
    // still saving it may make it pay other invoices, and the delete takes
    // those items too.
    bloqueo_fila(cons, tablasdoc::recibos(), QStringLiteral("numero"), n);
    QList<int> tocadas;
    for (const int f : facturas_guardadas(n))
        if (!tocadas.contains(f))
            tocadas << f;
    bloqueo_facturas(cons, tocadas);
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::recibos() + QStringLiteral(" where numero=") + num(n)});
    ejecuto(cons,
            {QStringLiteral("delete from ") + tablasdoc::lineas_recibo() + QStringLiteral(" where numero=") + num(n)});
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::movimientos() + QStringLiteral(" where tipo=") +
                   cons.StrQuoted(QStringLiteral("R")) + QStringLiteral(" and numero=") + num(n)});
    ejecuto(cons, {QStringLiteral("delete from C0000016 where recibo=") + num(n)});
    if (!v_.cuenta)
        throw EOrvError(QStringLiteral("Falta la cuenta corriente"));
    for (const int f : std::as_const(tocadas))
        v_.cuenta->actualizarSaldo_deFactura(f);
    t.confirmo();
    if (cargado_ == n)
        cargado_ = 0;
    return true;
}

// ---------------------------------------------------------------- amounts applied to an invoice

double recibo::doy_valor_factura(int codFact, const QDate &fecha)
{
    return cobrado_a_factura(cons, codFact, fecha).a_double();
}

double recibo::monto_afectado_a_factura(int codFact) { return cobrado_a_factura(cons, codFact).a_double(); }

QString recibo::doy_recibos_factura(int codFact)
{
    return doy_recibos_factura_comoLista(codFact).join(QStringLiteral(" - "));
}

QStringList recibo::doy_recibos_factura_comoLista(int codFact)
{
    QStringList n;
    for (abro(cons, {QStringLiteral("SELECT numero"), QStringLiteral("FROM ") + tablasdoc::lineas_recibo(),
                     QStringLiteral("WHERE factura = ") + num(codFact), QStringLiteral("ORDER BY numero, item")});
         !cons.Eof(); cons.Next())
        n << cons.FieldByName(QStringLiteral("numero")).AsString();
    cons.Close();
    return n;
}

// ---------------------------------------------------------------- lists

QList<QStringList> recibo::filas_lista_a_cuenta()
{
    struct Linea {
        int numero, cliente;
        QDateTime fecha;
        int moneda;
        Dinero importe;
        QString concepto, nombre;
    };
    QList<Linea> lineas;
    for (abro(cons,
              {QStringLiteral("Select r.numero, r.fecha, r.cod_cli, r.cliente, r.moneda, i.importe, i.concepto"),
               QStringLiteral("from ") + tablasdoc::recibos() + QStringLiteral(" r, ") + tablasdoc::lineas_recibo() +
                   QStringLiteral(" i"),
               QStringLiteral("Where (i.factura=0 or i.factura is null)"), QStringLiteral("And i.numero=r.numero"),
               vivo(QStringLiteral("r")), QStringLiteral("order by r.numero, i.item")});
         !cons.Eof(); cons.Next())
        lineas << Linea{cons.FieldByName(QStringLiteral("numero")).AsInteger(),
                        cons.FieldByName(QStringLiteral("cod_cli")).AsInteger(),
                        cons.FieldByName(QStringLiteral("fecha")).AsDateTime(),
                        cons.FieldByName(QStringLiteral("moneda")).AsInteger(),
                        Dinero::de_double(cons.FieldByName(QStringLiteral("importe")).AsFloat()),
                        cons.FieldByName(QStringLiteral("concepto")).AsString(),
                        cons.FieldByName(QStringLiteral("cliente")).AsString()};
    cons.Close();
    // Every client's name in one statement.
    QSet<int> codigos;
    for (const Linea &l : std::as_const(lineas))
        codigos.insert(l.cliente);
    const QHash<int, QString> nombres = v_.clientes ? v_.clientes->nombres(codigos.values()) : QHash<int, QString>();
    QList<QStringList> filas;
    for (const Linea &l : std::as_const(lineas)) {
        // A receipt stored without a client code, or whose client left the
        // master, is still someone's money: it names whom it was issued to.
        QString nombre = nombres.value(l.cliente);
        if (nombre.isEmpty())
            nombre = l.nombre;
        filas << QStringList{QString::number(l.numero),
                             l.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                             nombre,
                             v_.monedas ? v_.monedas->doy_signo_codigo(l.moneda) : QString(),
                             l.importe.texto(2),
                             l.concepto};
    }
    return filas;
}

orv::FilasLista recibo::cargo_lista_a_cuenta()
{
    orv::FilasLista filas;
    for (const QStringList &f : filas_lista_a_cuenta())
        filas << orv::FilaLista{f, orv::Marca::Ninguna, {}};
    return filas;
}

orv::FilasLista recibo::cargo_lv_recibos_sinCliente()
{
    return patron::filas_lista(cons,
                               {QStringLiteral("SELECT DISTINCT cliente"),
                                QStringLiteral("FROM ") + tablasdoc::recibos(),
                                QStringLiteral("WHERE numero NOT IN (SELECT numero FROM ") + tablasdoc::recibos() +
                                    QStringLiteral(" WHERE cod_cli > 0)"),
                                QStringLiteral("ORDER BY cliente")},
                               QStringList{QStringLiteral("cliente")});
}

void recibo::set_codCli_porNombre(const QString &nombreViejo, const QString &nombreNuevo, int codigo)
{
    QStringList s{QStringLiteral("UPDATE ") + tablasdoc::recibos() + QStringLiteral(" SET"),
                  QStringLiteral("cod_cli = ") + num(codigo)};
    if (!nombreNuevo.trimmed().isEmpty())
        s << QStringLiteral(", cliente = ") + cons.StrQuoted(nombreNuevo.trimmed());
    s << QStringLiteral("WHERE cliente = ") + cons.StrQuoted(nombreViejo.trimmed());
    ejecuto(cons, s);
}
