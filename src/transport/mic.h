// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC, the cargo manifest of one road crossing (TR600007 and its part
// tables in the transport database). Billing only needs the tables in place
// and two lookups: the border office and the truck of the MIC that carries a
// CRT, for the invoice line placeholders "[frontera]" and "[camion]". The
// rest (load, save, delete, lists, print data and the officialization web
// service) is the MIC's interface for the screens that edit MICs.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"
#include "transport/micpartes.h"
#include "transport/oea.h"

#include <QDateTime>
#include <Qt>
#include <functional>

class DBConn;
class Ciudades;
class Tipo_Doc_Personal;
class aduanas;
class camiones;
class chofer;
class crt;
class empresa;
class empresas;
class errores_dna;
class lugar_operativo;
class paises;
class representante;
class semis;

class mic {
public:
    // Creates the MIC tables when missing and completes their columns. A
    // header the engine neither shows nor lets make raises EErrorSistema
    // (form "te_mic"); a column that could not be widened goes into avisos.
    explicit mic(DBConn *db);

    // The engine's messages of the column widenings that failed while the
    // tables were completed, for the program to show in error boxes; the
    // start goes on.
    QStringList avisos;

    // The shared objects the MIC names codes with, loads and writes through.
    // Any left out makes the operations that need it give empty names.
    struct Vinculos {
        ::crt *crt = nullptr;
        ::aduanas *aduanas = nullptr;
        ::camiones *camiones = nullptr;
        ::semis *semis = nullptr;
        ::chofer *chofer = nullptr;
        ::empresa *empresa = nullptr;   // loaded by the web service and the list of numbered MICs
        ::empresas *empresas = nullptr; // names only
        ::paises *paises = nullptr;     // the countries object on the customs reference database
        ::Ciudades *ciudades = nullptr;
        ::lugar_operativo *lugares = nullptr;
        ::errores_dna *errores = nullptr;
        ::Tipo_Doc_Personal *tipos_doc = nullptr;
        ::representante *representante = nullptr;
        obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *roles = nullptr;
        // The printed customs number and issue date of a document (print
        // layer): document key, document type, text.
        std::function<void(int, int, const QString &)> numDNA_enImpresion;
        std::function<void(int, int, const QString &)> fecEmision_enImpresion;
    };
    void vinculo(const Vinculos &v);

    // Of the MIC with the highest key that carries the CRT: its entry
    // office, or its departure office when that is 0; 0 when none carries it.
    int frontera_segun_crt(int id_crt);
    // The truck of that MIC; 0 when none carries the CRT.
    int camion_segun_crt(int id_crt);

    // ---- lookups and checks (0, false or empty when no row) ----
    bool existe_mic(const QString &numero, int empresa, int codigo);
    bool existe_mic_dna(const QString &numero);
    int doy_codigo_por_nro_dna(const QString &numero_dna);
    int doy_codigo_por_nro_dna_empresa(const QString &numero_dna, int empresa);
    int doy_codigo_por_numero(const QString &mic_original, int empresa);
    QString doy_numero(int cod);
    QString doy_numero_por_dna(const QString &numero_dna);
    QString doy_numero_dna_por_codigo(int codigo);
    QString doy_numero_dna_por_numMic(const QString &numMic);
    int doy_empresa(int codigo);
    bool tiene_errores(int codigo);
    bool micTieneCrt(int codMic);
    int doy_cantidad_crts_asociados(int codMic);
    int doy_cantidad_documentos_impresion(int cod);
    bool crt_esta_afectado_solo_a_este_mic(int id_mic, int id_crt);
    QString doy_mic_por_crt_afectado(int cod_crt);
    QString Doy_lista_crt_por_codigo(int CodMic, QChar separador);
    QString Doy_lista_Mercaderias_por_codigo(int CodMic, QChar separador);
    bool esta_Crt_en_las_lineas(int CodCrt, int linea) const;
    int doy_aduana_del_mic() const { return aduana_ingreso != 0 ? aduana_ingreso : aduana_partida; }
    QString es_consolidado() const { return crts.count() > 0 ? "S" : "N"; }
    static int getTipoDeCarga(int cantCrts) { return cantCrts > 0 ? 1 : 2; }
    int doy_cantidad_continuacion() const;
    QStringList lista_envios_pendientes();
    // The text of a pending registration kind.
    QString texto_tipo_reg();

    // ---- loading and saving ----
    void inicializo();
    bool cargo(int cod);
    bool cargo_por_numero_y_empresa(const QString &numero, int empresa);
    bool cargo_por_dna(const QString &numero_dna);
    bool CargoXImpresion(int cod);
    // Header, operators and (unless solo_cabezal) parts in one transaction;
    // raises, leaving nothing written, when the MIC was deleted elsewhere
    // since it was loaded.
    bool salvo(bool solo_cabezal = false);
    // Deletes the MIC with every part, error and operator it has.
    void eliminar(int codigo);
    void salvo_error(int cod, int error, const QString &tipo, const QString &texto);
    bool borro_errores(int codigo);

