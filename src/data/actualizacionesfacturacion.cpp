// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/actualizacionesfacturacion.h"

#include "data/datalog.h"
#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/esquemafacturacion.h"
#include "data/sentencias.h"
#include "data/sqlformas.h"
#include "data/tablas.h"
#include "data/transaccion.h"

#include <algorithm>
#include <iterator>

using sql::abro;
using sql::ejecuto;
using sql::num;

namespace {

// Amounts with two decimals and a point, whatever the process's format.
QString importe_sql(double v) { return QString::number(v, 'f', 2); }

// A column of the current row; empty when the row has no such column.
QString texto(const TImpQuery &q, const QString &columna)
{
    return q.hasField(columna) ? q.FieldByName(columna).AsString() : QString();
}

int entero(const TImpQuery &q, const QString &columna)
{
    return q.hasField(columna) ? q.FieldByName(columna).AsInteger() : 0;
}

// Creates the declared table and its indexes.
void creo_tabla(TImpQuery &q, const Tabla &t)
{
    for (const QString &s : ddl(t, q.motor))
        ejecuto(q, {s});
}

// A declared unique index made when missing, and made unique when an older
// release made it plain under its name: dropped and made again in one
// transaction, so that when stored rows repeat its key the rollback brings
// the plain one back. False when it is not unique now.
bool aseguro_indice_unico(TImpQuery &q, const Tabla &t, const QString &indice)
{
    DBConn *db = q.Database;
    if (!puede_leer_indices(db) || !existe_indice(db, indice))
        return sql::aseguro_indice(q, t, indice);
    if (indice_es_unico(db, indice))
        return true;
    try {
        Transaccion transaccion(db);
        ejecuto(q, {QStringLiteral("drop index ") + indice});
        ejecuto(q, {ddl_indice(t, indice)});
        transaccion.confirmo();
    } catch (const EDatabaseError &) {
        return indice_es_unico(db, indice); // another workstation may have made it
    }
    return true;
}

// Start-ups of several workstations bring one database up to date one at a
// time: the steps that also write the transport database run outside a
// transaction, and two at once would each add the same old client to the
// client master. On a server, where the workstations of an office share
// the database, the session holds the turn.
constexpr qint64 kTurnoEsquema = 0x4F5256534348454D; // the invoicing schema's turn

} // namespace

ActualizacionesFacturacion::ActualizacionesFacturacion(DBConn *fact, DBConn *mic, DBConn *aduana)
    : cons(fact), cons1(fact), cons2(fact), cons_mic(mic), cons_mic2(mic), fact_(fact), mic_(mic), aduana_(aduana)
{}

void ActualizacionesFacturacion::actualizo_esquema()
{
    const TurnoSesion turno(fact_, kTurnoEsquema);
    // The version itself is read below, once, where it is upgraded.
    baseNueva_ = facturacion_sin_tablas(fact_) && creo_base_nueva();
    if (baseNueva_) {
        ult_act = kUltimaActualizacion;
    } else {
        ult_act = leo_ult_act();
        corro_pasos_pendientes();
        creo_tablas_faltantes();
        // Columns declared after the last step (a shipped table keeps growing
        // without a step of its own).
        for (const Tabla *t : tablas_del_script())
            sql::completo_tabla(cons, *t);
        // Look-up indexes declared after the last step: the balance of an
        // invoice reads its receipt items and credit-note lines by invoice,
        // its CRTs are read by invoice; the listings read documents by
        // client and currency, by date and invoices by due date, and debit
        // lines by the credit note they charge again; the claim of a CFE
        // number reads the last one of its CAE range; an invoice is found by
        // its number (the document picker, sending a range of numbers).
        const std::pair<const Tabla *, const char *> indices[] = {
            {&tablas::TR000047, "TR000047X01"}, {&tablas::TR000052, "TR000052X01"}, {&tablas::TR000063, "TR000063X01"},
            {&tablas::TR000043, "TR000043X01"}, {&tablas::TR000043, "TR000043X02"}, {&tablas::TR000043, "TR000043X03"},
            {&tablas::TR000043, "TR000043X04"}, {&tablas::TR000046, "TR000046X01"}, {&tablas::TR000046, "TR000046X02"},
            {&tablas::TR000051, "TR000051X01"}, {&tablas::TR000051, "TR000051X02"}, {&tablas::TR000056, "TR000056X01"},
            {&tablas::DGI00002, "DGI00002X03"}};
        // (the catalogue is read once for all of them)
        const QSet<QString> hay = indices_existentes(fact_);
        for (const auto &[tabla, indice] : indices)
            if (!hay.contains(QString::fromLatin1(indice).toLower()))
                sql::aseguro_indice(cons, *tabla, QLatin1String(indice));
        // The unique indexes numbers and keys are claimed under. A table an
        // older release made without them let two workstations take one
        // receipt or debit-note number, or one key of a movement, cheque or
        // concept, and each save then rewrote the other's rows. Where stored
        // rows already break one it cannot be made: that is logged, and the
        // table is used as before.
        for (const Tabla *t : tablas_del_script())
            for (const Indice &i : t->indices())
                if (i.unico && !hay.contains(i.nombre.toLower()) && !sql::aseguro_indice(cons, *t, i.nombre))
                    qCWarning(lcData).noquote() << "unique index" << i.nombre << "of" << t->nombre()
                                                << "could not be made: stored rows repeat its key";
    }
    completo_transporte();
}

bool ActualizacionesFacturacion::creo_base_nueva()
{
    // Every table and the version record in one transaction: a workstation
    // starting at the same moment finds none of them or all, never a
    // version table without its row (it would take the new database for
    // one of the first release and run every step on it).
    try {
        Transaccion transaccion(fact_);
        creo_tablas_faltantes();
        // The script's last line: the version record at the last step.
        ejecuto(cons, {script_tablas_facturacion(fact_->motor).last()});
        transaccion.confirmo();
        return true;
    } catch (const EOrvError &) {
        // Refused because another workstation made them meanwhile: the
        // database is then upgraded as any other.
        if (facturacion_sin_tablas(fact_))
            throw;
        return false;
    }
}

