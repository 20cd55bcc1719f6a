// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/propietarios.h"

#include "data/sentencias.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"
#include "masterdata/tipo_doc_personal.h"


using namespace patron;
using namespace sql;

propietarios::propietarios(DBConn *db) : cons(db)
{
    se_creo_tabla = false;
    if (!existe_tabla()) {
        creo_tabla();
        creo_indices();
        se_creo_tabla = true;
    }
}

void propietarios::vinculo(paises *p, Tipo_Doc_Personal *td)
{
    paises_ = p;
    tipos_doc_ = td;
}

bool propietarios::existe_tabla()
{
    return sondeo(cons, {"select codigo from TR600006", "where codigo=0"});
}

void propietarios::creo_tabla()
{
    ejecuto(cons, create_table("TR600006", {"codigo integer", "nombre varchar(240)", "direccion varchar(240)",
                                            "pais integer", "tipo_doc integer", "nro_doc varchar(50)",
                                            "tipo_doc_rep integer", "nro_doc_rep varchar(50)",
                                            "telefono1 varchar(50)", "telefono2 varchar(50)", "fax varchar(50)",
                                            "rol varchar(50)", "email varchar(240)", "contacto varchar(240)"}));
}

void propietarios::creo_indices()
{
    ejecuto_cada(cons, {{"create unique index TR600006PX on TR600006 (codigo)"},
                        {"create index TR600006X01 on TR600006 (nombre)"}});
}

bool propietarios::cargo_propietario(const QString &n)
{
    const int c = doy_codigo(n);
    return c != 0 && cargo(c);
}

bool propietarios::cargo(int cod)
{
    const bool hay = abro(cons, {"select * from TR600006 where codigo=" + QString::number(cod)});
    if (hay) {
        codigo = cons.FieldByName("codigo").AsInteger();
        nombre = cons.FieldByName("nombre").AsString();
        direccion = cons.FieldByName("direccion").AsString();
        pais = cons.FieldByName("pais").AsInteger();
        tipo_doc = cons.FieldByName("tipo_doc").AsInteger();
        nro_doc = cons.FieldByName("nro_doc").AsString();
        tipo_doc_rep = cons.FieldByName("tipo_doc_rep").AsInteger();
        nro_doc_rep = cons.FieldByName("nro_doc_rep").AsString();
        telefono1 = cons.FieldByName("telefono1").AsString();
        telefono2 = cons.FieldByName("telefono2").AsString();
        fax = cons.FieldByName("fax").AsString();
        contacto = cons.FieldByName("contacto").AsString();
        email = cons.FieldByName("email").AsString();
        rol = cons.FieldByName("rol").AsString();
    }
    cons.Close();
    return hay;
}

void propietarios::cargo_combo(QComboBox *combo)
{
    patron::cargo_combo(combo, cons, {"select nombre,codigo from TR600006", "order by nombre"},
                        FormaCombo("nombre").codigo("codigo").item_vacio());
}

void propietarios::bajo(const QString &n)
{
    // Only the owner the name finds: two owners may share a name, and the
    // other one is no part of this deletion.
    const int c = doy_codigo(n);
    if (c != 0)
        eliminar(c);
}

void propietarios::salvo()
{
    if (codigo == 0)
        codigo = proximo_codigo(cons, "TR600006");
    ejecuto(cons, {"update TR600006 set ",
                   "direccion=" + cons.StrQuoted(direccion) + ",",
                   "nombre=" + cons.StrQuoted(nombre) + ",",
                   "pais=" + QString::number(pais) + ",",
                   "tipo_doc=" + QString::number(tipo_doc) + ",",
                   "nro_doc=" + cons.StrQuoted(nro_doc) + ",",
                   "tipo_doc_rep=" + QString::number(tipo_doc_rep) + ",",
                   "nro_doc_rep=" + cons.StrQuoted(nro_doc_rep) + ",",
                   "telefono1=" + cons.StrQuoted(telefono1) + ",",
                   "telefono2=" + cons.StrQuoted(telefono2) + ",",
                   "fax=" + cons.StrQuoted(fax) + ",",
                   "email=" + cons.StrQuoted(email) + ",",
                   "rol=" + cons.StrQuoted(rol) + ",",
                   "contacto=" + cons.StrQuoted(contacto),
                   "where codigo=" + QString::number(codigo)});
}

void propietarios::inicializo()
{
    codigo = pais = tipo_doc = tipo_doc_rep = 0;
    for (QString *s : {&nombre, &direccion, &nro_doc, &nro_doc_rep, &telefono1, &telefono2, &fax, &contacto,
                       &email, &rol})
        s->clear();
}

int propietarios::doy_codigo(const QString &n)
{
    return doy_entero(cons, {"select codigo from TR600006 where nombre=" + cons.StrQuoted(n)});
}

QString propietarios::doy_nombre(int cod)
{
    return doy_texto(cons, {"select nombre from TR600006 where codigo=" + QString::number(cod)});
}

bool propietarios::existe_nombre(const QString &n, int cod)
{
    return hay_fila(cons, {"select codigo from TR600006 where nombre=" + cons.StrQuoted(n),
                           "and codigo<>" + QString::number(cod)});
}

void propietarios::eliminar(int cod)
{
    ejecuto(cons, {"delete from  TR600006 where codigo=" + QString::number(cod)});
}

void propietarios::listaParaExportar(QTreeWidget *lista)
{
    auto campo = [this](const char *c) { return cons.FieldByName(c).AsString(); };
    auto tipo = [this](const char *c) {
        return tipos_doc_ ? tipos_doc_->doy_nombre(cons.FieldByName(c).AsInteger()) : QString();
    };
    cargo_lista(
        lista, cons, {"select * from  TR600006", "order by nombre"},
        [&]() -> std::optional<QStringList> {
            return QStringList{campo("nombre"),
                               campo("direccion"),
                               paises_ ? paises_->doy_nombre(cons.FieldByName("pais").AsInteger()) : QString(),
                               tipo("tipo_doc"),
                               campo("nro_doc"),
                               tipo("tipo_doc_rep"),
                               campo("nro_doc_rep"),
                               campo("telefono1"),
                               campo("telefono2"),
                               campo("fax"),
                               campo("contacto"),
                               campo("email"),
                               campo("rol")};
        },
        Marca::Tildada);
}
