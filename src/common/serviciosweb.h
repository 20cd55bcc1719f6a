// SPDX-License-Identifier: LicenseRef-Orvelina
// Addresses of the maker's web services. The host and each service's base
// address are settings of the key "Software\Vexmundal\Web": "HOST" names the
// maker's web host, and a value per service ("UPDATE", "WSDATA",
// "VERSIONES", "HTML", "OFIMIC", "FIRMA" for the maker's signing service,
// "FIRMACORREO" for the second signing service, "DGI" for the envelope
// posts to the maker's network) may hold a full base address ("http://" +
// host + optional port) that replaces "http://" + HOST for that service.
// The paths after the base are fixed.
#pragma once

#include <QString>

class TServiciosWeb {
public:
    enum Servicio { Update, WsData, Versiones, Html, OfiMic, Firma, FirmaCorreo, Dgi };

    static const QString &clave();
    static QString host_por_defecto();

    static QString host();
    static QString base(Servicio servicio);

    // "/update/orvelina/" + script name (the table-creation scripts)
    static QString tablas(const QString &script);
    // "/ws/wsdata.exe": the web data service
    static QString wsdata();
    // "/versiones/facturacionOrvelina/" + four-part version + "/"
    static QString versiones(const QString &version);
    // "/html/" + executable stem + "/" + template file name
    static QString html(const QString &programa, const QString &archivo);
    // "/ws/ofimic.exe/fechaofi?NroDna=" + customs number
    static QString fechaofi(const QString &nroDna);
    // "/ws/ofimic.exe/in"
    static QString ofimic_in();
};
