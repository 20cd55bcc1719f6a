// SPDX-License-Identifier: LicenseRef-Orvelina
// The print queries: the built-in one of each document type ("[CODIGO]"
// stands for the document's code), run and shown; and the edited copies.
#include "report/tdatos.h"

#include "common/error.h"
#include "data/sentencias.h"
#include "data/transaccion.h"

using namespace sql;

namespace {

// The type under which the new lines of IMPTE007 wait until they replace a type's query.
constexpr int kTipoProvisorio = -9999;

// Runs f; an error becomes one with the message, followed by the error's
// own text when asked.
template <typename F>
void con_mensaje(const QString &mensaje, F &&f, bool conError = true)
{
    try {
        f();
    } catch (const std::exception &e) {
        // Only std::exception is caught. With conError false, the message stands alone, without
        // the caught error's text.
        throw EOrvError(conError ? mensaje + exceptionText(e) : mensaje);
    }
}

} // namespace

// One row for each MIC, joined to its company, the company's agency data, the truck, the truck's
// owner and the driver. Subqueries give the semitrailer, the second driver and the entry city.
// ADU_PARTIDA and PAIS_PARTIDA_CALCULADO are the same sum of two columns under two names.
QStringList Tdatos::consulta_mic()
{
    return {
        QStringLiteral(
            "SELECT M.NUMERO AS NUMERO, EMP.NOMBRE AS PORT_NOMBRE, EMP.DIRECCION AS PORT_DIRECCION, M.FECHA_EMISION AS FECHA"),
        QStringLiteral(
            ", (M.ADUANA_PARTIDA + M.ADUANA_INGRESO) AS ADU_PARTIDA, M.PAIS_DESTINO AS PAIS_DESTINO, ADEMP.NRO_DOC_EXT AS PORT_ROL"),
        QStringLiteral(", EMP.CIUDAD AS PORT_CIUDAD"),
        QStringLiteral(
            ", PROP.NOMBRE AS PROP_NOMBRE, PROP.DIRECCION AS PROP_DIRECCION, PROP.PAIS AS  PROP_PAIS, PROP.ROL AS PROP_ROL, EMP.PAIS AS PORT_PAIS"),
        QStringLiteral(
            ", C.MATRICULA AS CAM_MATRICULA, C.MARCA AS CAM_MARCA, C.ARRASTRE AS CAM_ARRASTRE, C.CHASSIS AS CAM_CHASSIS, C.ANO AS CAM_ANO"),
        QStringLiteral(", M.FECHA_CRUCE AS FECHA_CRUCE, M.TRANSITO, M.ADUANA_DESTINO AS ADU_DESTINO, M.CIUDAD_PARTIDA"),
        QStringLiteral(
            ", CH.NOMBRE AS CHO_NOM, CH.NRO_DOC AS CHO_DOC, M.RUTA1, M.RUTA2, M.RUTA3, M.CIUDAD_DESTINO AS LUG_DESTINO"),
        QStringLiteral(", (M.ADUANA_PARTIDA + M.ADUANA_INGRESO) AS PAIS_PARTIDA_CALCULADO"),
        QStringLiteral(", M.PAIS_ORIGEN AS PAIS_PARTIDA"),
        QStringLiteral(
            ", (SELECT TIPO FROM TR600011 WHERE CODIGO = M.SEMI) AS TIPO_SEMI, (SELECT MATRICULA FROM TR600011 WHERE CODIGO = M.SEMI) AS CAM_ACOPLADO"),
        QStringLiteral(
            ", M.PAIS_ORIGEN AS PAIS_ORIGEN,ADEMP.NRO_PERMISO AS PORT_PERMISO,ADEMP.NRO_SEGURO AS PORT_SEGURO"),
        QStringLiteral(", ADEMP.VENCIMIENTO_SEGURO AS PORT_SEG_VENCIMIENTO, M.LUGAR_OP_DESTINO AS LUG_OP_DESTINO"),
        QStringLiteral(", C.NRO_SEGURO AS CAM_NRO_SEGURO,C.VENCIMIENTO_SEGURO AS CAM_VEN_SEGURO"),
        QStringLiteral(", (SELECT NOMBRE FROM TR600028 WHERE CODIGO = M.SEGUNDOCHOFER) AS CHO_NOM2"),
        QStringLiteral(", (SELECT NRO_DOC FROM TR600028 WHERE CODIGO = M.SEGUNDOCHOFER) AS CHO_DOC2"),
        QStringLiteral(", (SELECT NOMBRE FROM TR600098 WHERE CODIGO = M.CIUDAD_ENTRADA) AS CIUDAD_ENTRADA"),
        QStringLiteral("FROM TR600007 M, TR600110 EMP, TR600005 C, TR600006 PROP, TR600028 CH, TR600010 ADEMP"),
        QStringLiteral(
            "WHERE M.CODIGO=[CODIGO] AND M.EMPRESA = EMP.CODIGO AND C.CODIGO = M.CAMION AND PROP.CODIGO = C.PROPIETARIO"),
        QStringLiteral("AND M.CHOFER = CH.CODIGO AND EMP.CODIGO = ADEMP.CODIGO"),
    };
}

