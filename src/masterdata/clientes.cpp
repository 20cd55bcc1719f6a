// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/clientes.h"

#include "common/error.h"
#include "data/campos.h"
#include "data/conexionesrevisadas.h"
#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/paises.h"
#include "masterdata/patron.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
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

// The connections, by their names of their own in the process, whose client
// master was checked: the freight clients are copied into an empty master
// once, when the shared objects are made, and the two clients objects are
// made one after the other.
ConexionesRevisadas &maestros_revisados()
{
    static ConexionesRevisadas conexiones;
    return conexiones;
}

// Workstations starting at once on an empty master copy the freight
// clients one after the other, so that the later one finds the copy done
// instead of copying every client again. SQLite's transaction takes the write
// lock as it begins; on a server the session holds the turn until the copy's
// transaction has ended.
constexpr qint64 kTurnoCopia = 0x4F5256434C494553; // the copy of the freight clients

} // namespace

clientes::clientes(DBConn *db, DBConn *dbFact_) : TClienteFacturacion(db), consFlete(db), cons1(db), dbFact(dbFact_)
{
    aseguro_tabla(consFlete, tablas::TR600001);
    consFlete.Close();
    migro_clientes_flete();
}

QList<Campo> clientes::campos_flete()
{
    return {{"CIUNOM", ciudad}, {"telefono", telefono1},      {"telefono2", telefono2},
            {"fax", fax},       {"contacto", contacto1},      {"contacto2", contacto2},
            {"mail", email},    {"facturacion", facturacion}, {"despachante", Despachante}};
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
    const QString conexion = consFlete.Database ? consFlete.Database->connectionName() : QString();
    if (!conexion.isEmpty() && maestros_revisados().contiene(conexion))
        return;
    copio_clientes_flete();
    if (!conexion.isEmpty())
        maestros_revisados().anoto(conexion);
}

void clientes::copio_clientes_flete()
{
    if (doy_proximo_codigo() != 1)
        return;
    struct Fila {
        int codigo = 0;
        QString nombre, domicilio, nro_doc;
        int tipo_doc = 0, pais = 0;
        Campos campos()
        {
            return {tablas::TR600001,
                    {{"codigo", codigo},
                     {"nombre", nombre},
                     {"domicilio", domicilio},
                     {"nro_doc", nro_doc},
                     {"tipo_doc", tipo_doc},
                     {"pais", pais}}};
        }
    };
    // Read first: every save below replaces the text of the query objects.
    std::vector<Fila> filas;
    for (abro(consFlete, lineas_select(Fila().campos())); !consFlete.Eof(); consFlete.Next())
        leo_fila(consFlete, filas.emplace_back().campos());
    consFlete.Close();
    // One transaction: a copy stopped half way leaves the master empty, to
    // be copied whole at the next start, which would otherwise find clients
    // there, take the copy as done and never copy the rest.
    // Another workstation may be copying them at this moment: once its copy
    // has ended, the master is looked at again.
    const TurnoSesion turno(cons1.Database, kTurnoCopia);
    Transaccion t(cons1.Database);
    if (doy_proximo_codigo() != 1) {
        t.confirmo();
        return;
    }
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
        // The freight code is kept; a code of 0 takes one no freight client
        // holds, which a later copy would otherwise take back.
        Codigo = f.codigo != 0 ? cons1.ProximoCodigo("IClientes", f.codigo, "codigo") : reservo_codigo_nuevo();
        TClienteFacturacion::salvo(false); // a client that fails is passed over
    }
    t.confirmo();
}

