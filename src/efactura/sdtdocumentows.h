// SPDX-License-Identifier: LicenseRef-Orvelina
// The document the ERP (SIGE) receives through its intake service,
// SDTDocumentoWS, with its item classes. Two writers render it from one walk
// over its members:
// - Xml(): plain XML text, one element a line, lines ended by CR LF, no
//   declaration and no namespace (an empty document is 58 lines);
// - escribo_soap(): the same members inside a SOAP request (puertoserp.h),
//   arrays as the service's registered item types, every array slot written.
// Both escape every value and drop the characters XML cannot carry; a
// missing date is an empty element marked nil.
//
// Amounts, quantities and rates are exact (Dinero): the Xml text writes them
// with two decimals (the exchange rates with four and five), the SOAP
// request with all the decimals they have.
#pragma once

#include "common/dinero.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class QXmlStreamWriter;

// An owned array whose slots may be empty. Sizing keeps the items of the
// slots that remain and leaves new slots empty; the writers pass over empty
// slots.
template <class T>
class ArregloWS {
public:
    void seteo_largo(int n) { slots_.resize(static_cast<size_t>(qMax(0, n))); }
    int largo() const { return static_cast<int>(slots_.size()); }
    // The item of slot i; null when the slot is empty or outside the array.
    T *item(int i) const { return i >= 0 && i < largo() ? slots_[static_cast<size_t>(i)].get() : nullptr; }
    // The item of slot i, created when the slot is empty (the array grows to
    // hold it).
    T &lleno(int i)
    {
        if (i >= largo())
            seteo_largo(i + 1);
        auto &s = slots_[static_cast<size_t>(i)];
        if (!s)
            s = std::make_unique<T>();
        return *s;
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
};

struct SDTDocumentoWS_DocLineasItem_DocLinImpuestosItem {
    qint32 ImpId = 0;
    Dinero DocPrdIMto;
    Dinero DocPrdIPcj;
    Dinero DocPrdIImp;
};

struct SDTDocumentoWS_DocLineasItem {
    qint16 DocPrdLin = 0;
    qint32 OcId = 0;
    qint16 OCItmId = 0;
    QString PrdId;
    QString PrdDsc;
    Dinero DocPrdCnt;
    QString PresId;
    Dinero DocPrdUni;
    Dinero DocPrdImpPrd;
    QString DocPrdRub;
    QString DocPrdAux;
    ArregloWS<SDTDocumentoWS_DocLineasItem_DocLinImpuestosItem> DocLinImpuestos;

    void seteo_largo_impuestos(int i) { DocLinImpuestos.seteo_largo(i); }
};

struct SDTDocumentoWS_DocImpuestoItem {
    qint32 DocImpId = 0;
    Dinero DocImpImp;
    Dinero DocImpMnt;
};

struct SDTDocumentoWS_DocVencimientosItem {
    QDate DocVcmFch;
    Dinero DocVcmImp;
    QString DocVcmObs;
};

struct SDTDocumentoWS_DocObservacionesItem {
    qint16 DocObsLin = 0;
    QString DocObsDet;
};

struct SDTDocumentoWS_DocAsociacionesItem {
    QString DocCodAso;
    QString DocCabTpoSFAso;
    QString DocCabSerieAso;
    qint32 DocCabNroAso = 0;
    Dinero DocCabImpAso;
};

struct SDTDocumentoWS_DocMediosPagoItem {
    QString MedPagId;
    QString PagNum;
    Dinero PagImp;
    QString MPMonId;
    QDate PagFchEmi;
    QDate PagFchVcm;
    QString Rubro;
    QString Auxiliar;
    Dinero DocPagCot;
    qint16 BcoId = 0;
    QString BcoSucId;
};

struct SDTDocumentoWS_LineasKit {
    qint16 DocKitLin = 0;
    QString DocKitPrdDes;
    Dinero DocKitPrdCnt;
    Dinero DocKitPrdPre;
};

struct SDTDocumentoWS_LinDet {
    qint16 DocPrdLin = 0;
    qint16 DocPrdLinLin = 0;
    QString DocPrdLinDet;
};

struct DocAdendaWS {
    QString NroCliente;
    QString Contenedor;
    qint32 folio = 0;
    QString Duaid;
    Dinero ValorUSD;
    Dinero TC; // the document's exchange rate
    QString ContenedorSalida;
    Dinero KilosBrutos;
    Dinero KilosNetos;
    QDate FechaSalida;
};

class SDTDocumentoWS {
public:
    QString DocCod;
    QString DocCabTpoSF;
    QString DocCabSerie;
    qint32 DocCabNro = 0;
    QString DocUsr;
    QDate DocCabFchEmi; // null: missing
    QDate DocCabFchVal;
    QString DocEmpDue;
    qint16 DocSucDue = 0;
    qint16 DocSucCom = 0;
    qint16 DocSucVen = 0;
    QString EmpId;
    QString EmpDsc;
    qint16 LugId = 0;
    QString MonId;
    Dinero DocCabImp;
    qint32 DocIMFolId = 0;
    QString DocIMFolDsc;
    QString DocCabRub;
    QString DocCabAux;
    QString TpoDocId;
    QString EmpRUC;
    QString EmpDir;
    QString EmpTel;
    QString CndId;
    ArregloWS<SDTDocumentoWS_DocLineasItem> DocLineas;
    ArregloWS<SDTDocumentoWS_DocImpuestoItem> DocImpuesto;
    ArregloWS<SDTDocumentoWS_DocVencimientosItem> DocVencimientos;
    ArregloWS<SDTDocumentoWS_DocObservacionesItem> DocObservaciones;
    ArregloWS<SDTDocumentoWS_DocAsociacionesItem> DocAsociaciones;
    ArregloWS<SDTDocumentoWS_DocMediosPagoItem> DocMediosPago;
    ArregloWS<SDTDocumentoWS_LineasKit> DocKit;
    std::unique_ptr<DocAdendaWS> DocAdenda; // null until seteo_Adenda
    ArregloWS<SDTDocumentoWS_LinDet> DocLinDet;
    QString DocCarpeta;
    qint32 DocCabRefNro = 0;
    QString DocPrinter;
    QString DocCabRefChar;
    QString EmpMailFE;

    void seteo_Adenda() { DocAdenda = std::make_unique<DocAdendaWS>(); }
    void seteo_largo_lineas(int i) { DocLineas.seteo_largo(i); }
    void seteo_largo_lineas_detalle(int i) { DocLinDet.seteo_largo(i); }
    void seteo_largo_Asociaciones_NC(int i) { DocAsociaciones.seteo_largo(i); }
    void seteo_largo_Impuestos(int i) { DocImpuesto.seteo_largo(i); }
    void seteo_largo_Observaciones(int i) { DocObservaciones.seteo_largo(i); }
    void seteo_largo_pagos(int i) { DocMediosPago.seteo_largo(i); }

    // The plain XML text (see above). The due dates and kit lines are
    // written as empty elements whatever they hold; without addenda the
    // addenda block is written empty.
    QString Xml() const;
    // The document as the element `elemento` of a SOAP request, in the
    // namespace in scope; the writer must have the XML Schema instance
    // namespace declared.
    void escribo_soap(QXmlStreamWriter &w, const QString &elemento) const;
};
