// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/dgifacturas.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct ColumnaInicial {
    const char *nombre;
    const char *titulo;
    int orden;
    int largo;
    int alineado;
};

// The ten columns in the order they are made.
constexpr ColumnaInicial kColumnas[] = {
    {"RUT", "RUT", 1, 12, 1},
    {"CLIENTE", "CLIENTE", 2, 60, -1},
    {"TIPODOCUMENTO", "TIPO DOCUMENTO", 3, 16, 0},
    {"NRODOCUM", "NRO DOCUM", 4, 10, 1},
    {"FECHA", "FECHA", 5, 10, 0},
    {"MONEDA", "MONEDA", 6, 8, 0},
    {"IMPORTE", "IMPORTE", 7, 15, 1},
    {"IVA", "IVA", 8, 15, 1},
    {"CONCEPTO", "CONCEPTO", 0, 10, 1},
    {"DESCCONCEPTO", "DESC. CONCEPTO", 0, 30, -1},
};

constexpr int kPesoUruguayo = 858;
constexpr int kDolar = 840;

// The currency as the file names it: "UYU" and "U$S" as ever, any other by
// its ISO letters (its code when they are unknown), never as dollars.
QString moneda_listado(const TDGIFactura &d)
{
    if (d.moneda == kPesoUruguayo)
        return QStringLiteral("UYU");
    if (d.moneda == kDolar)
        return QStringLiteral("U$S");
    return d.siglaMoneda.isEmpty() ? QString::number(d.moneda) : d.siglaMoneda;
}

QString centrado(const QString &valor, int largo)
{
    const int faltan = largo - static_cast<int>(valor.size());
    if (faltan <= 0)
        return valor;
    // One blank before, one after, and so on: the odd one goes before.
    const int antes = (faltan + 1) / 2;
    return QString(antes, u' ') + valor + QString(faltan - antes, u' ');
}

// A value on one line: an invoice line made from a CRT carries the goods'
// description with its line breaks, which would split a row of the file in
// two. Each line break (CR LF counts as one) and each other control
// character becomes a blank.
QString en_una_linea(const QString &valor)
{
    QString r = valor;
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : r)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = u' ';
    return r;
}

// A value of the CSV file as a spreadsheet reads it: one that holds the
// separator or a double quote goes between double quotes, its own doubled.
QString campo_csv(const QString &valor)
{
    if (!valor.contains(u';') && !valor.contains(u'"'))
        return valor;
    QString r = valor;
    r.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

} // namespace

// ---------------------------------------------------------------- columns

QString TDGICampo::texto_del_campo(const QString &valor) const
{
    if (valor.size() >= largo)
        return valor;
    if (alineado > 0)
        return valor.rightJustified(largo, u' ');
    if (alineado < 0)
        return valor.leftJustified(largo, u' ');
    return centrado(valor, largo);
}

QString TDGICampo::titulo_del_campo() const { return centrado(titulo, largo); }