int clientes::reservo_codigo_nuevo()
{
    // The transport program adds freight parties to TR600001 under codes of
    // its own: a client's code must be free in both tables, or its freight
    // row would be that party's, written over. The insert under the
    // master's unique key decides between two workstations.
    constexpr int kIntentos = 1000;
    int codigo = 1 + std::max(doy_entero(cons1, {"select max(codigo) from iclientes"}),
                              doy_entero(cons1, {"select max(codigo) from TR600001"}));
    for (int intento = 0; intento < kIntentos && codigo > 0; ++intento, ++codigo) {
        if (hay_fila(cons1, {"select codigo from TR600001", "where codigo=" + num(codigo)}))
            continue;
        try {
            ejecuto(cons1, {"insert into iclientes (codigo) values (" + num(codigo) + ")"});
            return codigo;
        } catch (const EDatabaseError &e) {
            if (!e.isUniqueViolation())
                throw;
        }
    }
    throw EOrvError(QStringLiteral("No se encontro un codigo libre para el cliente"));
}

void clientes::inicializo()
{
    TClienteFacturacion::inicializo();
    Campos(tablas::TR600001, campos_flete()).reinicio();
}

void clientes::leo_flete()
{
    cargo_fila(consFlete, {tablas::TR600001, campos_flete()}, {"where codigo=" + num(Codigo)});
}

QHash<int, QString> clientes::nombres(const QList<int> &codigos)
{
    QHash<int, QString> n;
    if (codigos.isEmpty())
        return n;
    QStringList lista;
    for (const int k : codigos)
        lista << num(k);
    TImpQuery q(cons.Database);
    for (abro(q, {QStringLiteral("select codigo, nombre from iclientes"),
                  QStringLiteral("where codigo in (") + lista.join(u',') + u')'});
         !q.Eof(); q.Next()) {
        const int k = q.FieldByName(QStringLiteral("codigo")).AsInteger();
        if (!n.contains(k))
            n.insert(k, q.FieldByName(QStringLiteral("nombre")).AsString());
    }
    q.Close();
    return n;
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
    if (hay)
        cargo_fila(consFlete, {tablas::TR600001, {{"CIUNOM", ciudad}}}, {"WHERE codigo = " + num(codigo)});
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
    // A site that never had the old program has no old client table.
    if (!existe_tabla(consFlete.Database, tablas::TR000001.nombre()))
        return;
    // Every column the start-up's upgrade copies when it brings in a client
    // of the old table, so that a client brought in here is the same
    // client: its address, its document and its telephone too. A column an
    // older table lacks reads as empty.
    TImpQuery &q = consFlete;
    if (!abro(q, {"select * from " + tablas::TR000001.nombre(), "where nombre=" + q.StrQuoted(nombre)})) {
        q.Close();
        return;
    }
    const auto texto = [&q](const char *columna) {
        const QString c = QString::fromLatin1(columna);
        return q.hasField(c) ? q.FieldByName(c).AsString() : QString();
    };
    // The old table may keep numbers as text.
    const auto entero = [&texto](const char *columna) { return TField(QString(), texto(columna)).AsInteger(); };
    Direccion = texto("domicilio");
    TipoDocumento = entero("tipo_doc");
    NumeroDocumento = texto("nro_doc");
    ciudad = texto("ciunom");
    NumeroTelefono = texto("telefono");
    telefono1 = NumeroTelefono;
    fax = texto("fax");
    contacto1 = texto("contacto");
    email = texto("mail");
    facturacion = entero("facturacion");
    Despachante = entero("despac");
    const QString nombrePais = texto("pais");
    q.Close();
    Nombre = nombre;
    Pais = pais.doy_codigo(nombrePais);
    telefono2.clear();
    contacto2.clear();
}

bool clientes::salvo(bool conAdenda)
{
    TImpQuery &q = consFlete;
    // Master, billing data, adenda and freight row are one save: a freight
    // row that cannot be written leaves the client as it was (a new one
    // would otherwise keep its name taken without being offered for
    // billing), and a new client gives its code back.
    return sin_error([&] {
        salvo_en_transaccion(q.Database, Codigo, [&] {
            if (Codigo == 0)
                Codigo = reservo_codigo_nuevo();
            escribo(conAdenda);
        });
    });
}

