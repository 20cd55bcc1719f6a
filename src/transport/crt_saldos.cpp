// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRT's image bookkeeping, the code maintenance the catalogues ask for,
// the goods balances against the MICs, prorating and its list views.
#include "transport/crt.h"

#include "data/sentencias.h"
#include "masterdata/clientes.h"
#include "masterdata/patron.h"
#include "transport/id_en_lista.h"

using namespace patron;
using namespace sql;

namespace {

// Below this a balance is nothing.
constexpr double kSaldoMinimo = 0.001;
} // namespace

// ---- images -------------------------------------------------------------------

void crt::seteo_imagen(int cod, int img)
{
    ejecuto(cons, {"update TR600004 set", "imagen = " + num(img), "where codigo = " + num(cod)});
}

int crt::doy_imagen_por_secuencial(int codCRT, int secuencial)
{
    return doy_entero(
        cons, {"select imagen from TR600126", "where codcrt = " + num(codCRT), "and secuencial = " + num(secuencial)});
}

void crt::cambio_estado_img(int codCrt, int nroImagen, int nroCambioEstado, int numerado, int secuencial,
                            const QString &oper)
{
    QStringList l{"UPDATE TR600126 SET",
                  "estado = " + num(nroCambioEstado) + ",",
                  "operacion = " + cons.StrQuoted(oper) + ",",
                  "numerado = " + num(numerado),
                  "WHERE codcrt = " + num(codCrt),
                  "AND imagen = " + num(nroImagen)};
    if (secuencial > 0)
        l << "AND secuencial = " + num(secuencial);
    ejecuto(cons, l);
}

void crt::elimino_imagen(int codCRT, int img)
{
    ejecuto(cons, {"delete from TR600126", "where codcrt = " + num(codCRT), "and imagen = " + num(img)});
}

void crt::elimino_imagenes(int codCRT)
{
    ejecuto(cons, {"delete from TR600126", "where codcrt = " + num(codCRT), "and imagen <> " + num(imagen)});
    cambio_estado_img(codCRT, imagen, 0, 0, 0, "A");
}

void crt::poner_id_cero()
{
    Codigo = imagen = imagen_numerada = 0;
    for (const auto &l : lineas_)
        l->imagenes.inicializar();
}

// ---- code maintenance -----------------------------------------------------------

void crt::reasigno_ciudad(int ciudad_origen, int ciudad_destino)
{
    ejecuto(cons, {"update TR600004 set ", "destino=" + num(ciudad_destino), "where destino=" + num(ciudad_origen)});
}

bool crt::elimino_cliente(int cod_cli)
{
    for (const char *columna : {"destinatario", "remitente", "destinatario_transito"})
        ejecuto(cons2, {QStringLiteral("update TR600004 set %1=0").arg(columna),
                        QStringLiteral("where %1=").arg(columna) + num(cod_cli)});
    return false;
}

void crt::cambio_tipo_bulto_linea(int cod_crt, int linea, const QString &cod_bulto)
{
    ejecuto(cons, {"update TR600003 set ", "tipobulto = " + cons.StrQuoted(cod_bulto), "where numero = " + num(cod_crt),
                   "and linea=" + num(linea)});
}

void crt::cambio_moneda_linea(int cod_crt, int linea, int cod_moneda)
{
    ejecuto(cons, {"update TR600003 set ", "moneda = " + num(cod_moneda), "where numero = " + num(cod_crt),
                   "and linea=" + num(linea)});
}

// ---- balances -------------------------------------------------------------------

void crt::marco_con_saldo()
{
    ejecuto(cons,
            {"update TR600004 set saldo=1 where numero=" + cons.StrQuoted(Numero) + " and empresa=" + num(empresa)});
}

void crt::marco_como_saldado(const QString &numero, int cod_empresa)
{
    ejecuto(cons, {"update TR600004 set saldo=0 where numero=" + cons.StrQuoted(numero) +
                   " and empresa=" + num(cod_empresa)});
}

void crt::saldar(int codigo) { ejecuto(cons, {"update TR600003 set saldo=0 where numero=" + num(codigo)}); }

bool crt::tiene_saldo(int cod_crt)
{
    return hay_fila(cons2, {"select * from TR600004 c, TR600003 l", "where c.codigo=" + num(cod_crt),
                            "and l.numero=c.codigo", "and l.saldo=1"});
}