void ActualizacionesFacturacion::corro_pasos_pendientes()
{
    for (int n = 1; n <= kUltimaActualizacion; ++n) {
        if (ult_act != n - 1)
            continue;
        // Another workstation starting at the same time may have done the
        // step since the version was read here. Done again, it would write
        // the version back and divide some credit-note lines by their VAT a
        // second time. The version is read anew first; for a step of the
        // invoicing database alone, with the version row locked in the
        // step's transaction, so that the same step under way elsewhere is
        // waited for.
        const bool soloFacturacion = !escribe_transporte(n);
        Transaccion transaccion(soloFacturacion ? fact_ : nullptr);
        if (soloFacturacion)
            ejecuto(cons,
                    {QStringLiteral("update config01 set ult_act_fact=ult_act_fact"), QStringLiteral("where 1=1")});
        const int guardada = sql::doy_entero(cons, {QStringLiteral("select max(ult_act_fact) from config01")});
        if (guardada >= n) {
            ult_act = guardada;
        } else {
            qCInfo(lcData) << "schema upgrade step" << n;
            actualizacion(n);
        }
        transaccion.confirmo();
    }
}

int ActualizacionesFacturacion::leo_ult_act()
{
    if (!existe_tabla(fact_, QStringLiteral("config01"))) {
        creo_tabla(cons, tablas::config01);
        ejecuto(cons, {QStringLiteral("insert into config01 (ult_act_fact) values (0)")});
        return 0;
    }
    abro(cons, {QStringLiteral("select * from config01")});
    const bool conColumna = cons.hasField(QStringLiteral("ult_act_fact"));
    const bool sinFila = cons.Eof();
    const int version = conColumna && !sinFila ? cons.FieldByName(QStringLiteral("ult_act_fact")).AsInteger() : 0;
    cons.Close();
    if (!conColumna) {
        ejecuto(cons, {QStringLiteral("alter table config01 add ult_act_fact integer")});
        ejecuto(cons, {QStringLiteral("update config01 set ult_act_fact=0"), QStringLiteral("where 1=1")});
    }
    // Without its row the version could never be stored, and every start
    // would do every step again.
    if (sinFila)
        ejecuto(cons, {QStringLiteral("insert into config01 (ult_act_fact) values (0)")});
    return version;
}

void ActualizacionesFacturacion::grabo_ult_act(int n)
{
    if (!hayQueSetear)
        return;
    // Never back: a step done late here must not undo the version another
    // workstation stored meanwhile.
    ejecuto(cons, {QStringLiteral("update config01 set ult_act_fact=") + num(n),
                   QStringLiteral("where ult_act_fact is null or ult_act_fact < ") + num(n)});
    ult_act = n;
}

void ActualizacionesFacturacion::actualizacion(int n)
{
    using Paso = void (ActualizacionesFacturacion::*)();
    static constexpr Paso pasos[kUltimaActualizacion] = {
        &ActualizacionesFacturacion::actualizacion_1,  &ActualizacionesFacturacion::actualizacion_2,
        &ActualizacionesFacturacion::actualizacion_3,  &ActualizacionesFacturacion::actualizacion_4,
        &ActualizacionesFacturacion::actualizacion_5,  &ActualizacionesFacturacion::actualizacion_6,
        &ActualizacionesFacturacion::actualizacion_7,  &ActualizacionesFacturacion::actualizacion_8,
        &ActualizacionesFacturacion::actualizacion_9,  &ActualizacionesFacturacion::actualizacion_10,
        &ActualizacionesFacturacion::actualizacion_11, &ActualizacionesFacturacion::actualizacion_12,
        &ActualizacionesFacturacion::actualizacion_13, &ActualizacionesFacturacion::actualizacion_14,
        &ActualizacionesFacturacion::actualizacion_15, &ActualizacionesFacturacion::actualizacion_16,
        &ActualizacionesFacturacion::actualizacion_17, &ActualizacionesFacturacion::actualizacion_18,
        &ActualizacionesFacturacion::actualizacion_19, &ActualizacionesFacturacion::actualizacion_20,
        &ActualizacionesFacturacion::actualizacion_21, &ActualizacionesFacturacion::actualizacion_22,
        &ActualizacionesFacturacion::actualizacion_23, &ActualizacionesFacturacion::actualizacion_24,
        &ActualizacionesFacturacion::actualizacion_25, &ActualizacionesFacturacion::actualizacion_26,
        &ActualizacionesFacturacion::actualizacion_27, &ActualizacionesFacturacion::actualizacion_28,
    };
    if (n < 1 || n > kUltimaActualizacion)
        throw EOrvError(QStringLiteral("No existe la actualizacion %1").arg(n));
    // Taken out first: GCC 12's bounds check of the call reads an
    // uninitialised temporary as the index (a false report under
    // -fsanitize=undefined).
    const Paso paso = pasos[n - 1];
    // A step that changes the invoicing database alone is done whole or not
    // at all, with its version record. Stopped half way (a statement
    // refused, the program closed during a long step) it would leave a
    // column partly filled, and the next start, finding it filled, would
    // take the step for finished. The steps that also write the transport
    // database run as they are, their fills resuming by themselves: where
    // both databases are one SQLite file, a transaction held by the
    // invoicing connection would lock the transport connection out.
    Transaccion transaccion(escribe_transporte(n) ? nullptr : fact_);
    (this->*paso)();
    transaccion.confirmo();
}

bool ActualizacionesFacturacion::escribe_transporte(int n)
{
    // Transport columns (1, 23, 27, 28) and clients added to the client
    // master (2, 3, 17).
    static constexpr int pasos[] = {1, 2, 3, 17, 23, 27, 28};
    return std::find(std::begin(pasos), std::end(pasos), n) != std::end(pasos);
}

QStringList ActualizacionesFacturacion::creo_tablas_faltantes()
{
    QStringList creadas;
    for (const Tabla *t : tablas_del_script()) {
        if (existe_tabla(fact_, t->nombre()))
            continue;
        // Made with its indexes in one transaction: another workstation
        // starting now finds it whole or not at all, and one that made it
        // meanwhile is no error.
        if (sql::aseguro_tabla(cons, *t).creada)
            creadas << t->nombre();
    }
    return creadas;
}

// ---------------------------------------------------------------- helpers

