// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/timpdataset.h"

#include "data/sentencias.h"
#include "data/tiposdeclarados.h"

#include <algorithm>

TImpDataSet &ImpDataSet()
{
    // The builder is created on first use and shared by every caller, so the code field set by one
    // CreateDataSet call is still in effect for later calls and reloads.
    static TImpDataSet builder;
    return builder;
}

namespace {
// The type of a column the catalogue does not describe, from its value.
TFieldType tipo_por_valor(const QVariant &v)
{
    // Other value types (dates, booleans and so on) give ftUnknown, which cargo_combo_nombre and
    // cargo_combo_codigo treat as neither text nor integer.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftInteger;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QString:
        return ftString;
    default:
        return ftUnknown;
    }
}

// In code-display mode "42 - ACME" and "ACME" both compare as "ACME".
QString sin_codigo(const QString &s)
{
    const qsizetype guion = s.indexOf(QLatin1Char('-'));
    // Only the first hyphen counts, so "42 - ACME-SUR" gives "ACME-SUR".
    return guion < 0 ? s : s.mid(guion + 1).trimmed();
}

// The combo's sorted mode: items in alphabetical order, case ignored.
orv::ListaCombo ordenado(orv::ListaCombo l)
{
    // A stable sort keeps names that compare equal without regard to case in the table's order.
    std::stable_sort(l.items.begin(), l.items.end(), [](const orv::ItemCombo &a, const orv::ItemCombo &b) {
        return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
    });
    l.seleccionUnica = true;
    return l;
}

// What a closed list gives: the combo stays as it is.
orv::ListaCombo sin_cambios()
{
    orv::ListaCombo l;
    l.limpiar = false;
    return l;
}
} // namespace

QString TImpDataSet::CodigoField() const { return fcodigoField.isEmpty() ? QStringLiteral("codigo") : fcodigoField; }

std::unique_ptr<TImpClientDataset> TImpDataSet::CreateDataSet(const QString &Tabla, TImpQuery *Cons,
                                                              const QString &orden, bool Cod, int largo,
                                                              const QString &where, const QString &CodigoFieldArg)
{
    // This value is stored on the shared builder. copio_datos reads it for every list it fills,
    // including reloads done later through ValidData.
    setCodigoField(CodigoFieldArg);
    auto data = std::make_unique<TImpClientDataset>();
    data->TableName = Tabla;
    data->usar_Codigo = Cod;
    data->Largo_Codigo = largo;
    data->ConsData = Cons;

    // Read before the list's own query: the catalogue, not the driver, says
    // which columns hold 32-bit integers.
    const QHash<QString, TipoDeclarado> declarados = tipos_declarados(Cons->Database, Tabla);

    QStringList lineas{"select * from " + Tabla};
    if (!where.isEmpty())
        lineas << "where " + where;
    if (!orden.isEmpty())
        lineas << "order by " + orden;
    // The lines are joined with CRLF so that reabro_consulta can split the query back into the
    // same lines.
    data->Query = lineas.join(QStringLiteral("\r\n")).trimmed();
    // A list whose table cannot be read stays closed.
    data->activa = sin_error([&] { sql::abro(*Cons, lineas); });
    if (!data->activa) {
        // Closing here leaves the shared query free after a failed open, and the list stays
        // inactive with no columns.
        Cons->Close();
        return data;
    }

    QList<TImpClientDataset::Columna> columnas;
    for (const QString &nombre : Cons->GetFieldNames()) {
        const QString up = nombre.toUpper();
        // The declared type is preferred. An undeclared column takes its type from the first row's
        // value, and with no rows it keeps the default TipoDeclarado.
        TipoDeclarado t = declarados.value(up);
        if (!declarados.contains(up) && !Cons->Eof())
            t.tipo = tipo_por_valor(Cons->FieldByName(nombre).Value);
        columnas << TImpClientDataset::Columna{up, t.tipo, t.largo};
        // Each logical name starts out equal to its upper-cased column name. Cambio_Nombre_Campo
        // can later give it another.
        TCampo &c = data->campos.add();
        c.Nombre = up;
        c.FieldName = up;
        c.Largo = t.largo;
    }
    data->defino_columnas(columnas);
    copio_datos(*Cons, *data);
    return data;
}

