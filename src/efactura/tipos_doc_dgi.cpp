// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tipos_doc_dgi.h"

#include "common/httpsclient.h"
#include "common/xmlnodes.h"
#include "data/campos.h"
#include "data/conexionesrevisadas.h"
#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/respuestaedoc.h"
#include "efactura/servicioefactura.h"

#include <QDomDocument>

using namespace sql;

namespace {

// Each seed gives the row's code, name (also written as the printed name), tag, kind letter, rut
// family and ambiente, in the order lineas_alta_tipo takes them.
struct Semilla {
    const char *codigo, *nombre, *tag, *tipoDoc;
    int rut, ambiente;
};

// The rows written when the table is created (nombreImpr = nombre).
constexpr Semilla kSemillas[] = {
    {"101", "E-Ticket", "eTck", "F", 0, 1},
    {"111", "E-Factura", "eFact", "F", 1, 1},
    {"102", "NC de e-Ticket", "eTck", "C", 0, 1},
    {"112", "NC de e-Factura", "eFact", "C", 1, 1},
    {"103", "ND de e-Ticket", "eTck", "D", 0, 1},
    {"113", "ND de e-Factura", "eFact", "D", 1, 1},
    {"182", "E-Resguardo", "eResg", "G", 1, 1},
    {"181", "E-Remito", "eRem", "H", 1, 1},
    {"281", "E-Remito Contingencia", "eRem", "H", 1, 1},
    {"F01", "Factura", "eFact", "F", 9, 0},
    {"C01", "Nota de Credito", "eFact", "C", 9, 0},
    {"D01", "Nota de Debito", "eFact", "D", 9, 0},
    {"H01", "Remito", "eRem", "H", 9, 0},
    {"F02", "Factura Venta por Cuenta Ajena", "eFact", "F", 9, 0},
    {"131", "E-Ticket Venta por Cuenta Ajena", "eTck", "F", 0, 1},
    {"141", "E-Factura Venta por Cuenta Ajena", "eFact", "F", 1, 1},
    {"132", "NC de e-Ticket Venta por Cuenta Ajena", "eTck", "C", 0, 1},
    {"142", "NC de e-Factura Venta por Cuenta Ajena", "eFact", "C", 1, 1},
};

// The receipt rows of the upgrade (tag eFact, kind R, NC 0, recibo 1).
constexpr Semilla kRecibos[] = {
    {"R00", "Recibo", "eFact", "R", 9, 0},
    {"R01", "E-Ticket Cobranza", "eFact", "R", 0, 1},
    {"R11", "E-Factura Cobranza", "eFact", "R", 1, 1},
};

// Turns the ASCII literals of the seed tables and code lists into QString.
QString L(const char *s) { return QString::fromLatin1(s); }

// Builds, but does not run, the insert lines of one seed. The caller passes them to intento or
// ejecuto.
QStringList insert_semilla(const TImpQuery &q, const Semilla &s)
{
    return lineas_alta_tipo(q, L(s.codigo), L(s.nombre), L(s.tag), L(s.tipoDoc), s.rut, s.ambiente);
}

// "'a','b',..." of the codes, quoted by the query.
QString lista_codigos(const TImpQuery &q, const QStringList &codigos)
{
    // Each code is quoted by the query itself, so a code holding a quote is escaped the same way
    // as in any other literal of the connection.
    QStringList out;
    for (const QString &c : codigos)
        out << q.StrQuoted(c);
    return out.join(u',');
}

// The connections, by their names of their own in the process, whose table
// an object made ready: every envelope makes its own object on the
// connection, and finds the table as the first one left it.
ConexionesRevisadas &conexiones_listas()
{
    // A function-local static is built on first use and shared by every Tipos_Doc_DGI in the
    // process, so a second object on a connection already noted skips inicializo_tabla.
    static ConexionesRevisadas listas;
    return listas;
}

} // namespace

// Writes only these seven columns, with nombre repeated into nombreImpr. NC, recibo, email and ND
// are left out of the insert, so a row made this way takes whatever the table gives them.
QStringList lineas_alta_tipo(const TImpQuery &q, const QString &codigo, const QString &nombre, const QString &tag,
                             const QString &tipoDoc, int rut, int ambiente)
{
    return lineas_insert(q,
                         {tablas::DGI00009,
                          {Campo::fijo("codigo", codigo), Campo::fijo("nombre", nombre),
                           Campo::fijo("nombreImpr", nombre), Campo::fijo("tag", tag), Campo::fijo("tipoDoc", tipoDoc),
                           Campo::fijo("rut", rut), Campo::fijo("ambiente", ambiente)}});
}