// The goods lines (LIN) are joined to the CRT, so the result has one row per goods line, and every
// header column repeats on each row. Weights and values are summed over all lines of the CRT by
// subqueries, so they are the same on every row. FLETE_MONEDA_SIGNO is a fixed quoted text.
QStringList Tdatos::consulta_crt()
{
    return {
        QStringLiteral("SELECT ICLI.NOMBRE AS REM_NOMBRE, ICLI.DIRECCION AS REM_DIRECCION, CLI.CIUNOM AS REM_CIUDAD"),
        QStringLiteral(", ICLI.PAIS AS REM_PAIS, EMP.NOMBRE AS PORT_NOMBRE"),
        QStringLiteral(", EMP.DIRECCION AS PORT_DIRECCION, EMP.CIUDAD AS PORT_CIUDAD, EMP.PAIS AS PORT_PAIS"),
        QStringLiteral(
            ", C.NUMERO AS NUMERO, C.FECHAEMISION AS FECHA, C.LUGAR_EMISION AS LUG_EMISION, C.DESTINO AS LUG_DESTINO"),
        QStringLiteral(", (SELECT SUM(PESOBRUTO) FROM TR600003 WHERE NUMERO = C.CODIGO) AS BRUTO"),
        QStringLiteral(", (SELECT SUM(VALOR) FROM TR600003 WHERE NUMERO = C.CODIGO) AS VALOR"),
        QStringLiteral(
            ", C.PAISORIGEN AS PAIS_EMISION, C.PAISDESTINO AS PAIS_DESTINO,  (SELECT SUM(PESONETO) FROM TR600003 WHERE NUMERO = C.CODIGO) AS NETO"),
        QStringLiteral(", (SELECT NOMBRE FROM ICLIENTES WHERE CODIGO=C.CONSIGNATARIO) AS CONS_NOMBRE"),
        QStringLiteral(
            ", (SELECT DIRECCION FROM ICLIENTES WHERE CODIGO=C.CONSIGNATARIO) AS CONS_DIRECCION, C.LUGAR_CARGA AS LUG_CARGA"),
        QStringLiteral(
            ", (SELECT CIUNOM FROM TR600001 WHERE CODIGO=C.CONSIGNATARIO) AS CONS_CIUDAD, C.FECHACARGA AS FECHA_CARGA, EMP.NRO_DOC AS PORT_ROL"),
        QStringLiteral(
            ", (SELECT PAIS FROM ICLIENTES WHERE CODIGO=C.CONSIGNATARIO) AS CONS_PAIS , C.FLETE_EXTERNO AS FLETE_EXT, C.REEMBOLSO AS REEMBOLSO"),
        QStringLiteral(", (SELECT MAX(MONEDA) FROM TR600003 WHERE NUMERO=C.CODIGO) AS MONEDA, C.FACTURA AS FACT_COM,") +
            comillas_sql(QStringLiteral("U$S")) + QStringLiteral(" AS FLETE_MONEDA_SIGNO"),
        QStringLiteral(
            ", C.CONDICION AS DECL_CONDICION, (SELECT SUM(VALOR) FROM TR600003 WHERE NUMERO = C.CODIGO) AS DECL_VALOR, C.PAGORIGENLIM, C.PAGDESTINOLIM"),
        QStringLiteral(
            ", LIN.BULTOS AS CANTIDAD, LIN.TIPOBULTO AS TIPOBULTO_DESC, LIN.DESCRIPCION AS DESCRIPCION, C.ORIGEN_MERCADERIA AS ORIGEN"),
        QStringLiteral(
            ", (SELECT NOMBRE FROM ICLIENTES WHERE CODIGO=C.NOTIFICAR) AS NOT_NOMBRE, C.ADUANA_ORIGEN AS FRONTERA_ORIGEN,  C.ADUANA_ORIGEN AS FRONTERA"),
        QStringLiteral(
            ", (SELECT DIRECCION FROM ICLIENTES WHERE CODIGO=C.NOTIFICAR) AS NOT_DIRECCION, C.ADUANA_DESTINO AS FRONTERA_DESTINO"),
        QStringLiteral(
            ", (SELECT CIUNOM FROM TR600001 WHERE CODIGO=C.NOTIFICAR) AS NOT_CIUDAD, C.LUGAR_FLETE AS LUG_PAGAR_FLETE"),
        QStringLiteral(", (SELECT PAIS FROM ICLIENTES WHERE CODIGO=C.NOTIFICAR) AS NOT_PAIS, C.CONDICION AS CONDICION"),
        QStringLiteral(", C.VAL_NAC_OR AS VAL_NAC_OR, C.VAL_NAC_DEST AS VAL_NAC_DEST, C.VAL_CRU_OR AS VAL_CRU_OR"),
        QStringLiteral(", C.VAL_CRU_DEST AS VAL_CRU_DEST, C.VAL_INT_OR AS VAL_INT_OR"),
        QStringLiteral(", C.VAL_INT_DEST AS VAL_INT_DEST, C.MONTO_FLETE AS FLETE, C.MONTO_SEGURO AS SEGURO"),
        QStringLiteral(", (C.VAL_NAC_OR + VAL_CRU_OR + VAL_INT_OR) AS VAL_TOT_OR"),
        QStringLiteral(", (C.VAL_NAC_DEST + C.VAL_CRU_DEST + VAL_INT_DEST) AS VAL_TOT_DEST"),
        QStringLiteral(
            ", ICLI.NUMERODOCUMENTO AS REM_DOC,  (SELECT NUMERODOCUMENTO FROM ICLIENTES WHERE CODIGO = C.CONSIGNATARIO) AS CONS_DOC"),
        QStringLiteral(", (SELECT NUMERODOCUMENTO FROM ICLIENTES WHERE CODIGO=C.NOTIFICAR) AS NOT_DOC"),
        QStringLiteral(
            ", (SELECT NRO_DOC_EXT FROM TR600010 WHERE CODIGO = C.EMPRESA) AS PORT_COD_EXT, LIN.VOLUMEN AS VOLUMEN"),
        QStringLiteral(", LIN.LINEA AS DESCRIPCIONLARGA, C.CODIGO AS CODIGOC"),
        QStringLiteral(", (SELECT NOMBRE FROM ICLIENTES WHERE CODIGO=C.DESTINATARIO) AS DEST_NOMBRE"),
        QStringLiteral(", (SELECT DIRECCION FROM ICLIENTES WHERE CODIGO=C.DESTINATARIO) AS DEST_DIRECCION"),
        QStringLiteral(", (SELECT PAIS FROM ICLIENTES WHERE CODIGO=C.DESTINATARIO) AS DEST_PAIS"),
        QStringLiteral(", (SELECT CIUNOM FROM TR600001 WHERE CODIGO=C.DESTINATARIO) AS DEST_CIUDAD"),
        QStringLiteral(", (SELECT NUMERODOCUMENTO FROM ICLIENTES WHERE CODIGO=C.DESTINATARIO) AS DEST_DOC"),
        QStringLiteral("FROM TR600004 C, TR600001 CLI,ICLIENTES ICLI, TR600110 EMP,  TR600003 LIN"),
        QStringLiteral("WHERE C.REMITENTE = CLI.CODIGO AND C.EMPRESA = EMP.CODIGO"),
        QStringLiteral("AND C.CODIGO = [CODIGO] AND C.CODIGO = LIN.NUMERO"),
        QStringLiteral("AND ICLI.CODIGO = CLI.CODIGO"),
    };
}