void TImpDataSet::copio_datos(TImpQuery &Cons, TImpClientDataset &data)
{
    // The rows copied are those from the query's current position to its end. The list is rewound
    // at the end so that a reader starts at its first row.
    data.EmptyDataSet();
    const QStringList nombres = Cons.GetFieldNames();
    while (!Cons.Eof()) {
        data.Append();
        for (const QString &nombre : nombres) {
            const QString up = nombre.toUpper();
            // In code-display mode the name is stored with its code in front. For example, code 7
            // with Largo_Codigo 3 gives "007 - ACME". A code longer than Largo_Codigo is not cut.
            if (up == QLatin1String("NOMBRE") && data.usar_Codigo) {
                QString codigo = Cons.FieldByName(CodigoField()).AsString();
                if (data.Largo_Codigo > 0)
                    codigo = codigo.rightJustified(data.Largo_Codigo, QLatin1Char('0'));
                data.SetValue(up, codigo + " - " + Cons.FieldByName(nombre).AsString());
            } else if (up == QLatin1String("MONEDA") && data.usar_Codigo) {
                // MONEDA always takes its code from the CODIGO column, not from CodigoField, and
                // is not padded.
                data.SetValue(up, Cons.FieldByName("CODIGO").AsString() + " - " + Cons.FieldByName(nombre).AsString());
            } else {
                data.SetValue(up, Cons.FieldByName(nombre).Value);
            }
        }
        Cons.Next();
    }
    data.First();
}

void TImpDataSet::reabro_consulta(TImpQuery &Cons, TImpClientDataset &data)
{
    // The stored query is run again on the query passed in, which ValidData gives as the list's
    // own ConsData.
    sql::abro(Cons, data.Query.split(QStringLiteral("\r\n")));
}

void TImpDataSet::ValidData(TImpClientDataset &data)
{
    // Nothing is reloaded when the list has no query or when ConsData reports the table's data as
    // still vigente.
    if (!data.ConsData || data.ConsData->Datos_Vigentes(data.TableName))
        return;
    reabro_consulta(*data.ConsData, data);
    copio_datos(*data.ConsData, data);
}

int TImpDataSet::doy_codigo(const QString &nombre, TImpClientDataset &data)
{
    // An empty or non-numeric code gives 0.
    return doy_codigo_String(nombre, data).toInt();
}

QString TImpDataSet::doy_codigo_String(const QString &nombre, TImpClientDataset &data)
{
    if (!data.activa)
        return QString();
    // In code-display mode both sides are stripped of their code, so "42 - ACME" and "ACME" find
    // the same row. The comparison is case-sensitive and the first match wins. No reload is done
    // here.
    const QString buscado = data.usar_Codigo ? sin_codigo(nombre) : nombre;
    for (data.First(); !data.Eof(); data.Next()) {
        const auto n = data.FieldByName("nombre");
        if (!n)
            return QString();
        if ((data.usar_Codigo ? sin_codigo(n->AsString()) : n->AsString()) == buscado) {
            const auto c = data.FieldByName("codigo");
            return c ? c->AsString() : QString();
        }
    }
    return QString();
}

// The codes are compared as integers. The name returned is the stored one, which in code-display
// mode still carries its code prefix.
QString TImpDataSet::doy_nombre(int codigo, TImpClientDataset &data)
{
    if (!data.activa)
        return QString();
    for (data.First(); !data.Eof(); data.Next()) {
        const auto c = data.FieldByName("codigo");
        if (!c)
            return QString();
        if (c->AsInteger() == codigo) {
            const auto n = data.FieldByName("nombre");
            return n ? n->AsString() : QString();
        }
    }
    return QString();
}

QString TImpDataSet::doy_nombre(const QString &codigo, TImpClientDataset &data)
{
    if (!data.activa)
        return QString();
    // This overload reloads first and compares codes as text, so "7" does not find a stored "007".
    ValidData(data);
    for (data.First(); !data.Eof(); data.Next()) {
        const auto c = data.FieldByName("codigo");
        if (!c)
            return QString();
        if (c->AsString() == codigo) {
            const auto n = data.FieldByName("nombre");
            return n ? n->AsString() : QString();
        }
    }
    return QString();
}

