// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/sdtdocumentows.h"

#include "efactura/soapxml.h"

#include <QXmlStreamWriter>

namespace {

const QString kXsi = QString::fromLatin1(soap::kXsi);

// One walk over the document for both writers. The text form ends every
// element it writes on a line of its own (CR LF); the SOAP form leaves the
// layout to the writer.
class Escritor {
public:
    enum class Forma { Texto, Soap };

    Escritor(QXmlStreamWriter &w, Forma forma) : w_(w), forma_(forma) {}

    bool texto() const { return forma_ == Forma::Texto; }

    void abro(const QString &nombre)
    {
        w_.writeStartElement(nombre);
        salto();
    }
    void cierro()
    {
        w_.writeEndElement();
        salto();
    }
    void hoja(const QString &nombre, const QString &valor)
    {
        soap::hoja(w_, QString(), nombre, valor);
        salto();
    }
    void entero(const QString &nombre, qint64 valor) { hoja(nombre, QString::number(valor)); }
    // Two decimals in the text form unless told; every decimal in SOAP.
    void doble(const QString &nombre, const Dinero &valor, int decimales = 2)
    {
        hoja(nombre, texto() ? valor.texto(decimales) : soap::doble(valor));
    }
    // A missing date is an empty element marked nil: the text form keeps
    // its own attribute name, with the namespace declared.
    void fecha(const QString &nombre, const QDate &valor)
    {
        if (valor.isValid()) {
            hoja(nombre, valor.toString(QStringLiteral("yyyy-MM-dd")));
            return;
        }
        w_.writeStartElement(nombre);
        if (texto()) {
            w_.writeNamespace(kXsi, QStringLiteral("xsi"));
            w_.writeAttribute(kXsi, QStringLiteral("NULL"), QStringLiteral("true"));
        } else {
            w_.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
        }
        cierro();
    }
    // An array: its element, one element per filled slot, the end.
    template <class T, class F>
    void arreglo(const QString &nombre, const QString &item, const ArregloWS<T> &a, F &&miembros)
    {
        abro(nombre);
        for (int i = 0; i < a.largo(); ++i) {
            if (const T *t = a.item(i)) {
                abro(item);
                miembros(*t);
                cierro();
            }
        }
        cierro();
    }
    // An array the text form always writes empty, on one line.
    template <class T, class F>
    void arreglo_sin_texto(const QString &nombre, const QString &item, const ArregloWS<T> &a, F &&miembros)
    {
        if (!texto()) {
            arreglo(nombre, item, a, miembros);
            return;
        }
        w_.writeStartElement(nombre);
        w_.writeCharacters(QString());
        cierro();
    }

private:
    void salto()
    {
        if (texto())
            w_.writeCharacters(QStringLiteral("\r\n"));
    }

