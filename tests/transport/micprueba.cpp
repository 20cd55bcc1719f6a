// SPDX-License-Identifier: LicenseRef-Orvelina
#include "micprueba.h"

#include "transport/mic.h"

namespace {
// Dates are compared by day only, as yyyyMMdd, so the time of day and the zone never enter the
// text.
QString fecha(const QDateTime &f) { return f.date().toString("yyyyMMdd"); }
} // namespace

// Every field gets a value other than its default, so a round trip that drops, swaps or truncates
// a column shows up as a difference in what contenido returns.
void lleno_mic(mic &m, int crt1, int crt2)
{
    m.inicializo();
    m.numero = "M-0001";
    m.empresa = 3;
    m.numero_dna = "24UY0001";
    m.tipo = 1;
    m.tipo_transp = 2;
    m.estado = 1;
    m.deposito = "D1";
    m.fecha_manif = "20240301";
    m.fecha_cruce = QDate(2024, 3, 2).startOfDay();
    m.fecha_llegada = QDate(2024, 3, 4).startOfDay();
    m.fecha_emision = QDate(2024, 3, 1).startOfDay();
    m.dias = 2;
    m.tipo_reg = "A";
    // The apostrophe and the ampersand check that text with quote and escape characters comes back
    // unchanged.
    m.Observaciones = "D'ARC & HIJOS";
    m.camion = 5;
    m.semi = 6;
    m.ciudad_partida = 11;
    m.ciudad_destino = 12;
    m.ciudad_salida = 13;
    m.ciudad_entrada = 14;
    m.aduana_ingreso = 21;
    m.aduana_partida = 22;
    m.aduana_entrada = 23;
    m.aduana_destino = 24;
    m.lugar_op_entrada = 31;
    m.lugar_op_destino = 32;
    m.transito = true;
    m.modificado = false;
    m.pais_origen = 858;
    m.pais_destino = 32;
    m.chofer = 41;
    m.segundoChofer = 42;
    m.cantidadPasajeros = 1;
    m.mic_aut = 1;
    m.lastre_aut = 7;
    // A route of 240 characters, so a load that shortens long text shows.
    m.ruta1 = QString(240, 'R');
    m.ruta2 = "RUTA 2";
    m.ruta3 = "RUTA 3";
    m.celular = "099123456";
    m.numerado = true;
    m.tipo_doc_pre = 4;
    m.tipo_transp_doc_pre = 5;
    m.tipo_mic_doc_pre = 6;
    m.nro_mic_doc_pre = "PRE-9";
    m.depo_mic_doc_pre = "DP";
    m.fecha_mic_doc_pre = QDate(2024, 2, 28).startOfDay();
    m.gex_doc_pre = "GEX";
    // The official date is kept as text of fourteen digits, not as a QDateTime, and is compared as
    // stored.
    m.FechaOficializacion = "20240305120000";
    m.OficializaWeb = true;

    // n numbers the two CRTs 1 and 2, and the other numbers come from it: CRT 2 gets numero_dna 2,
    // image 102, sec_imagen 2, imagen_num 202 and sec_imagen_num 3.
    int n = 0;
    for (int cod : {crt1, crt2}) {
        ++n;
        Mic_CRT *c = m.crts.agrego_crt(cod);
        c->numero_dna = n;
        c->imagen = 100 + n;
        c->sec_imagen = n;
        c->imagen_num = 200 + n;
        c->sec_imagen_num = n + 1;
        for (int linea : {1, 2}) {
            Mic_linea *l = c->lineas.agrego_linea(linea);
            l->bultos = linea == 1 ? 10 : 4.5;
            l->pesobruto = 1000.25 * linea;
            l->valor = 1500.5;
            l->monto_flete = 120.75;
            l->monto_seguro = 12.5;
            l->tipoBulto = "CAJ";
            l->numerado = linea == 2;
            // Each line is placed, with all its packages, in the container named after its CRT
            // (CONT1 or CONT2), the same names given to the containers added below.
            l->Asoc_Cont.agregar_aso(QString("CONT%1").arg(n), l->bultos);
        }
        // The CRT's image list holds the same image number as its imagen field, 100 + n.
        c->imagenes.add_imagen(100 + n);
    }
    // Container k has the name the lines use, a gross weight of 2200.5·k (2200.5 and 4401), is
    // full only for k 1, and has seals only in slots 0 and 8.
    for (int k : {1, 2}) {
        Contenedor *c = m.Contenedores.add();
        c->numero = QString("CONT%1").arg(k);
        c->calificador = "HC";
        c->tamano = "40";
        c->operacion = "A";
        c->Peso_Bruto = 2200.5 * k;
        c->lleno = k == 1;
        c->precinto[0] = QString("P%1A").arg(k);
        c->precinto[8] = QString("P%1I").arg(k);
    }
    for (const char *p : {"S-1", "S-2", "S-3"})
        m.Precintos.add()->precinto = p;
    // Countries of passage 33 and 34, each code offset by k, and only the second marked as
    // numbered.
    for (int k : {1, 2}) {
        pais_paso *p = m.Paises_Paso.add();
        p->pais = 32 + k;
        p->ciudad_entrada = 50 + k;
        p->aduana_entrada = 60 + k;
        p->lugar_entrada = 70 + k;
        p->ciudad_salida = 80 + k;
        p->aduana_salida = 90 + k;
        p->lugar_salida = 95 + k;
        p->operacion = "A";
        p->numerado = k == 2;
    }
    // A single authorized operator, so the list holds exactly one entry.
    Obj_OEA::TOperadorEconomicoAutorizado *o = m.OEA.add();
    o->Pais = 76;
    o->IdFiscal = "BR-123";
    o->Rol = "EXP";
    o->operacion = "A";
    o->numerado = 1;
}

