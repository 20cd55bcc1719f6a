// SPDX-License-Identifier: LicenseRef-Orvelina
// The catalogue of document types a billing document can take (table
// DGI00009 of the invoicing database): the tax authority's CFE types ("101"
// e-Ticket, "111" e-Factura, ...), the internal types used outside production
// ("F01" Factura, "C01" Nota de Credito, ...) and the receipt types ("R00",
// "R01", "R11"). For each: the names shown and printed, the element name of
// the type inside the CFE XML (tag), the kind letter (F invoice, C credit
// note, D debit note, G resguardo, H remito, R receipt) and the flags that
// decide where the type is offered.
//
// Constructing the object on a connection creates, seeds and upgrades the
// table; a second instance finds it ready. A type that is missing is fetched
// from the e-invoicing service (agregarCFE). A code may stand in more than
// one row (the unique key is codigo, rut, ambiente): lookups by code take the
// first row the engine returns.
#pragma once

#include <QHash>

#include "common/filas.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

class DBConn;
class TImpQuery;

// One type in memory, as the service answers it and the list views carry it.
struct dataTipoDoc {
    QString codigo;
    QString nombre;
    QString nomImp;
    QString tag;
    QString TipDoc;
    int rut = 0;
    int ambiente = 0;
    int recibo = 0;
    int nc = 0;
    int email = 0;
};
Q_DECLARE_METATYPE(dataTipoDoc)

// The insert of a CFE type's row as the seeds and the CAE ranges write it
// (the printed name is the name).
QStringList lineas_alta_tipo(const TImpQuery &q, const QString &codigo, const QString &nombre, const QString &tag,
                             const QString &tipoDoc, int rut, int ambiente);

class Tipos_Doc_DGI {
public:
    // Creates, seeds and upgrades DGI00009 on the invoicing connection.
    explicit Tipos_Doc_DGI(DBConn *db);
    ~Tipos_Doc_DGI();
    Tipos_Doc_DGI(const Tipos_Doc_DGI &) = delete;
    Tipos_Doc_DGI &operator=(const Tipos_Doc_DGI &) = delete;

    // Makes sure the type exists; when it does not, asks the e-invoicing
    // service for its attributes and inserts it, its texts cut to their
    // columns. When the service gives no usable answer nothing is stored, so
    // that the next call asks again. Raises when the insert fails for any
    // reason but another workstation having inserted the type first.
    void agregarCFE(const QString &cfe);
    // The service's answer for a type; none when the call fails, or the
    // answer is no XML, lacks "TipoDoc" or its name, or names another type.
    static std::optional<dataTipoDoc> consulto_servicio(const QString &cfe);
    // The type read from an answer body, on the same terms.
    static std::optional<dataTipoDoc> leo_respuesta(const QString &cfe, const QString &cuerpo);

    // True when a row has that code; false when none or the query fails.
    bool existe(const QString &cfe);

    // Lookups by code; a code not in the table gives an empty text, 0 or false.
    QString doy_tipo(const QString &TipoCFE); // kind letter
    QString doy_Nombre(const QString &TipoCFE);
    QString doy_Nombre_Impr(const QString &TipoCFE);
    QString doy_Tag(const QString &TipoCFE);
    int doy_Ambiente(const QString &TipoCFE);
    bool Enviar_Email_a_TipoDoc(const QString &TipoCFE);

    // The code of the type shown with that name; empty when none.
    QString doy_Codigo(const QString &nombre);
    bool perteneceAlTipoDeCfe(const QString &tipoDoc, const QString &cfe);
    // The name of the first type of that kind and environment; empty when none.
    QString doy_por_defecto(const QString &tipo, int ambiente);

    // Combo items, the combo emptied first; items show nombre.
    // All types by code; each item's code is the type's code.
    orv::ListaCombo Cargo_combo();
    // Types whose kind is in lTipos, entries already SQL literals ("'F'");
    // all types when the list is empty. Each name once, by name.
    orv::ListaCombo Cargo_combo_porTipoDoc(const QStringList &lTipos);
    orv::ListaCombo Cargo_combo_porTipoDoc(const QString &tipo);
    // The types a document of kind tipo may take: in production (ambiente 2)
    // the CFE types, otherwise the internal ones; of the receiver's family
    // (Rut: identified by RUT), by code. A single item is selected; the form
    // keeps the text chosen before when it is offered again.
    orv::ListaCombo Cargo_combo_Documentos(const QString &tipo, int ambiente, bool Rut);
    orv::ListaCombo Cargo_combo_Documento_para_Nota_Credito(bool rut);
    orv::ListaCombo Cargo_combo_Documento_para_Nota_Debito(bool rut);
    // rut 0: receivers without RUT; 1: with RUT; any other: both.
    orv::ListaCombo Cargo_combo_Documento_para_Recibos(int rut, bool produccion);

    // List rows: caption codigo, sub-item nombre, the dataTipoDoc as the
    // row's data; amb below 0 all types, 0 internal ones, above 0 CFE types.
    orv::FilasLista Cargo_listView(int amb, bool marcados);
    // Caption nombre, ticked when the type is mailed.
    orv::FilasLista Cargo_listView_Email();
    // Stores each tick as the e-mail flag of the type of that name.
    void Salvo_listView_Email(const QList<std::pair<QString, bool>> &marcas);

    TImpQuery &consulta() { return *cons; }

private:
    void inicializo_tabla();
    QString doy_campo(const QString &campo, const QString &TipoCFE);
    orv::ListaCombo cargo_combo_distinto(const QStringList &lineas, bool seleccionUnica);

    std::unique_ptr<TImpQuery> cons;
};

// The name of each CFE type a list shows, read once: a list of hundreds of
// documents holds a handful of types. No catalogue, no names.
class NombresDeTipos {
public:
    explicit NombresDeTipos(Tipos_Doc_DGI *tipos) : tipos_(tipos) {}
    QString operator()(const QString &tipo)
    {
        if (!tipos_)
            return QString();
        auto n = nombres_.constFind(tipo);
        if (n == nombres_.constEnd())
            n = nombres_.insert(tipo, tipos_->doy_Nombre(tipo));
        return *n;
    }

private:
    Tipos_Doc_DGI *tipos_;
    QHash<QString, QString> nombres_;
};
