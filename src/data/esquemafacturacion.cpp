// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/esquemafacturacion.h"

#include "data/esquemabase.h"
#include "data/timpquery.h"

#include <QRegularExpression>

const QList<TablaFacturacion> &tablas_facturacion()
{
    // Columns as the latest upgrade step leaves them. Client names are 240
    // wide: the steps widened them to 240 and never narrow them again.
    static const QList<TablaFacturacion> tablas{
        // invoices and electronic debit notes
        {"TR000043",
         {"codigo integer", "numero integer", "TipoCFE varchar(3)", "serie varchar(3)", "empresa varchar(200)",
          "fecha date", "cliente varchar(240)", "cod_cli integer", "moneda integer", "total double",
          "saldo double", "anulado integer", "formapago integer", "referencia varchar(100)",
          "referencia_2 varchar(100)", "vencimiento date", "ClausulaVenta varchar(3)", "ModVenta integer",
          "Via_Transp integer", "CompraID varchar(50)"},
         {{"TR000043PX", "codigo", true}}},
        // their lines; numero is the header's codigo
        {"TR000044",
         {"numero integer", "item integer", "cod_concepto integer", "concepto varchar(240)", "unidad varchar(4)",
          "cantidad double", "iva integer", "CodRet varchar(8)", "tasaRet double", "MntSujetoaRet double",
          "ValRetPerc double", "importe double", "TasaIVA double", "ivaIndicador integer"},
         {{"TR000044PX", "numero, item", false}}},
        // current-account movements
        {"TR000045",
         {"codigo integer", "cod_cli integer", "cliente varchar(240)", "tipo varchar(1)", "moneda integer",
          "numero integer", "importe double", "fecha date"},
         {{"TR000045PX", "codigo", true}}},
        // receipts
        {"TR000046",
         {"numero integer", "fecha date", "cod_cli integer", "cliente varchar(240)", "moneda integer",
          "total double", "anulado integer"},
         {{"TR000046PX", "numero", true}}},
        {"TR000047",
         {"numero integer", "item integer", "concepto varchar(240)", "factura integer", "importe double",
          "comision double"},
         {{"TR000047PX", "numero, item", false}}},
        // document counters and copies
        {"TR000050",
         {"tipo varchar(1)", "numera integer", "numero integer", "copias integer", "impr_vias integer"},
         {}},
        // credit notes; lines name the note by its codigo
        {"TR000051",
         {"codigo integer", "numero integer", "TipoCFE varchar(3)", "serie varchar(3)", "fecha date",
          "cod_cli integer", "cliente varchar(240)", "empresa varchar(200)", "moneda integer", "total double",
          "anulado integer"},
         {{"TR000051PX", "codigo", true}}},
        {"TR000052",
         {"numero integer", "item integer", "factura integer", "cod_concepto integer", "descripcion varchar(240)",
          "iva integer", "importe double", "TasaIVA double", "precioUnitario double", "facturaItem integer",
          "ivaIndicador integer", "cantidad double"},
         {{"TR000052PX", "numero, item", false}}},
        // commission rate per company
        {"TR000053", {"empresa varchar(200)", "valor double"}, {}},
        // copy names, inserted by position: via first
        {"TR000054", {"via integer", "descripcion varchar(100)"}, {}},
        // paper debit notes
        {"TR000055",
         {"numero integer", "fecha date", "cliente integer", "moneda integer", "total double", "anulado integer"},
         {{"TR000055PX", "numero", true}}},
        {"TR000056",
         {"numero integer", "item integer", "credito integer", "descripcion varchar(240)", "iva integer",
          "importe double"},
         {}},
        // billing concepts
        {"TR000062",
         {"codigo integer", "nombre varchar(80)", "LIQ_IVA integer", "ivaIndicador integer"},
         {{"TR000062PX", "codigo", true}}},
        // invoice-to-CRT links
        {"TR000063", {"factura integer", "cod_crt integer"}, {}},
        // tax rates by validity ("IVA", "IVAMIN"), kept by hand
        {"TR000064", {"impuesto varchar(10)", "hasta varchar(8)", "valor double"}, {}},
        // addenda of invoices ("F") and credit notes ("C")
        {"TR000065",
         {"tipo varchar(3)", "codigo integer", "orden integer", "texto varchar(200)"},
         {{"TR000065PX", "tipo, codigo, orden", false}}},
        // text definitions; kind 1 = invoice line templates
        {"TR600097", {"tipo integer", "orden integer", "texto varchar(240)"}, {}},
        // payment instruments of receipts; banco is the older bank-name column
        {"C0000016",
         {"codigo integer", "recibo integer", "documento varchar(50)", "IDBanco integer", "banco varchar(100)",
          "numero varchar(30)", "moneda integer", "vencimiento date", "importe double", "tipocambio double",
          "sucursal varchar(50)", "librador varchar(100)", "nro_cuenta varchar(50)"},
         {{"C0000016PX", "codigo", true}}},
        // readjustable unit values
        {"DUA00073", {"nombre varchar(100)", "fecha varchar(8)", "valor double"}, {}},
        // the settings row (its object inserts the row)
        {"CONFIG_FACT",
         {"empresa varchar(200)", "concepto_oblig integer", "concepto_valorNulo integer", "caractlinea integer",
          "adendaMultiplePorDefecto integer", "EnvioRecibos integer", "mail_host varchar(200)",
          "mail_port integer", "mail_usuario varchar(200)", "mail_password varchar(200)",
          "mail_remitente varchar(200)", "mail_nombre varchar(200)", "mail_validar integer",
          "mail_copia varchar(200)"},
         {}},
    };
    return tablas;
}

