// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/clientes.h"

#include "common/dialogs.h"
#include "data/sentencias.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTreeWidget>
#include <vector>

using namespace patron;
using namespace sql;

namespace {

// The wait cursor while a long list is read.
class CursorEspera {
public:
    CursorEspera()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CursorEspera()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};
} // namespace

clientes::clientes(DBConn *db, DBConn *dbFact_) : TClienteFacturacion(db), consFlete(db), cons1(db), dbFact(dbFact_)
{
    if (!sondeo(consFlete, {"select nombre from TR600001", "where codigo=0"})) {
        ejecuto_cada(consFlete, {create_table("TR600001", {"codigo integer", "nombre varchar(240)",
                                                           "domicilio varchar(240)", "pais integer",
                                                           "tipo_doc integer", "nro_doc varchar(30)",
                                                           "CIUNOM varchar(100)", "telefono varchar(100)",
                                                           "telefono2 varchar(100)", "fax varchar(100)",
                                                           "contacto varchar(100)", "contacto2 varchar(100)",
                                                           "mail varchar(200)", "despachante integer",
                                                           "facturacion integer"}),
                                 {"create unique index TR600001PX on TR600001 (codigo)"},
                                 {"create index TR600001X01 on TR600001 (nombre)"}});
    }
    consFlete.Close();
    migro_clientes_flete();
}

int clientes::tipo_dgi_de_local(int tipoDocumento)
{
    switch (tipoDocumento) {
    case tdCedula:
        return 3;
    case tdRut:
        return 2;
    case tdPasaporte:
        return 5;
    default:
        return 0;
    }
}

void clientes::deduzco_tipo_dgi()
{
    if (TipoDocumentoDGI == 0)
        TipoDocumentoDGI = tipo_dgi_de_local(TipoDocumento);
}

void clientes::migro_clientes_flete()
{
    if (doy_proximo_codigo() != 1)
        return;
    struct Fila {
        int codigo;
        QString nombre, domicilio, nro_doc;
        int tipo_doc, pais;
    };
    // Read first: every save below replaces the text of the query objects.
    std::vector<Fila> filas;
    abro(consFlete, {"select * from TR600001"});
    while (!consFlete.Eof()) {
        filas.push_back({consFlete.FieldByName("codigo").AsInteger(), consFlete.FieldByName("nombre").AsString(),
                         consFlete.FieldByName("domicilio").AsString(), consFlete.FieldByName("nro_doc").AsString(),
                         consFlete.FieldByName("tipo_doc").AsInteger(), consFlete.FieldByName("pais").AsInteger()});
        consFlete.Next();
    }
    consFlete.Close();
    for (const Fila &f : filas) {
        inicializo();
        Nombre = f.nombre;
        Direccion = f.domicilio;
        NumeroDocumento = f.nro_doc;
        TipoDocumento = f.tipo_doc;
        Inactivo = false;
        NumeroDocumentoEFact = f.nro_doc;
        Pais = f.pais;
        diasCredito = 30;
        // The freight code is kept; a code of 0 takes the next free one.
        Codigo = cons1.ProximoCodigo("IClientes", f.codigo, "codigo");
        TClienteFacturacion::salvo(false); // a client that fails is passed over
    }
}

void clientes::inicializo()
{
    TClienteFacturacion::inicializo();
    ciudad.clear();
    telefono1.clear();
    telefono2.clear();
    fax.clear();
    contacto1.clear();
    contacto2.clear();
    email.clear();
    facturacion = 0;
    Despachante = 0;
}

void clientes::leo_flete()
{
    if (abro(consFlete, {"select * from TR600001 where codigo=" + num(Codigo)})) {
        ciudad = consFlete.FieldByName("ciunom").AsString();
        telefono1 = consFlete.FieldByName("telefono").AsString();
        telefono2 = consFlete.FieldByName("telefono2").AsString();
        fax = consFlete.FieldByName("fax").AsString();
        contacto1 = consFlete.FieldByName("contacto").AsString();
        contacto2 = consFlete.FieldByName("contacto2").AsString();
        facturacion = consFlete.FieldByName("facturacion").AsInteger();
        Despachante = consFlete.FieldByName("despachante").AsInteger();
        email = consFlete.FieldByName("mail").AsString();
    }
    consFlete.Close();
}

bool clientes::cargo_por_id(int codigo, bool conAdenda)
{
    if (!TClienteFacturacion::cargo(codigo, conAdenda))
        return false;
    leo_flete();
    deduzco_tipo_dgi();
    return true;
}

bool clientes::cargo(int codigo, bool conAdenda)
{
    const bool hay = TClienteFacturacion::cargo(codigo, conAdenda);
    if (hay)
        leo_flete();
    deduzco_tipo_dgi();
    return hay;
}

bool clientes::cargo(const QString &nombre, bool conAdenda)
{
    const int codigo = DoyCodigo(nombre);
    const bool hay = TClienteFacturacion::cargo(codigo, conAdenda);
    if (hay) {
        if (abro(consFlete, {"SELECT ciunom", "FROM TR600001", "WHERE codigo = " + num(codigo)}))
            ciudad = consFlete.FieldByName("ciunom").AsString();
        consFlete.Close();
    }
    deduzco_tipo_dgi();
    return hay;
}

