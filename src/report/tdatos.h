// SPDX-License-Identifier: LicenseRef-Orvelina
// The texts printed in the fields of one CRT or MIC (document types 1 MIC,
// 2 CRT, 3 and 4 the CRTs of a MIC), kept in TR600023 of the transport
// database coded ("#13;", "#10;", "#09;", "#32;" for CR, LF, TAB and blank)
// in pieces of 240 characters; and the print query of each document type,
// which gathers the data of one document, with the edited copies the
// customs reference database keeps in IMPTE007.
#pragma once

#include "data/timpquery.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Configuracion;
class DBConn;

// The rows of a query as texts, under its column names.
struct ResultadoConsulta {
    QStringList columnas;
    QList<QStringList> filas;
};

// One printed field: its lines, as the clerk sees them.
struct Tdato {
    QStringList datos;
    QString datos1; // the stored text as it was read
    bool modificado = false;
    QString nombre; // as stored in TR600023.campo ("CAMPO4-0")
    QString NombrePlantilla;
};

class Tdatos {
public:
    // Creates TR600023 when missing.
    Tdatos(DBConn *db, DBConn *DNA);
    // The settings row whose flag tiene_impresion allows the setters below.
    void vinculo(const Configuracion *configuracion) { configuracion_ = configuracion; }

    void inicializar();
    // The fields of one document; none when it has none (the key is held).
    void cargo(int tipoID, int codigoID, int ordenID);
    // Replaces the stored fields of the document held (its type and order
    // only) by the items, in one transaction.
    void salvo();
    // The fields of document codACopiar become those of codDestino (held,
    // not written); fields it lacks stay.
    void copia_limpia_deDatos(int tipoDoc, int ord, int codACopiar, int codDestino);
    bool Existen_Datos_Cargados(int tipoID, int codigoID);

    Tdato *add();
    Tdato *add_campo(const QString &nombre);
    Tdato *get_campo(const QString &campo) const;
    Tdato *get_campo_por_NombrePlantilla(const QString &campo) const;
    Tdato *get_item(int i) const { return items_.at(size_t(i)).get(); }
    int Count() const { return int(items_.size()); }
    void Marcar_Modificados(bool Modificado);

    // The stored text of one field of a document, coded and cut as any
    // saved text, wherever the document has that field. A blank field name
    // changes nothing.
    void seteo_dato_enImpresion(int cod, int tipoDoc, const QString &campo, const QString &valor);
    // The customs number ("CAMPO4-0") and issue date ("CAMPO6-0") of a MIC
    // (type 1 covers its first MICCRT type too), when the settings print them.
    void seteo_numDNA_enImpresion(int cod, int tipoDoc, const QString &numDNA);
    void seteo_fecEmision_enImpresion(int cod, int tipoDoc, const QString &fecEmision);

    // The built-in print query of a type opened for document cod.
    void cargo_consulta_impresion(int tipo, int cod);
    // Clears lres and adds the built-in print query of the type as one entry.
    void cargoConsultaDeImpresion(QStringList *lres, int tipoDoc);
    // Stores the lines as the type's edited print query.
    void modificarConsultaDeImpresion(const QStringList *newQuery, int tipoDoc);
    void ejecutarConsultaDeImpresion(const QStringList &query);
    // The rows of the query last opened, for the grid that shows them.
    ResultadoConsulta mostrarResultadoConsultaEjecutada();

    // The built-in query text of a type (1 to 4), every line followed by
    // CR LF; empty for another type.
    static QString doy_consulta_por_defecto(int tipo);

    TImpQuery cons;
    TImpQuery consDNA;
    TImpQuery cons_impr;
    int codigo = 0;
    int tipo = 0;
    int orden = 0;

private:
    // The last item whose field is campo (exactly).
    Tdato *ultimo(QString Tdato::*nombre, const QString &campo) const;
    // The rows of one field of a document, rewritten with the text.
    void escribo_campo(int cod, int tipoDoc, int ordenDoc, const QString &campo, const QString &texto);
    void seteo_campo(int cod, const QString &tipos, const QString &campo, const QString &valor);
    void elimino_consulta(int tipoDoc);
    static QStringList consulta_mic();
    static QStringList consulta_crt();
    static QStringList consulta_miccrt();

    const Configuracion *configuracion_ = nullptr;
    std::vector<std::unique_ptr<Tdato>> items_;
};
