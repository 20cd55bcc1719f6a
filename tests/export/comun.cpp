// SPDX-License-Identifier: LicenseRef-Orvelina
#include "comun.h"

#include "common/tformatsettings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

// Builds the fixed list the output tests share: five columns with their kinds and alignments, four
// data rows and a closing total row.
orv::Listado listado_de_prueba()
{
    using orv::Alineacion;
    using orv::TipoColumna;
    orv::Listado l;
    l.agrego_columna("Fecha", TipoColumna::Fecha);
    l.agrego_columna("Cliente");
    l.agrego_columna("Importe", TipoColumna::Importe, Alineacion::Derecha);
    l.agrego_columna("Código", TipoColumna::Texto, Alineacion::Centro);
    l.agrego_columna("Cantidad", TipoColumna::Entero, Alineacion::Derecha);
    l.agrego_fila({"05/11/2024", "A & B <SA>", "   1,234.50", "12345678901234567890", "3"});
    l.agrego_fila({"31/12/2023", "Peña \"Ñandú\" 'sur'", "-20.00", "00123", "0.50"});
    // An all-blank row, so writers must leave every cell of it empty.
    l.agrego_fila({"", "", "", "", ""});
    l.agrego_fila({"01/02/2024", "<b>negrita</b>", "10.50", "2147483648", "-1,000"});
    // The true argument marks this row as the total row.
    l.agrego_fila({"", "TOTAL", "1,225.00", "", ""}, true);
    return l;
}

namespace {

// Runs a Python reader script from the folder named by ORV_TEST_DATA on the file and returns what
// it printed; on a timeout, crash or nonzero exit it records a test failure and returns an empty
// array.
QByteArray corro_python(const QString &guion, const QString &ruta)
{
    // Debian's interpreter, which has the python3-openpyxl package; another
    // one earlier on the path may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess p;
    p.start(python, {qEnvironmentVariable("ORV_TEST_DATA") + u'/' + guion, ruta});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << guion.toStdString() << " failed on " << ruta.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        // Empty output parses to a null document, so leo_xlsx and leo_html then give an empty
        // array or object.
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

} // namespace

QJsonArray leo_xlsx(const QString &ruta)
{
    return QJsonDocument::fromJson(corro_python(QStringLiteral("leo_xlsx.py"), ruta)).array();
}

QJsonObject leo_html(const QString &ruta)
{
    return QJsonDocument::fromJson(corro_python(QStringLiteral("leo_html.py"), ruta)).object();
}

SalidaTest::SalidaTest()
    : home_("HOME", casa.path().toLocal8Bit()),
      config_("XDG_CONFIG_HOME", (casa.path() + QStringLiteral("/.config")).toLocal8Bit())
{
    // Sets a day-first date format with a slash separator, so date cells are read the same on any
    // machine.
    TFormatSettings &f = FormatSettings();
    f.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    f.DateSeparator = u'/';
    fijo_separadores_principal();
    // Swaps in an opener that records each URL and answers with abre; the previous opener is kept
    // so the destructor can put it back.
    previo_ = orv::setAbridor([this](const QUrl &u) {
        abiertos << u;
        return abre;
    });
}

SalidaTest::~SalidaTest() { orv::setAbridor(previo_); }
