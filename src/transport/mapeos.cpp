// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/mapeos.h"

#include "data/dbconn.h"
#include "data/sentencias.h"
#include "masterdata/patron.h"

#include <QComboBox>

using namespace patron;
using namespace sql;

QString te_traduccion::doy_codigo_interno(const QString &n)
{
    const QString codigo = abro(cons, {"select * from " + tabla_ + " where " + columna_ + "=" + cons.StrQuoted(n)})
                               ? cons.FieldByName("codigo").AsString()
                               : sinFila_;
    cons.Close();
    return codigo;
}

void te_traduccion::alta(const QString &nombre, const QString &cod)
{
    const bool existe = hay_fila(cons, {"select * from " + tabla_, " where " + columna_ + "=" + cons.StrQuoted(nombre)});
    if (!existe)
        ejecuto(cons, {"insert into " + tabla_ + " (" + columna_ + ",codigo) values(" + cons.StrQuoted(nombre) + "," +
                       cons.StrQuoted(cod) + ")"});
    else
        ejecuto(cons, {"update " + tabla_ + " set codigo=" + cons.StrQuoted(cod) + " where " + columna_ + "=" +
                       cons.StrQuoted(nombre)});
}

bool remolques::abro_matricula(const QString &mat)
{
    return abro(cons, {"select * from TR000011 where matricula=" + cons.StrQuoted(mat)});
}

QString remolques::letra_tipo(const QString &mat, const QString &vacio)
{
    if (!abro_matricula(mat)) {
        cons.Close();
        return QString();
    }
    QString t = cons.FieldByName("tipo").AsString();
    cons.Close();
    if (t.isEmpty())
        t = vacio;
    return t.left(1).toUpper();
}

bool remolques::acoplado(const QString &mat) { return letra_tipo(mat, "X") == u"A"; }

bool remolques::semi(const QString &mat) { return letra_tipo(mat, "S") == u"S"; }

bool remolques::cargo_remolque(const QString &mat)
{
    if (!abro_matricula(mat)) {
        cons.Close();
        return false;
    }
    matricula = mat;
    marca = cons.FieldByName("marca").AsString().trimmed();
    codigo = cons.FieldByName("codigo").AsString().trimmed();
    tipo = cons.FieldByName("tipo").AsString();
    propietario = cons.FieldByName("propietario").AsString();
    if (datos_remolque_ampliados) {
        capcarga = cons.FieldByName("capcarga").AsFloat();
        volcarga = cons.FieldByName("volcarga").AsFloat();
        bse = cons.FieldByName("bse").AsString();
        mtop = cons.FieldByName("mtop").AsString();
    }
    cons.Close();
    return true;
}

void remolques::salvo()
{
    const QString plate = cons.StrQuoted(matricula);
    const bool existe = abro_matricula(matricula);
    cons.Close();
    if (!existe)
        ejecuto(cons, {"insert into TR000011 (matricula) values (" + plate + ")"});
    if (codigo.isEmpty())
        codigo = " ";
    if (marca.isEmpty())
        marca = " ";
    QStringList sql{"update TR000011 set ", "marca=" + cons.StrQuoted(marca) + ",", "codigo=" + cons.StrQuoted(codigo) + ","};
    if (datos_remolque_ampliados)
        sql << " capcarga=" + cons.FloatToStr(capcarga) + "," << " volcarga=" + cons.FloatToStr(volcarga) + ","
            << " bse=" + cons.StrQuoted(bse) + "," << " mtop=" + cons.StrQuoted(mtop) + ",";
    sql << "propietario=" + cons.StrQuoted(propietario) + "," << "tipo=" + cons.StrQuoted(tipo)
        << "where matricula=" + plate;
    ejecuto(cons, sql);
}

void remolques::cargo_combo(QComboBox *combo)
{
    combo->clear();
    preparo(cons, {"select * from TR000011"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        combo->addItem(cons.FieldByName("matricula").AsString());
    cons.Close();
}

void remolques::cargo_lista(QStringList &lista)
{
    lista.clear();
    preparo(cons, {"select matricula from TR000011", "order by matricula"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        lista << cons.FieldByName("matricula").AsString();
    cons.Close();
}

void remolques::bajo(const QString &mat)
{
    ejecuto(cons, {"delete from TR000011 where matricula=" + cons.StrQuoted(mat)});
}