bool ActualizacionesFacturacion::agrego_columna(DBConn *db, TImpQuery &q, const QString &tabla, const QString &columna)
{
    if (!existe_tabla(db, tabla) || existe_columna(db, tabla, columna))
        return false;
    // The column as the table declares it today.
    const Tabla *t = tabla_declarada(tabla);
    const Columna *c = t ? t->columna(columna) : nullptr;
    if (!c)
        throw EOrvError(QStringLiteral("La columna %1 de %2 no esta declarada").arg(columna, tabla));
    try {
        ejecuto(q, {ddl_columna_nueva(*t, *c, db->motor)});
    } catch (const EDatabaseError &) {
        // Another workstation starting at the same moment may have added it
        // since it was looked for; that one fills it.
        if (!existe_columna(db, tabla, columna))
            throw;
        return false;
    }
    return true;
}

bool ActualizacionesFacturacion::cargo_datos(DBConn *db, TImpQuery &q, const QString &tabla, const QString &columna,
                                             bool recien)
{
    if (recien)
        return true;
    if (!hayQueSetear || !existe_columna(db, tabla, columna))
        return false;
    // Pending at start-up: an earlier run may have added the column and
    // stopped before filling it.
    abro(q, {QStringLiteral("select count(*) as cuantos from %1 where %2 is not null").arg(tabla, columna)});
    const bool vacia = q.FieldByName(QStringLiteral("cuantos")).AsInteger() == 0;
    q.Close();
    return vacia;
}

void ActualizacionesFacturacion::ensancho(DBConn *db, TImpQuery &q, const QString &tabla, const QString &columna,
                                          int largo)
{
    if (!existe_columna(db, tabla, columna) || largo_columna(db, tabla, columna) >= largo)
        return;
    const QString sql = dialecto::agrando_columna(db->motor, tabla, columna, largo, false);
    if (!sql.isEmpty())
        ejecuto(q, {sql});
}

int ActualizacionesFacturacion::primer_entero(TImpQuery &q, DBConn *db, const QString &tabla, const QStringList &sql)
{
    if (!db || !existe_tabla(db, tabla))
        return 0;
    abro(q, sql);
    const int valor = q.Eof() ? 0 : q.FieldByName(q.GetFieldNames().value(0)).AsInteger();
    q.Close();
    return valor;
}

int ActualizacionesFacturacion::doy_codigo_cliente(const QString &nombre)
{
    return primer_entero(cons_mic2, mic_, QStringLiteral("IClientes"),
                         {QStringLiteral("select codigo"), QStringLiteral("from IClientes"),
                          QStringLiteral("where nombre=") + cons_mic2.StrQuoted(nombre)});
}

int ActualizacionesFacturacion::doy_codigo_crt(const QString &numero, int empresa)
{
    QStringList sql{QStringLiteral("select codigo from TR600004 where numero=") + cons_mic2.StrQuoted(numero)};
    if (empresa > 0)
        return primer_entero(cons_mic2, mic_, QStringLiteral("TR600004"),
                             sql << QStringLiteral("and empresa=") + num(empresa));
    // Companies number their CRTs alike: without its company a number names
    // a CRT only when no other company's CRT bears it. Another company's CRT
    // linked here would read as billed by this invoice.
    if (!mic_ || !existe_tabla(mic_, QStringLiteral("TR600004")))
        return 0;
    QList<int> codigos;
    for (abro(cons_mic2, sql << QStringLiteral("order by codigo")); !cons_mic2.Eof() && codigos.size() < 2;
         cons_mic2.Next())
        codigos << cons_mic2.FieldByName(QStringLiteral("codigo")).AsInteger();
    cons_mic2.Close();
    return codigos.size() == 1 ? codigos.first() : 0;
}

int ActualizacionesFacturacion::doy_codigo_empresa(const QString &nombre)
{
    const auto codigo = [this](const QString &condicion) {
        return primer_entero(cons_mic2, mic_, QStringLiteral("TR600110"),
                             {QStringLiteral("select codigo from TR600110 where ") + condicion});
    };
    if (const int c = codigo(QStringLiteral("nombre=") + cons_mic2.StrQuoted(nombre)))
        return c;
    // The name with or without the blanks the transport program may pad it
    // with, on either side.
    const QString llano = nombre.trimmed();
    return llano.isEmpty() ? 0 : codigo(QStringLiteral("trim(nombre)=") + cons_mic2.StrQuoted(llano));
}

int ActualizacionesFacturacion::doy_codigo_pais(const QString &nombre)
{
    for (DBConn *db : {aduana_, fact_}) {
        if (db && existe_tabla(db, QStringLiteral("DUA00007"))) {
            TImpQuery q(db);
            return primer_entero(q, db, QStringLiteral("DUA00007"),
                                 {QStringLiteral("select codigo from DUA00007 where nombre=") + q.StrQuoted(nombre)});
        }
    }
    return 0;
}

TClienteRecord ActualizacionesFacturacion::leo_cliente_flete(const QString &nombre)
{
    TClienteRecord r;
    if (!existe_tabla(mic_, QStringLiteral("TR000001")))
        return r;
    abro(cons_mic2, {QStringLiteral("select *"), QStringLiteral("from TR000001"),
                     QStringLiteral("where nombre = ") + cons_mic2.StrQuoted(nombre)});
    if (cons_mic2.Eof()) {
        cons_mic2.Close();
        return r;
    }
    r.nombre = texto(cons_mic2, QStringLiteral("nombre"));
    r.domicilio = texto(cons_mic2, QStringLiteral("domicilio"));
    r.tipo_doc = entero(cons_mic2, QStringLiteral("tipo_doc"));
    r.nro_doc = texto(cons_mic2, QStringLiteral("nro_doc"));
    r.ciunom = texto(cons_mic2, QStringLiteral("ciunom"));
    r.telefono = texto(cons_mic2, QStringLiteral("telefono"));
    r.fax = texto(cons_mic2, QStringLiteral("fax"));
    r.contacto = texto(cons_mic2, QStringLiteral("contacto"));
    r.mail = texto(cons_mic2, QStringLiteral("mail"));
    r.facturacion = texto(cons_mic2, QStringLiteral("facturacion"));
    r.despachante = texto(cons_mic2, QStringLiteral("despac"));
    const QString pais = texto(cons_mic2, QStringLiteral("pais"));
    cons_mic2.Close();
    r.pais = doy_codigo_pais(pais);
    return r;
}

