// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/indicadoresfacturacion.h"

#include "common/fechas.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"

#include <QSet>

using namespace sql;

namespace {

// A seed row of DGI00012: the code, its text, and the active flag (1 or 0) it is inserted with.
struct Semilla {
    int codigo;
    const char *texto;
    int activo;
};

// Inserted by the seeding step creo_tablas hands to aseguro_tabla for DGI00012. Codes 1, 2, 3 and
// 10 start active and the rest inactive. Unlike kClases, these rows are not checked again at later
// starts.
const Semilla kIndicadores[] = {
    {1, "EXENTO DE IVA", 1},
    {2, "GRAVADO IVA TASA MÍNIMA", 1},
    {3, "GRAVADO IVA TASA BASICA", 1},
    {4, "GRAVADO IVA OTRA TASA", 0},
    {5, "ENTREGA GRATUITA", 0},
    {6, "PRODUCTO O SERVICIO NO FACTURABLE", 0},
    {7, "PRODUCTO O SERVICIO NO FACTURABLE NEGATIVO", 0},
    {8, "ANULACION DE ITEM DE E-REMITO", 0},
    {9, "ANULACION DE ITEM DE E-RESGUARDO", 0},
    {10, "EXPORTACIÓN Y ASIMILADAS", 1},
    {11, "IMPUESTO PERCIBIDO", 0},
    {12, "IVA EN SUSPENSO", 0},
};

// Tax-regime classes of a trading partner, re-added whenever missing.
const Semilla kClases[] = {
    {13, "NO CONTRIBUYENTES", 1},
    {14, "CONTRIBUYENTE IVA MINIMO, MONOTRIBUTO O MONOTRIBUTO MIDES", 1},
    {15, "CONTRIBUYENTE IMEBA", 1},
    {16, "CONTRIBUYENTE CON OBLIGACION IVA MINIMO, MONOTRIBUTO O MONOTRIBUTO MIDES", 1},
};

// A seed rate of DGI00013. desde and hasta are "yyyyMMdd" text, tasa is in percent, and orden
// ranks the rows of one code: doy_tasa without a date takes the highest.
struct Tasa {
    int codigo;
    int orden;
    const char *desde;
    const char *hasta;
    int tasa;
};

// One row for each taxed indicator 1, 2 and 3, all running from 20100101 to 20500101, at 0, 10 and
// 22 percent.
const Tasa kTasas[] = {
    {1, 0, "20100101", "20500101", 0},
    {2, 0, "20100101", "20500101", 10},
    {3, 0, "20100101", "20500101", 22},
};

// Dates are stored as "yyyyMMdd" text, so comparing the text in SQL orders them as dates:
// "20240315" <= "20241101" holds both as text and as dates.
QString yyyymmdd(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// "dd/MM/yyyy" of a stored "yyyyMMdd", "-" when there is none.
QString fecha_lista(const QString &s)
{
    // Trimming first lets a blank column show "-" as well. A stored "20100101" shows as
    // "01/01/2010".
    const QString t = s.trimmed();
    return t.isEmpty() ? QStringLiteral("-") : formateo_yyyymmdd(t, QStringLiteral("dd/MM/yyyy"));
}

// fromUtf8 is needed because several seed texts carry accented letters, and the literals are UTF-8
// bytes.
QStringList insert_indicador(const TImpQuery &q, const Semilla &s)
{
    return lineas_insert(q, {tablas::DGI00012,
                             {Campo::fijo("codigo", s.codigo), Campo::fijo("texto", QString::fromUtf8(s.texto)),
                              Campo::fijo("activo", s.activo)}});
}

} // namespace

// The constructor creates and seeds the tables, so every query below may assume both tables exist.
EIndicadores_facturacion::EIndicadores_facturacion(DBConn *db) : cons(std::make_unique<TImpQuery>(db))
{
    creo_tablas();
}

EIndicadores_facturacion::~EIndicadores_facturacion() = default;

void EIndicadores_facturacion::creo_tablas()
{
    TImpQuery &q = *cons;
    aseguro_tabla(q, tablas::DGI00012, [&q] {
        for (const Semilla &s : kIndicadores)
            ejecuto(q, insert_indicador(q, s));
    });
    aseguro_tabla(q, tablas::DGI00013, [&q] {
        for (const Tasa &t : kTasas)
            inserto_fila(q,
                         {tablas::DGI00013,
                          {Campo::fijo("codigo", t.codigo), Campo::fijo("orden", t.orden),
                           Campo::fijo("desde", t.desde), Campo::fijo("hasta", t.hasta), Campo::fijo("tasa", t.tasa)}});
    });

    // The classes there are, in one statement (it runs at every start).
    QStringList codigos;
    // Builds "13, 14, 15, 16" for the IN list, so a single SELECT finds which classes are already
    // there.
    for (const Semilla &s : kClases)
        codigos << num(s.codigo);
    QSet<int> hay;
    for (abro(q, {QStringLiteral("SELECT codigo"), QStringLiteral("FROM DGI00012"),
                  QStringLiteral("where codigo in (") + codigos.join(QStringLiteral(", ")) + u')'});
         !q.Eof(); q.Next())
        hay.insert(q.FieldByName(QStringLiteral("codigo")).AsInteger());
    // The query must be closed before the same TImpQuery runs the inserts.
    q.Close();
    // Inserts only the classes the SELECT did not return, so running this at every start adds no
    // duplicates.
    for (const Semilla &s : kClases)
        if (!hay.contains(s.codigo))
            intento(q, insert_indicador(q, s)); // another workstation may have added it meanwhile
    q.Close();
}

void EIndicadores_facturacion::set_activo(int cod, bool act)
{
    // Codes are integers and are written into the SQL unquoted. act is stored as 1 or 0, the only
    // values esta_activo and cargo_combo test for.
    ejecuto(*cons, {QStringLiteral("UPDATE DGI00012 SET"), QStringLiteral("activo = ") + QString::number(act ? 1 : 0),
                    QStringLiteral("WHERE codigo = ") + QString::number(cod)});
}

orv::ListaCombo EIndicadores_facturacion::cargo_combo(bool listaTodos, bool addEmpty)
{
    orv::ListaCombo l;
    TImpQuery &q = *cons;
    QStringList sql{QStringLiteral("SELECT codigo, texto"), QStringLiteral("FROM DGI00012")};
    // The filter goes before ORDER BY, because the statement is built line by line in SQL order.
    if (!listaTodos)
        sql << QStringLiteral("WHERE activo = 1");
    sql << QStringLiteral("ORDER BY codigo");
    for (abro(q, sql); !q.Eof(); q.Next()) {
        const int cod = q.FieldByName(QStringLiteral("codigo")).AsInteger();
        l.agrego(QString::number(cod) + QStringLiteral(": ") + q.FieldByName(QStringLiteral("texto")).AsString(), cod);
    }
    q.Close();
    if (addEmpty)
        l.agrego(QString());
    return l;
}

orv::ListaCombo EIndicadores_facturacion::cargo_EnCombo(int cod)
{
    orv::ListaCombo l;
    l.limpiar = false;
    // An empty name means no DGI00012 row has that code, and the list then stays empty.
    const QString nombre = doy_nombre(cod);
    if (!nombre.isEmpty())
        l.agrego(nombre, cod);
    return l;
}

orv::FilasLista EIndicadores_facturacion::cargo_lv()
{
    orv::FilasLista filas;
    TImpQuery &q = *cons;
    // Today is quoted as "yyyyMMdd" text to match the stored desde and hasta.
    const QString hoy = q.StrQuoted(yyyymmdd(QDate::currentDate()));
    // Every indicator once, with the rate row that rules today (as doy_tasa
    // picks it) or none: one row per indicator, so that its tick is the one
    // stored, and one whose rates all ended can still be switched.
    abro(q, {QStringLiteral("SELECT i.*, v.desde,v.hasta,v.tasa"), QStringLiteral("FROM DGI00012 i"),
             QStringLiteral("LEFT JOIN DGI00013 v ON (v.codigo = i.codigo"),
             QStringLiteral("AND v.desde <= ") + hoy + QStringLiteral(" AND v.hasta >= ") + hoy + u')',
             QStringLiteral("ORDER BY i.codigo, v.desde, v.orden")});
    // The LEFT JOIN gives one row for each rate covering today. The rows of one indicator come
    // together with the earliest desde first, so only that first row is kept per code.
    QSet<int> listados;
    for (; !q.Eof(); q.Next()) {
        const int cod = q.FieldByName(QStringLiteral("codigo")).AsInteger();
        if (listados.contains(cod))
            continue;
        listados.insert(cod);
        // Without a covering rate, desde, hasta and tasa come from the unmatched side of the join,
        // and fecha_lista and the 2-decimal format render them.
        filas << orv::FilaLista{{QString::number(cod), q.FieldByName(QStringLiteral("texto")).AsString(),
                                 fecha_lista(q.FieldByName(QStringLiteral("desde")).AsString()),
                                 fecha_lista(q.FieldByName(QStringLiteral("hasta")).AsString()),
                                 QString::number(q.FieldByName(QStringLiteral("tasa")).AsFloat(), 'f', 2)},
                                q.FieldByName(QStringLiteral("activo")).AsInteger() == 1 ? orv::Marca::Tildada
                                                                                         : orv::Marca::SinTildar,
                                cod};
    }
    q.Close();
    return filas;
}

double EIndicadores_facturacion::doy_tasa(int cod, const QDate &venc)
{
    QStringList sql = {QStringLiteral("SELECT tasa"), QStringLiteral("FROM DGI00013"),
                       QStringLiteral("WHERE codigo = ") + QString::number(cod)};
    // With a date, only rows whose validity covers it are used. For example, 20240315 lies inside
    // 20100101..20500101, so code 2 gives 10.
    if (venc.isValid()) {
        const QString f = cons->StrQuoted(yyyymmdd(venc));
        sql << QStringLiteral("AND desde <= ") + f << QStringLiteral("AND hasta >= ") + f;
    } else {
        // Without a date, only rows with the code's highest orden are used. All seeds have orden
        // 0, so that is every row of the code, and ORDER BY desde puts the earliest start first.
        sql << QStringLiteral("AND orden = (")
            << QStringLiteral("SELECT MAX(orden) FROM DGI00013 WHERE codigo = ") + QString::number(cod)
            << QStringLiteral(")");
    }
    sql << QStringLiteral("ORDER BY desde");
    return doy_real(*cons, sql);
}

QString EIndicadores_facturacion::doy_nombre(int cod)
{
    // cargo_fila writes into the member texto, so asking for a name also overwrites the loaded
    // row's text.
    const bool hay = cargo_fila(*cons, {tablas::DGI00012, {{"texto", texto}}},
                                {QStringLiteral("WHERE codigo = ") + QString::number(cod)});
    return hay ? QString::number(cod) + QStringLiteral(": ") + texto : QString();
}

int EIndicadores_facturacion::doy_codigo(const QString &nombre)
{
    // Takes the text between the first and second colons, trimmed: "3: GRAVADO IVA TASA BASICA"
    // gives "GRAVADO IVA TASA BASICA". The code is then found by that text, not by the number
    // before the colon. A name without a colon searches for an empty text.
    const int dos = nombre.indexOf(QLatin1Char(':'));
    const QString campo = dos < 0 ? QString() : nombre.mid(dos + 1).section(QLatin1Char(':'), 0, 0).trimmed();
    return doy_entero(*cons, {QStringLiteral("SELECT codigo FROM DGI00012"),
                              QStringLiteral("WHERE texto = ") + cons->StrQuoted(campo)});
}

bool EIndicadores_facturacion::esta_activo(int cod)
{
    // Only a stored activo of exactly 1 counts as active.
    return doy_entero(*cons, {QStringLiteral("SELECT activo FROM DGI00012"),
                              QStringLiteral("WHERE codigo = ") + QString::number(cod)}) == 1;
}

void EIndicadores_facturacion::inicializar()
{
    // campos() binds only codigo, texto and activo, so the validity and amount are cleared apart.
    campos().reinicio();
    inicializo_vigencia();
}

void EIndicadores_facturacion::inicializo_vigencia()
{
    desde = QDateTime();
    hasta = QDateTime();
    monto = 0;
}

// DGI00012 holds no validity dates nor amount: the row operations read and
// write the columns the table has and leave desde, hasta and monto alone.
Campos EIndicadores_facturacion::campos()
{
    return {tablas::DGI00012, {{"codigo", codigo}, {"texto", texto}, {"activo", activo}}};
}

bool EIndicadores_facturacion::cargo(int cod)
{
    if (!cargo_fila(*cons, campos(), {QStringLiteral("WHERE codigo = ") + QString::number(cod)}))
        return false;
    // Validity is cleared only after a row was found. On a failed load the fields stay as
    // cargo_fila left them.
    inicializo_vigencia();
    return true;
}

bool EIndicadores_facturacion::salvo()
{
    return sin_error([this] {
        // Code 0 marks a new indicator, which takes the next free code before the row is written.
        if (codigo == 0)
            codigo = proximo_codigo(*cons, QStringLiteral("DGI00012"));
        actualizo_fila(*cons, campos());
    });
}

bool EIndicadores_facturacion::esta_valido() const
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Both bounds are inclusive and compared with the current local time.
    return desde <= ahora && ahora <= hasta;
}