// One row for each CRT of the MIC, grouped by the CRT and by every header column, and ordered by
// its position in the MIC (O.ORDEN). Operations marked B are left out. Amounts, packages and gross
// weight are summed over the MIC's rows of that CRT, split further by each currency of its goods
// lines. The three currency columns are the same value.
QStringList Tdatos::consulta_miccrt()
{
    return {
        QStringLiteral(
            "SELECT C.CODIGO AS CODIGOC, C.NUMERO AS NUM_CONOC, O.ORDEN AS ORDENMIC, C.ADUANA_DESTINO AS ADU_DESTINO"),
        QStringLiteral(", C.ORIGEN_MERCADERIA AS ORIGEN, C.FACTURA AS FACT_COM"),
        QStringLiteral(
            ", ICL.NOMBRE AS REM_NOMBRE, ICL.DIRECCION AS REM_DIRECCION, ICL.PAIS AS REM_PAIS, CL.CIUNOM AS REM_CIUDAD"),
        QStringLiteral(", CH.NOMBRE AS CHO_NOM, CH.NRO_DOC AS CHO_DOC"),
        QStringLiteral(
            ", M.RUTA1, M.RUTA2, M.RUTA3, M.FECHA_EMISION AS FECHA, M.FECHA_CRUCE AS FECHA_CRUCE, M.LUGAR_OP_DESTINO AS LUG_OP_DESTINO"),
        QStringLiteral(", M.ADUANA_DESTINO AS ADU_DESTINO_MIC, M.NUMERO AS NUMERO, M.PAIS_DESTINO AS PAIS_DESTINO"),
        QStringLiteral(
            ", ADEMP.NRO_DOC_EXT AS PORT_ROL,ADEMP.NRO_PERMISO AS PORT_PERMISO,ADEMP.NRO_SEGURO AS PORT_SEGURO"),
        QStringLiteral(", ADEMP.VENCIMIENTO_SEGURO AS PORT_SEG_VENCIMIENTO"),
        QStringLiteral(
            ", EMP.NOMBRE AS PORT_NOMBRE,EMP.DIRECCION AS PORT_DIRECCION,EMP.CIUDAD AS PORT_CIUDAD,EMP.PAIS AS PORT_PAIS"),
        QStringLiteral(", LC.MONEDA AS SIGNO_MONEDA, LC.MONEDA AS COD_MONEDA, LC.MONEDA AS COD_DGI_MONEDA"),
        QStringLiteral(", SUM(A.VALOR) AS FOB"),
        QStringLiteral(", SUM(A.MONTO_FLETE) AS FLETE"),
        QStringLiteral(", SUM(A.MONTO_SEGURO) AS SEGURO"),
        QStringLiteral(", SUM(A.BULTOS) AS CANT_BULTO"),
        QStringLiteral(", SUM(A.PESOBRUTO) AS PESO_BRUTO"),
        QStringLiteral(", (SELECT NOMBRE FROM ICLIENTES WHERE CODIGO = C.DESTINATARIO) AS DEST_NOMBRE"),
        QStringLiteral(", (SELECT DIRECCION FROM ICLIENTES WHERE CODIGO = C.DESTINATARIO) AS DEST_DIRECCION"),
        QStringLiteral(", (SELECT PAIS FROM ICLIENTES WHERE CODIGO = C.DESTINATARIO) AS DEST_PAIS"),
        QStringLiteral(", (SELECT CIUNOM FROM TR600001 WHERE CODIGO = C.DESTINATARIO) AS DEST_CIUDAD"),
        QStringLiteral(", (SELECT NOMBRE FROM ICLIENTES WHERE CODIGO = C.CONSIGNATARIO) AS CONS_NOMBRE"),
        QStringLiteral(", (SELECT DIRECCION FROM ICLIENTES WHERE CODIGO = C.CONSIGNATARIO) AS CONS_DIRECCION"),
        QStringLiteral(", (SELECT CIUNOM FROM TR600001 WHERE CODIGO = C.CONSIGNATARIO) AS CONS_CIUDAD"),
        QStringLiteral(", (SELECT PAIS FROM ICLIENTES WHERE CODIGO = C.CONSIGNATARIO) AS CONS_PAIS"),
        QStringLiteral(", (SELECT NUMERODOCUMENTO FROM ICLIENTES WHERE CODIGO=C.DESTINATARIO) AS DEST_DOC"),
        QStringLiteral("FROM TR600004 C, TR600001 CL, ICLIENTES ICL, TR600028 CH, TR600003 LC, TR600009 A,"),
        QStringLiteral("TR600007 M,  TR600008 O, TR600110 EMP, TR600010 ADEMP"),
        QStringLiteral("WHERE C.CODIGO = A.COD_CRT "),
        QStringLiteral("AND ICL.CODIGO = CL.CODIGO"),
        QStringLiteral("AND CL.CODIGO = C.REMITENTE "),
        QStringLiteral("AND A.COD_CRT=LC.NUMERO"),
        QStringLiteral("AND A.LINEA=LC.LINEA  AND A.CODIGO=[CODIGO] AND A.CODIGO=M.CODIGO AND M.CHOFER = CH.CODIGO"),
        QStringLiteral("AND A.CODIGO = O.CODIGO AND O.COD_CRT=C.CODIGO"),
        QStringLiteral("AND O.OPERACION <> ") + comillas_sql(QStringLiteral("B")) +
            QStringLiteral(" AND M.EMPRESA = EMP.CODIGO AND EMP.CODIGO = ADEMP.CODIGO"),
        QStringLiteral(
            "group by C.CODIGO, C.NUMERO, O.ORDEN, C.ADUANA_DESTINO,C.ORIGEN_MERCADERIA,C.DESTINATARIO,C.CONSIGNATARIO"),
        QStringLiteral(", ICL.NOMBRE,ICL.DIRECCION,ICL.PAIS, CL.CIUNOM"),
        QStringLiteral(", CH.NOMBRE, CH.NRO_DOC, FACTURA"),
        QStringLiteral(
            ", M.RUTA1, M.RUTA2, M.RUTA3, M.FECHA_EMISION, M.FECHA_CRUCE, M.LUGAR_OP_DESTINO , M.ADUANA_DESTINO, M.NUMERO,M.PAIS_DESTINO"),
        QStringLiteral(", ADEMP.NRO_DOC_EXT,ADEMP.NRO_PERMISO,ADEMP.NRO_SEGURO, ADEMP.VENCIMIENTO_SEGURO"),
        QStringLiteral(", EMP.NOMBRE,EMP.DIRECCION,EMP.CIUDAD,EMP.PAIS"),
        QStringLiteral(", LC.MONEDA"),
        QStringLiteral("ORDER BY O.ORDEN"),
    };
}

