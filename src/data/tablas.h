// SPDX-License-Identifier: LicenseRef-Orvelina
// Every table the system creates or reads, declared once (tabla.h), one file
// per database: tablas_transporte.cpp, tablas_facturacion.cpp,
// tablas_aduana.cpp. A new table is one entry there and one name here; the
// tests then compare its creating statements with the expected file of each
// engine and round-trip every one of its columns.
#pragma once

#include "data/tabla.h"

class DBConn;

namespace tablas {

// ---- transport (objects) database
extern const Tabla TR600028;          // drivers
extern const Tabla TR600005;          // trucks
extern const Tabla TR600011;          // semi-trailers
extern const Tabla TR600006;          // owners
extern const Tabla TR600098;          // cities
extern const Tabla TR600113;          // road distances
extern const Tabla TR600001;          // freight clients
extern const Tabla iclientes;         // client master
extern const Tabla iclientesAdendas;  // a client's addenda in 240-character lines
extern const Tabla TR600110;          // companies
extern const Tabla TR600111;          // a company's categories
extern const Tabla TR600010;          // carrier data of a company
extern const Tabla TR600018;          // CRT and MIC numbering per company and country
extern const Tabla TR600007;          // MIC header
extern const Tabla TR600008;          // CRTs of a MIC
extern const Tabla TR600009;          // goods lines of a MIC's CRT
extern const Tabla TR600013;          // seals of a MIC
extern const Tabla TR600012;          // errors of a MIC
extern const Tabla TR600016;          // countries of passage of a MIC
extern const Tabla TR600128;          // image references of a CRT within a MIC
extern const Tabla DUA00207;          // authorised economic operators of a MIC
extern const Tabla TR600118;          // the agency's own customs offices
extern const Tabla DUA00047;          // the customs authority's error codes
extern const Tabla DUA00132;          // places
extern const Tabla TR600004;          // CRT header
extern const Tabla TR600003;          // CRT goods lines
extern const Tabla TR600127;          // long goods descriptions in pieces
extern const Tabla TR600126;          // image references of a CRT line
extern const Tabla TR000011;          // trailers and semi-trailers by plate
extern const Tabla TR600015;          // containers of a MIC
extern const Tabla TR600019;          // containers of a MIC's goods line
extern const Tabla opecoautoriz;      // roles of the authorised economic operators
extern const Tabla TR000001;          // the old client table
extern const Tabla IMPTE001;          // print templates: the page
extern const Tabla IMPTE002;          // print templates: their objects
extern const Tabla IMPTE003;          // print templates: text lines of an object
extern const Tabla IMPTE004;          // print templates: field sets
extern const Tabla IMPTE005;          // print templates: fields of a field set
extern const Tabla IMPTE006;          // print templates: of each company, country and type
extern const Tabla IMPTE009;          // print templates: background picture pieces
extern const Tabla IMPTE010_imagenes; // print templates: picture pieces of an object ("IMPTE010")
extern const Tabla TR600023;          // printed texts of a CRT's or MIC's fields
extern const Tabla TR600017;          // how printed fields are assembled
extern const Tabla TR000024;          // the old print layouts: pages
extern const Tabla TR000021;          // the old print layouts: fields
extern const Tabla TR000017;          // the old print layouts: fixed text lines

// ---- invoicing database
extern const Tabla TR000043;            // invoices and electronic debit notes
extern const Tabla TR000044;            // their lines
extern const Tabla TR000045;            // current-account movements
extern const Tabla TR000046;            // receipts
extern const Tabla TR000047;            // receipt lines
extern const Tabla TR000050;            // document counters and copies
extern const Tabla TR000051;            // credit notes
extern const Tabla TR000052;            // credit-note lines
extern const Tabla TR000053;            // commission rate per company
extern const Tabla TR000054;            // copy names
extern const Tabla TR000055;            // paper debit notes
extern const Tabla TR000056;            // paper debit-note lines
extern const Tabla TR000062;            // billing concepts
extern const Tabla TR000063;            // invoice-to-CRT links
extern const Tabla TR000064;            // tax rates by validity
extern const Tabla TR000065;            // addenda of invoices and credit notes
extern const Tabla facturasReferencias; // CFE references of invoices and debit notes
extern const Tabla TR600097;            // text definitions (invoice line templates)
extern const Tabla C0000016;            // payment instruments of receipts
extern const Tabla DUA00073;            // readjustable unit values
extern const Tabla CONFIG_FACT;         // the invoicing settings row
extern const Tabla config01;            // the schema version
extern const Tabla D0000008;            // exchange rates per day
extern const Tabla DGI00001;            // envelope numbers
extern const Tabla DGI00002;            // register of electronic documents
extern const Tabla DGI00006;            // created with the register, unused
extern const Tabla DGI00007;            // QR texts of the CFEs in pieces
extern const Tabla DGI00004;            // e-invoicing configuration row
extern const Tabla DGI00005;            // CAE ranges
extern const Tabla DGI00008;            // the stored default print template
extern const Tabla DGI00009;            // CFE types
extern const Tabla DGI00011;            // branches
extern const Tabla DGI00012;            // billing indicators
extern const Tabla DGI00013;            // VAT rates of the indicators by date
extern const Tabla DGI00014;            // addenda rules
extern const Tabla DGI00015;            // addenda rule texts in pieces
extern const Tabla DGI00016;            // print templates per CFE type
extern const Tabla DGI00017;            // their base64 text in rows of ten pieces
extern const Tabla DGI00010;            // yearly minimum amounts of an e-ticket with receiver
extern const Tabla REMIT001;            // delivery notes
extern const Tabla REMIT002;            // their lines
extern const Tabla REMIT003;            // their addenda
extern const Tabla TABLESUPDATE;        // change stamps per table
extern const Tabla IMPRECPL;            // the receipt report template in pieces
extern const Tabla REPORT01;            // report templates kept in the database
extern const Tabla REPORT02;            // their base64 text in pieces
extern const Tabla ref_fact;            // the ERP's codes for the system's values
extern const Tabla resg0001;            // withholding receipts
extern const Tabla resg0002;            // their lines
extern const Tabla resg0004;            // their addenda
extern const Tabla confi_asientos;      // the accountant's accounts per document type, currency, client and VAT
extern const Tabla expo_asientos;       // the accountant's codes for the system's values
extern const Tabla C0000038;            // the CFE mail's body (another program fills it)
extern const Tabla WS000001;            // the outside parties' addresses and credentials (another program fills it)

// ---- customs reference database
extern const Tabla DUA00002; // the authority's customs offices
extern const Tabla DUA00003; // transport modes
extern const Tabla DUA00006; // customs document types
extern const Tabla DUA00007; // countries
extern const Tabla DUA00011; // banks
extern const Tabla DUA00016; // package kinds
extern const Tabla D0000010; // currencies
extern const Tabla D0000026; // sale conditions
extern const Tabla TR600099; // operative places of each customs office
extern const Tabla TR600112; // personal document types per country
extern const Tabla TR000049; // payment methods (kinds of payment instrument)
extern const Tabla IMPTE010; // print-type rules of the MIC print
extern const Tabla IMPTE007; // edited print queries
extern const Tabla impte008; // fields of the printed forms
extern const Tabla TR600022; // data the printed fields can show
extern const Tabla TR000060; // the authority's country codes
extern const Tabla TR000061; // the authority's package codes
extern const Tabla DGI00018; // the tax authority's identity-document types

} // namespace tablas

// Every declared table of a database, in the order of its file.
const QList<const Tabla *> &tablas_de(Base base);
// The declared table of that name (case ignored); null when none. A name
// is declared once in each database; two databases may use one name for
// different tables (IMPTE010): ask with the database then.
const Tabla *tabla_declarada(const QString &nombre);
const Tabla *tabla_declarada(const QString &nombre, Base base);

// The tables the invoicing table script creates, in its order.
QList<const Tabla *> tablas_del_script();

// The tables of a database that another program makes and that it lacks,
// in declaration order. Start-up stops on them: this system never reads a
// half-made site.
QStringList tablas_de_otros_programas_faltantes(DBConn *db, Base base);

// Creates the tables another program makes, as it makes them (without the
// columns this system adds), where the database lacks them; the names
// created. For a fresh site (the set-up of a shared server), the sample
// environment and the tests.
QStringList creo_tablas_de_otros_programas(DBConn *db, Base base);

// The declared tables the database holds without every declared column, each
// as "TABLE (column, column)": tables of an older release, or another
// program's tables as it leaves them, which start-up completes.
QStringList tablas_incompletas(DBConn *db, Base base);
