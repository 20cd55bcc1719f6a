// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRT, the international road bill of lading that a companion program
// keeps in the transport database: header TR600004, goods lines TR600003,
// long descriptions TR600127 and image references TR600126. Billing reads a
// CRT, offers the ones not yet invoiced and keeps their invoiced flag.
#pragma once

#include "common/filas.h"
#include "data/timpquery.h"
#include "transport/crt_lin.h"

#include <QDateTime>
#include <memory>
#include <vector>

class DBConn;
class clientes;

class crt {
public:
    // Creates the header and line tables when missing and completes their
    // columns.
    explicit crt(DBConn *db);

    // The client catalogue that names senders and addressees in the lists.
    void vinculo(clientes *c) { clientes_ = c; }

    void inicializo();
    crt_lin *add();
    crt_lin *get_item(int i) const; // in linea order as loaded; raises outside the lines
    crt_lin *get_linea(int linea) const;
    int count() const { return static_cast<int>(lineas_.size()); }

    // Loads the CRT with its lines, long descriptions and images; false (and
    // the object empty) when there is none.
    bool cargo(int cod);
    bool cargo_crt(const QString &numCrt, int emp);
    bool cargo_crt_activo() { return cargo_crt(Numero, empresa); }
    // Saves header and lines in one transaction. A failure raises EOrvError
    // "Ocurrieron errores al intentar guardar el crt. Error: " + the cause,
    // once the stored CRT is back as it was.
    void salvo();
    // Header, lines, long descriptions and image references, in one
    // transaction.
    void elimino(int codigo);

    // The code of the CRT number within the company (any company when 0).
    int doy_codigo(const QString &numero, int cod_empresa);
    int doy_codigo_dna(const QString &numero, int dna, int cod_empresa);
    QString doy_numero(int codigo);
    int doy_empresa(int codigo);
    int doy_imagen(int codigo);
    QString descripcion_de_la_linea(int cod_crt, int linea);
    // The long description of a goods line as one text, its control
    // characters restored; empty when it has none.
    static QString descripcion_larga(TImpQuery &q, int cod_crt, int linea);
    // Another CRT of the company has the number (and customs number).
    bool existe(const QString &numero, int cod_empresa, int id);
    bool existe_dna(const QString &numero, int cod_empresa, int dna, int id);

    // The numbers of the CRTs not yet invoiced, of one company (all when 0)
    // and one client as sender or addressee (any when 0), each with its key
    // as the item's code (a company may give two of its CRTs one number);
    // nothing selected.
    orv::ListaCombo cargo_combo_facturar(int cod_emp, int cod_rem);
    orv::ListaCombo cargo_combo(int emp);
    // Numbers with a line still to go on a MIC, the code as the item's data.
    orv::ListaCombo cargo_crts_con_saldo(int cod_empresa);

    // The invoiced flag. Setting it touches only a CRT not yet flagged, so
    // that of two workstations taking the same CRT only one gets it: false
    // when no row changed (flagged already, or no such CRT). Clearing it
    // always answers true.
    bool marco_facturado(int cod_crt, bool factura);

    // The long description of a line, as loaded and as saved.
    void cargo_descripcion_linea(crt_lin &lin);
    void salvo_descripcion_linea(const crt_lin &lin);
    QString DoyDescLarga(int cod_crt, int linea);

    // Image bookkeeping.
    void seteo_imagen(int cod, int img);
    int doy_imagen_por_secuencial(int codCRT, int secuencial);
    void cambio_estado_img(int codCrt, int nroImagen, int nroCambioEstado, int numerado, int secuencial,
                           const QString &operacion);
    void elimino_imagen(int codCRT, int imagen);
    void elimino_imagenes(int codCRT);
    void poner_id_cero();

    // Maintenance of codes that the catalogues drop or merge.
    void reasigno_ciudad(int ciudad_origen, int ciudad_destino);
    bool elimino_cliente(int cod_cli);
    void cambio_tipo_bulto_linea(int cod_crt, int linea, const QString &cod_bulto);
    void cambio_moneda_linea(int cod_crt, int linea, int cod_moneda);