// The query is made before the readiness check, so consulta() and every lookup work whether or not
// the table is initialised here.
Tipos_Doc_DGI::Tipos_Doc_DGI(DBConn *db) : cons(std::make_unique<TImpQuery>(db))
{
    // A null db gives an empty name. The short-circuit then keeps db->conoce_tabla from being
    // reached.
    const QString conexion = db ? db->connectionName() : QString();
    // Made ready on this connection, and not dropped by the program since.
    if (!conexion.isEmpty() && conexiones_listas().contiene(conexion) && db->conoce_tabla(tablas::DGI00009.nombre()))
        return;
    // An unnamed connection is never noted, so every object built on it runs the whole
    // initialisation again.
    inicializo_tabla();
    // The connection is noted only after inicializo_tabla returns. When it leaves by an exception,
    // the connection stays unnoted and the next object tries again.
    if (!conexion.isEmpty())
        conexiones_listas().anoto(conexion);
}

// Defaulted here, where TImpQuery is complete; the header only forward-declares it, and the
// unique_ptr's deleter needs the full type.
Tipos_Doc_DGI::~Tipos_Doc_DGI() = default;

void Tipos_Doc_DGI::inicializo_tabla()
{
    // All steps below share this one query, so each read is closed before the next statement runs
    // on it.
    TImpQuery &q = *cons;

    // An older table gets its columns and has them filled in one
    // transaction.
    Transaccion transaccion(
        le_falta_columna(q.Database, tablas::DGI00009.nombre(), {"rut", "ambiente", "NC", "recibo", "email", "ND"})
            ? q.Database
            : nullptr);

    // 1. The table with its unique key and seed rows. The later columns fill
    // what rows there were before each of them: the seeds already hold rut
    // and ambiente.
    const Creacion tabla = aseguro_tabla(q, tablas::DGI00009, [&q] {
        // Runs only as the table's creation step. Each seed is tried on its own through intento,
        // so the seeds are written one by one.
        for (const Semilla &s : kSemillas)
            intento(q, insert_semilla(q, s));
    });

    // 2. rut: which receivers a type serves.
    if (tabla.agregada(QStringLiteral("rut"))) {
        // Maps each rut value to its codes. For example, rut 0 goes to 101, 102, 103 and R01, and
        // rut 9 to the internal F01, C01, D01 and R00.
        const struct {
            int valor;
            QStringList codigos;
        } ruts[] = {{0, {"101", "102", "103", "R01"}},
                    {1, {"111", "112", "113", "182", "R11"}},
                    {9, {"F01", "C01", "D01", "R00"}}};
        // One update per rut value. A listed code with no row updates nothing.
        for (const auto &r : ruts)
            ejecuto(q, {QStringLiteral("update DGI00009 set rut=") + QString::number(r.valor),
                        QStringLiteral("where codigo in (") + lista_codigos(q, r.codigos) + u')'});
    }

    // 3. ambiente: 1 electronic types, 0 internal ones.
    if (tabla.agregada(QStringLiteral("ambiente"))) {
        // The two code lists share no code, so running the ambiente=0 update before the ambiente=1
        // one does not change the result.
        ejecuto(q, {QStringLiteral("update DGI00009 set ambiente=0"),
                    QStringLiteral("where codigo in (") + lista_codigos(q, {"F01", "C01", "D01", "R00"}) + u')'});
        ejecuto(q, {QStringLiteral("update DGI00009 set ambiente=1"),
                    QStringLiteral("where codigo in (") +
                        lista_codigos(q, {"101", "111", "102", "112", "103", "113", "182", "R01", "R11"}) + u')'});
    }

    // 4. NC: types a credit note may refer to.
    if (tabla.nueva(QStringLiteral("NC"))) {
        // One update per code. A code with no row, such as "121" among the seeds shown, leaves the
        // table as it was.
        for (const char *c : {"101", "111", "103", "113", "F01", "121"})
            ejecuto(q,
                    {QStringLiteral("update DGI00009 set NC=1"), QStringLiteral("where codigo=") + q.StrQuoted(L(c))});
    }

    // What steps 5 and 6 look for, in one read: the internal invoice's row,
    // and the receipt flag of the first internal receipt's row.
    bool hayF01 = false;
    // Stays false unless the first R00 row read has recibo 1. A missing R00 therefore also sends
    // step 6 to write the receipts.
    bool recibosListos = false;
    // A failed read leaves both flags false, so steps 5 and 6 still run.
    sin_error([&] {
        abro(q, {QStringLiteral("select codigo, recibo from DGI00009"),
                 QStringLiteral("where codigo in (") + lista_codigos(q, {"F01", "R00"}) + u')'});
        // A code may stand in several rows (the key also holds rut and ambiente). Only the first
        // R00 row the engine returns decides.
        bool hayR00 = false;
        for (; !q.Eof(); q.Next()) {
            // Rows come in no set order. The F01 test is made on every row, apart from the R00
            // bookkeeping.
            if (q.FieldByName("codigo").AsString() == u"F01") {
                hayF01 = true;
            } else if (!hayR00) {
                hayR00 = true;
                recibosListos = q.FieldByName("recibo").AsInteger() == 1;
            }
        }
    });
    // Closed outside sin_error, so the cursor is released even when the read failed part way.
    q.Close();

    // 5. The internal invoice and credit note, and the contingency names.
    if (!hayF01) {
        // Taken by index: positions 9 and 10 of kSemillas are F01 and C01. Reordering that array
        // changes what this step inserts.
        intento(q, insert_semilla(q, kSemillas[9]));  // F01
        intento(q, insert_semilla(q, kSemillas[10])); // C01
        // These renames touch rows with codes 201 and 211, which no seed creates. When those rows
        // are missing, the updates change nothing.
        intento(q,
                {QStringLiteral("update DGI00009 set nombre=") + q.StrQuoted(QStringLiteral("E-Ticket Contingencia")),
                 QStringLiteral("where codigo=") + q.StrQuoted(QStringLiteral("201"))});
        intento(q,
                {QStringLiteral("update DGI00009 set nombre=") + q.StrQuoted(QStringLiteral("E-Factura Contingencia")),
                 QStringLiteral("where codigo=") + q.StrQuoted(QStringLiteral("211"))});
    }

    // 6. The receipt types and their flag.
    if (!recibosListos) {
        // Each receipt is ensured first (probe, then a bare insert if absent) and then given all
        // of its columns by one update.
        for (const Semilla &s : kRecibos) {
            // The same condition is used by the probe and by the update, so both address the same
            // code.
            const QString donde = QStringLiteral("where codigo=") + q.StrQuoted(L(s.codigo));
            // A code already present (older tables knew the receipts before
            // the flag) is updated in place: inserting it again would leave a
            // bare row beside it on every start.
            bool existe = false;
            // A failed probe counts as absent, which leads to an insert attempt.
            sin_error([&] { existe = hay_fila(q, {QStringLiteral("select codigo from DGI00009"), donde}); });
            q.Close();
            // The bare insert carries only the code. When it fails, the update is skipped for that
            // code and the loop moves to the next receipt.
            if (!existe && !intento(q, {QStringLiteral("insert into DGI00009 (codigo) values (") +
                                        q.StrQuoted(L(s.codigo)) + u')'}))
                continue;
            // Updates every row with that code. For R01 this writes nombre and nombreimpr
            // "E-Ticket Cobranza", tag eFact, tipodoc R, rut 0, ambiente 1, nc 0, recibo 1, which
            // makes recibosListos true on the next start.
            intento(q,
                    {QStringLiteral("update DGI00009 set"), QStringLiteral("nombre=") + q.StrQuoted(L(s.nombre)) + u',',
                     QStringLiteral("nombreimpr=") + q.StrQuoted(L(s.nombre)) + u',',
                     QStringLiteral("tag=") + q.StrQuoted(L(s.tag)) + u',',
                     QStringLiteral("tipodoc=") + q.StrQuoted(L(s.tipoDoc)) + u',',
                     QStringLiteral("rut=") + QString::number(s.rut) + u',',
                     QStringLiteral("ambiente=") + QString::number(s.ambiente) + u',', QStringLiteral("nc=0,"),
                     QStringLiteral("recibo=1"), donde});
        }
    }

    // 7. email: types whose documents are mailed.
    if (tabla.nueva(QStringLiteral("email"))) {
        // Marks every row present at this point, seeds and receipts included, as mailed.
        ejecuto(q, {QStringLiteral("update DGI00009 set email=1"), QStringLiteral("where 1=1")});
    }

    // 8. ND: types a debit note may refer to.
    if (tabla.nueva(QStringLiteral("ND"))) {
        // The clear must come first. Reversing the two updates would leave every row at ND=0,
        // while this order ends with only kind C rows (102, 112, C01, ...) at 1.
        ejecuto(q, {QStringLiteral("update DGI00009 set ND=0"), QStringLiteral("where 1=1")});
        ejecuto(q, {QStringLiteral("update DGI00009 set ND=1"),
                    QStringLiteral("where tipodoc=") + q.StrQuoted(QStringLiteral("C"))});
    }
    // The commit comes before the final Close. Without a transaction being opened, as when no
    // column was missing, the steps stand as each ran.
    transaccion.confirmo();
    // An open probe keeps a read transaction on SQLite, which makes another
    // connection's write to the same file fail.
    q.Close();
}

