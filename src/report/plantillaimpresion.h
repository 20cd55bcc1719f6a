// SPDX-License-Identifier: LicenseRef-Orvelina
// A print template of a road-transport document (MIC, CRT or the combined
// MICCRT): the page (size, paper code, margins, columns, guide lines), an
// optional background picture and the printed objects (camposplantilla.h),
// assigned to a company, a destination country (0: every country) and a
// document type. The transport database holds the agency's own templates
// (created at start-up); the customs reference database the ones that come
// with it (the operations ending in DNA). One object holds one template in
// memory at a time.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"
#include "report/camposplantilla.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class DBConn;

namespace te_impresion {

class PlantillaImpresion {
public:
    // Creates the template tables of the transport database when missing;
    // without databases the template is one of report files only.
    PlantillaImpresion(DBConn *adoDNA, DBConn *dbTerr);

    // Clears the template (SoloDatos keeps its value).
    void inicializo();
    void SetCodigo(int Cod) { Codigo = Cod; }
    int doyID() const { return Codigo; }
    // 1 "MIC", 2 "CRT", 3 and 4 "MICCRT"; empty for any other code.
    static QString Doy_desc_tipo_Doc(int TipoDoc);

    // Loads template cod with its assignment (its data-only flag included),
    // objects and picture; false (nothing changed) when it has no assignment.
    bool CargoPorCodigo(int cod);
    // Loads template cod of the customs database as a new, unsaved template.
    bool CargoPorCodigoDNA(int cod, bool cargarCampos);
    // The template of the company, country and type; else the company's for
    // every country; else the default of the type (-1 MIC, -2 CRT, -3 MICCRT).
    bool Cargo_X_Pais_Empresa(int CPais, int CEmpresa, int CTipo);

    // Stores the template in the transport database (a new code when it has
    // none), in one transaction; raises, leaving what was stored, on failure
    // (a page text, an object's font name or a memo line longer than its
    // column holds is told before anything is written, as
    // CamposPlantilla::sin_lugar does).
    void Salvo();
    // The same in the customs reference database.
    void SalvoDNA();

    void CargoImagen(int IDImg);
    void CargoImagenDNA(int IDImg);
    void salvoImagen(int idPla, const QStringList &newImg);
    void salvoImagen(int idPla) { salvoImagen(idPla, Img); }

    // The stored templates' names, by code.
    orv::ListaCombo cargo_combo();
    // The names of the templates assigned to the country, company and type
    // (a negative code or an empty type: any).
    orv::ListaCombo cargo_comboXPaisEmpresa(int Cpais, int CEmpresa, const QString &Tipo);
    int doy_codigo(const QString &nombre);
    int doy_codigo(int Cempresa, int CPais, int CTipo);
    int doyCantidadDePlantillas(int CTipo, int CPais, int CEmpresa);
    QStringList obtenerListaDePlantillas(const QString &tipoDoc);
    QStringList obtenerCamposDisponiblesDNA(int tipoDoc);
    // Every assignment: company name, country and type.
    orv::FilasLista CargoLV();

    void EliminoPlantilla(int auxcod);
    void EliminoPlantilla(int CPais, int CEmpresa, const QString &CTipo);
    void EliminoTodasLasPlantillas(int CPais, int CEmpresa, int CTipo);
    void EliminaTodo();

    // A report file (".fr3") into the template in memory, from the file or,
    // when Archivo is empty, from Stream. A text that does not parse changes
    // nothing and answers false; the caller tells the clerk kNoSeLeyo.
    static inline const QString kNoSeLeyo =
        QStringLiteral("ERROR: pueden existir caracteres no validos en el documento. Verifique");
    bool CargoDesdeArchivo(const QString &Archivo, const QByteArray &Stream = QByteArray());
    // The template in memory as a report file, into the file or, when
    // archivo is empty, into Stream.
    void SalvoEnArchivo(const QString &archivo, QByteArray *Stream = nullptr) const;
    // Every legacy layout of the transport database as a new stored template
    // that prints whole; a layout imported before replaces its own template,
    // which keeps its data-only flag.
    void ImportoViejas();

    TImpQuery consDNA;
    TImpQuery consTerr;
    int Codigo = 0;
    QString Nombre;
    double Ancho = 0;
    double Alto = 0;
    int TamanoPapel = 0;
    double MargenIZQ = 0;
    double MargenDER = 0;
    double MargenARR = 0;
    double MargenABA = 0;
    double AnchoColumnas = 0;
    QString TextoColumnas;
    QString GuiasH;
    QString GuiasV;
    CamposPlantilla Campos;
    int Pais = 0;
    int Empresa = 0;
    QString Tipo;
    bool SoloDatos = false;
    QStringList Img;

private:
    void guardo(TImpQuery &q, bool aduana);
    void guardo_imagen(TImpQuery &q, int idPla, const QStringList &img);
    QStringList lineas_archivo() const;
};

} // namespace te_impresion