// Types 3 and 4 share the same query. The text is the lines in order, each followed by CR LF.
QString Tdatos::doy_consulta_por_defecto(int tipo)
{
    QStringList l;
    switch (tipo) {
    case 1:
        l = consulta_mic();
        break;
    case 2:
        l = consulta_crt();
        break;
    case 3:
    case 4:
        l = consulta_miccrt();
        break;
    default:
        return QString();
    }
    QString r;
    for (const QString &s : l)
        r += s + QStringLiteral("\r\n");
    return r;
}

void Tdatos::cargo_consulta_impresion(int tipo, int cod)
{
    // For a type without a built-in query, nothing is opened, and cons_impr keeps whatever it
    // held.
    QString q = doy_consulta_por_defecto(tipo);
    if (q.isEmpty())
        return;
    // Every occurrence of the mark is replaced. For example, code 57 turns M.CODIGO=[CODIGO] into
    // M.CODIGO=57.
    q.replace(QStringLiteral("[CODIGO]"), num(cod));
    con_mensaje(QStringLiteral("Error al intentar ejecutar consulta de impresion. ERROR: "), [&] {
        cons_impr.Close();
        // The whole text, with its CR LF breaks, goes as one entry of the query.
        cons_impr.SQL() = QStringList{q};
        cons_impr.Open();
    });
}