// Static: it uses no connection, only the server address and an HTTPS GET.
std::optional<dataTipoDoc> Tipos_Doc_DGI::consulto_servicio(const QString &cfe)
{
    // Checked before the request is made, so no network call starts when the check refuses.
    exijo_sin_transaccion(QStringLiteral("La consulta del tipo de comprobante"));
    THttpsClient http;
    http.Get(efact_direccion_servidor() + QStringLiteral("/ws/wstipodocsefact.exe?tipodoc=") + cfe);
    // Any status outside 200–299, such as 404 or 500, gives no answer. The body is then not read.
    if (http.httpRes < 200 || http.httpRes >= 300)
        return std::nullopt;
    // In the encoding the answer declares: a UTF-8 answer read in the ANSI
    // code page would store "Crédito" as "CrÃ©dito".
    return leo_respuesta(cfe, texto_respuesta(http.cuerpo(), http.tipo_contenido()));
}

// Kept apart from the network call, so an answer body can be parsed on its own.
std::optional<dataTipoDoc> Tipos_Doc_DGI::leo_respuesta(const QString &cfe, const QString &cuerpo)
{
    QDomDocument xml;
    if (!leo_documento_xml(cuerpo, xml))
        return std::nullopt;
    // The element TipoDoc also holds a child named TipoDoc (read below for the kind letter), so
    // the two lookups are at different depths.
    const QDomNode tipo = doy_nodo(xml.documentElement(), QStringLiteral("TipoDoc"));
    if (tipo.isNull())
        return std::nullopt;
    // An answer about another type is no answer about this one.
    const QString codigo = doy_texto_nodo(tipo, QStringLiteral("Codigo"));
    // A missing Codigo is accepted. Otherwise it must equal the trimmed request: asked " 111", an
    // answer "111" passes and "112" gives none.
    if (!codigo.isEmpty() && codigo != cfe.trimmed())
        return std::nullopt;
    dataTipoDoc d;
    // Keeps cfe as it was asked, untrimmed, not the code the answer carried.
    d.codigo = cfe;
    d.nombre = doy_texto_nodo(tipo, QStringLiteral("Nombre"));
    // A type without a name would be shown and chosen as a blank.
    if (d.nombre.isEmpty())
        return std::nullopt;
    d.nomImp = doy_texto_nodo(tipo, QStringLiteral("NombreImpr"));
    d.tag = doy_texto_nodo(tipo, QStringLiteral("Tag"));
    d.TipDoc = doy_texto_nodo(tipo, QStringLiteral("TipoDoc"));
    // The integer flags are taken as the answer gives them, with no range check against the 0/1/9
    // values the seeds use.
    d.recibo = doy_entero_nodo(tipo, QStringLiteral("Recibo"));
    d.nc = doy_entero_nodo(tipo, QStringLiteral("NC"));
    d.rut = doy_entero_nodo(tipo, QStringLiteral("Rut"));
    d.ambiente = doy_entero_nodo(tipo, QStringLiteral("Ambiente"));
    d.email = doy_entero_nodo(tipo, QStringLiteral("EMail"));
    return d;
}

