// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/errores_dna.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

#include <optional>

using namespace patron;
using namespace sql;

namespace {
const QString sin_nombre = QStringLiteral("Codigo de error no determinado");

// The codes are integers: a code text that is no number names no error (a
// server would refuse to compare it with the column).
std::optional<int> codigo_entero(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

errores_dna::errores_dna(DBConn *db) : cons(db), cons1(db) {}

QString errores_dna::doy_codigo(const QString &nombre)
{
    return doy_texto(cons, {"select codigo from DUA00047 where nombre=" + cons.StrQuoted(nombre)});
}

QString errores_dna::doy_nombre(const QString &codigo)
{
    const std::optional<int> n = codigo_entero(codigo);
    return n ? doy_nombre(*n) : sin_nombre;
}

QString errores_dna::doy_nombre(int codigo)
{
    return doy_texto(cons, {"select nombre from DUA00047 where codigo=" + QString::number(codigo)}, sin_nombre);
}

QString errores_dna::doy_tranca(const QString &codigo)
{
    const std::optional<int> n = codigo_entero(codigo);
    return n ? doy_tranca(*n) : QStringLiteral("N");
}

QString errores_dna::doy_tranca(int codigo)
{
    return doy_texto(cons, {"select tranca from DUA00047 where codigo=" + QString::number(codigo)}, "N");
}

bool errores_dna::existe(int codigo)
{
    return hay_fila(cons, {"select * from DUA00047 where codigo=" + QString::number(codigo)});
}

bool errores_dna::muestro_error(const QString &codigo)
{
    // A table without the flag hides nothing.
    const std::optional<int> n = codigo_entero(codigo);
    if (!n)
        return true;
    int ocultar = 0;
    const bool leido =
        sin_error([&] { ocultar = doy_entero(cons, {"select ocultar from DUA00047 where codigo=" + num(*n)}); });
    if (!leido) {
        cons.Close();
        return true;
    }
    return ocultar != 1;
}

// True when the code is absent or its flag column is 1.
bool errores_dna::marca_o_ausente(const QString &columna, const QString &codigo)
{
    const std::optional<int> n = codigo_entero(codigo);
    return !n ||
           doy_entero(cons, {QStringLiteral("select %1 from DUA00047 where codigo=").arg(columna) + num(*n)}, 1) == 1;
}

bool errores_dna::es_observacion(const QString &codigo) { return marca_o_ausente("obs_desp", codigo); }

bool errores_dna::es_urgente(const QString &codigo) { return marca_o_ausente("urgente", codigo); }

orv::FilasLista errores_dna::cargo_observaciones_despachantes()
{
    orv::FilasLista filas;
    for (abro(cons1, {"select * from DUA00047 where obs_desp=1", "order by codigo"}); !cons1.Eof(); cons1.Next()) {
        const QString codigo = cons1.FieldByName("codigo").AsString();
        filas << orv::FilaLista{{codigo, doy_nombre(codigo)},
                                orv::Marca::Ninguna,
                                QVariant::fromValue(colores_obs{codigo, QColor(Qt::white)})};
    }
    cons1.Close();
    return filas;
}

void errores_dna::alta_error(int codigo, const QString &nombre, const QString &tranca)
{
    // A code already held stays as it was; any other refusal (a text longer
    // than its column) is told rather than lost without a word.
    try {
        inserto_fila(cons,
                     {tablas::DUA00047,
                      {Campo::fijo("codigo", codigo), Campo::fijo("nombre", nombre), Campo::fijo("tranca", tranca)}});
    } catch (const EDatabaseError &e) {
        if (!e.isUniqueViolation())
            throw;
    }
}
