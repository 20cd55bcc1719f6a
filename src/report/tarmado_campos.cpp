// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tarmado_campos.h"

#include "common/error.h"
#include "common/fechas.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/aduanas.h"
#include "masterdata/lugar_operativo.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "report/formatos.h"
#include "transport/crt.h"
#include "transport/mic.h"
#include "transport/micpartes.h"

#include <functional>

using namespace sql;

namespace armado {

namespace {

// A printed line holds at most this many characters.
constexpr int kAnchoLinea = 240;

// The declared column of a table of any database; null when the name is
// not one of this system's tables or columns. Reference lookups name their
// table and column in the configuration, so nothing else reaches the SQL.
const Columna *columna_declarada(const QString &tabla, const QString &columna)
{
    // Each database is tried in this order, and the first declared table that has a codigo column
    // and also the requested column wins. A table that has the column but no codigo column is
    // passed over.
    for (Base b : {Base::Aduana, Base::Transporte, Base::Facturacion})
        if (const Tabla *t = tabla_declarada(tabla, b))
            if (t->columna(QStringLiteral("codigo")))
                if (const Columna *c = t->columna(columna))
                    return c;
    return nullptr;
}

// The literal of a code for the table's codigo column: a number for an
// integer column (none when the code is not one), else a quoted text.
std::optional<QString> literal_codigo(const TImpQuery &q, const QString &tabla, const QString &codigo)
{
    // The code's type comes from the table's own codigo column. An undeclared table therefore
    // gives no literal, and the caller runs no query.
    const Columna *c = columna_declarada(tabla, QStringLiteral("codigo"));
    if (!c)
        return std::nullopt;
    // A code for a text column is accepted as it is and quoted, so any text can reach the where
    // clause only as a literal.
    if (c->tipo != Tipo::Entero)
        return q.StrQuoted(codigo);
    bool ok = false;
    // The code is trimmed before parsing. " 12 " gives 12, but "12a" gives nullopt, and the lookup
    // then returns empty text.
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? std::optional(num(n)) : std::nullopt;
}

// One value of a comma-separated list: quoted, inner quotes doubled, when it
// holds a blank, a control character, a comma or a double quote.
QString valor_csv(const QString &v)
{
    // Any character at or below 0x20 triggers quoting, so a space does too. "a,b" becomes
    // "\"a,b\"" and x"y becomes "\"x\"\"y\"". An empty value stays empty and unquoted.
    bool comillas = false;
    for (const QChar c : v)
        if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char('"'))
            comillas = true;
    if (!comillas)
        return v;
    QString r = v;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

QString columna_o_fijo(const TImpQuery &q, const TValor_campo &v)
{
    // A value whose field names a column of the print query reads that column at the query's
    // current row. Otherwise the value's fixed text is used.
    return q.hasField(v.campo) ? q.FieldByName(v.campo).AsString() : v.valor_fijo;
}

} // namespace

// ---- values -----------------------------------------------------------------

TValor_campo *TValores_campo::add()
{
    // Each value is held by a unique_ptr, so the returned pointer stays valid while the list
    // grows. It is only invalidated when the list is cleared or replaced.
    items_.push_back(std::make_unique<TValor_campo>());
    return items_.back().get();
}

// ---- assembly ---------------------------------------------------------------

struct TCampo::Armado {
    // The first flag turns on cutting at kAnchoLinea. The second replaces CR LF with blanks while
    // cutting. Each of the three assembly methods picks its own pair.
    Armado(QStringList &lineas, TImpQuery &c, TImpQuery &m, TImpQuery &d, bool cortadas, bool sinSaltos)
        : l(lineas), cons(c), consMic(m), consDNA(d), ancho(cortadas), crlf(sinSaltos)
    {}

    QStringList &l;
    TImpQuery &cons;
    TImpQuery &consMic;
    TImpQuery &consDNA;
    bool ancho; // lines cut at 240 characters
    bool crlf;  // CR LF become blanks while cutting
    // The three assembly methods all set this before converting, since convierto calls it for
    // RENGCRT without a check.
    std::function<QString(const QString &)> renglon;
    std::function<QString(const QString &)> renglonCorto;  // none: not converted
    std::function<QString(const TValor_campo &)> flotante; // none: not converted
    // Holds the running text across values until a line break, the width or the last value emits
    // it.
    QString T;