// The flow is: a row with the code ends the call; otherwise the service is asked; with an answer,
// one row is inserted with all ten columns.
void Tipos_Doc_DGI::agregarCFE(const QString &cfe)
{
    // existe also gives false when its query fails. In that case the service is asked and the
    // insert may then meet the unique key.
    if (existe(cfe))
        return;
    const std::optional<dataTipoDoc> d = consulto_servicio(cfe);
    if (!d)
        return;
    TImpQuery &q = *cons;
    // The answer's texts as long as their declared columns take them
    // (PostgreSQL refuses a longer one, where SQLite would keep it whole).
    const auto cabe = [](const char *columna, const QString &s) {
        // Cuts to the column's declared length. With a length of 20, a 30-character name keeps its
        // first 20. The code itself is not cut.
        return s.left(tablas::DGI00009.columna(QLatin1String(columna))->largo);
    };
    // Only a unique-key violation is swallowed. Any other database error reaches the caller, and
    // nothing more is done here.
    try {
        ejecuto(q, lineas_insert(
                       q, {tablas::DGI00009,
                           {Campo::fijo("codigo", d->codigo), Campo::fijo("nombre", cabe("nombre", d->nombre)),
                            Campo::fijo("nombreImpr", cabe("nombreImpr", d->nomImp)),
                            Campo::fijo("tag", cabe("tag", d->tag)), Campo::fijo("tipoDoc", cabe("tipoDoc", d->TipDoc)),
                            Campo::fijo("rut", d->rut), Campo::fijo("ambiente", d->ambiente), Campo::fijo("NC", d->nc),
                            Campo::fijo("recibo", d->recibo), Campo::fijo("email", d->email)}}));
    } catch (const EDatabaseError &e) {
        // Another workstation stored the type in the meantime.
        if (!e.isUniqueViolation())
            throw;
    }
}