double ActualizacionesFacturacion::calculo_saldo_factura(int n)
{
    // Until step 8 the number is the key of invoices and credit notes.
    const QString fact = existe_columna(fact_, QStringLiteral("TR000043"), QStringLiteral("codigo"))
                             ? QStringLiteral("codigo")
                             : QStringLiteral("numero");
    const QString nota = existe_columna(fact_, QStringLiteral("TR000051"), QStringLiteral("codigo"))
                             ? QStringLiteral("codigo")
                             : QStringLiteral("numero");
    abro(cons2, {QStringLiteral("Select F.Total, "),
                 QStringLiteral("  (Select Sum (IR.Importe) From TR000047 IR, TR000046   R Where IR.FActura=F.%1 "
                                "And R.Numero=IR.Numero And coalesce(R.Anulado, 0)=0) As Cobrado,")
                     .arg(fact),
                 QStringLiteral("  (Select Sum (LN.Importe) From TR000052 LN, TR000051   N Where LN.Factura=F.%1 "
                                "And N.%2=LN.Numero And coalesce(N.Anulado, 0)=0)  As Notado")
                     .arg(fact, nota),
                 QStringLiteral("From TR000043 F"), QStringLiteral("Where F.%1=").arg(fact) + num(n)});
    double saldo = 0;
    if (!cons2.Eof()) {
        saldo = cons2.FieldByName(QStringLiteral("Total")).AsFloat() -
                (cons2.FieldByName(QStringLiteral("Cobrado")).AsFloat() +
                 cons2.FieldByName(QStringLiteral("Notado")).AsFloat());
    }
    cons2.Close();
    return saldo;
}

void ActualizacionesFacturacion::grabo_saldo_factura(int n, double saldo)
{
    const QString fact = existe_columna(fact_, QStringLiteral("TR000043"), QStringLiteral("codigo"))
                             ? QStringLiteral("codigo")
                             : QStringLiteral("numero");
    ejecuto(cons1, {QStringLiteral("update TR000043 set"), QStringLiteral("saldo = ") + importe_sql(saldo),
                    QStringLiteral("where %1=").arg(fact) + num(n)});
}

// Fills the client codes of the rows still at 0 (steps 2 and 3).
void ActualizacionesFacturacion::codigos_de_clientes(const QString &select, const QString &tabla, const QString &clave)
{
    if (!existe_tabla(fact_, tabla) || !existe_columna(fact_, tabla, QStringLiteral("cod_cli")))
        return;
    QList<QPair<int, QString>> filas;
    abro(cons, {select, QStringLiteral("from ") + tabla, QStringLiteral("where cod_cli = 0")});
    for (; !cons.Eof(); cons.Next())
        filas.append({cons.FieldByName(clave).AsInteger(), cons.FieldByName(QStringLiteral("cliente")).AsString()});
    cons.Close();
    for (const auto &[numero, nombre] : std::as_const(filas)) {
        int codigo = doy_codigo_cliente(nombre);
        if (codigo <= 0) {
            const TClienteRecord viejo = leo_cliente_flete(nombre);
            if (!viejo.nombre.isEmpty()) {
                if (!altaCliente)
                    throw EOrvError(QStringLiteral("No se puede dar de alta el cliente ") + nombre);
                codigo = altaCliente(viejo, 0);
            }
        }
        if (codigo > 0) {
            ejecuto(cons1, {QStringLiteral("update %1 set").arg(tabla), QStringLiteral("cod_cli = ") + num(codigo),
                            QStringLiteral("where cliente=") + cons1.StrQuoted(nombre, true, false),
                            QStringLiteral("and %1=").arg(clave) + num(numero)});
        }
    }
}

// Credit-note numbers become an integer column with their values kept. The
// numbers always have one full copy: numero is dropped only once numeroAux
// holds every value, and a run stopped half way resumes from what it finds.
void ActualizacionesFacturacion::numero_credito_entero()
{
    const QString t = QStringLiteral("TR000051");
    auto cuento = [&](const QString &donde) {
        abro(cons2, {QStringLiteral("select count(*) as cuantos from TR000051 where ") + donde});
        const int n = cons2.FieldByName(QStringLiteral("cuantos")).AsInteger();
        cons2.Close();
        return n;
    };
    bool hayNumero = existe_columna(fact_, t, QStringLiteral("numero"));
    const bool hayAux = existe_columna(fact_, t, QStringLiteral("numeroAux"));
    if (hayNumero && !hayAux && columna_entera(fact_, t, QStringLiteral("numero")))
        return;
    if (!hayNumero && !hayAux)
        throw EOrvError(QStringLiteral("TR000051 no tiene la columna numero"));

    const bool yaCopiado = hayNumero && hayAux && columna_entera(fact_, t, QStringLiteral("numero")) &&
                           cuento(QStringLiteral("numero is null and numeroAux is not null")) > 0;
    if (hayNumero && !yaCopiado) {
        if (!hayAux)
            ejecuto(cons, {QStringLiteral("alter table TR000051 add numeroAux integer")});
        ejecuto(cons, {QStringLiteral("update TR000051 set numeroAux=numero"), QStringLiteral("where 1=1")});
        if (cuento(QStringLiteral("numeroAux is null and numero is not null")) > 0)
            throw EOrvError(QStringLiteral("No se pudieron copiar los numeros de las notas de credito"));
        ejecuto(cons, {QStringLiteral("alter table TR000051 drop column numero")});
        hayNumero = false;
    }
    if (!hayNumero)
        ejecuto(cons, {QStringLiteral("alter table TR000051 add numero integer")});
    ejecuto(cons, {QStringLiteral("update TR000051 set numero=numeroAux"), QStringLiteral("where 1=1")});
    if (cuento(QStringLiteral("numero is null and numeroAux is not null")) > 0)
        throw EOrvError(QStringLiteral("No se pudieron copiar los numeros de las notas de credito"));
    ejecuto(cons, {QStringLiteral("alter table TR000051 drop column numeroAux")});
}