// Flattens the MIC into lines of '|'-joined fields: the header as three lines, then each part
// under its own prefix, with nested parts indented. Two MICs then compare with one EXPECT_EQ, and
// a mismatch points at the part that differs.
QStringList contenido(const mic &m)
{
    // Bools become 0 or 1, and doubles use QString::number's default 'g' format with six
    // significant digits, e.g. 1000.25 and 4401; values with more digits would be rounded in the
    // text.
    const auto n = [](auto v) { return QString::number(v); };
    QStringList r;
    // codigoID is not set by lleno_mic, so this field shows the key the MIC has after a save or a
    // load.
    r << QStringList{n(m.codigoID),
                     m.numero,
                     n(m.empresa),
                     m.numero_dna,
                     n(m.tipo),
                     n(m.tipo_transp),
                     n(m.estado),
                     m.deposito,
                     m.fecha_manif,
                     fecha(m.fecha_cruce),
                     fecha(m.fecha_llegada),
                     fecha(m.fecha_emision),
                     n(m.dias),
                     m.tipo_reg,
                     m.Observaciones,
                     n(m.camion),
                     n(m.semi)}
             .join('|');
    r << QStringList{n(m.ciudad_partida),    n(m.ciudad_destino),   n(m.ciudad_salida),  n(m.ciudad_entrada),
                     n(m.aduana_ingreso),    n(m.aduana_partida),   n(m.aduana_entrada), n(m.aduana_destino),
                     n(m.lugar_op_entrada),  n(m.lugar_op_destino), n(m.transito),       n(m.modificado),
                     n(m.pais_origen),       n(m.pais_destino),     n(m.chofer),         n(m.segundoChofer),
                     n(m.cantidadPasajeros), n(m.mic_aut),          n(m.lastre_aut)}
             .join('|');
    r << QStringList{m.ruta1,
                     m.ruta2,
                     m.ruta3,
                     m.celular,
                     n(m.numerado),
                     n(m.tipo_doc_pre),
                     n(m.tipo_transp_doc_pre),
                     n(m.tipo_mic_doc_pre),
                     m.nro_mic_doc_pre,
                     m.depo_mic_doc_pre,
                     fecha(m.fecha_mic_doc_pre),
                     m.gex_doc_pre,
                     m.FechaOficializacion,
                     n(m.OficializaWeb)}
             .join('|');
    // Parts are walked by index through count and get_item, in their stored order, so a load that
    // reorders them also shows.
    for (int i = 0; i < m.crts.count(); ++i) {
        const Mic_CRT &c = *m.crts.get_item(i);
        // numero_crt and operacion are not set by lleno_mic, so these fields show what the list
        // itself fills in.
        r << "crt " + QStringList{n(c.cod_crt), c.numero_crt,    c.operacion,     n(c.numero_dna),
                                  n(c.imagen),  n(c.sec_imagen), n(c.imagen_num), n(c.sec_imagen_num)}
                          .join('|');
        for (int j = 0; j < c.lineas.count(); ++j) {
            const Mic_linea &l = *c.lineas.get_item(j);
            r << "  linea " + QStringList{n(l.linea),        n(l.bultos), n(l.pesobruto), n(l.valor), n(l.monto_flete),
                                          n(l.monto_seguro), l.tipoBulto, n(l.numerado),  l.operacion}
                                  .join('|');
            for (int k = 0; k < l.Asoc_Cont.count(); ++k) {
                const aso_linea_conten &a = *l.Asoc_Cont.get_item(k);
                r << "    en " + QStringList{a.contenedor, n(a.bultos), a.operacion, n(a.numerado)}.join('|');
            }
        }
        for (int j = 0; j < c.imagenes.count(); ++j) {
            const mic_crt_imagen &im = *c.imagenes.get_item(j);
            r << "  imagen " + QStringList{n(im.imagen), n(im.secuencial), im.operacion}.join('|');
        }
    }
    for (int i = 0; i < m.Contenedores.count(); ++i) {
        const Contenedor &c = *m.Contenedores.get_item(i);
        QStringList campos{c.numero, c.calificador, c.tamano, c.operacion, n(c.Peso_Bruto), n(c.lleno)};
        // Every seal slot is printed, the empty ones too, so a seal that moves to another slot
        // changes the text.
        for (const QString &p : c.precinto)
            campos << p;
        r << "contenedor " + campos.join('|');
    }
    for (int i = 0; i < m.Precintos.count(); ++i)
        r << "precinto " + m.Precintos.get_item(i)->precinto;
    for (int i = 0; i < m.Paises_Paso.count(); ++i) {
        const pais_paso &p = *m.Paises_Paso.get_item(i);
        r << "paso " + QStringList{n(p.pais),          n(p.ciudad_entrada), n(p.aduana_entrada),
                                   n(p.lugar_entrada), n(p.ciudad_salida),  n(p.aduana_salida),
                                   n(p.lugar_salida),  p.operacion,         n(p.numerado)}
                           .join('|');
    }
    for (int i = 0; i < m.OEA.count(); ++i) {
        const auto &o = *m.OEA.get_item(i);
        r << "oea " + QStringList{n(o.Pais), o.IdFiscal, o.Rol, o.operacion, n(o.numerado)}.join('|');
    }
    return r;
}