void Tdatos::cargoConsultaDeImpresion(QStringList *lres, int tipoDoc)
{
    if (!lres)
        return;
    lres->clear();
    // One entry holds the whole query text. For a type without a built-in query, that entry is an
    // empty text.
    lres->append(doy_consulta_por_defecto(tipoDoc));
}

void Tdatos::ejecutarConsultaDeImpresion(const QStringList &query)
{
    // The lines run as given: no [CODIGO] mark is replaced here.
    con_mensaje(QStringLiteral("Error al ejecutar la consulta. Error: "), [&] {
        cons_impr.Close();
        cons_impr.SQL() = query;
        cons_impr.Open();
    });
}

ResultadoConsulta Tdatos::mostrarResultadoConsultaEjecutada()
{
    try {
        ResultadoConsulta r;
        r.columnas = cons_impr.GetFieldNames();
        // An inactive query gives no rows.
        if (!cons_impr.Active())
            return r;
        // Rows are read from the current one to the end. Each value is fetched by column name as
        // text.
        for (; !cons_impr.Eof(); cons_impr.Next()) {
            QStringList fila;
            for (const QString &c : r.columnas)
                fila << cons_impr.FieldByName(c).AsString();
            r.filas << fila;
        }
        // Shown, the result is still the query's: it stands again on its
        // first row for the next look or the fields printed from it.
        cons_impr.Close();
        // Opening again runs the query again, so the rows reflect the database at that moment.
        cons_impr.Open();
        return r;
    } catch (const std::exception &) {
        throw EOrvError(QStringLiteral("Ocurrio un error al tratar de mostrar el resultado de la consulta"));
    }
}