orv::ListaCombo TImpDataSet::cargo_combo_nombre(TImpClientDataset &data)
{
    if (!data.activa)
        return sin_cambios();
    ValidData(data);
    // Only text and 32-bit integer codes are carried; a 64-bit code column
    // gives no items, which is why the types come from the declaration.
    const TFieldType tipo = data.DataType("codigo");
    orv::ListaCombo l;
    for (data.First(); !data.Eof(); data.Next()) {
        const auto n = data.FieldByName("nombre");
        const auto c = data.FieldByName("codigo");
        // When a logical name is missing, the loop stops and keeps the items gathered so far. A
        // code of any type other than text or integer adds nothing, yet the empty list still
        // empties the combo.
        if (!n || !c)
            break;
        if (tipo == ftString)
            l.agrego(n->AsString(), c->AsString());
        else if (tipo == ftInteger)
            l.agrego(n->AsString(), c->AsInteger());
    }
    return ordenado(l);
}

orv::ListaCombo TImpDataSet::cargo_combo_codigo(TImpClientDataset &data)
{
    // There is no reload here. Only text codes are listed, and because a text type means the code
    // column exists, FieldByName has a value on every row read.
    if (!data.activa)
        return sin_cambios();
    orv::ListaCombo l;
    if (data.DataType("codigo") == ftString)
        for (data.First(); !data.Eof(); data.Next())
            l.agrego(data.FieldByName("codigo")->AsString());
    return ordenado(l);
}

bool TImpDataSet::Cambio_Nombre_Campo(const QString &CampoAnterior, const QString &Campo_Actual,
                                      TImpClientDataset &data)
{
    return data.Cambio_Nombre_Campo(CampoAnterior, Campo_Actual);
}

namespace {
// The result column of the rows whose search column matches, scanning on
// past matches whose result is still empty (0 or the empty text).
template <typename R, typename Igual, typename Lee>
R busco_valor(TImpClientDataset &data, const QString &busqueda, const QString &resultante, Igual igual, Lee lee)
{
    R r{};
    if (!data.activa)
        return r;
    // The scan stops at the first non-empty result, so a match whose result is 0 or empty is
    // passed over. For example, rows (A,0) and (A,5) searched for A give 5. A missing logical name
    // on any row gives the empty result.
    for (data.First(); !data.Eof() && r == R{}; data.Next()) {
        const auto b = data.FieldByName(busqueda);
        const auto v = data.FieldByName(resultante);
        if (!b || !v)
            return R{};
        if (igual(*b))
            r = lee(*v);
    }
    return r;
}
} // namespace

int TImpDataSet::Doy_Valor_Int(const QString &Campo_busqueda, const QString &Campo_Resultante, int Valor_Busqueda,
                               TImpClientDataset &data)
{
    // The two overloads differ only in how the search column is compared: as an integer here, as
    // text in the next.
    return busco_valor<int>(
        data, Campo_busqueda, Campo_Resultante, [&](const TField &f) { return f.AsInteger() == Valor_Busqueda; },
        [](const TField &f) { return f.AsInteger(); });
}

int TImpDataSet::Doy_Valor_Int(const QString &Campo_busqueda, const QString &Campo_Resultante,
                               const QString &Valor_Busqueda, TImpClientDataset &data)
{
    return busco_valor<int>(
        data, Campo_busqueda, Campo_Resultante, [&](const TField &f) { return f.AsString() == Valor_Busqueda; },
        [](const TField &f) { return f.AsInteger(); });
}

QString TImpDataSet::Doy_Valor_Str(const QString &Campo_busqueda, const QString &Campo_Resultante, int Valor_Busqueda,
                                   TImpClientDataset &data)
{
    return busco_valor<QString>(
        data, Campo_busqueda, Campo_Resultante, [&](const TField &f) { return f.AsInteger() == Valor_Busqueda; },
        [](const TField &f) { return f.AsString(); });
}

QString TImpDataSet::Doy_Valor_Str(const QString &Campo_busqueda, const QString &Campo_Resultante,
                                   const QString &Valor_Busqueda, TImpClientDataset &data)
{
    return busco_valor<QString>(
        data, Campo_busqueda, Campo_Resultante, [&](const TField &f) { return f.AsString() == Valor_Busqueda; },
        [](const TField &f) { return f.AsString(); });
}
