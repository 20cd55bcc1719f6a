// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/envioporlote.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/remito.h"
#include "common/error.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "entry/avisosenvio_ui.h"

QStringList series_cae(const efactConfig *config)
{
    QStringList otras;
    if (config)
        for (const QString &serie : config->series_caes()) {
            const QString s = serie.trimmed();
            if (!s.isEmpty() && s != u"A" && !otras.contains(s))
                otras << s;
        }
    otras.sort();
    return QStringList{QStringLiteral("A")} + otras;
}

int EnvioPorLote::clave(const QString &letra, const QString &tipoCfe, int nro, const QString &serie) const
{
    if ((letra == u"F" || letra == u"D") && docs_.facturas)
        return docs_.facturas->doy_Codigo(tipoCfe, nro, serie);
    if (letra == u"C" && docs_.creditos)
        return docs_.creditos->doy_Codigo(tipoCfe, nro, serie);
    if (letra == u"M" && docs_.remitos)
        return docs_.remitos->doy_Codigo(tipoCfe, nro, serie);
    if (letra == u"G" && docs_.claveResguardo)
        return docs_.claveResguardo(tipoCfe, nro, serie);
    return 0;
}

QList<int> EnvioPorLote::claves(const QString &letra, const QString &tipoCfe, int nro, const QStringList &series) const
{
    QList<int> res;
    for (const QString &s : series) {
        const int cod = clave(letra, tipoCfe, nro, s);
        if (cod > 0 && !res.contains(cod))
            res << cod;
    }
    return res;
}

bool EnvioPorLote::cargo(const QString &letra, int cod)
{
    if ((letra == u"F" || letra == u"D") && docs_.facturas) {
        docs_.facturas->inicializar();
        return docs_.facturas->cargo1(cod);
    }
    if (letra == u"C" && docs_.creditos) {
        docs_.creditos->inicializo();
        return docs_.creditos->cargo(cod);
    }
    if (letra == u"M" && docs_.remitos) {
        docs_.remitos->inicializo();
        return docs_.remitos->cargo(cod);
    }
    if (letra == u"G" && docs_.cargoResguardo)
        return docs_.cargoResguardo(cod);
    return false;
}

bool EnvioPorLote::envio_cargado(const QString &letra)
{
    // An annulled document's CFE is not posted again: the service would take
    // it as a live document of that number, one the tax authority may have
    // annulled already.
    const auto anulado = [](const QString &documento, int numero) {
        return EOrvError(QStringLiteral("%1 %2 esta anulada y su CFE no se envia.").arg(documento).arg(numero));
    };
    if ((letra == u"F" || letra == u"D") && docs_.facturas->anulada == 1)
        throw anulado(factura::esNotaDeDebito(docs_.facturas->TipoCFE.trimmed()) ? QStringLiteral("La nota de debito")
                                                                                 : QStringLiteral("La factura"),
                      docs_.facturas->numero);
    if (letra == u"C" && docs_.creditos->anulado == 1)
        throw anulado(QStringLiteral("La nota de credito"), docs_.creditos->numero);
    otro_ambiente(letra);
    // Each document's texts are shown as its sending ends.
    auto registrado = [](const ESobre::Envio &r) {
        muestro_envio(r);
        return r == ESobre::Envio::Registrado;
    };
    if (letra == u"F" || letra == u"D")
        return registrado(docs_.facturas->Envio_Dgi(true));
    if (letra == u"C")
        return registrado(docs_.creditos->Envio_Dgi(true));
    if (letra == u"M")
        return registrado(docs_.remitos->Envio_Dgi());
    return letra == u"G" && docs_.envioResguardo && docs_.envioResguardo();
}

void EnvioPorLote::otro_ambiente(const QString &letra)
{
    if (!docs_.config || !docs_.numeracion || letra == u"G")
        return;
    QString tipo, documento;
    int cod = 0, numero = 0;
    if (letra == u"F" || letra == u"D") {
        tipo = docs_.facturas->TipoCFE.trimmed();
        cod = docs_.facturas->codigo;
        numero = docs_.facturas->numero;
        documento =
            factura::esNotaDeDebito(tipo) ? QStringLiteral("de la nota de debito") : QStringLiteral("de la factura");
    } else if (letra == u"C") {
        tipo = docs_.creditos->TipoCFE.trimmed();
        cod = docs_.creditos->codigo;
        numero = docs_.creditos->numero;
        documento = QStringLiteral("de la nota de credito");
    } else if (letra == u"M") {
        tipo = docs_.remitos->TipoCFE.trimmed();
        cod = docs_.remitos->codigo;
        numero = docs_.remitos->numero;
        documento = QStringLiteral("del remito");
    } else {
        return;
    }
    // The forms offer the electronic kinds in production only and the
    // internal ones outside it, so a CFE the service answered went to the
    // environment of its kind. Posted to the other, a production CFE would
    // take the testing service's security code, QR, CAE and PDF in place of
    // its own, and a testing one would reach the tax authority. The send
    // reloads the settings: the environment is the one stored now.
    docs_.config->cargo();
    const bool produccion = docs_.config->Ambiente == 2;
    if (es_tipo_interno(tipo) != produccion)
        return;
    const QString registro = letra == u"D" ? QStringLiteral("F") : letra;
    if (docs_.numeracion->doy_Datos_DGI_por_DocEx(cod, registro).CodSeg.trimmed().isEmpty())
        return;
    throw EOrvError(
        produccion
            ? QStringLiteral("El CFE %1 %2 fue recibido en el ambiente de pruebas y no se envia a produccion.")
                  .arg(documento)
                  .arg(numero)
            : QStringLiteral("El CFE %1 %2 ya fue recibido en produccion y no se envia en el ambiente de pruebas.")
                  .arg(documento)
                  .arg(numero));
}

int EnvioPorLote::envio(const QString &letra, const QString &tipoCfe, int nro)
{
    if (series_.isEmpty())
        series_ = series_cae(docs_.config);
    const QList<int> cods = claves(letra, tipoCfe, nro, series_);
    if (cods.isEmpty())
        res_.faltan << nro;
    for (int cod : cods) {
        // A document whose send raises is one more that did not go, told
        // with why: the batch goes on with the next, and its report still
        // names every document left unsent.
        QString porque;
        bool enviado = false;
        try {
            enviado = envio_clave(letra, cod);
        } catch (const std::exception &e) {
            porque = QStringLiteral(": ") + exceptionText(e);
        }
        if (enviado)
            ++res_.enviados;
        else
            res_.rechazados << QString::number(nro) + QStringLiteral(" (clave ") + QString::number(cod) + u')' + porque;
    }
    return static_cast<int>(cods.size());
}

QString EnvioPorLote::informe() const
{
    QString t = QStringLiteral("Proceso finalizado");
    const auto lista = [](const QList<int> &n) {
        QStringList l;
        for (int i : n)
            l << QString::number(i);
        return l.join(QStringLiteral(", "));
    };
    if (!res_.faltan.isEmpty())
        t += QStringLiteral("\nNumeros sin documento: ") + lista(res_.faltan);
    if (!res_.rechazados.isEmpty())
        t += QStringLiteral("\nDocumentos no enviados: ") + res_.rechazados.join(QStringLiteral(", "));
    return t;
}