// Runs through sin_error so a failing query counts as no row. The cursor is closed either way.
bool Tipos_Doc_DGI::existe(const QString &cfe)
{
    bool hay = false;
    sin_error([&] {
        hay = hay_fila(*cons, {QStringLiteral("select codigo from DGI00009"),
                               QStringLiteral("where codigo=") + cons->StrQuoted(cfe)});
    });
    cons->Close();
    return hay;
}

// campo is pasted into the SQL unquoted, so callers pass only fixed column names. Only the first
// row returned is read, and no row leaves the value empty.
QString Tipos_Doc_DGI::doy_campo(const QString &campo, const QString &TipoCFE)
{
    QString valor;
    if (abro(*cons, {QStringLiteral("select ") + campo + QStringLiteral(" from DGI00009"),
                     QStringLiteral("where codigo=") + cons->StrQuoted(TipoCFE)}))
        valor = cons->FieldByName(campo).AsString();
    cons->Close();
    return valor;
}

// Each of these wrappers reads one column by code through doy_campo.
QString Tipos_Doc_DGI::doy_tipo(const QString &TipoCFE) { return doy_campo(QStringLiteral("tipoDoc"), TipoCFE); }
QString Tipos_Doc_DGI::doy_Nombre(const QString &TipoCFE) { return doy_campo(QStringLiteral("nombre"), TipoCFE); }
QString Tipos_Doc_DGI::doy_Nombre_Impr(const QString &TipoCFE)
{
    return doy_campo(QStringLiteral("nombreImpr"), TipoCFE);
}
QString Tipos_Doc_DGI::doy_Tag(const QString &TipoCFE) { return doy_campo(QStringLiteral("tag"), TipoCFE); }
int Tipos_Doc_DGI::doy_Ambiente(const QString &TipoCFE)
{
    // An empty text converts to 0, so an unknown code reports ambiente 0.
    return doy_campo(QStringLiteral("ambiente"), TipoCFE).toInt();
}
bool Tipos_Doc_DGI::Enviar_Email_a_TipoDoc(const QString &TipoCFE)
{
    // Only a stored value of exactly 1 counts as mailed. Empty, 0 or any other value gives false.
    return doy_campo(QStringLiteral("email"), TipoCFE).toInt() == 1;
}

// Names are not unique in the key, so the first row the engine returns with that name gives the
// code.
QString Tipos_Doc_DGI::doy_Codigo(const QString &nombre)
{
    QString codigo;
    if (abro(*cons, {QStringLiteral("select codigo from DGI00009"),
                     QStringLiteral("where nombre=") + cons->StrQuoted(nombre)}))
        codigo = cons->FieldByName(QStringLiteral("codigo")).AsString();
    cons->Close();
    return codigo;
}