// The CRTs that invoices not annulled link, flagged invoiced (an annulled
// invoice gave its CRTs back).
void ActualizacionesFacturacion::marco_crts_facturados()
{
    const QString f = QStringLiteral("TR000043");
    const QString l = QStringLiteral("TR000063");
    if (!existe_tabla(fact_, f) || !existe_columna(fact_, l, QStringLiteral("cod_crt")))
        return;
    // Until step 8 the number is the invoices' key.
    const QString clave =
        existe_columna(fact_, f, QStringLiteral("codigo")) ? QStringLiteral("codigo") : QStringLiteral("numero");
    QList<int> codigos;
    abro(cons, {QStringLiteral("select distinct l.cod_crt from TR000063 l, TR000043 f"),
                QStringLiteral("where f.%1 = l.factura").arg(clave), QStringLiteral("and l.cod_crt > 0"),
                QStringLiteral("and (f.anulado is null or f.anulado<>1)")});
    for (; !cons.Eof(); cons.Next())
        codigos << cons.FieldByName(cons.GetFieldNames().value(0)).AsInteger();
    cons.Close();
    // All or none: a start that stopped part way would leave the column
    // partly filled, taken for done at the next start, and the CRTs not yet
    // flagged on offer to be billed again.
    Transaccion transaccion(mic_);
    constexpr qsizetype kPorSentencia = 500;
    for (qsizetype i = 0; i < codigos.size(); i += kPorSentencia) {
        QStringList lista;
        for (const int c : codigos.mid(i, kPorSentencia))
            lista << num(c);
        ejecuto(cons_mic, {QStringLiteral("update TR600004 set facturado=1"),
                           QStringLiteral("where codigo in (") + lista.join(u',') + u')'});
    }
    transaccion.confirmo();
}

// The transport columns billing relies on, for a transport database that
// did not go through the steps with this invoicing database.
void ActualizacionesFacturacion::completo_transporte()
{
    if (!mic_)
        return;
    agrego_columna(mic_, cons_mic, QStringLiteral("TR600004"), QStringLiteral("facturado"));
    if (agrego_columna(mic_, cons_mic, QStringLiteral("TR600010"), QStringLiteral("cuentaYOrden")))
        ejecuto(cons_mic, {QStringLiteral("update TR600010 set cuentaYOrden = 0 "), QStringLiteral("where 1=1")});
    if (agrego_columna(mic_, cons_mic, QStringLiteral("TR600110"), QStringLiteral("facturacion")))
        ejecuto(cons_mic, {QStringLiteral("update TR600110 set facturacion=1"), QStringLiteral(" where 1=1")});
    // Older releases made the key index of drivers and cities plain: two
    // workstations adding one at the same moment got one code, and each save
    // then wrote over the other's row. Where stored rows repeat a code the
    // index stays as it was (logged).
    const std::pair<const Tabla *, const char *> claves[] = {{&tablas::TR600028, "TR600028PX"},
                                                             {&tablas::TR600098, "TR600098PX"}};
    for (const auto &[tabla, indice] : claves)
        if (existe_tabla(mic_, tabla->nombre()) && !aseguro_indice_unico(cons_mic, *tabla, QLatin1String(indice)))
            qCWarning(lcData).noquote() << "unique index" << indice << "of" << tabla->nombre()
                                        << "could not be made: stored rows repeat its key";
}

// ------------------------------------------------------------------ steps

void ActualizacionesFacturacion::actualizacion_1()
{
    const bool recienFacturado =
        agrego_columna(mic_, cons_mic, QStringLiteral("TR600004"), QStringLiteral("facturado"));
    for (const char *t : {"TR000043", "TR000046", "TR000051", "TR000045"}) {
        const QString tabla = QString::fromLatin1(t);
        if (!existe_tabla(fact_, tabla))
            continue;
        agrego_columna(fact_, cons, tabla, QStringLiteral("cod_cli"));
        QStringList nombres;
        abro(cons, {QStringLiteral("select distinct(cliente)"), QStringLiteral("from ") + tabla});
        for (; !cons.Eof(); cons.Next())
            nombres << cons.FieldByName(cons.GetFieldNames().value(0)).AsString();
        cons.Close();
        QList<int> codigos;
        for (const QString &nombre : std::as_const(nombres))
            codigos << doy_codigo_cliente(nombre);
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            // Rows that already carry a code keep it.
            ejecuto(cons1,
                    {QStringLiteral("update %1 set").arg(tabla), QStringLiteral("cod_cli = ") + num(codigos.at(i)),
                     QStringLiteral("where cliente = ") + cons1.StrQuoted(nombres.at(i), true, false),
                     QStringLiteral("and (cod_cli is null or cod_cli = 0)")});
        }
    }
    if (!existe_tabla(fact_, QStringLiteral("TR600097"))) {
        creo_tabla(cons, tablas::TR600097);
    }
    if (existe_tabla(fact_, QStringLiteral("TR000063"))) {
        agrego_columna(fact_, cons, QStringLiteral("TR000063"), QStringLiteral("cod_crt"));
        const QStringList columnas = columnas_tabla(fact_, QStringLiteral("TR000063"));
        if (columnas.contains(u"empresa") && columnas.contains(u"crt")) {
            QList<QPair<QString, QString>> filas;
            abro(cons, {QStringLiteral("select *"), QStringLiteral("from TR000063")});
            for (; !cons.Eof(); cons.Next())
                filas.append({texto(cons, QStringLiteral("empresa")), texto(cons, QStringLiteral("crt"))});
            cons.Close();
            for (const auto &[empresa, crt] : std::as_const(filas)) {
                const int codigo = doy_codigo_crt(crt, doy_codigo_empresa(empresa));
                ejecuto(cons1, {QStringLiteral("update TR000063 set"), QStringLiteral("cod_crt=") + num(codigo),
                                QStringLiteral("where empresa=") + cons1.StrQuoted(empresa, true, false),
                                QStringLiteral("and crt=") + cons1.StrQuoted(crt, true, false),
                                QStringLiteral("and (cod_crt is null or cod_crt = 0)")});
            }
        }
    }
    if (cargo_datos(mic_, cons_mic, QStringLiteral("TR600004"), QStringLiteral("facturado"), recienFacturado))
        marco_crts_facturados();
    grabo_ult_act(1);
}

