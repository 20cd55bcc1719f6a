// SPDX-License-Identifier: LicenseRef-Orvelina
// The one registry of the process's shared domain objects: one instance per
// document kind, catalogue and service, created once at start-up on the
// three connections (fabricaobjetos.cpp holds the order in which they are
// made) and kept until the process ends. It lives with the program block
// that makes it: no lower layer includes it. Forms and objects receive the
// objects they use as arguments (the start-up and the main window's commands
// hand them over), as TformOEA receives its catalogues.
//
// A subsystem adds its members here and its rows to the factory.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class DBConn;
class TImpQuery;
class ActualizacionesFacturacion;

// masterdata
class condicion;
class empresa;
class clientes;
class Tmonedas;
class tipo_doc;
class paises;
class tipo_transp;
class Configuracion;
class aduanas;
class errores_dna;
class bultos;
class bancos;
class Tipo_Doc_Personal;
class Ciudades;
class lugares;
class lugar_operativo;
class camiones;
class semis;
class chofer;
class propietarios;
class tipo_de_cambio;
// transport
class crt;
class mic;
class te_paises;
class te_bultos;
class remolques;
class representante;
namespace obj_Operador_Economico_Autorizado {
class TOperadorEconomicoAutorizado;
}
// report
class Tdatos;
namespace armado {
class TArmado_campos;
}
namespace te_impresion {
class PlantillaImpresion;
}
// billing
class factura;
class cuenta_cte;
class feCuentaCorriente;
class credito;
class recibo;
class Pagos;
class forma_pago;
class comision;
class gastos;
class debito;
class numeros;
class Resguardo;
class Reportes;
class Remito;
class TTipo_doc_DGI;
// listings
class TDGIFacturas;
class TCuentas;
class TReferencias;
namespace afectaciones {
class feListaDeFacturas;
}
// efactura
class Tipos_Doc_DGI;
class efactConfig;
class EIndicadores_facturacion;
class ESobre;
class ENumeracion;
class WS_Factura;

// The folder of the paper-print templates and print files: the process's
// current directory at the main window's first activation.
extern QString dir_trabajo;

class ObjetosGlobales {
public:
    ObjetosGlobales() = default;
    ~ObjetosGlobales(); // frees the objects in the reverse order of creation
    ObjetosGlobales(const ObjetosGlobales &) = delete;
    ObjetosGlobales &operator=(const ObjetosGlobales &) = delete;

    // The process's registry; null before start-up made it.
    static ObjetosGlobales *instancia();
    static void instalo(ObjetosGlobales *registro);

    // Takes ownership of a new object and returns it.
    template <class T>
    T *guardo(std::unique_ptr<T> objeto)
    {
        T *p = objeto.get();
        propios_.push_back(std::shared_ptr<void>(std::move(objeto)));
        return p;
    }

    // The three connections (owned by start-up).
    DBConn *mic = nullptr;    // transport (objects) database
    DBConn *fact = nullptr;   // invoicing database
    DBConn *aduana = nullptr; // customs reference database

    // The schema upgrades, for the SQL console's single steps.
    ActualizacionesFacturacion *actualizaciones = nullptr;