    void emito(const QString &linea) { l << linea; }

    // The value's text and its blank join the running text; lines end at the
    // width, after a value that breaks the line and after the last value.
    void agrego(const QString &x, bool baja, bool ultimo)
    {
        // Every value leaves a trailing blank. Values "A" and "B", with "B" last, emit "A B ".
        T += x + QLatin1Char(' ');
        while (ancho && T.size() > kAnchoLinea) {
            // CR LF is only replaced once the text exceeds the width, so shorter texts keep their
            // breaks. The replacement can shrink the text back under the width, which the next
            // check catches.
            if (crlf)
                T.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            if (T.size() <= kAnchoLinea)
                break;
            // The cut falls after the last blank within the first 240 characters, and that blank
            // is kept. For 250 characters with a blank at index 230, a 231-character line is
            // emitted and 19 characters remain.
            QString cabeza = T.left(kAnchoLinea);
            const qsizetype blanco = cabeza.lastIndexOf(QLatin1Char(' '));
            if (blanco >= 0)
                cabeza.truncate(blanco + 1);
            else
                cabeza = izquierda_entera(T, kAnchoLinea); // a character of two units goes whole to the next line
            emito(cabeza);
            // The emitted head is never longer than the text, so each pass shortens it. The loop
            // ends once 240 or fewer characters remain.
            T.remove(0, cabeza.size());
        }
        // The running text starts again after every emitted field text, so
        // the rows of a field of several lines do not repeat each other.
        if (baja || ultimo) {
            emito(T);
            T.clear();
        }
    }
};

QString TCampo::convierto(Armado &a, const TValor_campo &v, QString x)
{
    // The number is parsed from the raw text before any reference lookup replaces it. Only
    // BUSCOCHAR uses it.
    bool entero = false;
    const int n = x.trimmed().toInt(&entero);
    // A DNA or MIC base replaces the code with the referenced column's text, through the matching
    // query. Any other base leaves the text as read.
    if (v.base_referencia == QLatin1String("DNA"))
        x = Doy_Valor_Codificado(a.consDNA, v.tabla_referencia, v.campo_referencia, x);
    else if (v.base_referencia == QLatin1String("MIC"))
        x = Doy_Valor_Codificado(a.consMic, v.tabla_referencia, v.campo_referencia, x);

    const QString &f = v.tipo_formato;
    // A field without references uses a default set. Every lookup below checks its pointer, so a
    // missing reference never dereferences null.
    const ReferenciasArmado r = referencias ? *referencias : ReferenciasArmado();
    if (f == QLatin1String("PAISADUANA")) {
        // Only a positive code with a countries reference is replaced. Zero, text or a missing
        // reference keep the value as it was, unlike NOMBREADUANA, which blanks it.
        if (x.trimmed().toInt() > 0 && r.paises)
            x = r.paises->doy_nombre(x.trimmed().toInt());
    } else if (f == QLatin1String("LISTA")) {
        // The value read is ignored here. The list belongs to the referenced MIC, or to code 0
        // when there is none.
        x = Doy_Lista_Valores(a.consMic, v.tabla_referencia, v.campo_referencia, r.mic ? r.mic->codigoID : 0);
    } else if (f == QLatin1String("RENGCRT")) {
        x = a.renglon(x);
    } else if (f == QLatin1String("RENGCRTSHORT")) {
        // Only the CRT-lines assembly sets this function. Elsewhere the value passes unchanged.
        if (a.renglonCorto)
            x = a.renglonCorto(x);
    } else if (f == QLatin1String("NOMBREADUANA")) {
        x = r.aduanas ? r.aduanas->doy_Nombre(x.trimmed().toInt()) : QString();
    } else if (f == QLatin1String("NOMBRELUGAROP")) {
        x = r.lugares ? r.lugares->doy_nombre(x.trimmed().toInt()) : QString();
    } else if (f == QLatin1String("FECHA")) {
        // The text is read as yyyymmdd. A date that does not parse prints as empty text.
        const QDate d = yyyymmdd_a_fecha(x);
        // Without a pattern the date prints in the short form, not as nothing.
        const QString patron = v.formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : v.formato;
        x = d.isValid() ? orv::rep::formato_fecha(patron, d.startOfDay()) : QString();
    } else if (f == QLatin1String("TRUE") || f == QLatin1String("FALSE")) {
        // The formato names a column of the print query. With TRUE and that column at 1 the fixed
        // text prints; any other value prints nothing.
        const int valor = a.cons.FieldByName(v.formato).AsInteger();
        x = valor == (f == QLatin1String("TRUE") ? 1 : 0) ? v.valor_fijo : QString();
    } else if (f == QLatin1String("BUSCOCHAR")) {
        // A negative numeric code is first replaced by its customs DNA code.
        if (entero && n < 0 && r.aduanas)
            x = r.aduanas->doy_CodigoDNA(n);
        // Takes the k-th character from the end. "ABC" with formato 1 gives "C", and with 3 gives
        // "A"; with 4, 0 or a non-number it gives "0".
        const int k = v.formato.trimmed().toInt();
        x = k < 1 || x.size() < k ? QStringLiteral("0") : QString(x.at(x.size() - k));
    } else if (f == QLatin1String("FLOAT")) {
        // The CRT-lines assembly sets no float function, so there a FLOAT value stays as read.
        if (a.flotante)
            x = a.flotante(v);
    } else if (f == QLatin1String("TEXTO_VALOR")) {
        // The formato names the column whose amount is written out in words.
        x = importe_en_letras(a.cons.FieldByName(v.formato).AsFloat());
    }
    return x;
}

void TCampo::armo_contenido(QStringList &l, TImpQuery &cons, TImpQuery &consMic, TImpQuery &consDNA)
{
    // Nothing is emitted for a closed query or one already past its last row.
    if (!cons.Active() || cons.Eof())
        return;
    Armado a(l, cons, consMic, consDNA, false, false);
    // A failure reading CRT lines gives empty text instead of stopping the field.
    a.renglon = [&](const QString &x) {
        try {
            return Doy_Renglones_CRT(consMic, x, cons.FieldByName(QStringLiteral("codigoC")).AsInteger());
        } catch (const std::exception &) {
            return QString();
        }
    };
    a.flotante = [&](const TValor_campo &v) {
        return float_a_texto_sep(v.formato, cons.FieldByName(v.campo).AsFloat());
    };
    bool movida = false;
    for (;;) {
        // One pass covers one query row. Because the last value always ends the line, each row
        // produces its own lines.
        for (int i = 0; i < valores.Count(); ++i) {
            const TValor_campo &v = *valores.get_item(i);
            a.agrego(convierto(a, v, columna_o_fijo(cons, v)), v.baja_linea, i == valores.Count() - 1);
        }
        // A single-line field uses only the current row and leaves the query where it stands.
        if (!tieneVariasLineas)
            break;
        cons.Next();
        movida = true;
        if (cons.Eof())
            break;
    }
    // The next field reads the query from its first row again.
    if (movida) {
        // Closing and reopening puts the query back on its first row. This only happens when this
        // field advanced it.
        cons.Close();
        cons.Open();
    }
}

void TCampo::armo_contenidoCampo38(QStringList &l, TImpQuery &cons, TImpQuery &consMic, TImpQuery &consDNA,
                                   const Mic_CRT &crt)
{
    Armado a(l, cons, consMic, consDNA, true, false);
    // The lines are those of this CRT on the MIC: their texts are this CRT's,
    // whichever row the print query stands on (the MIC's own query names no
    // CRT at all).
    const int codigoCrt = crt.cod_crt;
    // One pass per line of this CRT. Each pass ends at the last value, so every goods line is
    // emitted on its own.
    for (int g = 0; g < crt.lineas.count(); ++g) {
        const Mic_linea &linea = *crt.lineas.get_item(g);
        // Both functions ignore the text passed in and use the current goods line's number. They
        // are reassigned on each pass, before that line's values use them.
        a.renglon = [&](const QString &) { return Doy_Renglones_CRT(consMic, num(linea.linea), codigoCrt); };
        a.renglonCorto = [&](const QString &) { return Doy_Renglones_CRTSHORT(consMic, num(linea.linea), codigoCrt); };
        for (int i = 0; i < valores.Count(); ++i) {
            const TValor_campo &v = *valores.get_item(i);
            QString x = columna_o_fijo(cons, v);
            // These three field names take their text from the goods line instead of the query.
            // For example, 3 packages print as "3.00".
            if (v.campo == QLatin1String("CANT_BULTO"))
                x = FormatFloat(QStringLiteral("0.00"), linea.bultos);
            else if (v.campo == QLatin1String("TIPO_BULTO_DESC"))
                x = linea.tipoBulto;
            else if (v.campo == QLatin1String("VALOR FIJO"))
                x = v.valor_fijo;
            a.agrego(convierto(a, v, x), v.baja_linea, i == valores.Count() - 1);
        }
    }
}

void TCampo::armo_contenidoSinUsarConsImpr(const QString &valorCampoBD, QStringList &l, TImpQuery &cons,
                                           TImpQuery &consMic, TImpQuery &consDNA)
{
    Armado a(l, cons, consMic, consDNA, true, true);
    // Unlike armo_contenido, this does not catch exceptions from the CRT lookup, so they reach the
    // caller.
    a.renglon = [&](const QString &x) {
        return Doy_Renglones_CRT(consMic, x, cons.FieldByName(QStringLiteral("codigoC")).AsInteger());
    };
    a.flotante = [&](const TValor_campo &v) { return FormatFloat(v.formato, cons.FieldByName(v.campo).AsFloat()); };
    for (int i = 0; i < valores.Count(); ++i) {
        const TValor_campo &v = *valores.get_item(i);
        // Every value converts the same given text, whatever the query holds.
        a.agrego(convierto(a, v, valorCampoBD), v.baja_linea, i == valores.Count() - 1);
    }
}

void TCampo::inicializo()
{
    nro_campo.clear();
    nombre_campo.clear();
    tieneVariasLineas = false;
    // Replacing the list frees every value held. Pointers returned earlier by valores.add() no
    // longer point to live values.
    valores = TValores_campo();
}

// ---- lookups ----------------------------------------------------------------

QString TCampo::Doy_Valor_Codificado(TImpQuery &Consulta, const QString &Tabla, const QString &Campo,
                                     const QString &codigo)
{
    // The table and both column names are checked against the declared ones before they are joined
    // into SQL. An unknown name or an unusable code gives empty text without a query.
    const std::optional<QString> literal = literal_codigo(Consulta, Tabla, codigo);
    if (!columna_declarada(Tabla, Campo) || !literal)
        return QString();
    QString r;
    // A query error leaves the result empty.
    sin_error([&] { r = doy_texto(Consulta, {"select " + Campo, "from " + Tabla, "where codigo = " + *literal}); });
    return r;
}

QString TCampo::Doy_Lista_Valores(TImpQuery &Consulta, const QString &Tabla, const QString &Campo, int codigo)
{
    // The code is checked through literal_codigo only so that a table whose codigo column is text,
    // or undeclared, is refused.
    if (!columna_declarada(Tabla, Campo) || !literal_codigo(Consulta, Tabla, num(codigo)))
        return QString();
    QStringList valores;
    // Errors give empty text, while a list with no rows joins to empty text as well.
    const bool hay = sin_error([&] {
        if (abro(Consulta, {"select " + Campo + " from " + Tabla + " where codigo = " + num(codigo)}))
            for (; !Consulta.Eof(); Consulta.Next())
                valores << valor_csv(Consulta.FieldByName(Campo).AsString());
    });
    // Closed on every path, so the MIC query is free for the next lookup.
    Consulta.Close();
    return hay ? valores.join(QLatin1Char(',')) : QString();
}

QString TCampo::Doy_Renglones_CRT(TImpQuery &Consulta, const QString &Linea, int codigo)
{
    return crt::descripcion_larga(Consulta, codigo, Linea.trimmed().toInt());
}

QString TCampo::Doy_Renglones_CRTSHORT(TImpQuery &Consulta, const QString &Linea, int codigo)
{
    // Reads one line's short description, selected by the CRT number and line number.
    return doy_texto(Consulta, {"select descripcion from TR600003", "where numero = " + num(codigo),
                                "and linea = " + num(Linea.trimmed().toInt())});
}

int TCampo::Doy_Origen_CRT(TImpQuery &Consulta, int codigo)
{
    return doy_entero(Consulta, {"select origen_mercaderia", "from TR600004", "where codigo = " + num(codigo)});
}

// ---- configuration ----------------------------------------------------------

namespace {

// A configuration row, as read.
struct Fila {
    QString nro_campo;
    TValor_campo valor;
};

// The same references serve both for reading a row into the Fila and for writing a value back.
// baja_linea goes through an int.
QList<::Campo> enlaces(QString &nro, int &baja, TValor_campo &v)
{
    return {{"nro_campo", nro},
            {"campo", v.campo},
            {"baja_linea", baja},
            {"valor", v.valor_fijo},
            {"tabla_referencia", v.tabla_referencia},
            {"campo_referencia", v.campo_referencia},
            {"base_referencia", v.base_referencia},
            {"tipo_formato", v.tipo_formato},
            {"formato", v.formato}};
}

} // namespace

// Both DNA queries run on one connection. consDNA reads configuration rows and references, while
// consDNA1 reads field names and descriptions.
TArmado_campos::TArmado_campos(DBConn *db, DBConn *DNA) : cons(db), consDNA(DNA), consDNA1(DNA) {}

TCampo *TArmado_campos::add()
{
    items_.push_back(std::make_unique<TCampo>());
    // Every field shares this object's references, so convierto sees whatever is set on the
    // collection.
    items_.back()->referencias = &referencias_;
    return items_.back().get();
}

TCampo *TArmado_campos::get_campo(const QString &nro_campo)
{
    // Rows with the same code join one field. An unknown code creates an empty field with that
    // code.
    for (const auto &c : items_)
        if (c->nro_campo == nro_campo)
            return c.get();
    TCampo *c = add();
    c->nro_campo = nro_campo;
    return c;
}

TCampo *TArmado_campos::get_nombre_campo(const QString &nombre)
{
    for (const auto &c : items_)
        if (c->nombre_campo == nombre)
            return c.get();
    TCampo *c = add();
    c->nombre_campo = nombre;
    return c;
}

void TArmado_campos::leo_filas(TImpQuery &q, int tipoCampo, bool conDatos)
{
    QList<Fila> filas;
    // All rows are collected and the query closed before any field lookup runs.
    for (; !q.Eof(); q.Next()) {
        Fila f;
        int baja = 0;
        leo_fila(q, ::Campos(tablas::TR600017, enlaces(f.nro_campo, baja, f.valor)));
        // Only the stored value 1 breaks the line; any other value, null included, does not.
        f.valor.baja_linea = baja == 1;
        filas << f;
    }
    q.Close();
    // Rows come ordered by nro_campo and then orden, so each field's values append in stored
    // order.
    for (const Fila &f : filas) {
        TCampo *c = get_campo(f.nro_campo);
        if (conDatos)
            cargoDatosRestantesDelCampo(tipoCampo, f.nro_campo, *c);
        else
            c->nombre_campo = doy_nombre_campo_por_codigo_campo(tipoCampo, f.nro_campo);
        *c->valores.add() = f.valor;
    }
}

void TArmado_campos::cargo(int tipo, int empresa, int pais_destino, bool filtroCamposMic)
{
    Q_UNUSED(filtroCamposMic);
    items_.clear();
    // Type 4 reads type 3's configuration, but field names are still looked up with the original
    // type. Type 4 therefore reads rows where tipo=3 and names where documento=4.
    const int t = tipo == 4 ? 3 : tipo;
    QString nro;
    int baja = 0;
    TValor_campo v;
    const ::Campos campos(tablas::TR600017, enlaces(nro, baja, v));
    // A company or country at zero or below is searched as 0.
    const QString E = "and empresa=" + num(empresa > 0 ? empresa : 0);
    const QString P = "and pais=" + num(pais_destino > 0 ? pais_destino : 0);
    // The attempts go from most to least specific: this company and country, this company with
    // country 0, then company -1 with country 0. The first one that finds rows is used.
    const QStringList intentos[] = {
        {"where tipo=" + num(t), E, P, "order by nro_campo,orden"},
        {"where tipo=" + num(t), E, "and pais=0", "order by nro_campo,orden"},
        {"where tipo=" + num(t), "and empresa=-1", "and pais=0", "order by nro_campo,orden"},
    };
    for (const QStringList &donde : intentos) {
        bool hay = false;
        // An error and an empty result both move on to the next attempt.
        if (sin_error([&] { hay = abro(cons, lineas_select(campos, donde)); }) && hay) {
            leo_filas(cons, tipo, true);
            return;
        }
        cons.Close();
    }
    // The last resort is the DNA database's rows of this type, with no company or country filter.
    if (abro(consDNA, lineas_select(campos, {"where tipo=" + num(t), "order by nro_campo,orden"})))
        leo_filas(consDNA, tipo, true);
    consDNA.Close();
}

// The list is not cleared and type 4 is not mapped, so these rows add to the fields already held.
void TArmado_campos::cargo_dna(int tipo)
{
    QString nro;
    int baja = 0;
    TValor_campo v;
    if (abro(consDNA, lineas_select(::Campos(tablas::TR600017, enlaces(nro, baja, v)),
                                    {"where tipo = " + num(tipo), "order by nro_campo,orden"})))
        leo_filas(consDNA, tipo, false);
    consDNA.Close();
}

void TArmado_campos::guardo(int empresa, int pais, int tipo, const QString *nrocampo)
{
    // The delete and all inserts run inside one transaction, confirmed only once every row is
    // written.
    Transaccion t(cons.Database);
    const QStringList donde{"where empresa = " + num(empresa), "and pais = " + num(pais), "and tipo = " + num(tipo)};
    const QString delCampo = nrocampo ? "and nro_campo = " + cons.StrQuoted(*nrocampo) : QString();
    // With a field code only that field's rows are deleted; without one, the whole configuration
    // of company, country and type is.
    ejecuto(cons, QStringList{"delete from TR600017"} + donde + (nrocampo ? QStringList{delCampo} : QStringList()));
    // Saved under one code, the values of every field held follow each other:
    // positions that started again at each field would share their places,
    // and the field would load back with its values mixed.
    int posicion = 0;
    for (const auto &c : items_) {
        // A whole save restarts positions at each field, because each field keeps its own code
        // there.
        if (!nrocampo)
            posicion = 0;
        for (int i = 0; i < c->valores.Count(); ++i) {
            const int j = posicion++;
            TValor_campo v = *c->valores.get_item(i);
            // With a code given, every held field's values are stored under it. Two fields with 2
            // and 3 values give orden 0 to 4.
            QString nro = nrocampo ? *nrocampo : c->nro_campo;
            int baja = v.baja_linea ? 1 : 0;
            // The ninth column is never read, and the program that made the
            // table may have named it otherwise: it is left out.
            inserto_fila(cons,
                         ::Campos(tablas::TR600017,
                                  enlaces(nro, baja, v) +
                                      QList<::Campo>{::Campo::fijo("empresa", empresa), ::Campo::fijo("pais", pais),
                                                     ::Campo::fijo("tipo", tipo), ::Campo::fijo("orden", j)}));
        }
    }
    // An empty configuration is kept as one placeholder row, so that it is
    // found instead of the fallbacks.
    if (!hay_fila(cons,
                  QStringList{"select * from TR600017"} + donde + (nrocampo ? QStringList{delCampo} : QStringList())))
        ejecuto(cons, {"insert into TR600017(empresa,pais,tipo,nro_campo,orden,campo,baja_linea, valor)",
                       "values(" + num(empresa), ", " + num(pais), ", " + num(tipo),
                       ", " + cons.StrQuoted(nrocampo ? *nrocampo : QStringLiteral("0")), ", 0",
                       ", " + cons.StrQuoted(QStringLiteral("VALOR FIJO")), ", 0",
                       ", " + cons.StrQuoted(QStringLiteral("  ")), ")"});
    t.confirmo();
}

void TArmado_campos::salvo(int empresa, int pais, int tipo) { guardo(empresa, pais, tipo, nullptr); }

void TArmado_campos::SalvoXEmpDocPais(int empresa, int pais, int tipo, const QString &nrocampo)
{
    guardo(empresa, pais, tipo, &nrocampo);
}

void TArmado_campos::EliminoCFG(int cod_emp, int tipo)
{
    // Deletes the company's configuration of this type for every country at once.
    ejecuto(cons, {"delete from TR600017", "where empresa = " + num(cod_emp), "and tipo = " + num(tipo)});
}

void TArmado_campos::cambio_separador_de_miles(int empresa, int pais, int tipo, const QString &separador)
{
    // The separator is stored as the formato of every FLOAT value, which the float conversion
    // later receives.
    ejecuto(cons, {"Update TR600017 set", "formato = " + cons.StrQuoted(separador), "where empresa = " + num(empresa),
                   "and pais = " + num(pais), "and tipo = " + num(tipo),
                   "and tipo_formato = " + cons.StrQuoted(QStringLiteral("FLOAT"))});
}

orv::ListaCombo TArmado_campos::cargo_campos(int cod_emp, int cod_pais, int tipo)
{
    // Lists each field code of this configuration once, in code order.
    return patron::lista_combo(cons,
                               {"select distinct(nro_campo) from TR600017", "where tipo=" + num(tipo),
                                "and empresa=" + num(cod_emp), "and pais=" + num(cod_pais), "order by nro_campo"},
                               patron::FormaCombo("nro_campo"));
}

QString TArmado_campos::doy_nombre_campo_por_codigo_campo(int tipo_doc, const QString &nro_campo)
{
    return doy_texto(consDNA1,
                     {"select nombre_campo from impte008", "where codigo_campo=" + consDNA1.StrQuoted(nro_campo),
                      "and documento=" + num(tipo_doc)});
}

void TArmado_campos::cargoDatosRestantesDelCampo(int tipo_doc, const QString &nro_campo, TCampo &c)
{
    // Loads the field's name and multi-line flag from the field catalogue. A field with no
    // catalogue row keeps the values it had.
    cargo_fila(consDNA1,
               {tablas::impte008, {{"nombre_campo", c.nombre_campo}, {"tieneVariasLineas", c.tieneVariasLineas}}},
               {"where codigo_campo=" + consDNA1.StrQuoted(nro_campo), "and documento=" + num(tipo_doc)});
}

orv::FilasLista TArmado_campos::cargo_lv_descripcion_datos(int tipodoc)
{
    return patron::filas_lista(
        consDNA1,
        {"select codigo, descripcion", "from TR600022", "where tipo = " + num(tipodoc), "order by descripcion"},
        QStringList{"codigo", "descripcion"});
}

void TArmado_campos::CargoReferencias(const QString &NomCampo, const QString &nro_campo, int tipodoc, QString &tabla,
                                      QString &campo, QString &base, QString &tipof, QString &formato, QString &valor)
{
    // The lookup widens step by step: by value name, code and type; then by name and type; then by
    // name alone.
    const QString nombre = "where campo=" + consDNA.StrQuoted(NomCampo);
    const QStringList intentos[] = {
        {nombre, "and nro_campo=" + consDNA.StrQuoted(nro_campo), "and tipo=" + num(tipodoc)},
        {nombre, "and tipo=" + num(tipodoc)},
        {nombre},
    };
    for (const QStringList &donde : intentos) {
        // The search stops as soon as any of the five references is filled, whether found here or
        // passed in. Callers must start with them empty. The fixed value alone does not stop it.
        if (!(tabla.isEmpty() && campo.isEmpty() && base.isEmpty() && tipof.isEmpty() && formato.isEmpty()))
            break;
        cargo_fila(consDNA,
                   {tablas::TR600017,
                    {{"tabla_referencia", tabla},
                     {"campo_referencia", campo},
                     {"base_referencia", base},
                     {"tipo_formato", tipof},
                     {"formato", formato},
                     {"valor", valor}}},
                   donde);
    }
}

} // namespace armado