bool clientes::salvo_sobre_lo_guardado(const std::function<void()> &cambios)
{
    const int codigo = Codigo;
    if (codigo == 0)
        return false;
    return sin_error([&] {
        salvo_en_transaccion(consFlete.Database, Codigo, [&] {
            // Locked before they are read, in the order a save writes them: a
            // save of it still being written elsewhere is waited for, and
            // what it wrote is read here.
            bloqueo_fila(cons1, QStringLiteral("iclientes"), QStringLiteral("codigo"), codigo);
            bloqueo_fila(cons1, QStringLiteral("TR600001"), QStringLiteral("codigo"), codigo);
            inicializo();
            if (!cargo_por_id(codigo, true))
                throw FilaEliminada();
            cambios();
            escribo(true);
        });
    });
}

void clientes::escribo(bool conAdenda)
{
    TImpQuery &q = consFlete;
    if (!TClienteFacturacion::salvo(conAdenda))
        throw EOrvError(QStringLiteral("No se pudo guardar el cliente"));
    // Updated in place: other software keeps columns of its own here.
    const Campos fila(tablas::TR600001, QList<Campo>{{"codigo", Codigo},
                                                     {"nombre", Nombre},
                                                     {"domicilio", Direccion},
                                                     {"tipo_doc", TipoDocumento},
                                                     {"nro_doc", NumeroDocumento},
                                                     {"pais", Pais}} +
                                            campos_flete());
    if (!hay_fila(q, {"select codigo from TR600001", "where codigo=" + num(Codigo)}))
        inserto_fila(q, {tablas::TR600001, {{"codigo", Codigo}}});
    actualizo_fila(q, fila);
}

bool clientes::esRuc(int tipoDocumento) const
{
    return TipoDocumentoDGI != 0 ? TipoDocumentoDGI == 2 : tipoDocumento == tdRut;
}

bool clientes::esCedula(int tipoDocumento) const
{
    return TipoDocumentoDGI != 0 ? TipoDocumentoDGI == 3 : tipoDocumento == tdCedula;
}

QString clientes::faltan_datos_dgi() const
{
    const QChar cr(13);
    QString faltan;
    if (Direccion.trimmed().isEmpty())
        faltan += QStringLiteral("Debe indicar Direccion del Receptor") + cr;
    if (ciudad.trimmed().isEmpty())
        faltan += QStringLiteral("Debe indicar Ciudad del Receptor") + cr;
    if (Pais == 0)
        faltan += QStringLiteral("Debe indicar Pais del Receptor") + cr;
    return faltan.isEmpty() ? QString() : Nombre + QStringLiteral(" : ") + faltan;
}

bool clientes::validar_datos_dgi(const std::function<void(const QString &)> &aviso) const
{
    const QString falta = faltan_datos_dgi();
    if (!falta.isEmpty() && aviso)
        aviso(falta);
    return falta.isEmpty();
}

orv::ListaCombo clientes::cargo_combo(bool todos)
{
    CursorEspera espera;
    return TCliente::cargo_combo(todos);
}

orv::ListaCombo clientes::cargo_combo_factura()
{
    CursorEspera espera;
    return lista_combo(consFlete,
                       {"select ic.codigo, ic.nombre", "from IClientes ic,TR600001 c", "where ic.codigo = c.codigo",
                        "and (c.facturacion > 0", ")", "order by ic.nombre"},
                       FormaCombo("nombre").codigo("codigo").omitir_vacios().en_mayusculas());
}

orv::FilasLista clientes::cargo_lv_factura()
{
    orv::FilasLista filas;
    for (abro(consFlete, {"select ic.codigo, ic.nombre", "from IClientes ic,TR600001 c", "where ic.codigo = c.codigo",
                          "and c.facturacion > 0", "order by ic.nombre"});
         !consFlete.Eof(); consFlete.Next())
        filas << orv::FilaLista{{consFlete.FieldByName("nombre").AsString()},
                                orv::Marca::Ninguna,
                                consFlete.FieldByName("codigo").AsInteger()};
    consFlete.Close();
    return filas;
}