    // Goods balances against the MICs (TR600009).
    void marco_con_saldo();
    void marco_como_saldado(const QString &numero, int cod_empresa);
    void saldar(int codigo);
    bool tiene_saldo(int cod_crt);
    bool doy_saldo_linea_crt(TImpQuery &q, int codigo, int linea);
    void actualizo_saldo_de_la_linea(int codigo, int linea);
    void seteo_con_saldo_a_la_linea(int CodCrt, int linea);
    void saldo_de_la_linea(int CodCrt, int linea, double &valor, double &peso, double &bultos);
    double Doy_Saldo_Bultos(int codCrt, int LinCrt);
    double Doy_Saldo_Peso(int codCrt, int LinCrt);
    double Doy_Saldo_Valor(int codCrt, int LinCrt);
    bool hay_lineas_con_bultos_cero() const;
    QString tipo_de_bulto_de_la_linea(int linea) const;
    void agrego_lineas_para_aso(int linea_mayor);
    int doy_cantidad_mics_afectados(int codCrt);
    bool afectado_a_mic_numerado(int cod);

    // Freight and insurance shares of some goods by the CRT's basis.
    double flete_prorrateado(double valor, double bultos, double peso) const;
    double seguro_prorrateado(double valor, double bultos, double peso) const;

    // List rows; each carries an id_en_lista as its data.
    orv::FilasLista cargo_lista_por_empresa(const QString &numero, int cod_empresa, int total, bool con_saldo);
    orv::FilasLista cargo_lista_descripciones(int Cod);

    TImpQuery cons, cons1, cons2;

    int Codigo = 0;
    double Monto_Flete = 0;
    double Monto_Seguro = 0;
    int Prorrateo_Flete = 0;
    int Prorrateo_Seguro = 0;
    QString Numero;
    int empresa = 0;
    int consignatario = 0;
    int remitente = 0;
    int destinatario = 0;
    int PaisOrigen = 0;
    int PaisDestino = 0;
    int numero_dna = 0;
    bool peligrosa = false;
    int saldo = 0;
    int destinatario_transito = 0;
    QString operacion;
    bool transito = false;
    int destino = 0;
    int imagen = 0;
    int imagen_numerada = 0;
    int numero_automatico = 0;
    int frontera = 0;
    double pornac = 0;
    double porlim = 0;
    int origen_mercaderia = 0;
    int aduana_destino = 0;
    int aduana_origen = 0;
    int notificar = 0;
    QString lugar_emision;
    QString lugar_carga;
    QString lugar_flete;
    QDateTime fecha_carga;
    QDateTime fecha_creado;
    QDateTime fecha_emision;
    double porc_nacional = 0;
    double porc_internacional = 0;
    double porc_cruce = 0;
    QString condicion;
    double decl_valor = 0;
    QString decl_condicion;
    double incl_flete = 0;
    double flete_externo = 0;
    double reembolso = 0;
    QString factura;
    bool pagorigennac = false;
    bool pagorigenint = false;
    bool pagorigencru = false;
    bool pagdestinonac = false;
    bool pagdestinoint = false;
    bool pagdestinocru = false;
    double val_nac_or = 0;
    double val_nac_dest = 0;
    double val_cru_or = 0;
    double val_cru_dest = 0;
    double val_int_or = 0;
    double val_int_dest = 0;
    int monedaFlete = 0;
    int monedaSeguro = 0;

private:
    Campos campos();
    void cargo_imagenes(crt_lin &lin);
    void salvo_cabezal();
    void salvo_lineas();
    double prorrateo(int base, double monto, double valor, double bultos, double peso) const;
    double saldo_sumado(const QString &suma, const QString &campo, int codCrt, int LinCrt);

    std::vector<std::unique_ptr<crt_lin>> lineas_;
    clientes *clientes_ = nullptr;
};