void ActualizacionesFacturacion::actualizacion_2()
{
    codigos_de_clientes(QStringLiteral("select numero, cliente"), QStringLiteral("TR000043"), QStringLiteral("numero"));
    grabo_ult_act(2);
}

void ActualizacionesFacturacion::actualizacion_3()
{
    codigos_de_clientes(QStringLiteral("select codigo, cliente"), QStringLiteral("TR000045"), QStringLiteral("codigo"));
    grabo_ult_act(3);
}

void ActualizacionesFacturacion::actualizacion_4()
{
    const bool recien = agrego_columna(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("saldo"));
    if (cargo_datos(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("saldo"), recien)) {
        // The balance reads the annulled flags that the receipt and credit
        // note objects add; an old database may not have them yet.
        for (const char *t : {"TR000046", "TR000051"})
            agrego_columna(fact_, cons, QString::fromLatin1(t), QStringLiteral("anulado"));
        QList<int> numeros;
        abro(cons,
             {QStringLiteral("select numero"), QStringLiteral("from TR000043"), QStringLiteral("order by numero")});
        for (; !cons.Eof(); cons.Next())
            numeros << cons.FieldByName(QStringLiteral("numero")).AsInteger();
        cons.Close();
        for (int n : std::as_const(numeros))
            grabo_saldo_factura(n, calculo_saldo_factura(n));
    }
    grabo_ult_act(4);
}

void ActualizacionesFacturacion::actualizacion_5() { grabo_ult_act(5); }

void ActualizacionesFacturacion::actualizacion_6()
{
    const QString t = QStringLiteral("C0000016");
    const bool recien = agrego_columna(fact_, cons, t, QStringLiteral("IDBanco"));
    if (cargo_datos(fact_, cons, t, QStringLiteral("IDBanco"), recien) &&
        existe_columna(fact_, t, QStringLiteral("banco"))) {
        if (!bancosViejos)
            throw EOrvError(QStringLiteral("Falta la lista de bancos para actualizar los pagos"));
        for (const auto &[codigo, nombre] : bancosViejos()) {
            ejecuto(cons, {QStringLiteral("update C0000016 set IDBanco=") + num(codigo),
                           QStringLiteral("where banco = ") + cons.StrQuoted(nombre, true, false)});
        }
    }
    grabo_ult_act(6);
}

void ActualizacionesFacturacion::actualizacion_7()
{
    const QString t = QStringLiteral("TR000043");
    const bool recien = agrego_columna(fact_, cons, t, QStringLiteral("TipoCFE"));
    agrego_columna(fact_, cons, t, QStringLiteral("serie"));
    if (cargo_datos(fact_, cons, t, QStringLiteral("TipoCFE"), recien)) {
        ejecuto(cons, {QStringLiteral("update TR000043 set"),
                       QStringLiteral("TipoCFE = ") + cons.StrQuoted(QStringLiteral("F01")) +
                           QStringLiteral(",serie=") + cons.StrQuoted(QStringLiteral("A")),
                       QStringLiteral("where 1=1")});
    }
    grabo_ult_act(7);
}

void ActualizacionesFacturacion::actualizacion_8()
{
    const QString f = QStringLiteral("TR000043");
    if (existe_tabla(fact_, f)) {
        const bool recien = agrego_columna(fact_, cons, f, QStringLiteral("codigo"));
        if (cargo_datos(fact_, cons, f, QStringLiteral("codigo"), recien))
            ejecuto(cons, {QStringLiteral("update TR000043 set codigo=numero"), QStringLiteral("where 1=1")});
        if (recien || !existe_indice(fact_, QStringLiteral("TR000043PX")))
            ejecuto(cons, {QStringLiteral("create unique index TR000043PX on TR000043 (codigo)")});
    }
    const QString c = QStringLiteral("TR000051");
    if (existe_tabla(fact_, c)) {
        const bool recien = agrego_columna(fact_, cons, c, QStringLiteral("codigo"));
        const bool recienTipo = agrego_columna(fact_, cons, c, QStringLiteral("TipoCFE"));
        agrego_columna(fact_, cons, c, QStringLiteral("serie"));
        if (cargo_datos(fact_, cons, c, QStringLiteral("codigo"), recien)) {
            // A conversion of the numbers that stopped half way left them in numeroAux.
            const QString origen = existe_columna(fact_, c, QStringLiteral("numero")) ? QStringLiteral("numero")
                                                                                      : QStringLiteral("numeroAux");
            ejecuto(cons, {QStringLiteral("update TR000051 set codigo=") + origen, QStringLiteral("where 1=1")});
        }
        // The key index moves from the number to codigo; without an older
        // index it is created all the same.
        if (existe_indice(fact_, QStringLiteral("TR000051PX")))
            ejecuto(cons, {QStringLiteral("DROP INDEX TR000051PX")});
        ejecuto(cons, {QStringLiteral("create unique index TR000051PX on TR000051 (codigo)")});
        if (cargo_datos(fact_, cons, c, QStringLiteral("TipoCFE"), recienTipo)) {
            ejecuto(cons, {QStringLiteral("update TR000051 set"),
                           QStringLiteral("TipoCFE = ") + cons.StrQuoted(QStringLiteral("C01")) +
                               QStringLiteral(",serie=") + cons.StrQuoted(QStringLiteral("A")),
                           QStringLiteral("where 1=1")});
        }
        numero_credito_entero();
    }
    grabo_ult_act(8);
}

void ActualizacionesFacturacion::actualizacion_9()
{
    const bool recien = agrego_columna(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("formapago"));
    if (cargo_datos(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("formapago"), recien))
        ejecuto(cons, {QStringLiteral("update TR000043 set formapago=1"), QStringLiteral("where 1=1")});
    for (const char *columna : {"CodRet", "tasaRet", "MntSujetoaRet", "ValRetPerc"})
        agrego_columna(fact_, cons, QStringLiteral("TR000044"), QString::fromLatin1(columna));
    if (!existe_tabla(fact_, QStringLiteral("TR000065")))
        creo_tabla(cons, tablas::TR000065);
    else if (!existe_indice(fact_, QStringLiteral("TR000065PX")))
        ejecuto(cons, {ddl(tablas::TR000065, fact_->motor).last()}); // the index alone
    grabo_ult_act(9);
}

