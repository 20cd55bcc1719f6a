// SPDX-License-Identifier: LicenseRef-Orvelina
#include "informestest.h"

#include "herramientas.h"
#include "salidaslistados.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using sql::inserto_fila;

void InformesTest::SetUp()
{
    SitioDemoTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // HOME and TMPDIR are set only after the skip check, so a skipped test changes no environment.
    // The tmp folder is created before TMPDIR points to it, so temporary files have an existing
    // place to go.
    home = std::make_unique<VariableEntorno>("HOME", casa.path().toLocal8Bit());
    QDir().mkpath(casa.path() + QStringLiteral("/tmp"));
    temporal = std::make_unique<VariableEntorno>("TMPDIR", (casa.path() + QStringLiteral("/tmp")).toLocal8Bit());
}

int InformesTest::cliente(const char *nombre)
{
    // A name that is not on the sample site gives a code that is not above 0. The expectation
    // reports it, but the code is still returned.
    const int c = og->clientes1->doy_codigo(QLatin1String(nombre));
    EXPECT_GT(c, 0) << nombre;
    return c;
}

// The lines and then the header are written with the same query on og->fact. The subtotal takes
// importe times cantidad when cantidad is above 0, otherwise importe alone. For example, lines
// (100, 2) and (50, 0) give 250, and with no total set the header holds 250 × 1.22 = 305. A
// negative saldo stores the full total. A missing due date becomes the date plus 30 days.
void InformesTest::factura(const Factura &f)
{
    TImpQuery q(og->fact);
    double subtotal = 0;
    int item = 0;
    for (const LineaFactura &l : f.lineas) {
        subtotal += l.cantidad > 0 ? l.importe * l.cantidad : l.importe;
        inserto_fila(q, {tablas::TR000044,
                         {Campo::fijo("numero", f.codigo), Campo::fijo("item", ++item), Campo::fijo("cod_concepto", 1),
                          Campo::fijo("concepto", QStringLiteral("FLETE")), Campo::fijo("cantidad", l.cantidad),
                          Campo::fijo("iva", 1), Campo::fijo("importe", l.importe), Campo::fijo("TasaIVA", 22.0),
                          Campo::fijo("ivaIndicador", 3)}});
    }
    const double total = f.total > 0 ? f.total : subtotal * 1.22;
    const QString nombre = og->clientes1->doy_nombre(f.cliente);
    inserto_fila(
        q,
        {tablas::TR000043,
         {Campo::fijo("codigo", f.codigo), Campo::fijo("numero", f.numero),
          Campo::fijo("TipoCFE", QStringLiteral("111")), Campo::fijo("serie", QStringLiteral("A")),
          Campo::fijo("empresa", f.empresa), Campo::fijo("fecha", f.fecha.startOfDay()), Campo::fijo("cliente", nombre),
          Campo::fijo("cod_cli", f.cliente), Campo::fijo("moneda", f.moneda), Campo::fijo("total", total),
          Campo::fijo("saldo", f.saldo < 0 ? total : f.saldo), Campo::fijo("anulado", f.anulado),
          Campo::fijo("formapago", 1),
          Campo::fijo("vencimiento", (f.vencimiento.isValid() ? f.vencimiento : f.fecha.addDays(30)).startOfDay())}});
}

// Fields not given here keep the values of a default-built Factura.
void InformesTest::factura(int codigo, int numero, int cli, const QDate &fecha, const QList<LineaFactura> &lineas,
                           const QString &empresa, int moneda)
{
    Factura f;
    f.codigo = codigo;
    f.numero = numero;
    f.cliente = cli;
    f.fecha = fecha;
    f.lineas = lineas;
    f.empresa = empresa;
    f.moneda = moneda;
    factura(f);
}

// The receipt total is the sum of the items. An item with factura 0 is stored as "A CUENTA". The
// currency is always 858.
void InformesTest::recibo(int numero, const QDate &fecha, int cli, const QList<ItemRecibo> &items, int anulado)
{
    TImpQuery q(og->fact);
    double total = 0;
    int item = 0;
    for (const ItemRecibo &i : items) {
        total += i.importe;
        inserto_fila(q, {tablas::TR000047,
                         {Campo::fijo("numero", numero), Campo::fijo("item", ++item),
                          Campo::fijo("concepto", i.factura ? QStringLiteral("FACTURA") : QStringLiteral("A CUENTA")),
                          Campo::fijo("factura", i.factura), Campo::fijo("importe", i.importe),
                          Campo::fijo("comision", i.comision)}});
    }
    inserto_fila(q, {tablas::TR000046,
                     {Campo::fijo("numero", numero), Campo::fijo("fecha", fecha.startOfDay()),
                      Campo::fijo("cod_cli", cli), Campo::fijo("cliente", og->clientes1->doy_nombre(cli)),
                      Campo::fijo("moneda", 858), Campo::fijo("total", total), Campo::fijo("anulado", anulado)}});
}