namespace {
struct Cantidades {
    double valor = 0, bultos = 0, pesobruto = 0;
};

// The line's quantities and those the MICs carry of it. The sums are named
// because each engine names an unnamed aggregate its own way.
void cantidades_linea(TImpQuery &q, int codigo, int linea, Cantidades &enLinea, Cantidades &enMics)
{
    auto leo = [&q](Cantidades &c) {
        c.valor = q.FieldByName("valor").AsFloat();
        c.bultos = q.FieldByName("bultos").AsFloat();
        c.pesobruto = q.FieldByName("pesobruto").AsFloat();
    };
    if (abro(q,
             {"select valor,bultos,pesobruto from TR600003", "where numero=" + num(codigo), "and linea=" + num(linea)}))
        leo(enLinea);
    if (abro(q, {"select sum(valor) as valor,sum(bultos) as bultos,sum(pesobruto) as pesobruto from TR600009",
                 "where cod_crt=" + num(codigo), "and linea=" + num(linea)}))
        leo(enMics);
    q.Close();
}
} // namespace

bool crt::doy_saldo_linea_crt(TImpQuery &q, int codigo, int linea)
{
    Cantidades enLinea, enMics;
    try {
        cantidades_linea(q, codigo, linea, enLinea, enMics);
    } catch (const std::exception &e) {
        throw EOrvError("No se pudieron cargar los datos de la linea " + num(linea) +
                        " en la relacion con el crt: " + exceptionText(e));
    }
    // The same threshold as the balances worked out below: parts that make
    // the line whole may sum to a hair under it.
    return enLinea.bultos - enMics.bultos >= kSaldoMinimo;
}

void crt::actualizo_saldo_de_la_linea(int codigo, int linea)
{
    const bool conSaldo = doy_saldo_linea_crt(cons, codigo, linea);
    try {
        ejecuto(cons, {"update TR600003 set ", conSaldo ? "saldo=1" : "saldo=0", "where numero = " + num(codigo),
                       "and linea=" + num(linea)});
    } catch (const std::exception &e) {
        throw EOrvError("No se pudo actualizar el saldo de la linea " + num(linea) + ": " + exceptionText(e));
    }
}

void crt::seteo_con_saldo_a_la_linea(int CodCrt, int linea)
{
    ejecuto(cons, {"update TR600003", "set saldo = 1", "where numero=" + num(CodCrt), "and linea=" + num(linea)});
}

void crt::saldo_de_la_linea(int CodCrt, int linea, double &valor, double &peso, double &bultos)
{
    Cantidades enLinea, enMics;
    cantidades_linea(cons, CodCrt, linea, enLinea, enMics);
    valor = enLinea.valor - enMics.valor;
    peso = enLinea.pesobruto - enMics.pesobruto;
    bultos = enLinea.bultos - enMics.bultos;
}

double crt::saldo_sumado(const QString &suma, const QString &campo, int codCrt, int LinCrt)
{
    auto total = [&](const QString &tabla, const QString &columnaCrt) {
        QStringList l{QStringLiteral("select sum(%1) as %2 from %3").arg(campo, suma, tabla),
                      "where " + columnaCrt + "=" + num(codCrt)};
        if (LinCrt > 0)
            l << "and linea=" + num(LinCrt);
        return doy_real(cons, l);
    };
    const double r = total("TR600003", "numero") - total("TR600009", "cod_Crt");
    return r < kSaldoMinimo ? 0 : r;
}

double crt::Doy_Saldo_Bultos(int codCrt, int LinCrt) { return saldo_sumado("SumaBultos", "bultos", codCrt, LinCrt); }
double crt::Doy_Saldo_Peso(int codCrt, int LinCrt) { return saldo_sumado("sumaPeso", "pesobruto", codCrt, LinCrt); }
double crt::Doy_Saldo_Valor(int codCrt, int LinCrt) { return saldo_sumado("sumaValor", "valor", codCrt, LinCrt); }

bool crt::hay_lineas_con_bultos_cero() const
{
    for (const auto &l : lineas_)
        if (l->bultos <= 0)
            return true;
    return false;
}

QString crt::tipo_de_bulto_de_la_linea(int linea) const
{
    const crt_lin *l = get_linea(linea);
    return l ? l->tipobulto : QString();
}

