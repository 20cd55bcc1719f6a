// SPDX-License-Identifier: LicenseRef-Orvelina
#include "cfedocumentos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "efactura/enviocfe.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace muestras {

namespace {

const QString kRutEmisor = QStringLiteral("211111110007");
const QString kRutReceptor = QStringLiteral("212222220003");

ELinea *linea_cfedocumentos(EDocumento &d, int indicador, const QString &nombre, double cantidad, double precio)
{
    return muestras::linea(d, indicador, nombre, Dinero::de_double(cantidad), Dinero::de_double(precio));
}

} // namespace

void receptor_rut(EDocumento &d)
{
    d.Tipo_doc_Receptor = 2;
    d.Nro_doc_Receptor_Uruguayo = kRutReceptor;
    d.Nombre_Receptor = QStringLiteral("Importadora del Este S.R.L.");
    d.Direccion_Receptor = QStringLiteral("Av. Italia 4455");
    d.Ciudad_Receptor = QStringLiteral("Montevideo");
    d.Pais_Receptor = QStringLiteral("UY");
    d.Nombre_Pais_Receptor = QStringLiteral("Uruguay");
}

namespace {

void receptor_cedula(EDocumento &d)
{
    d.Tipo_doc_Receptor = 3;
    d.Nro_doc_Receptor_Uruguayo = QStringLiteral("1.234.567-2");
    d.Nombre_Receptor = QStringLiteral("María José Núñez");
    d.Direccion_Receptor = QStringLiteral("Bv. Artigas 1020 apto. 3");
    d.Ciudad_Receptor = QStringLiteral("Paysandú");
    d.Pais_Receptor = QStringLiteral("UY");
}

void receptor_extranjero(EDocumento &d, const QString &pais, const QString &nombrePais)
{
    d.Tipo_doc_Receptor = 4;
    d.Nro_doc_Receptor_Extranjero = QStringLiteral("30-71234567-8");
    d.Nombre_Receptor = QStringLiteral("Transportes del Plata S.A.");
    d.Direccion_Receptor = QStringLiteral("Av. Corrientes 1500");
    d.Ciudad_Receptor = QStringLiteral("Buenos Aires");
    d.Pais_Receptor = pais;
    d.Nombre_Pais_Receptor = nombrePais;
}

void dolares(EDocumento &d)
{
    d.Tipo_moneda = QStringLiteral("USD");
    d.Tipo_cambio = cfe::a_fijo4(38.4567);
}

void complemento(EDocumento &d)
{
    Complemento_Fiscal *c = d.Complemento_Fiscal.add();
    c->RUCEmisor = kRutEmisor;
    c->TipoDocMdte = 4;
    c->Pais = QStringLiteral("BR");
    c->DocMdte = QStringLiteral("12.345.678/0001-90");
    c->NombreMdte = QStringLiteral("Rodoviário São João Ltda.");
}

void referencia(EDocumento &d, const QString &tipo, int numero)
{
    Referencia *r = d.Referencias.add();
    r->TipoDoc = tipo;
    r->Serie = QStringLiteral("A");
    r->Numero = numero;
}

void credito_cfedocumentos(EDocumento &d)
{
    d.Forma_Pago = 2;
    d.Fecha_Vencimiento = d.fecha;
}

} // namespace

QStringList tipos_golden()
{
    return {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("111"),
            QStringLiteral("112"), QStringLiteral("113"), QStringLiteral("121"), QStringLiteral("181"),
            QStringLiteral("182"), QStringLiteral("131"), QStringLiteral("132"), QStringLiteral("141"),
            QStringLiteral("142")};
}

ELinea *linea(EDocumento &d, int indicador, const QString &nombre, const Dinero &cantidad, const Dinero &precio)
{
    ELinea *l = d.Lineas.add();
    l->Nro_Linea = d.Lineas.Count();
    l->Indicador_de_facturacion = indicador;
    l->nombre_del_producto = nombre;
    l->cantidad = cantidad;
    l->unidad_de_medida = QStringLiteral("N/A");
    l->precio_unitario = precio;
    l->Monto_Item = cantidad * precio;
    return l;
}

DescuentoRecargo *global(EDocumento &d, const char *movimiento, int tipo, const Dinero &valor, int indicador,
                         const QString &glosa)
{
    DescuentoRecargo *g = d.DescuentosRecargos.add();
    g->TipoDescRec = QString::fromLatin1(movimiento);
    g->tipo = tipo;
    g->valor = valor;
    g->Glosa = glosa;
    g->IndicadorFacturacion = indicador;
    return g;
}

QDateTime momento() { return QDateTime(QDate(2024, 5, 2), QTime(10, 30, 0), Qt::OffsetFromUTC, -3 * 3600); }

