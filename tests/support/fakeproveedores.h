// SPDX-License-Identifier: LicenseRef-Orvelina
// Loopback imitations of the outside parties' SOAP services, for tests: the
// ERP's (SIGE's) intake and cancellation, the UCFE provider and the SICFE
// provider. Each records every request before answering it.
//
// Answers (HTTP 200 unless told to fail):
//   ERP    <op>Response (op: the request's operation) with Error "N" and Doccabid
//   UCFE   Invoke: InvokeResponse / InvokeResult / a:Resp with CodRta "00", Serie
//          "A", NumeroCfe (the next number, from 1), DatosQr (the link), ImagenQr
//          (a PNG of the link, base64), IdCae, CaeNroDesde, CaeNroHasta,
//          VencimientoCae (yyyyMMdd), CodigoSeguridad; a query (TipoMensaje 360)
//          answers XmlCfeFirmado "<CFE>firmado</CFE>"
//   SICFE  EnvioCFEResponse / EnvioCFEResult with Codigo 0, IdCFE (Serie "A",
//          Numero), datosCAE (nauto, dnro, hnro, fvto yyyy-mm-dd), LinkQR,
//          ImagenQr and hash
// Failures (they stay until changed):
//   Falla        HTTP 500 with a SOAP Fault ("Error interno del proveedor")
//   CodigoError  ERP: Error "S" with Errordsc; UCFE: CodRta "05" with
//                MensajeRta (a query: "01"); SICFE: Codigo 45 with
//                Descripcion; no number
//   SinNumero    the answer without its number (ERP: without Error; a UCFE
//                query: without XmlCfeFirmado)
//   Demora       the answer comes after 3 s (callers wait less)
//   NoSoap       200 with an HTML page
#pragma once

#include "loopbackhttp.h"

#include <QString>
#include <atomic>
#include <memory>

class FakeProveedor {
public:
    enum class Clase { Erp, Ucfe, Sicfe };
    enum class Falla { Ninguna, Falla, CodigoError, SinNumero, Demora, NoSoap };

    explicit FakeProveedor(Clase clase);
    ~FakeProveedor();

    void falla(Falla f) { falla_ = f; }
    QString url() const { return http_->url(QStringLiteral("/servicio")); }
    QList<LoopbackHttp::Request> pedidos() const { return http_->requests(); }
    LoopbackHttp::Request ultimo() const { return http_->last(); }

    // What an answer that numbers a CFE brings.
    static constexpr const char *kCae = "90240005550";
    static QString link(int numero);
    static QString codigo_seguridad(int numero);

private:
    LoopbackHttp::Response respondo(const LoopbackHttp::Request &pedido);

    Clase clase_;
    std::atomic<Falla> falla_{Falla::Ninguna};
    std::atomic<int> proximo_{1};
    std::unique_ptr<LoopbackHttp> http_;
};