    QXmlStreamWriter &w_;
    Forma forma_;
};

void escribo(Escritor &e, const SDTDocumentoWS &d, const QString &elemento)
{
    e.abro(elemento);
    e.hoja(QStringLiteral("DocCod"), d.DocCod);
    e.hoja(QStringLiteral("DocCabTpoSF"), d.DocCabTpoSF);
    e.hoja(QStringLiteral("DocCabSerie"), d.DocCabSerie);
    e.entero(QStringLiteral("DocCabNro"), d.DocCabNro);
    e.hoja(QStringLiteral("DocUsr"), d.DocUsr);
    e.fecha(QStringLiteral("DocCabFchEmi"), d.DocCabFchEmi);
    e.fecha(QStringLiteral("DocCabFchVal"), d.DocCabFchVal);
    e.hoja(QStringLiteral("DocEmpDue"), d.DocEmpDue);
    e.entero(QStringLiteral("DocSucDue"), d.DocSucDue);
    e.entero(QStringLiteral("DocSucCom"), d.DocSucCom);
    e.entero(QStringLiteral("DocSucVen"), d.DocSucVen);
    e.hoja(QStringLiteral("EmpId"), d.EmpId);
    e.hoja(QStringLiteral("EmpDsc"), d.EmpDsc);
    e.entero(QStringLiteral("LugId"), d.LugId);
    e.hoja(QStringLiteral("MonId"), d.MonId);
    e.doble(QStringLiteral("DocCabImp"), d.DocCabImp);
    e.entero(QStringLiteral("DocIMFolId"), d.DocIMFolId);
    e.hoja(QStringLiteral("DocIMFolDsc"), d.DocIMFolDsc);
    e.hoja(QStringLiteral("DocCabRub"), d.DocCabRub);
    e.hoja(QStringLiteral("DocCabAux"), d.DocCabAux);
    e.hoja(QStringLiteral("TpoDocId"), d.TpoDocId);
    e.hoja(QStringLiteral("EmpRUC"), d.EmpRUC);
    e.hoja(QStringLiteral("EmpDir"), d.EmpDir);
    e.hoja(QStringLiteral("EmpTel"), d.EmpTel);
    e.hoja(QStringLiteral("CndId"), d.CndId);

    e.arreglo(QStringLiteral("DocLineas"), QStringLiteral("SDTDocumentoWS.DocLineasItem"), d.DocLineas,
              [&e](const SDTDocumentoWS_DocLineasItem &l) {
                  e.entero(QStringLiteral("DocPrdLin"), l.DocPrdLin);
                  e.entero(QStringLiteral("OcId"), l.OcId);
                  e.entero(QStringLiteral("OCItmId"), l.OCItmId);
                  e.hoja(QStringLiteral("PrdId"), l.PrdId);
                  e.hoja(QStringLiteral("PrdDsc"), l.PrdDsc);
                  e.doble(QStringLiteral("DocPrdCnt"), l.DocPrdCnt);
                  e.hoja(QStringLiteral("PresId"), l.PresId);
                  e.doble(QStringLiteral("DocPrdUni"), l.DocPrdUni);
                  e.doble(QStringLiteral("DocPrdImpPrd"), l.DocPrdImpPrd);
                  e.hoja(QStringLiteral("DocPrdRub"), l.DocPrdRub);
                  e.hoja(QStringLiteral("DocPrdAux"), l.DocPrdAux);
                  e.arreglo(QStringLiteral("DocLinImpuestos"),
                            QStringLiteral("SDTDocumentoWS.DocLineasItem.DocLinImpuestosItem"), l.DocLinImpuestos,
                            [&e](const SDTDocumentoWS_DocLineasItem_DocLinImpuestosItem &i) {
                                e.entero(QStringLiteral("ImpId"), i.ImpId);
                                e.doble(QStringLiteral("DocPrdIMto"), i.DocPrdIMto);
                                e.doble(QStringLiteral("DocPrdIPcj"), i.DocPrdIPcj);
                                e.doble(QStringLiteral("DocPrdIImp"), i.DocPrdIImp);
                            });
              });
    e.arreglo(QStringLiteral("DocImpuesto"), QStringLiteral("SDTDocumentoWS.DocImpuestoItem"), d.DocImpuesto,
              [&e](const SDTDocumentoWS_DocImpuestoItem &i) {
                  e.entero(QStringLiteral("DocImpId"), i.DocImpId);
                  e.doble(QStringLiteral("DocImpImp"), i.DocImpImp);
                  e.doble(QStringLiteral("DocImpMnt"), i.DocImpMnt);
              });
    e.arreglo_sin_texto(QStringLiteral("DocVencimientos"), QStringLiteral("SDTDocumentoWS.DocVencimientosItem"),
                        d.DocVencimientos, [&e](const SDTDocumentoWS_DocVencimientosItem &v) {
                            e.fecha(QStringLiteral("DocVcmFch"), v.DocVcmFch);
                            e.doble(QStringLiteral("DocVcmImp"), v.DocVcmImp);
                            e.hoja(QStringLiteral("DocVcmObs"), v.DocVcmObs);
                        });
    e.arreglo(QStringLiteral("DocObservaciones"), QStringLiteral("SDTDocumentoWS.DocObservacionesItem"),
              d.DocObservaciones, [&e](const SDTDocumentoWS_DocObservacionesItem &o) {
                  e.entero(QStringLiteral("DocObsLin"), o.DocObsLin);
                  e.hoja(QStringLiteral("DocObsDet"), o.DocObsDet);
              });
    e.arreglo(QStringLiteral("DocAsociaciones"), QStringLiteral("SDTDocumentoWS.DocAsociacionesItem"),
              d.DocAsociaciones, [&e](const SDTDocumentoWS_DocAsociacionesItem &a) {
                  e.hoja(QStringLiteral("DocCodAso"), a.DocCodAso);
                  e.hoja(QStringLiteral("DocCabTpoSFAso"), a.DocCabTpoSFAso);
                  e.hoja(QStringLiteral("DocCabSerieAso"), a.DocCabSerieAso);
                  e.entero(QStringLiteral("DocCabNroAso"), a.DocCabNroAso);
                  e.doble(QStringLiteral("DocCabImpAso"), a.DocCabImpAso);
              });
    // The text form spells the payment item with a dot; the service
    // registers its type with an underscore.
    e.arreglo(QStringLiteral("DocMediosPago"),
              e.texto() ? QStringLiteral("SDTDocumentoWS.DocMediosPagoItem")
                        : QStringLiteral("SDTDocumentoWS_DocMediosPagoItem"),
              d.DocMediosPago, [&e](const SDTDocumentoWS_DocMediosPagoItem &p) {
                  e.hoja(QStringLiteral("MedPagId"), p.MedPagId);
                  e.hoja(QStringLiteral("PagNum"), p.PagNum);
                  e.doble(QStringLiteral("PagImp"), p.PagImp);
                  e.hoja(QStringLiteral("MPMonId"), p.MPMonId);
                  e.fecha(QStringLiteral("PagFchEmi"), p.PagFchEmi);
                  e.fecha(QStringLiteral("PagFchVcm"), p.PagFchVcm);
                  e.hoja(QStringLiteral("Rubro"), p.Rubro);
                  e.hoja(QStringLiteral("Auxiliar"), p.Auxiliar);
                  e.doble(QStringLiteral("DocPagCot"), p.DocPagCot, 5);
                  e.entero(QStringLiteral("BcoId"), p.BcoId);
                  e.hoja(QStringLiteral("BcoSucId"), p.BcoSucId);
              });
    e.arreglo_sin_texto(QStringLiteral("DocKit"), QStringLiteral("SDTDocumentoWS_LineasKit"), d.DocKit,
                        [&e](const SDTDocumentoWS_LineasKit &k) {
                            e.entero(QStringLiteral("DocKitLin"), k.DocKitLin);
                            e.hoja(QStringLiteral("DocKitPrdDes"), k.DocKitPrdDes);
                            e.doble(QStringLiteral("DocKitPrdCnt"), k.DocKitPrdCnt);
                            e.doble(QStringLiteral("DocKitPrdPre"), k.DocKitPrdPre);
                        });

    static const DocAdendaWS sinAdenda;
    const DocAdendaWS &a = d.DocAdenda ? *d.DocAdenda : sinAdenda;
    e.abro(QStringLiteral("DocAdenda"));
    e.hoja(QStringLiteral("NroCliente"), a.NroCliente);
    e.hoja(QStringLiteral("Contenedor"), a.Contenedor);
    e.entero(QStringLiteral("folio"), a.folio);
    e.hoja(QStringLiteral("Duaid"), a.Duaid);
    e.doble(QStringLiteral("ValorUSD"), a.ValorUSD);
    e.doble(QStringLiteral("TC"), a.TC, 4);
    e.hoja(QStringLiteral("ContenedorSalida"), a.ContenedorSalida);
    e.doble(QStringLiteral("KilosBrutos"), a.KilosBrutos);
    e.doble(QStringLiteral("KilosNetos"), a.KilosNetos);
    e.fecha(QStringLiteral("FechaSalida"), a.FechaSalida);
    e.cierro();

    e.arreglo(QStringLiteral("DocLinDet"), QStringLiteral("SDTDocumentoWS_LinDet"), d.DocLinDet,
              [&e](const SDTDocumentoWS_LinDet &l) {
                  e.entero(QStringLiteral("DocPrdLin"), l.DocPrdLin);
                  e.entero(QStringLiteral("DocPrdLinLin"), l.DocPrdLinLin);
                  e.hoja(QStringLiteral("DocPrdLinDet"), l.DocPrdLinDet);
              });
    e.hoja(QStringLiteral("DocCarpeta"), d.DocCarpeta);
    e.entero(QStringLiteral("DocCabRefNro"), d.DocCabRefNro);
    e.hoja(QStringLiteral("DocPrinter"), d.DocPrinter);
    e.hoja(QStringLiteral("DocCabRefChar"), d.DocCabRefChar);
    e.hoja(QStringLiteral("EmpMailFE"), d.EmpMailFE);
    e.cierro();
}

} // namespace

QString SDTDocumentoWS::Xml() const
{
    QString texto;
    QXmlStreamWriter w(&texto);
    Escritor e(w, Escritor::Forma::Texto);
    escribo(e, *this, QStringLiteral("Documento"));
    return texto;
}

void SDTDocumentoWS::escribo_soap(QXmlStreamWriter &w, const QString &elemento) const
{
    Escritor e(w, Escritor::Forma::Soap);
    escribo(e, *this, elemento);
}