void fijo_entorno(double montoMinimo)
{
    EDocumento::set_reloj([] { return momento(); });
    EDocumento::set_fuente_monto_minimo([montoMinimo](const QDate &) { return Dinero::de_double(montoMinimo); });
}

void emisor(EDocumento &d)
{
    d.Codigo = 17;
    d.Referencia = QStringLiteral("17");
    d.Serie = QStringLiteral("A");
    d.Numero = 1234;
    d.Cae_Id = QStringLiteral("90240001110");
    d.CaeNroDesde = 1;
    d.CaeNroHasta = 100000;
    d.CaeFechaVenc = QStringLiteral("2025-12-31");
    d.fecha = QDate(2024, 5, 2);
    d.Rut_Emisor = kRutEmisor;
    d.Nombre_Emisor = QStringLiteral("Orvelina Transportes Internacionales S.A.");
    d.Domicilio_Fiscal = QStringLiteral("Rambla 25 de Agosto 1234");
    d.Ciudad = QStringLiteral("Montevideo");
    d.Departamento = QStringLiteral("Montevideo");
    d.Sucursal_Codigo = QStringLiteral("1");
    d.Tasa_minima_iva = cfe::a_fijo4(10);
    d.Tasa_basica_iva = cfe::a_fijo4(22);
    d.Tipo_moneda = QStringLiteral("UYU");
}