void InformesTest::cheque(const Cheque &c)
{
    TImpQuery q(og->fact);
    // The key is taken from proximoCheque and then advanced, so each call within a test gets its
    // own key.
    inserto_fila(
        q, {tablas::C0000016,
            {Campo::fijo("codigo", proximoCheque++), Campo::fijo("recibo", c.recibo),
             Campo::fijo("documento", c.documento), Campo::fijo("IDBanco", c.banco),
             Campo::fijo("banco", c.nombreBanco), Campo::fijo("numero", c.numero), Campo::fijo("moneda", c.moneda),
             Campo::fijo("vencimiento", c.vencimiento.startOfDay()), Campo::fijo("importe", c.importe),
             Campo::fijo("tipocambio", 0.0), Campo::fijo("sucursal", c.sucursal), Campo::fijo("librador", c.librador),
             Campo::fijo("nro_cuenta", c.cuenta)}});
}

QJsonObject celdas_xlsx(const QString &ruta)
{
    QJsonObject valores;
    // Cells whose valor is null are dropped. Only cells holding a value remain, keyed as the
    // helper keys them.
    const QJsonObject celdas = salidas_listados::celdas_primera_hoja(ruta);
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const QJsonValue v = it.value().toObject().value(QStringLiteral("valor"));
        if (!v.isNull())
            valores.insert(it.key(), v);
    }
    return valores;
}

QString texto_pdf(const QString &ruta) { return paginas_pdf(ruta).join(u'\n'); }

namespace {

// The rich-text document converted by Writer into carpeta with that filter;
// the new file's path, empty when the conversion failed.
QString convierto_rtf(const QString &rtf, const QString &carpeta, const QString &filtro, const QString &extension)
{
    QProcess p;
    // Writer runs with a profile inside carpeta, which it takes as a URL, so the conversion does
    // not use or lock the user's own profile.
    p.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=") +
                                            QUrl::fromLocalFile(carpeta + QStringLiteral("/perfil")).toString(),
                                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), filtro,
                                        QStringLiteral("--outdir"), carpeta, rtf});
    // waitForFinished also returns false when soffice could not be started. Either way, or on an
    // exit code other than 0, the failure is recorded and an empty path is returned.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "soffice could not convert " << rtf.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return QString();
    }
    // Writer names its output after the input without its final extension, so "informe.rtf"
    // becomes "informe.pdf" in carpeta. A missing file is recorded as a failure, but its path is
    // still returned.
    const QString salida = QDir(carpeta).filePath(QFileInfo(rtf).completeBaseName() + u'.' + extension);
    if (!QFileInfo::exists(salida))
        ADD_FAILURE() << "soffice wrote no " << extension.toStdString() << ": "
                      << p.readAllStandardOutput().toStdString();
    return salida;
}

} // namespace

QString rtf_a_pdf(const QString &rtf, const QString &carpeta)
{
    return convierto_rtf(rtf, carpeta, QStringLiteral("pdf"), QStringLiteral("pdf"));
}

QString rtf_a_texto(const QString &rtf, const QString &carpeta)
{
    QFile archivo(convierto_rtf(rtf, carpeta, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    // An empty or missing path fails to open and gives an empty text.
    if (!archivo.open(QIODevice::ReadOnly))
        return QString();
    QString texto = QString::fromUtf8(archivo.readAll());
    // The UTF-8 text filter may begin with a byte order mark. It is removed so that comparisons
    // start at the first real character.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

QString sin_espacios_de_mas(const QString &texto)
{
    // Compiled once and shared by every call. It collapses each run of spaces and tabs to a single
    // space but keeps line breaks, so "a \t  b" becomes "a b".
    static const QRegularExpression blancos(QStringLiteral("[ \\t]+"));
    QString t = texto;
    return t.replace(blancos, QStringLiteral(" "));
}