void crt::agrego_lineas_para_aso(int linea_mayor) { add()->linea = linea_mayor; }

int crt::doy_cantidad_mics_afectados(int codCrt)
{
    return doy_entero(cons1, {"SELECT COUNT(codigo)", "FROM TR600008", "WHERE cod_crt = " + num(codCrt)});
}

bool crt::afectado_a_mic_numerado(int cod)
{
    return hay_fila(cons, {"SELECT mc.codigo,m.numerado", "FROM TR600008 mc, TR600007 m", "WHERE m.codigo = mc.codigo",
                           "AND mc.cod_crt = " + num(cod), "AND m.numerado = 1"});
}

// ---- prorating ------------------------------------------------------------------

double crt::prorrateo(int base, double monto, double valor, double bultos, double peso) const
{
    double totalPeso = 0, totalBultos = 0, totalValor = 0;
    for (const auto &l : lineas_) {
        totalPeso += l->pesobruto;
        totalBultos += l->bultos;
        totalValor += l->valor;
    }
    double parte = 0;
    if (base == 1 && totalPeso > 0)
        parte = peso / totalPeso;
    else if (base == 2 && totalBultos > 0)
        parte = bultos / totalBultos;
    else if (base == 3 && totalValor > 0)
        parte = valor / totalValor;
    return parte * monto;
}

double crt::flete_prorrateado(double valor, double bultos, double peso) const
{
    return prorrateo(Prorrateo_Flete, Monto_Flete, valor, bultos, peso);
}

double crt::seguro_prorrateado(double valor, double bultos, double peso) const
{
    return prorrateo(Prorrateo_Seguro, Monto_Seguro, valor, bultos, peso);
}

// ---- list views -----------------------------------------------------------------

orv::FilasLista crt::cargo_lista_por_empresa(const QString &numero, int cod_empresa, int total, bool con_saldo)
{
    orv::FilasLista filas;
    QStringList l{"select c.codigo, c.numero, c.remitente, c.destinatario", "from TR600004 c, TR600003 l",
                  "where c.codigo = l.numero"};
    if (cod_empresa > 0)
        l << "and c.empresa=" + num(cod_empresa);
    if (!numero.isEmpty())
        l << "and " + cons.contiene("c.numero", numero);
    if (con_saldo)
        l << "and l.saldo = 1";
    l << "group by c.codigo,c.numero,c.remitente,c.destinatario"
      << "order by c.codigo desc";
    abro(cons, l);
    for (int n = 0; !cons.Eof() && (total == 0 || n < total); ++n, cons.Next()) {
        id_en_lista id;
        id.codigo = static_cast<quint32>(cons.FieldByName("codigo").AsInteger());
        id.cod_remitente = static_cast<quint32>(cons.FieldByName("remitente").AsInteger());
        id.cod_destinatario = static_cast<quint32>(cons.FieldByName("destinatario").AsInteger());
        const QString nombreRem = clientes_ ? clientes_->doy_nombre(static_cast<int>(id.cod_remitente)) : QString();
        const QString nombreDest = clientes_ ? clientes_->doy_nombre(static_cast<int>(id.cod_destinatario)) : QString();
        filas << orv::FilaLista{{cons.FieldByName("numero").AsString(), nombreRem, nombreDest},
                                orv::Marca::Ninguna,
                                QVariant::fromValue(id)};
    }
    cons.Close();
    return filas;
}

orv::FilasLista crt::cargo_lista_descripciones(int Cod)
{
    orv::FilasLista filas;
    abro(cons, {"select *", "from TR600003", "where numero = " + num(Cod), "order by linea"});
    for (; !cons.Eof(); cons.Next()) {
        id_en_lista id;
        id.codigo = static_cast<quint32>(Cod);
        id.linea = static_cast<quint32>(cons.FieldByName("linea").AsInteger());
        id.saldo = cons.FieldByName("saldo").AsInteger();
        id.tipoDeBulto = cons.FieldByName("tipobulto").AsString();
        filas << orv::FilaLista{{num(static_cast<int>(id.linea)), cons.FieldByName("descripcion").AsString()},
                                orv::Marca::Ninguna,
                                QVariant::fromValue(id)};
    }
    cons.Close();
    return filas;
}