void ActualizacionesFacturacion::actualizacion_10() { grabo_ult_act(10); }

void ActualizacionesFacturacion::actualizacion_11()
{
    const QString l = QStringLiteral("TR000044");
    const QString f = QStringLiteral("TR000043");
    agrego_columna(fact_, cons, l, QStringLiteral("cantidad"));
    agrego_columna(fact_, cons, l, QStringLiteral("unidad"));
    agrego_columna(fact_, cons, f, QStringLiteral("ClausulaVenta"));
    agrego_columna(fact_, cons, f, QStringLiteral("ModVenta"));
    agrego_columna(fact_, cons, f, QStringLiteral("Via_Transp"));
    grabo_ult_act(11);
}

void ActualizacionesFacturacion::actualizacion_12()
{
    if (!existe_tabla(fact_, QStringLiteral("DUA00073"))) {
        creo_tabla(cons, tablas::DUA00073);
    }
    grabo_ult_act(12);
}

void ActualizacionesFacturacion::actualizacion_13()
{
    const QString t = QStringLiteral("CONFIG_FACT");
    const bool recien = agrego_columna(fact_, cons, t, QStringLiteral("concepto_valorNulo"));
    if (cargo_datos(fact_, cons, t, QStringLiteral("concepto_valorNulo"), recien))
        ejecuto(cons, {QStringLiteral("UPDATE CONFIG_FACT SET"), QStringLiteral("concepto_valorNulo = 0"),
                       QStringLiteral("where 1=1")});
    grabo_ult_act(13);
}

void ActualizacionesFacturacion::actualizacion_14()
{
    agrego_columna(fact_, cons, QStringLiteral("CONFIG_FACT"), QStringLiteral("caractlinea"));
    grabo_ult_act(14);
}

void ActualizacionesFacturacion::actualizacion_15()
{
    const QString g = QStringLiteral("TR000062");
    if (cargo_datos(fact_, cons, g, QStringLiteral("ivaIndicador"),
                    agrego_columna(fact_, cons, g, QStringLiteral("ivaIndicador")))) {
        ejecuto(cons, {QStringLiteral("UPDATE TR000062 SET"), QStringLiteral("ivaIndicador = ") + num(3),
                       QStringLiteral("WHERE LIQ_IVA > 0")});
        ejecuto(cons, {QStringLiteral("UPDATE TR000062 SET"), QStringLiteral("ivaIndicador = ") + num(1),
                       QStringLiteral("WHERE LIQ_IVA = 0")});
    }
    const QString l = QStringLiteral("TR000044");
    if (cargo_datos(fact_, cons, l, QStringLiteral("ivaIndicador"),
                    agrego_columna(fact_, cons, l, QStringLiteral("ivaIndicador")))) {
        ejecuto(cons, {QStringLiteral("UPDATE TR000044 SET"), QStringLiteral("ivaIndicador = ") + num(3),
                       QStringLiteral("WHERE iva = 1")});
        ejecuto(cons, {QStringLiteral("UPDATE TR000044 SET"), QStringLiteral("ivaIndicador = ") + num(1),
                       QStringLiteral("WHERE iva = 0")});
    }
    grabo_ult_act(15);
}

void ActualizacionesFacturacion::actualizacion_16()
{
    const QString t = QStringLiteral("TR000052");
    if (cargo_datos(fact_, cons, t, QStringLiteral("facturaItem"),
                    agrego_columna(fact_, cons, t, QStringLiteral("facturaItem"))))
        ejecuto(cons, {QStringLiteral("UPDATE TR000052 SET"), QStringLiteral("facturaItem = 0"),
                       QStringLiteral("where 1=1")});
    if (cargo_datos(fact_, cons, t, QStringLiteral("ivaIndicador"),
                    agrego_columna(fact_, cons, t, QStringLiteral("ivaIndicador")))) {
        ejecuto(cons, {QStringLiteral("UPDATE TR000052 SET"), QStringLiteral("ivaIndicador = ") + num(3),
                       QStringLiteral("WHERE iva = 1")});
        ejecuto(cons, {QStringLiteral("UPDATE TR000052 SET"), QStringLiteral("ivaIndicador = ") + num(1),
                       QStringLiteral("WHERE iva = 0")});
    }
    if (cargo_datos(fact_, cons, t, QStringLiteral("cantidad"),
                    agrego_columna(fact_, cons, t, QStringLiteral("cantidad"))))
        ejecuto(cons,
                {QStringLiteral("UPDATE TR000052 SET"), QStringLiteral("cantidad = 1"), QStringLiteral("where 1=1")});
    grabo_ult_act(16);
}

void ActualizacionesFacturacion::actualizacion_17()
{
    // The freight clients are copied into an empty client master. A master
    // in use holds, under each client's code, the freight row its save
    // writes: any client means it is in use, whatever the freight table
    // holds. The copy is one transaction, so that one stopped part way
    // leaves the master empty and is made whole at the next start. Without
    // a master table at all, its object creates it on the first client.
    if (existe_tabla(mic_, QStringLiteral("TR600001"))) {
        const bool hayMaestro = existe_tabla(mic_, QStringLiteral("IClientes"));
        if (!hayMaestro || !sql::hay_fila(cons_mic, {QStringLiteral("select codigo from IClientes"),
                                                     QStringLiteral("where codigo > 0")})) {
            QList<TClienteRecord> clientes;
            abro(cons_mic,
                 {QStringLiteral("SELECT *"), QStringLiteral("FROM TR600001"), QStringLiteral("order by codigo")});
            for (; !cons_mic.Eof(); cons_mic.Next()) {
                TClienteRecord r;
                r.codigo = entero(cons_mic, QStringLiteral("codigo"));
                r.nombre = texto(cons_mic, QStringLiteral("nombre"));
                r.domicilio = texto(cons_mic, QStringLiteral("domicilio"));
                r.nro_doc = texto(cons_mic, QStringLiteral("nro_doc"));
                r.tipo_doc = entero(cons_mic, QStringLiteral("tipo_doc"));
                r.pais = entero(cons_mic, QStringLiteral("pais"));
                r.telefono = texto(cons_mic, QStringLiteral("telefono"));
                clientes << r;
            }
            cons_mic.Close();
            if (!clientes.isEmpty() && !altaCliente)
                throw EOrvError(QStringLiteral("No se pueden copiar los clientes de flete"));
            Transaccion t(mic_);
            for (const TClienteRecord &r : std::as_const(clientes))
                altaCliente(r, r.codigo);
            t.confirmo();
        }
    }
    grabo_ult_act(17);
}

