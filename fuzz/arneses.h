// SPDX-License-Identifier: LicenseRef-Orvelina
// The fuzz harnesses: one entry per reader of outside input (service
// answers, templates, files a user or an installation supplies). Each entry
// takes any bytes, reads them as its reader would, exercises what was read,
// and answers 0; a refusal of the reader (EOrvError) is an ordinary answer.
// The libFuzzer programs (libfuzzer.cpp) and the corpus replay of the tests
// call the same entries; fuzz/corpus/<name> holds each harness's inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::fuzz {

using Entrada = int (*)(const uint8_t *datos, size_t largo);

struct Arnes {
    const char *nombre; // its corpus folder and its program, fuzz_<nombre>
    Entrada entrada;
};

const std::vector<Arnes> &arneses();
// The harness of that name; nullptr when there is none.
const Arnes *busco(const char *nombre);

// What the readers need when no test program has set it up: an offscreen
// QGuiApplication (fonts for the report layout) that lives for the process,
// and a dialogs service that answers every box with No, never waiting.
void preparo_entorno(int *argc, char ***argv);

int paquete(const uint8_t *datos, size_t largo);             // report data packets
int plantilla(const uint8_t *datos, size_t largo);           // .fr3 templates, laid out and painted
int plantilla_texto(const uint8_t *datos, size_t largo);     // text and HTML print templates
int archivo_impresion(const uint8_t *datos, size_t largo);   // report files of CRT and MIC print templates
int trabajo_impresion(const uint8_t *datos, size_t largo);   // parameter files of the print program's jobs
int lista_plantillas(const uint8_t *datos, size_t largo);    // the print program's template lists
int colas_impresion(const uint8_t *datos, size_t largo);     // the printer queues lpstat lists
int respuesta_edoc(const uint8_t *datos, size_t largo);      // the e-invoicing service's envelope answers
int respuesta_datos(const uint8_t *datos, size_t largo);     // web data service answers
int tipo_cfe(const uint8_t *datos, size_t largo);            // CFE-type refresh answers
int plantillas_servicio(const uint8_t *datos, size_t largo); // template import answers
int oficializacion(const uint8_t *datos, size_t largo);      // MIC officialization answers
int monto_minimo(const uint8_t *datos, size_t largo);        // the minimum amount the e-invoicing service answers
int respuesta_smtp(const uint8_t *datos, size_t largo);      // the mail server's replies
int pagina(const uint8_t *datos, size_t largo);              // HTML page templates
int ini(const uint8_t *datos, size_t largo);                 // the program's INI files
int odbc_ini(const uint8_t *datos, size_t largo);            // odbc.ini and odbcinst.ini
int odbc_usuario(const uint8_t *datos, size_t largo);        // the user's odbc.ini, given the source "DNA"
int registro(const uint8_t *datos, size_t largo);            // the per-user settings store
int lineas_factura(const uint8_t *datos, size_t largo);      // "lineas.txt", the invoice line templates
int entrada_escritorio(const uint8_t *datos, size_t largo);  // desktop entries of the mail programs
int plantilla_rtf(const uint8_t *datos, size_t largo);       // RTF templates of the paper prints, filled
int rtf(const uint8_t *datos, size_t largo);                 // RTF print files read and laid out
int respuesta_erp(const uint8_t *datos, size_t largo);       // the ERP's intake and cancellation answers
int respuesta_ucfe(const uint8_t *datos, size_t largo);      // the UCFE provider's answers and query answers
int respuesta_sicfe(const uint8_t *datos, size_t largo);     // the SICFE provider's answers
int sobre_recibido(const uint8_t *datos, size_t largo);      // envelopes of CFEs other companies send
int estado_cfe(const uint8_t *datos, size_t largo);          // the e-invoicing service's CFE state answers
int respuesta_firma(const uint8_t *datos, size_t largo);     // the signing services' SOAP answers
int wsdl(const uint8_t *datos, size_t largo);                // the signing services' WSDL
int plantilla_recibo(const uint8_t *datos, size_t largo);    // the receipt template the e-invoicing service answers
int respuesta_cambios(const uint8_t *datos, size_t largo);   // the maker's exchange-rate service answers
int respuesta_caes(const uint8_t *datos, size_t largo);      // the e-invoicing service's CAE lists
int archivo_cae(const uint8_t *datos, size_t largo);         // the tax authority's CAE authorisation files
int certificado(const uint8_t *datos, size_t largo);         // certificates of the store and of signatures
int certificado_dgi(const uint8_t *datos, size_t largo);     // the tax authority's certificate, for the complement

} // namespace orv::fuzz