    // ---- state and flag setters ----
    void seteo_estado(int codigo, int Estado);
    void seteo_numerado(int codigo, bool numerado);
    void seteo_modificado(int codigo, bool modif);
    void seteo_valorModificado(int codigo, int valor);
    void seteo_operacion(int codigo, const QString &operacion);
    // cod_mic 0: the CRT's rows in every MIC.
    void seteo_imagen(int cod_mic, int cod_crt, int imagen, int secuencial);
    void seteo_imagen_numerada(int cod_mic, int cod_crt, int imagen, int secuencial);
    void seteo_imagen_todas(int cod_mic, int cod_crt, int imagen, int secuencial);
    void eliminar_camion(int cod_camion);
    void eliminar_semi(int cod_semi);
    void elimino_chofer(int cod);
    void reasigno_ciudad(int ciudad_origen, int ciudad_destino);
    void asigno_ConnStr(const QString &s) { connstr = s; }
    void marcar_como_alta();

    // ---- CRT numbering in memory ----
    void numero_conocimientos();
    void desnumero_crts();
    void modifico_afectaciones_a_totales_crt(::crt &c);

    // ---- lists (rows of list views and combo items) ----
    // A row of a MIC list keeps, in column 0, its id_en_lista (the MIC key)
    // as its data where the list has one, and its image and state index
    // under these roles.
    static constexpr int kIndiceImagen = Qt::UserRole + 1;
    static constexpr int kIndiceEstado = Qt::UserRole + 2;
    orv::FilasLista cargo_lista_leer(const QString &numero, int empresa, int estado, int tipo_carga, int fecha,
                                     const QString &dna, int matricula, bool archivados, int maximo);
    orv::FilasLista cargo_lista_pendientes_de_envio(int empresa, bool todos);
    orv::FilasLista cargo_errores(int codigo);
    orv::FilasLista cargo_mics_para_enviar(int aduana, int empresa, int fecha);
    orv::ListaCombo cargo_dnas_de_empresa(int empresa, bool todos);
    orv::FilasLista cargo_mics_para_granel(int empresa, int aduana);
    orv::FilasLista cargo_mics_listado_completo(int empresa, int estado, const QString &desde, const QString &hasta,
                                                const QString &num);
    orv::FilasLista cargoListaMICListado(int cliente, const QString &desde, const QString &hasta);
    orv::FilasLista doyDatosDeCrtAfectados(int codMic);
    orv::FilasLista cargo_lv_mercaderias_por_camion(int emp, int cam, int sem, int tip);

    // ---- print data ----
    int doy_tipoImpresion();
    void modifico_datos_impresion();

    // ---- officialization web service ----
    // The truck's earlier ballast MIC still without stamp: its number (empty
    // when none; its stamp stored when the service now has one) and the
    // error the clerk is to be shown about it (empty when none): the service
    // could not be asked or answered no date, or the MIC is still not
    // officialized.
    struct LastreAnterior {
        QString numero;
        QString error;
    };
    LastreAnterior Lastre_Anterior_Sin_Oficializar();
    // Posts the loaded ballast MIC to the service. With Notifica, answers
    // the information the clerk is to be told (the service's answer, "Mic
    // Enviado" or the failure); empty otherwise or when nothing was sent.
    QString WebServiceOficializacion(bool Oficializa, bool Notifica);

    TImpQuery cons;       // header, parts and the lookups
    TImpQuery cons_envio; // lists and print data
    QString connstr;
    int codigoID = 0;
    TImpQuery cons_err; // the customs errors
    QString numero;
    int empresa = 0;
    QString numero_dna;
    int tipo = 0;
    int tipo_transp = 0;
    int estado = 0;
    QString deposito;
    QString fecha_manif;
    QDateTime fecha_cruce;
    QDateTime fecha_llegada;
    QDateTime fecha_emision;
    int dias = 0;
    QString tipo_reg;
    QString Observaciones;
    int camion = 0;
    int semi = 0;
    int ciudad_partida = 0;
    int ciudad_destino = 0;
    int ciudad_salida = 0;
    int ciudad_entrada = 0;
    int aduana_ingreso = 0;
    int aduana_partida = 0;
    int aduana_entrada = 0;
    int aduana_destino = 0;
    int lugar_op_entrada = 0;
    int lugar_op_destino = 0;
    bool transito = false;
    bool modificado = false;
    bool tiene_cambios = false;
    int pais_origen = 0;
    int pais_destino = 0;
    int chofer = 0;
    int segundoChofer = 0;
    int cantidadPasajeros = 0;
    int mic_aut = 0;
    int lastre_aut = 0;
    QString ruta1;
    QString ruta2;
    QString ruta3;
    QString celular;
    bool numerado = false;
    int numero_automatico = 0;
    int tipo_doc_pre = 0;
    int tipo_transp_doc_pre = 0;
    int tipo_mic_doc_pre = 0;
    QString nro_mic_doc_pre;
    QString depo_mic_doc_pre;
    QDateTime fecha_mic_doc_pre;
    QString gex_doc_pre;
    QString FechaOficializacion;
    bool OficializaWeb = false;
    Mic_CRTS crts;
    precintos Precintos;
    paises_paso Paises_Paso;
    contenedores Contenedores;
    Obj_OEA::TOperadoresEconomicosAutorizados OEA;

private:
    QList<Campo> campos();
    // cargo of the key a lookup found; 0 (none) leaves the object cleared.
    bool cargo_encontrado(int cod);
    void verifico_tablas();
    void seteo_oficializacion(const QString &numeroDna, const QString &stamp);
    void seteo_imagen_campos(int cod_mic, int cod_crt, const QStringList &asignaciones);

    Vinculos v_;
    TImpQuery cons_cant_; // the CRT count, while a list reads its rows on cons
};