TDGICampo *TDGICampos::get_campo(const QString &nombre) const
{
    TDGICampo *hallado = nullptr;
    for (int i = 0; i < Count(); ++i)
        if (get_item(i)->nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            hallado = get_item(i);
    return hallado;
}

void TDGICampos::seteo_orden(const QString &nombre, int orden)
{
    TDGICampo *c = get_campo(nombre);
    if (!c)
        return;
    c->orden = orden;
    ordenar_campos();
}

void TDGICampos::ordenar_campos()
{
    ordeno([](const TDGICampo &a, const TDGICampo &b) { return a.orden < b.orden; });
}

// ---------------------------------------------------------------- documents

const TDGIFacturaItem *TDGIFactura::mayor_valor() const
{
    const TDGIFacturaItem *mayor = nullptr;
    for (int i = 0; i < items.Count(); ++i) {
        const TDGIFacturaItem *l = items.get_item(i);
        if (l->importe.signo() > 0 && (!mayor || l->importe > mayor->importe))
            mayor = l;
    }
    return mayor;
}

int TDGIFactura::concepto_mayor_valor() const
{
    const TDGIFacturaItem *l = mayor_valor();
    return l ? l->concepto : 0;
}

QString TDGIFactura::Desc_concepto_mayor_valor() const
{
    const TDGIFacturaItem *l = mayor_valor();
    return l ? l->DescConcepto : QString();
}

QString tipo_documento_dgi(int tipo)
{
    switch (tipo) {
    case TDGIFactura::Factura:
        return QStringLiteral("FACTURA");
    case TDGIFactura::NotaCredito:
        return QStringLiteral("NOTA CREDITO");
    case TDGIFactura::NotaDebito:
        return QStringLiteral("NOTA DEBITO");
    default:
        return QString();
    }
}

TDGIFacturas::TDGIFacturas()
{
    for (const ColumnaInicial &c : kColumnas) {
        TDGICampo *campo = Campos.add();
        campo->nombre = QString::fromLatin1(c.nombre);
        campo->titulo = QString::fromLatin1(c.titulo);
        campo->orden = c.orden;
        campo->largo = c.largo;
        campo->alineado = c.alineado;
    }
}

void TDGIFacturas::ordenar()
{
    ordeno([](const TDGIFactura &a, const TDGIFactura &b) {
        return a.fecha != b.fecha ? a.fecha < b.fecha : a.tipo < b.tipo;
    });
}

QString TDGIFacturas::nombre_archivo(int tipo)
{
    return tipo == 1 ? QStringLiteral("DGI.CSV") : QStringLiteral("DGI.txt");
}

QString TDGIFacturas::fila(const TDGIFactura &d, const TDGIFacturaItem *linea, const QList<const TDGICampo *> &columnas,
                           const QString &separador) const
{
    QStringList valores;
    for (const TDGICampo *c : columnas) {
        const QString n = c->nombre.toUpper();
        QString v;
        if (n == u"RUT")
            v = d.rut;
        else if (n == u"CLIENTE")
            v = d.cliente;
        else if (n == u"TIPODOCUMENTO")
            v = tipo_documento_dgi(d.tipo);
        else if (n == u"NRODOCUM")
            v = d.Numero;
        else if (n == u"FECHA")
            v = d.fecha.toString(QStringLiteral("dd/MM/yyyy"));
        else if (n == u"MONEDA")
            v = moneda_listado(d);
        else if (n == u"IMPORTE")
            v = (linea ? linea->importe : d.importe).texto(2);
        else if (n == u"IVA")
            v = (linea ? linea->iva : d.iva).texto(2);
        else if (n == u"CONCEPTO")
            v = QString::number(linea ? linea->concepto : d.concepto_mayor_valor());
        else if (n == u"DESCCONCEPTO")
            v = (linea ? linea->DescConcepto : d.Desc_concepto_mayor_valor()).trimmed();
        // A letter pasted as its base letter and a combining accent (from a
        // PDF, say) is composed before the width is counted: the code page
        // has the accented letter, but not the accent alone, which would be
        // written as "?".
        const QString texto = c->texto_del_campo(en_una_linea(v).normalized(QString::NormalizationForm_C));
        valores << (separador == QLatin1String(";") ? campo_csv(texto) : texto);
    }
    return valores.join(separador);
}

QStringList TDGIFacturas::lineas(int tipo, bool detalle)
{
    const QString separador = tipo == 1 ? QStringLiteral(";") : QStringLiteral(" - ");
    ordenar();
    Campos.ordenar_campos();
    QList<const TDGICampo *> columnas;
    for (int i = 0; i < Campos.Count(); ++i) {
        const TDGICampo *c = Campos.get_item(i);
        if (c->orden > 0 && (detalle || !c->detalle))
            columnas << c;
    }
    QStringList titulos;
    for (const TDGICampo *c : columnas)
        titulos << c->titulo_del_campo();
    QStringList salida{titulos.join(separador)};
    for (int i = 0; i < Count(); ++i) {
        const TDGIFactura &d = *get_item(i);
        if (!detalle) {
            if (d.importe.signo() > 0)
                salida << fila(d, nullptr, columnas, separador);
            continue;
        }
        for (int j = 0; j < d.items.Count(); ++j)
            if (d.items.get_item(j)->importe.signo() > 0)
                salida << fila(d, d.items.get_item(j), columnas, separador);
    }
    return salida;
}

QString TDGIFacturas::listado(int tipo, bool detalle, const QString &carpeta)
{
    const QString ruta = QDir(carpeta.isEmpty() ? QDir::tempPath() : carpeta).filePath(nombre_archivo(tipo));
    // In the ANSI code page, as every text file the program writes: Latin-1
    // would turn a name's typographic apostrophe or dash into "?".
    const QByteArray bytes = orv::toAnsiLines(lineas(tipo, detalle));
    // The listing holds every client's RUT and amounts, and the temporary
    // folder is shared by all the users of the workstation: there the file is
    // made readable by its owner only before the listing goes into it (the
    // file that replaces it keeps its permissions). A link is left alone.
    bool creado = false;
    if (const QFileInfo info(ruta); carpeta.isEmpty() && !info.isSymLink()) {
        const QFileDevice::Permissions propio = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (info.exists())
            QFile::setPermissions(ruta, propio);
        else if (QFile f(ruta); f.open(QIODevice::WriteOnly | QIODevice::NewOnly, propio))
            creado = true;
    }
    try {
        grabo_archivo(ruta, bytes, QStringLiteral("No se pudo grabar el archivo %1: %2"));
    } catch (const EOrvError &) {
        if (creado)
            QFile::remove(ruta);
        throw;
    }
    abro_archivo(ruta);
    return ruta;
}