// abro's result is taken as whether a row came back, as in doy_campo. So this is true only when a
// row has both that kind and that code.
bool Tipos_Doc_DGI::perteneceAlTipoDeCfe(const QString &tipoDoc, const QString &cfe)
{
    const bool hay = abro(*cons, {QStringLiteral("select codigo from DGI00009"),
                                  QStringLiteral("where tipoDoc=") + cons->StrQuoted(tipoDoc),
                                  QStringLiteral("and codigo=") + cons->StrQuoted(cfe)});
    cons->Close();
    return hay;
}

// With no order by, the first matching row the engine returns is chosen. A kind with several types
// in one ambiente may differ between engines.
QString Tipos_Doc_DGI::doy_por_defecto(const QString &tipo, int ambiente)
{
    QString nombre;
    if (abro(*cons,
             {QStringLiteral("select nombre from DGI00009"), QStringLiteral("where tipodoc=") + cons->StrQuoted(tipo),
              QStringLiteral("and ambiente=") + QString::number(ambiente)}))
        nombre = cons->FieldByName(QStringLiteral("nombre")).AsString();
    cons->Close();
    return nombre;
}

// Each item shows the name and carries the code as its second value, ordered by code.
orv::ListaCombo Tipos_Doc_DGI::Cargo_combo()
{
    orv::ListaCombo l;
    abro(*cons, {QStringLiteral("select codigo, nombre from DGI00009"), QStringLiteral("order by codigo")});
    while (!cons->Eof()) {
        l.agrego(cons->FieldByName(QStringLiteral("nombre")).AsString(),
                 cons->FieldByName(QStringLiteral("codigo")).AsString());
        cons->Next();
    }
    cons->Close();
    return l;
}

// Keeps the query's order and drops repeated names, since one name may stand in several rows (the
// same code under other rut or ambiente).
orv::ListaCombo Tipos_Doc_DGI::cargo_combo_distinto(const QStringList &lineas, bool seleccionUnica)
{
    orv::ListaCombo l;
    l.seleccionUnica = seleccionUnica;
    // A linear list is enough for the few names the catalogue holds.
    QStringList vistos;
    abro(*cons, lineas);
    while (!cons->Eof()) {
        const QString nombre = cons->FieldByName(QStringLiteral("nombre")).AsString();
        if (!vistos.contains(nombre)) {
            vistos << nombre;
            l.agrego(nombre);
        }
        cons->Next();
    }
    cons->Close();
    return l;
}

// The entries are joined as they are, unquoted here: {"'F'","'C'"} gives "where tipoDoc in
// ('F','C')".
orv::ListaCombo Tipos_Doc_DGI::Cargo_combo_porTipoDoc(const QStringList &lTipos)
{
    QStringList lineas{QStringLiteral("select nombre from DGI00009")};
    if (!lTipos.isEmpty())
        lineas << QStringLiteral("where tipoDoc in (") + lTipos.join(u',') + u')';
    lineas << QStringLiteral("order by nombre");
    return cargo_combo_distinto(lineas, false);
}

orv::ListaCombo Tipos_Doc_DGI::Cargo_combo_porTipoDoc(const QString &tipo)
{
    return cargo_combo_distinto({QStringLiteral("select nombre from DGI00009"),
                                 QStringLiteral("where tipoDoc=") + cons->StrQuoted(tipo),
                                 QStringLiteral("order by nombre")},
                                false);
}

// Only ambiente 2 selects the CFE rows (ambiente=1). Any other value, 1 included, selects the
// internal ones.
orv::ListaCombo Tipos_Doc_DGI::Cargo_combo_Documentos(const QString &tipo, int ambiente, bool Rut)
{
    orv::ListaCombo l;
    l.seleccionUnica = true;
    abro(*cons,
         {QStringLiteral("select nombre from DGI00009"), QStringLiteral("where tipoDoc=") + cons->StrQuoted(tipo),
          Rut ? QStringLiteral("and rut in (1,9)") : QStringLiteral("and rut in (0,9)"),
          ambiente == 2 ? QStringLiteral("and ambiente=1") : QStringLiteral("and ambiente=0"),
          // The same first type on every engine.
          QStringLiteral("order by codigo")});
    while (!cons->Eof()) {
        l.agrego(cons->FieldByName(QStringLiteral("nombre")).AsString());
        cons->Next();
    }
    cons->Close();
    return l;
}