bool clientes::cargo_nombre(const QString &nombre, bool conAdenda)
{
    return cargo_por_id(DoyCodigo(nombre), conAdenda);
}

bool clientes::cargo_por_ruc(const QString &rut, bool conAdenda)
{
    return cargo_por_id(DoyCodigoPorTipoYNroDoc(tdRut, rut), conAdenda);
}

void clientes::cargo_viejo(const QString &nombre, paises &pais)
{
    inicializo();
    if (!abro(consFlete, {"select * from TR000001", "where nombre=" + consFlete.StrQuoted(nombre)})) {
        consFlete.Close();
        return;
    }
    const QString nombrePais = consFlete.FieldByName("pais").AsString();
    ciudad = consFlete.FieldByName("ciunom").AsString();
    fax = consFlete.FieldByName("fax").AsString();
    contacto1 = consFlete.FieldByName("contacto").AsString();
    email = consFlete.FieldByName("mail").AsString();
    facturacion = consFlete.FieldByName("facturacion").AsInteger();
    Despachante = consFlete.FieldByName("despac").AsInteger();
    consFlete.Close();
    Nombre = nombre;
    Pais = pais.doy_codigo(nombrePais);
    telefono2.clear();
    contacto2.clear();
}

bool clientes::salvo(bool conAdenda)
{
    if (!TClienteFacturacion::salvo(conAdenda))
        return false;
    TImpQuery &q = consFlete;
    try {
        // Updated in place: other software keeps columns of its own here.
        if (!hay_fila(q, {"select codigo from TR600001", "where codigo=" + num(Codigo)}))
            ejecuto(q, {"insert into TR600001 (codigo) values (" + num(Codigo) + ")"});
        ejecuto(q, {"update TR600001 set ",
                    "nombre=" + q.StrQuoted(Nombre) + ",",
                    "domicilio=" + q.StrQuoted(Direccion) + ",",
                    "tipo_doc=" + num(TipoDocumento) + ",",
                    "nro_doc=" + q.StrQuoted(NumeroDocumento) + ",",
                    "telefono=" + q.StrQuoted(telefono1) + ",",
                    "pais=" + num(Pais) + ",",
                    "ciunom=" + q.StrQuoted(ciudad) + ",",
                    "telefono2=" + q.StrQuoted(telefono2) + ",",
                    "fax=" + q.StrQuoted(fax) + ",",
                    "contacto=" + q.StrQuoted(contacto1) + ",",
                    "contacto2=" + q.StrQuoted(contacto2) + ",",
                    "mail=" + q.StrQuoted(email) + ",",
                    "facturacion=" + num(facturacion) + ",",
                    "despachante=" + num(Despachante),
                    "where codigo=" + num(Codigo)});
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool clientes::esRuc(int tipoDocumento) const
{
    return TipoDocumentoDGI != 0 ? TipoDocumentoDGI == 2 : tipoDocumento == tdRut;
}

bool clientes::esCedula(int tipoDocumento) const
{
    return TipoDocumentoDGI != 0 ? TipoDocumentoDGI == 3 : tipoDocumento == tdCedula;
}

bool clientes::validar_datos_dgi()
{
    const QChar cr(13);
    QString faltan;
    if (Direccion.trimmed().isEmpty())
        faltan += QStringLiteral("Debe indicar Direccion del Receptor") + cr;
    if (ciudad.trimmed().isEmpty())
        faltan += QStringLiteral("Debe indicar Ciudad del Receptor") + cr;
    if (Pais == 0)
        faltan += QStringLiteral("Debe indicar Pais del Receptor") + cr;
    if (faltan.isEmpty())
        return true;
    orv::dialogs().message(orv::MsgKind::Information, QCoreApplication::applicationName(),
                           Nombre + QStringLiteral(" : ") + faltan, orv::MsgButtons::Ok);
    return false;
}

void clientes::cargo_combo(QComboBox *combo, bool todos)
{
    CursorEspera espera;
    TCliente::cargo_combo(combo, todos);
}

void clientes::cargo_combo_factura(QComboBox *combo)
{
    CursorEspera espera;
    patron::cargo_combo(combo, consFlete,
                        {"select ic.codigo, ic.nombre", "from IClientes ic,TR600001 c", "where ic.codigo = c.codigo",
                         "and (c.facturacion > 0", ")", "order by ic.nombre"},
                        FormaCombo("nombre").codigo("codigo").omitir_vacios().en_mayusculas());
}

void clientes::cargo_lv_factura(QTreeWidget *lista)
{
    lista->setUpdatesEnabled(false);
    lista->clear();
    abro(consFlete, {"select ic.codigo, ic.nombre", "from IClientes ic,TR600001 c", "where ic.codigo = c.codigo",
                     "and c.facturacion > 0", "order by ic.nombre"});
    while (!consFlete.Eof()) {
        QTreeWidgetItem *item = agrego_item(lista, consFlete.FieldByName("nombre").AsString(), {});
        item->setData(0, Qt::UserRole, consFlete.FieldByName("codigo").AsInteger());
        consFlete.Next();
    }
    consFlete.Close();
    lista->setUpdatesEnabled(true);
}
