// SPDX-License-Identifier: LicenseRef-Orvelina
// The transport database's tables that another program creates.
#include "masterdata/esquemaexterno.h"

const QList<TablaExterna> &tablas_transporte()
{
    static const QList<TablaExterna> tablas{
        // the agency's own customs offices: codes 0 and below
        {"TR600118",
         {"codigo integer", "codigo_dna varchar(10)", "pais integer", "nombre varchar(100)"},
         {{"TR600118PX", "codigo", true}}},
        // the customs authority's error codes
        {"DUA00047",
         {"codigo integer", "nombre varchar(240)", "tranca varchar(1)", "ocultar integer",
          "obs_desp integer", "urgente integer"},
         {{"DUA00047PX", "codigo", true}}},
        // places, keyed by name; columns in this order (rows are inserted by position)
        {"DUA00132",
         {"lugar varchar(100)", "codigo varchar(10)"},
         {{"DUA00132PX", "lugar", true}}},
        // CRT header, with every column the system reads: the companion
        // program's dates ("yyyyMMdd"), balance and invoiced flags
        {"TR600004",
         {"codigo integer", "numero varchar(25)", "empresa integer", "numero_dna integer", "operacion varchar(3)",
          "Consignatario integer", "remitente integer", "destinatario integer", "peligrosa integer",
          "Monto_Flete double", "Monto_Seguro double", "Prorrateo_Flete integer", "Prorrateo_Seguro integer",
          "PaisDestino integer", "PaisOrigen integer", "imagen integer", "imagen_numerada integer",
          "notificar integer", "lugar_emision varchar(100)", "lugar_carga varchar(100)", "lugar_flete varchar(100)",
          "fecha_carga varchar(8)", "porc_nacional float", "porc_lim float", "porc_cruce float",
          "condicion varchar(3)", "decl_valor double", "decl_condicion varchar(3)", "incl_flete double",
          "flete_externo double", "reembolso double", "factura varchar(100)", "pagorigennac integer",
          "pagorigenlim integer", "pagorigencru integer", "origen_mercaderia integer", "aduana_destino integer",
          "aduana_origen integer", "pagdestinonac integer", "pagdestinolim integer", "pagdestinocru integer",
          "val_nac_or double", "val_nac_dest double", "val_cru_or double", "val_cru_dest double",
          "val_int_or double", "val_int_dest double", "destinatario_transito integer", "transito integer",
          "destino integer", "monedaFlete integer", "monedaSeguro integer", "facturado integer",
          "fechacarga varchar(8)", "fechaemision varchar(8)", "fecha_creado varchar(8)", "saldo integer"},
         {{"TR600004PX", "codigo", true}, {"TR600004X01", "numero,empresa"}}},
        // CRT goods lines, by (numero, linea)
        {"TR600003",
         {"numero integer", "valor double", "bultos double", "descripcion varchar(240)", "pesobruto double",
          "pesoneto double", "moneda integer", "codorigen integer", "linea integer", "linea_dna integer",
          "tipobulto varchar(3)", "saldo integer", "volumen double", "posicion varchar(240)",
          "valorDeclarado double"},
         {{"TR600003PX", "numero,linea"}}},
        // long goods descriptions of a CRT line in pieces of 250 characters
        {"TR600127",
         {"cod_crt integer", "linea integer", "orden integer", "texto varchar(250)"},
         {{"TR600127PX", "cod_crt,linea,orden"}}},
        // image references of a CRT line; columns in this order (rows are inserted by position)
        {"TR600126",
         {"linea integer", "orden integer", "imagen integer", "secuencial integer", "estado integer",
          "operacion varchar(3)", "codcrt integer", "numerado integer"},
         {{"TR600126PX", "codcrt,linea"}}},
        // trailers and semi-trailers by plate
        {"TR000011",
         {"matricula varchar(20)", "marca varchar(50)", "codigo varchar(20)", "tipo varchar(10)",
          "propietario varchar(100)", "capcarga double", "volcarga double", "bse varchar(50)", "mtop varchar(50)"},
         {{"TR000011PX", "matricula", true}}},
        // containers of a MIC
        {"TR600015",
         {"codigo integer", "orden integer", "numero varchar(20)", "calificador varchar(10)", "peso double",
          "tamano varchar(10)", "lleno integer", "precinto1 varchar(25)", "precinto2 varchar(25)",
          "precinto3 varchar(25)", "precinto4 varchar(25)", "precinto5 varchar(25)", "precinto6 varchar(25)",
          "precinto7 varchar(25)", "precinto8 varchar(25)", "precinto9 varchar(25)", "operacion varchar(1)"},
         {{"TR600015PX", "codigo,orden"}}},
        // containers of a MIC's goods line
        {"TR600019",
         {"codigo integer", "conocimiento integer", "linea integer", "contenedor varchar(20)", "bultos double",
          "operacion varchar(1)", "numerado integer"},
         {{"TR600019PX", "codigo,conocimiento,linea"}}},
        // roles of the authorised economic operators
        {"opecoautoriz", {"codigo varchar(3)", "nombre varchar(100)"}, {}},
    };
    return tablas;
}