std::unique_ptr<EDocumento> documento(const QString &tipo, Tipos_Doc_DGI *tipos)
{
    auto doc = std::make_unique<EDocumento>(tipos);
    EDocumento &d = *doc;
    emisor(d);
    d.TipoCFE = tipo;
    const int t = tipo.toInt();
    switch (t) {
    case 101: // a consumer's ticket below the minimum amount: no receiver
        receptor_cedula(d);
        d.TipoCFE = QStringLiteral("F01");
        d.Forma_Pago = 1;
        linea_cfedocumentos(d, 3, QStringLiteral("Flete nacional Montevideo - Paysandú"), 1, 1000);
        linea_cfedocumentos(d, 1, QStringLiteral("Seguro de carga"), 1, 200);
        d.Adenda.add()->Texto = QStringLiteral("Gracias por su preferencia.");
        break;
    case 102: // credit note of a ticket, receiver always named
        receptor_cedula(d);
        d.TipoCFE = QStringLiteral("C01");
        d.Siempre_Envia_Receptor = true;
        credito_cfedocumentos(d);
        linea_cfedocumentos(d, 3, QStringLiteral("Bonificación flete"), 1, 500);
        referencia(d, QStringLiteral("101"), 15);
        break;
    case 103: // debit note of a ticket in dollars, foreign receiver above the minimum
        receptor_extranjero(d, QStringLiteral("AR"), QStringLiteral("Argentina"));
        dolares(d);
        d.Forma_Pago = 1;
        linea_cfedocumentos(d, 3, QStringLiteral("Estadía de camión"), 2, 150);
        referencia(d, QStringLiteral("101"), 15);
        break;
    case 111: { // an invoice with every line feature
        receptor_rut(d);
        d.TipoCFE = QStringLiteral("F01");
        credito_cfedocumentos(d);
        d.Fecha_Vencimiento = QDate(2024, 6, 1);
        d.cod_postal_receptor = QStringLiteral("CP 11300");
        d.Departamento_Receptor = QStringLiteral("Montevideo");
        ELinea *l1 = linea_cfedocumentos(d, 3, QStringLiteral("Flete internacional CRT UY123456"), 1, 1500);
        l1->codigo_producto = QStringLiteral("FLT-INT");
        l1->tipo_codigo_producto = QStringLiteral("INT1");
        l1->DscItem = QStringLiteral("Montevideo - San Pablo, 2 pallets");
        RetencPercep *r = l1->Retenciones_Percepciones.add();
        r->CodRet = QStringLiteral("2183114");
        r->Tasa = 7;
        r->MntSujetoaRet = 1500;
        r->ValRetPerc = 105;
        ELinea *l2 = linea_cfedocumentos(d, 2, QStringLiteral("Seguro de mercadería"), 1, 110);
        l2->monto_descuento = 10;
        l2->descuentaDescuentos = true;
        linea_cfedocumentos(d, 1, QStringLiteral("Gastos de despacho"), 3, 12.5);
        global(d, "D", 2, 10, 3, QStringLiteral("Descuento por volumen"));
        d.Adenda.add()->Texto = QStringLiteral("Depósito: Banco República");
        d.Adenda.add()->Texto = QStringLiteral("Cuenta 001-234567-8");
        break;
    }
    case 112: { // credit note of an invoice with a global reference
        receptor_rut(d);
        d.TipoCFE = QStringLiteral("C01");
        credito_cfedocumentos(d);
        linea_cfedocumentos(d, 3, QStringLiteral("Ajuste de flete"), 1, 250);
        Referencia *r = d.Referencias.add();
        r->Ref_Global = true;
        r->texto = QStringLiteral("Ajuste de precio & bonificación");
        break;
    }
    case 113: { // debit note with non-billable lines and a payment mean
        receptor_rut(d);
        d.Forma_Pago = 1;
        linea_cfedocumentos(d, 3, QStringLiteral("Recargo por demora"), 1, 300);
        linea_cfedocumentos(d, 6, QStringLiteral("Tasas portuarias"), 1, 100);
        linea_cfedocumentos(d, 7, QStringLiteral("Anticipo recibido"), 1, 30);
        referencia(d, QStringLiteral("111"), 1234);
        MedioDePago *m = d.MediosDePago.add();
        m->CodigoMedioPago = 1;
        m->Glosa = QStringLiteral("Efectivo");
        m->Orden = 1;
        m->Valor = 436;
        break;
    }
    case 121: // export invoice in dollars
        receptor_extranjero(d, QStringLiteral("BR"), QStringLiteral("Brasil"));
        dolares(d);
        credito_cfedocumentos(d);
        d.Clausula_Venta = QStringLiteral("FOB");
        d.ModVenta = 1;
        d.Via_Transp = 1;
        linea_cfedocumentos(d, 10, QStringLiteral("Flete internacional Montevideo - Porto Alegre"), 1, 2300);
        linea_cfedocumentos(d, 10, QStringLiteral("Seguro internacional"), 1, 45.5);
        break;
    case 181: { // delivery note: names, quantities and units only
        receptor_rut(d);
        d.Tipo_moneda.clear();
        d.Tipo_Traslado = 1;
        ELinea *l = linea_cfedocumentos(d, 0, QStringLiteral("Pallets de madera"), 12, 0);
        l->unidad_de_medida = QStringLiteral("UN");
        l->Monto_Item = 0;
        l = linea_cfedocumentos(d, 0, QStringLiteral("Cajas de repuestos"), 3.5, 0);
        l->unidad_de_medida = QString();
        l->Monto_Item = 0;
        break;
    }
    case 182: { // withholding receipt: two withheld invoices
        receptor_rut(d);
        d.cod_postal_receptor = QStringLiteral("11300");
        d.Departamento_Receptor = QStringLiteral("Montevideo");
        ELinea *l = linea_cfedocumentos(d, 0, QStringLiteral("Retención IVA"), 1, 1000);
        RetencPercep *r = l->Retenciones_Percepciones.add();
        r->CodRet = QStringLiteral("2183114");
        r->Tasa = 7;
        r->MntSujetoaRet = 1000;
        r->ValRetPerc = 70;
        l = linea_cfedocumentos(d, 0, QStringLiteral("Retención IRAE"), 1, 500);
        r = l->Retenciones_Percepciones.add();
        r->CodRet = QStringLiteral("1146");
        r->Tasa = Dinero::de_texto("2.5");
        r->MntSujetoaRet = 500;
        r->ValRetPerc = Dinero::de_texto("12.5");
        referencia(d, QStringLiteral("111"), 1200);
        referencia(d, QStringLiteral("111"), 1201);
        break;
    }
    case 131: // ticket on behalf of a principal, above the minimum amount
        receptor_cedula(d);
        d.Forma_Pago = 1;
        linea_cfedocumentos(d, 3, QStringLiteral("Flete por cuenta de mandante"), 1, 6000);
        complemento(d);
        break;
    case 132: // its credit note
        receptor_cedula(d);
        d.Siempre_Envia_Receptor = true;
        credito_cfedocumentos(d);
        linea_cfedocumentos(d, 3, QStringLiteral("Devolución flete por cuenta de mandante"), 1, 600);
        referencia(d, QStringLiteral("131"), 88);
        complemento(d);
        break;
    case 141: // invoice on behalf of a principal
        receptor_rut(d);
        d.Forma_Pago = 1;
        d.Pagos_a_Cuenta = true;
        linea_cfedocumentos(d, 3, QStringLiteral("Flete por cuenta de mandante"), 1, 4200);
        linea_cfedocumentos(d, 1, QStringLiteral("Peaje"), 2, 95.75);
        complemento(d);
        break;
    case 142: // its credit note
        receptor_rut(d);
        credito_cfedocumentos(d);
        linea_cfedocumentos(d, 3, QStringLiteral("Bonificación flete por cuenta de mandante"), 1, 420);
        referencia(d, QStringLiteral("141"), 1234);
        complemento(d);
        break;
    default:
        break;
    }
    return doc;
}