void ActualizacionesFacturacion::actualizacion_18()
{
    const QString t = QStringLiteral("CONFIG_FACT");
    if (cargo_datos(fact_, cons, t, QStringLiteral("adendaMultiplePorDefecto"),
                    agrego_columna(fact_, cons, t, QStringLiteral("adendaMultiplePorDefecto"))))
        ejecuto(cons, {QStringLiteral("UPDATE CONFIG_FACT SET"), QStringLiteral("adendaMultiplePorDefecto = 0"),
                       QStringLiteral("where 1=1")});
    grabo_ult_act(18);
}

void ActualizacionesFacturacion::actualizacion_19()
{
    ensancho(fact_, cons, QStringLiteral("TR000046"), QStringLiteral("cliente"), 240);
    ensancho(fact_, cons, QStringLiteral("TR000051"), QStringLiteral("cliente"), 240);
    grabo_ult_act(19);
}

void ActualizacionesFacturacion::actualizacion_20()
{
    for (const char *columna : {"mail_host", "mail_port", "mail_usuario", "mail_password", "mail_remitente",
                                "mail_nombre", "mail_validar", "mail_copia"})
        agrego_columna(fact_, cons, QStringLiteral("CONFIG_FACT"), QString::fromLatin1(columna));
    grabo_ult_act(20);
}

void ActualizacionesFacturacion::actualizacion_21()
{
    agrego_columna(fact_, cons, QStringLiteral("TR000051"), QStringLiteral("empresa"));
    grabo_ult_act(21);
}

void ActualizacionesFacturacion::actualizacion_22()
{
    ensancho(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("cliente"), 240);
    grabo_ult_act(22);
}

void ActualizacionesFacturacion::actualizacion_23()
{
    const QString t = QStringLiteral("TR600010");
    if (cargo_datos(mic_, cons_mic, t, QStringLiteral("cuentaYOrden"),
                    agrego_columna(mic_, cons_mic, t, QStringLiteral("cuentaYOrden"))))
        ejecuto(cons_mic, {QStringLiteral("update TR600010 set cuentaYOrden = 0 "), QStringLiteral("where 1=1")});
    grabo_ult_act(23);
}

void ActualizacionesFacturacion::actualizacion_24()
{
    // Credit-note lines that still include VAT (their lines add up to the
    // note's total) are turned into net amounts, one note at a time, each
    // in its own transaction so that a note is never left half converted.
    if (existe_tabla(fact_, QStringLiteral("TR000051")) && existe_tabla(fact_, QStringLiteral("TR000052"))) {
        QList<int> notas;
        abro(cons, {QStringLiteral("SELECT c.codigo, c.total, sum(lc.IMPORTE)"),
                    QStringLiteral("FROM TR000051 c, TR000052 lc"), QStringLiteral("WHERE c.codigo = lc.NUMERO"),
                    QStringLiteral("AND coalesce(c.anulado, 0) = 0"), QStringLiteral("GROUP BY c.codigo,c.total"),
                    QStringLiteral("HAVING ((c.total - sum(lc.IMPORTE)) > -1) AND ((c.total - sum(lc.IMPORTE)) < 1)")});
        for (; !cons.Eof(); cons.Next())
            notas << cons.FieldByName(QStringLiteral("codigo")).AsInteger();
        cons.Close();
        for (int nota : std::as_const(notas)) {
            struct Linea {
                int item;
                int factura;
                double importe;
            };
            QList<Linea> lineas;
            abro(cons1, {QStringLiteral("select * from TR000052 where numero = ") + num(nota)});
            for (; !cons1.Eof(); cons1.Next()) {
                const double tasa = cons1.FieldByName(QStringLiteral("tasaiva")).AsInteger();
                lineas.append({cons1.FieldByName(QStringLiteral("item")).AsInteger(),
                               cons1.FieldByName(QStringLiteral("factura")).AsInteger(),
                               cons1.FieldByName(QStringLiteral("importe")).AsFloat() / ((tasa + 100) / 100)});
            }
            cons1.Close();
            Transaccion transaccion(fact_);
            for (const Linea &l : std::as_const(lineas)) {
                ejecuto(cons2,
                        {QStringLiteral("update TR000052 set"), QStringLiteral("importe = ") + importe_sql(l.importe),
                         QStringLiteral("where numero = ") + num(nota), QStringLiteral("and item = ") + num(l.item),
                         QStringLiteral("and factura = ") + num(l.factura)});
            }
            transaccion.confirmo();
        }
    }
    grabo_ult_act(24);
}

void ActualizacionesFacturacion::actualizacion_25()
{
    ensancho(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("empresa"), 200);
    grabo_ult_act(25);
}

void ActualizacionesFacturacion::actualizacion_26()
{
    ensancho(fact_, cons, QStringLiteral("TR000043"), QStringLiteral("cliente"), 200);
    grabo_ult_act(26);
}

void ActualizacionesFacturacion::actualizacion_27()
{
    // The companies live in the transport database.
    ensancho(mic_, cons_mic, QStringLiteral("TR600110"), QStringLiteral("nombre"), 240);
    ensancho(fact_, cons, QStringLiteral("TR000046"), QStringLiteral("cliente"), 240);
    ensancho(fact_, cons, QStringLiteral("TR000051"), QStringLiteral("cliente"), 240);
    grabo_ult_act(27);
}

void ActualizacionesFacturacion::actualizacion_28()
{
    const QString t = QStringLiteral("TR600110");
    if (cargo_datos(mic_, cons_mic, t, QStringLiteral("facturacion"),
                    agrego_columna(mic_, cons_mic, t, QStringLiteral("facturacion"))))
        ejecuto(cons_mic, {QStringLiteral("update TR600110 set facturacion=1"), QStringLiteral(" where 1=1")});
    grabo_ult_act(28);
}
