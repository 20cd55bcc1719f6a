// SPDX-License-Identifier: LicenseRef-Orvelina
// How the numbered fields (boxes) of a printed CRT or MIC are filled: for
// each field, the print-query columns it shows in order, with fixed texts,
// coded values looked up in reference tables, conversions and line breaks.
// The configuration of a company and destination country lives in TR600017
// of the transport database; the defaults of each document type in TR600017
// of the customs reference database, with the field names (impte008) and
// the data they can show (TR600022).
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DBConn;
class Mic_CRT;
class aduanas;
class lugar_operativo;
class mic;
class paises;

// The names of the field assembly are kept apart from the cached lookup
// lists' fields (TCampo of masterdata).
namespace armado {

// One value of a field.
struct TValor_campo {
    QString campo;      // the print-query column; or CANT_BULTO, TIPO_BULTO_DESC, VALOR FIJO
    QString valor_fijo; // fixed text
    QString tabla_referencia;
    QString campo_referencia;
    QString base_referencia; // "DNA" or "MIC": where a coded value is looked up
    bool baja_linea = false; // a line ends after this value
    QString tipo_formato;    // conversion kind
    QString formato;         // its argument
};

class TValores_campo {
public:
    TValor_campo *add();
    TValor_campo *get_item(int i) const { return items_.at(size_t(i)).get(); }
    int Count() const { return int(items_.size()); }

private:
    std::vector<std::unique_ptr<TValor_campo>> items_;
};

// The shared objects that name coded values: the countries, the customs
// offices, the operative places and the MIC held.
struct ReferenciasArmado {
    ::paises *paises = nullptr;
    ::aduanas *aduanas = nullptr;
    ::lugar_operativo *lugares = nullptr;
    const ::mic *mic = nullptr;
};

class TCampo {
public:
    void inicializo();

    // The field's lines from the current row of the open print query (every
    // row with tieneVariasLineas; the query is read again from its start
    // then).
    void armo_contenido(QStringList &l, TImpQuery &cons, TImpQuery &consMic, TImpQuery &consDNA);
    // The field's lines once per goods line of the CRT (the MIC's goods box).
    void armo_contenidoCampo38(QStringList &l, TImpQuery &cons, TImpQuery &consMic, TImpQuery &consDNA,
                               const Mic_CRT &crt);
    // The field's lines, every value starting from the given text.
    void armo_contenidoSinUsarConsImpr(const QString &valorCampoBD, QStringList &l, TImpQuery &cons, TImpQuery &consMic,
                                       TImpQuery &consDNA);

    // The column Campo of the row of Tabla with that code; empty when the
    // table or column is not one of the database's, or there is no row.
    static QString Doy_Valor_Codificado(TImpQuery &Consulta, const QString &Tabla, const QString &Campo,
                                        const QString &codigo);
    // The column of every row of Tabla with that code, comma-separated.
    static QString Doy_Lista_Valores(TImpQuery &Consulta, const QString &Tabla, const QString &Campo, int codigo);
    static QString Doy_Renglones_CRT(TImpQuery &Consulta, const QString &Linea, int codigo);
    static QString Doy_Renglones_CRTSHORT(TImpQuery &Consulta, const QString &Linea, int codigo);
    static int Doy_Origen_CRT(TImpQuery &Consulta, int codigo);

    QString nro_campo;
    QString nombre_campo;
    bool tieneVariasLineas = false;
    TValores_campo valores;
    const ReferenciasArmado *referencias = nullptr;

private:
    struct Armado;
    QString convierto(Armado &a, const TValor_campo &v, QString x);
};

class TArmado_campos {
public:
    TArmado_campos(DBConn *db, DBConn *DNA);
    void vinculo(const ReferenciasArmado &referencias) { referencias_ = referencias; }

    TCampo *add();
    TCampo *get_item(int i) const { return items_.at(size_t(i)).get(); }
    int Count() const { return int(items_.size()); }
    // The field with that code (name); a new one when there is none.
    TCampo *get_campo(const QString &nro_campo);
    TCampo *get_nombre_campo(const QString &nombre);

    // The configuration of a type (4 reads 3's), company and destination
    // country; else the company's for every country; else the agency's
    // (company -1); else the customs database's defaults.
    void cargo(int tipo, int empresa, int pais_destino, bool filtroCamposMic);
    // Adds the customs database's defaults of a type.
    void cargo_dna(int tipo);
    // Replaces the stored configuration of a company, country and type (all
    // of it, or one field code, which takes the values of every field held
    // one after the other) by the fields held, in one transaction; an empty
    // configuration is kept as a placeholder row.
    void salvo(int empresa, int pais, int tipo);
    void SalvoXEmpDocPais(int empresa, int pais, int tipo, const QString &nrocampo);
    void EliminoCFG(int cod_emp, int tipo);
    void cambio_separador_de_miles(int empresa, int pais, int tipo, const QString &separador);
    // The field codes configured for the company, country and type.
    orv::ListaCombo cargo_campos(int cod_emp, int cod_pais, int tipo);
    QString doy_nombre_campo_por_codigo_campo(int tipo_doc, const QString &nro_campo);
    void cargoDatosRestantesDelCampo(int tipo_doc, const QString &nro_campo, TCampo &c);
    // The data a field of the type can show: code and description.
    orv::FilasLista cargo_lv_descripcion_datos(int tipodoc);
    void CargoReferencias(const QString &NomCampo, const QString &nro_campo, int tipodoc, QString &tabla,
                          QString &campo, QString &base, QString &tipof, QString &formato, QString &valor);

    TImpQuery cons;
    TImpQuery consDNA;
    TImpQuery consDNA1;

private:
    void leo_filas(TImpQuery &q, int tipoCampo, bool conDatos);
    void guardo(int empresa, int pais, int tipo, const QString *nrocampo);

    ReferenciasArmado referencias_;
    std::vector<std::unique_ptr<TCampo>> items_;
};

} // namespace armado