QByteArray envelope(const QStringList &cfes)
{
    const QString caratula = xml_caratula(QStringLiteral("219999830019"), QStringLiteral("211111110007"), 42,
                                          static_cast<int>(cfes.size()), momento());
    return bytes_envio_cfe(lineas_envio_cfe(caratula, cfes));
}

namespace {
// This folder of the source tree, for when the test environment lacks it.
QDir carpeta_pruebas() { return QFileInfo(QStringLiteral(__FILE__)).absoluteDir(); }
} // namespace

QString carpeta_datos()
{
    const QString env = qEnvironmentVariable("ORV_TEST_DATA");
    return env.isEmpty() ? carpeta_pruebas().filePath(QStringLiteral("data")) : env;
}

QString carpeta_xsd()
{
    const QString propia = qEnvironmentVariable("ORV_DGI_XSD");
    if (!propia.isEmpty())
        return propia;
    return QDir(carpeta_datos()).absoluteFilePath(QStringLiteral("dgi-xsd"));
}

namespace {
// A relaxed copy of the schemas, made once per test run: unsigned CFEs
// (the service signs them) and serial numbers libxml2 can hold.
QString carpeta_relajada(QString *error)
{
    static QTemporaryDir dir;
    static bool hecho = false;
    if (hecho)
        return dir.path();
    const QDir origen(carpeta_xsd());
    const QStringList archivos = origen.entryList({QStringLiteral("*.xsd")}, QDir::Files);
    if (!dir.isValid() || archivos.isEmpty()) {
        *error = QStringLiteral("no schemas in ") + origen.absolutePath();
        return QString();
    }
    for (const QString &a : archivos) {
        QFile f(origen.filePath(a));
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + f.fileName();
            return QString();
        }
        QByteArray texto = f.readAll();
        if (a == QLatin1String("CFEType.xsd"))
            texto.replace("<xs:element ref=\"ds:Signature\" minOccurs=\"1\" maxOccurs=\"1\"/>",
                          "<xs:element ref=\"ds:Signature\" minOccurs=\"0\" maxOccurs=\"1\"/>");
        if (a == QLatin1String("xmldsig-core-schema.xsd"))
            texto.replace("<element name=\"X509SerialNumber\" type=\"integer\"/>",
                          "<element name=\"X509SerialNumber\" type=\"string\"/>");
        QFile g(QDir(dir.path()).filePath(a));
        if (!g.open(QIODevice::WriteOnly) || g.write(texto) != texto.size()) {
            *error = QStringLiteral("cannot write ") + g.fileName();
            return QString();
        }
    }
    hecho = true;
    return dir.path();
}
} // namespace

QString valido_esquema(const QByteArray &xml, const QString &esquema)
{
    QString error;
    const QString carpeta = carpeta_relajada(&error);
    if (carpeta.isEmpty())
        return error;
    QTemporaryDir trabajo;
    const QString archivo = QDir(trabajo.path()).filePath(QStringLiteral("sobre.xml"));
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        return QStringLiteral("cannot write ") + archivo;
    f.close();
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), esquema, archivo});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not run: ") + p.errorString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return QString();
}

namespace {
void anoto_error(void *destino, xmlErrorPtr e)
{
    auto *errores = static_cast<QStringList *>(destino);
    errores->append(QStringLiteral("line %1: %2").arg(e->line).arg(QString::fromUtf8(e->message).trimmed()));
}
} // namespace

ValidadorEsquema::ValidadorEsquema(const QString &esquema)
{
    const QString carpeta = carpeta_relajada(&carga_);
    if (carpeta.isEmpty())
        return;
    const QByteArray ruta = QDir(carpeta).filePath(esquema).toLocal8Bit();
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(ruta.constData());
    esquema_ = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!esquema_)
        carga_ = QStringLiteral("cannot read the schema ") + QString::fromLocal8Bit(ruta);
}

ValidadorEsquema::~ValidadorEsquema()
{
    if (esquema_)
        xmlSchemaFree(static_cast<xmlSchemaPtr>(esquema_));
}

QStringList ValidadorEsquema::errores(const QByteArray &xml) const
{
    if (!esquema_)
        return {carga_};
    QStringList errores;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(static_cast<xmlSchemaPtr>(esquema_));
    xmlSchemaSetValidStructuredErrors(vc, anoto_error, &errores);
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "sobre.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        errores << QStringLiteral("not well-formed XML");
    else if (xmlSchemaValidateDoc(vc, doc) != 0 && errores.isEmpty())
        errores << QStringLiteral("invalid");
    if (doc)
        xmlFreeDoc(doc);
    xmlSchemaFreeValidCtxt(vc);
    return errores;
}

} // namespace muestras