QString tipo_en_motor(const QString &tipo, const QString &motor)
{
    if (tipo == u"double") {
        if (motor == u"POSTGRESQL" || motor == u"INTERBASE" || motor == u"ORACLE")
            return QStringLiteral("double precision");
        if (motor == u"SQLSERVER")
            return QStringLiteral("float");
        return QStringLiteral("double");
    }
    if (tipo == u"date" && motor == u"SQLSERVER")
        return QStringLiteral("datetime");
    return tipo;
}

QStringList ddl_tabla_facturacion(const TablaFacturacion &tabla, const QString &motor)
{
    QStringList columnas;
    for (const QString &c : tabla.columnas) {
        const qsizetype blanco = c.indexOf(u' ');
        columnas << c.left(blanco) + u' ' + tipo_en_motor(c.mid(blanco + 1), motor);
    }
    QStringList ddl{QStringLiteral("create table %1 (%2)").arg(tabla.nombre, columnas.join(QStringLiteral(", ")))};
    for (const IndiceFacturacion &i : tabla.indices) {
        ddl << QStringLiteral("create %1index %2 on %3 (%4)")
                   .arg(i.unico ? QStringLiteral("unique ") : QString(), i.nombre, tabla.nombre, i.columnas);
    }
    return ddl;
}

QStringList script_tablas_facturacion(const QString &motor)
{
    QStringList script;
    for (const TablaFacturacion &t : tablas_facturacion())
        script << ddl_tabla_facturacion(t, motor);
    script << QStringLiteral("create table config01 (ult_act_fact integer)")
           << QStringLiteral("insert into config01 (ult_act_fact) select %1 where not exists (select * from config01)")
                  .arg(kUltimaActualizacion);
    return script;
}

QStringList ejecuto_script_tablas(DBConn *db, const QStringList &lineas)
{
    static const QRegularExpression tabla(QStringLiteral("^\\s*create\\s+table\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indice(QStringLiteral("^\\s*create\\s+(?:unique\\s+)?index\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList fallas;
    TImpQuery q(db);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString sql = lineas.at(i).trimmed();
        if (sql.isEmpty())
            continue;
        if (const auto m = tabla.match(sql); m.hasMatch() && existe_tabla(db, m.captured(1)))
            continue;
        if (const auto m = indice.match(sql); m.hasMatch() && existe_indice(db, m.captured(1)))
            continue;
        q.Close();
        q.SQL().clear();
        q.SQL() << sql;
        try {
            q.ExecSQL();
        } catch (const EDatabaseError &e) {
            fallas << QStringLiteral("%1: %2 -> %3").arg(i + 1).arg(sql, e.message());
        }
    }
    return fallas;
}