void Tdatos::elimino_consulta(int tipoDoc)
{
    con_mensaje(
        QStringLiteral("No se pudo borrar la consulta de impresion del tipo ") + num(tipoDoc),
        [&] { ejecuto(consDNA, {"delete from IMPTE007 where tipo = " + num(tipoDoc)}); }, false);
}

void Tdatos::modificarConsultaDeImpresion(const QStringList *newQuery, int tipoDoc)
{
    if (!newQuery)
        return;
    // The lines are staged under a provisional type and then become the
    // type's query, all in one transaction: a failure keeps the old query.
    Transaccion t(consDNA.Database);
    // Rows already under the provisional type are cleared first, so the staging holds only the new
    // lines.
    elimino_consulta(kTipoProvisorio);
    con_mensaje(
        QStringLiteral("No se pudo guardar la nueva consulta de impresion (1)"),
        [&] {
            // orden is the line's position in the list, from 0 up, so the stored lines keep their
            // order.
            for (int i = 0; i < newQuery->size(); ++i)
                ejecuto(consDNA, {"insert into IMPTE007 (tipo, orden, texto)", "values(",
                                  num(kTipoProvisorio) + "," + num(i), "," + consDNA.StrQuoted(newQuery->at(i)), ")"});
        },
        false);
    // The type's old query is deleted only after all new lines have been inserted.
    elimino_consulta(tipoDoc);
    con_mensaje(
        QStringLiteral("No se pudo guardar la nueva consulta de impresion (2)"),
        [&] {
            // One update moves all the staged lines to the type, so it never stays with just some
            // of them.
            ejecuto(consDNA, {"update IMPTE007 set", "tipo = " + num(tipoDoc), "where tipo = " + num(kTipoProvisorio)});
        },
        false);
    // This is reached only when every step succeeded: each failure above throws first.
    t.confirmo();
}