    // Created by the factory; the number is the row of its order table.
    factura *facturas = nullptr;                                                         //  1 F
    recibo *recibos = nullptr;                                                           //  2 F
    Remito *remitos = nullptr;                                                           //  3 F
    cuenta_cte *cuentaCte = nullptr;                                                     //  4 F
    feCuentaCorriente *estadoCuenta = nullptr;                                           //  5 F
    forma_pago *formasPago = nullptr;                                                    //  6 C
    condicion *condiciones = nullptr;                                                    //  7 C
    ::numeros *numeros = nullptr;                                                        //  8 F
    Pagos *pagos = nullptr;                                                              //  9 F
    credito *creditos = nullptr;                                                         // 10 F
    comision *comisiones = nullptr;                                                      // 11 F
    empresa *empresas = nullptr;                                                         // 12 T
    crt *crts = nullptr;                                                                 // 13 T
    clientes *clientes1 = nullptr;                                                       // 14 T, F
    clientes *clientes2 = nullptr;                                                       // 15 T, F
    Reportes *reportes = nullptr;                                                        // 16 T, F
    Tmonedas *monedas = nullptr;                                                         // 17 C
    tipo_doc *tiposDoc = nullptr;                                                        // 18 C
    paises *paises1 = nullptr;                                                           // 19 C
    paises *paises2 = nullptr;                                                           // 20 C
    tipo_transp *tiposTransp = nullptr;                                                  // 21 C
    Configuracion *configuracionMic = nullptr;                                           // 22 T (never loaded)
    aduanas *aduanasDna = nullptr;                                                       // 23 C, T
    errores_dna *erroresDna = nullptr;                                                   // 24 T
    debito *debitos = nullptr;                                                           // 25 F
    bultos *bultosDna = nullptr;                                                         // 26 C
    bancos *bancosDna = nullptr;                                                         // 27 C
    Tipo_Doc_Personal *tiposDocPersonal = nullptr;                                       // 28 C
    Ciudades *ciudades = nullptr;                                                        // 29 T
    Tdatos *datosImpresion = nullptr;                                                    // 30 T, C
    lugares *lugaresMic = nullptr;                                                       // 31 T
    lugar_operativo *lugaresOperativos = nullptr;                                        // 32 C
    ::mic *manifiestos = nullptr;                                                        // 33 T
    te_paises *tePaises = nullptr;                                                       // 34 C
    te_bultos *teBultos = nullptr;                                                       // 35 C
    camiones *camionesMic = nullptr;                                                     // 36 T
    remolques *remolquesMic = nullptr;                                                   // 37 T
    semis *semisMic = nullptr;                                                           // 38 T
    chofer *choferes = nullptr;                                                          // 39 T
    te_impresion::PlantillaImpresion *plantillaImpresion = nullptr;                      // 40 C, T
    armado::TArmado_campos *armadoCampos = nullptr;                                      // 41 T, C
    propietarios *propietariosMic = nullptr;                                             // 42 T
    gastos *conceptos = nullptr;                                                         // 43 F
    tipo_de_cambio *tipoCambio1 = nullptr;                                               // 44 F
    tipo_de_cambio *tipoCambio2 = nullptr;                                               // 45 F
    TDGIFacturas *listadoDgi = nullptr;                                                  // 46
    Tipos_Doc_DGI *tiposDocDgi = nullptr;                                                // 47 F
    afectaciones::feListaDeFacturas *listaDeFacturas = nullptr;                          // 48 F
    ESobre *sobre = nullptr;                                                             // 49 F
    efactConfig *configEFact = nullptr;                                                  // 50 F
    Configuracion *configuracion = nullptr;                                              // 51 F (loaded at start-up)
    TTipo_doc_DGI *tiposDocIdentidad = nullptr;                                          // 52 C
    Resguardo *resguardos = nullptr;                                                     // 53 F
    WS_Factura *wsFactura = nullptr;                                                     // 54 F
    TImpQuery *consAduana = nullptr;                                                     // 55 C
    TImpQuery *consMic = nullptr;                                                        // 56 T
    TCuentas *cuentasAsientos = nullptr;                                                 // 57 F
    TReferencias *referenciasAsientos = nullptr;                                         // 58 F
    representante *representantes = nullptr;                                             // 59
    obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado *rolesOea = nullptr; // 60 T

    // Made by the main window's first activation on the invoicing connection.
    EIndicadores_facturacion *indicadores = nullptr;
    ENumeracion *numeracion = nullptr;

private:
    std::vector<std::shared_ptr<void>> propios_;
};

// The process's registry (ObjetosGlobales::instancia()); raises when
// start-up has not made it yet.
ObjetosGlobales &objetos_globales();