// Types flagged as referable by a credit note, of the receiver's family plus the rut 9 rows shared
// by both.
orv::ListaCombo Tipos_Doc_DGI::Cargo_combo_Documento_para_Nota_Credito(bool rut)
{
    return cargo_combo_distinto({QStringLiteral("select nombre from DGI00009"), QStringLiteral("where NC=1"),
                                 rut ? QStringLiteral("and rut in (1,9)") : QStringLiteral("and rut in (0,9)"),
                                 QStringLiteral("order by nombre")},
                                true);
}

// The debit-note counterpart: after step 8 this lists the kind C rows, filtered the same way by
// family.
orv::ListaCombo Tipos_Doc_DGI::Cargo_combo_Documento_para_Nota_Debito(bool rut)
{
    return cargo_combo_distinto({QStringLiteral("select nombre from DGI00009"), QStringLiteral("where ND=1"),
                                 rut ? QStringLiteral("and rut in (1,9)") : QStringLiteral("and rut in (0,9)"),
                                 QStringLiteral("order by nombre")},
                                true);
}

// Only rut 0 or 1 filters the family. Any other value, such as 2, keeps both.
orv::ListaCombo Tipos_Doc_DGI::Cargo_combo_Documento_para_Recibos(int rut, bool produccion)
{
    QStringList lineas{QStringLiteral("select nombre from DGI00009"), QStringLiteral("where recibo=1")};
    if (rut == 0)
        lineas << QStringLiteral("and rut in (0,9)");
    else if (rut == 1)
        lineas << QStringLiteral("and rut in (1,9)");
    // In production there is no ambiente filter, so internal and CFE receipts are both offered.
    // Outside production, only internal ones are offered.
    if (!produccion)
        lineas << QStringLiteral("and ambiente=0");
    lineas << QStringLiteral("order by nombre");
    return cargo_combo_distinto(lineas, true);
}

// amb below 0 adds no where clause and lists every row.
orv::FilasLista Tipos_Doc_DGI::Cargo_listView(int amb, bool marcados)
{
    orv::FilasLista filas;
    QStringList lineas{QStringLiteral("select * from DGI00009")};
    if (amb == 0)
        lineas << QStringLiteral("where ambiente=0");
    else if (amb > 0)
        lineas << QStringLiteral("where ambiente=1");
    lineas << QStringLiteral("order by nombre");
    abro(*cons, lineas);
    while (!cons->Eof()) {
        // Only codigo, nombre and TipDoc are filled. The row's other fields keep their zero or
        // empty defaults.
        dataTipoDoc d;
        d.codigo = cons->FieldByName(QStringLiteral("codigo")).AsString();
        d.nombre = cons->FieldByName(QStringLiteral("nombre")).AsString();
        d.TipDoc = cons->FieldByName(QStringLiteral("tipoDoc")).AsString();
        filas << orv::FilaLista{
            {d.codigo, d.nombre}, marcados ? orv::Marca::Tildada : orv::Marca::SinTildar, QVariant::fromValue(d)};
        cons->Next();
    }
    cons->Close();
    return filas;
}

// The tick mirrors the stored flag: email = 1 ticked, any other value unticked. The row carries no
// data.
orv::FilasLista Tipos_Doc_DGI::Cargo_listView_Email()
{
    orv::FilasLista filas;
    abro(*cons, {QStringLiteral("select nombre, email from DGI00009"), QStringLiteral("order by nombre")});
    while (!cons->Eof()) {
        filas << orv::FilaLista{{cons->FieldByName(QStringLiteral("nombre")).AsString()},
                                cons->FieldByName(QStringLiteral("email")).AsInteger() == 1 ? orv::Marca::Tildada
                                                                                            : orv::Marca::SinTildar,
                                {}};
        cons->Next();
    }
    cons->Close();
    return filas;
}

void Tipos_Doc_DGI::Salvo_listView_Email(const QList<std::pair<QString, bool>> &marcas)
{
    // One update per pair, keyed by name, so every row sharing that name takes the same flag.
    for (const auto &[nombre, marcado] : marcas)
        ejecuto(*cons, {QStringLiteral("update DGI00009"),
                        marcado ? QStringLiteral("set email=1") : QStringLiteral("set email=0"),
                        QStringLiteral("where nombre = ") + cons->StrQuoted(nombre)});
}
