// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/fechas.h"

#include "common/tformatsettings.h"

#include <QStringList>

namespace {

// Order of day, month and year in a date format: the letters d, M, y as
// they first appear.
QString orden_formato(const QString &formato)
{
    // Letters are lowercased, so M and m both count as month: "MM/dd/yyyy" gives "mdy", and a
    // format missing any of the three, such as "dd/MM", falls back to "dmy".
    QString orden;
    for (QChar c : formato) {
        const QChar l = c.toLower();
        if ((l == u'd' || l == u'm' || l == u'y') && !orden.contains(l))
            orden += l;
    }
    return orden.size() == 3 ? orden : QStringLiteral("dmy");
}

// Accepts one to four ASCII digits after trimming and no sign, so toInt cannot overflow; n is left
// untouched on failure.
bool leo_numero(const QString &s, int &n)
{
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return false;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    n = t.toInt();
    return true;
}

// n months back from anio/mes.
void mes_atras(int n, int &anio, int &mes)
{
    // C++ division truncates toward zero, so both signs work: 14 back from March 2024 gives month
    // 1 of 2023, and -14 from November 2024 gives month 13 of 2025, then January 2026.
    mes -= n % 12;
    anio -= n / 12;
    if (mes <= 0) {
        mes += 12;
        anio -= 1;
    } else if (mes > 12) { // a negative n goes forward
        mes -= 12;
        anio += 1;
    }
}

} // namespace

QDate fecha_mostrada(const QString &texto)
{
    // Only when the day-first reading fails does the process order apply, so "03/04/2024" is 3
    // April even under a month-first format.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    return d.isValid() ? d : fecha_de_texto(texto);
}

QDate fecha_de_texto(const QString &texto)
{
    const TFormatSettings &f = FormatSettings();
    QString t = texto.trimmed();
    // Mapping the process separator to '/' lets "3-4-2024" split when that separator is '-'; '/'
    // itself is always accepted.
    if (f.DateSeparator != u'/')
        t.replace(f.DateSeparator, u'/');
    const QStringList partes = t.split(u'/');
    if (partes.size() != 3)
        return QDate();
    const QString orden = orden_formato(f.ShortDateFormat);
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        if (!leo_numero(partes[i], v))
            return QDate();
        const QChar que = orden.at(i);
        if (que == u'd') {
            d = v;
        } else if (que == u'm') {
            m = v;
        } else {
            y = v;
            // The length of the trimmed part decides, so "0025" stays year 25; with a current year
            // of 2025, "30" becomes 2030 and "80" becomes 2080, which is beyond 2075, hence 1980.
            if (partes[i].trimmed().size() <= 2) {
                // Two-digit years fall within 50 years of the current one.
                const int actual = QDate::currentDate().year();
                y += actual / 100 * 100;
                if (y > actual + 50)
                    y -= 100;
                else if (y <= actual - 50)
                    y += 100;
            }
        }
    }
    // Year 0 and below are refused here; an impossible month or day, such as 31/02, makes QDate's
    // constructor return a null date.
    if (y < 1)
        return QDate();
    return QDate(y, m, d);
}

QString fecha_a_texto(const QDate &fecha) { return fecha.toString(FormatSettings().ShortDateFormat); }

// The parts are taken by position, whatever order the process format has:
// reading them back through that format would swap day and month under a
// month-first locale.
QDate yyyymmdd_a_fecha_xml(const QString &texto)
{
    int d = 0, m = 0, y = 0;
    // "20240315" gives year 2024, month 03 and day 15; characters past the eighth are ignored, and
    // a short text yields an empty part that leo_numero refuses.
    if (!leo_numero(texto.mid(6, 2), d) || !leo_numero(texto.mid(4, 2), m) || !leo_numero(texto.left(4), y) || y < 1)
        return QDate();
    return QDate(y, m, d);
}

QDate yyyymmdd_a_fecha(const QString &texto)
{
    // This assignment changes the format that fecha_de_texto and fecha_a_texto use in every later
    // call.
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    return yyyymmdd_a_fecha_xml(texto);
}

QDateTime texto_a_fecha_hora(const QString &texto)
{
    const QDate fecha = yyyymmdd_a_fecha(texto);
    if (!fecha.isValid())
        return QDateTime();
    int h = 0, m = 0, s = 0;
    QTime hora(0, 0);
    if (leo_numero(texto.mid(8, 2), h) && leo_numero(texto.mid(10, 2), m) && leo_numero(texto.mid(12, 2), s) &&
        QTime::isValid(h, m, s))
        hora = QTime(h, m, s);
    return QDateTime(fecha, hora);
}

QString formateo_yyyymmdd(const QString &texto, const QString &formato)
{
    const QDate fecha = yyyymmdd_a_fecha_xml(texto);
    if (!fecha.isValid() || fecha <= QDate(1899, 12, 30))
        return QString();
    return fecha.toString(formato);
}

QString fecha_iso_a_texto(const QString &texto)
{
    return texto.mid(8, 2) + u'/' + texto.mid(5, 2) + u'/' + texto.left(4);
}

QString fecha_mes_ingles(const QString &texto)
{
    static const QStringList meses = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                      QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                      QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                      QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    // For "5-DEC-2023", guion is 2, dia is "5" padded to "05", mes is "DEC" and anio is "2023";
    // without a dash, guion is 0, dia is empty and the month is the first three characters.
    const qsizetype guion = texto.indexOf(u'-') + 1; // 1-based, 0 when none
    QString dia = texto.left(qMax<qsizetype>(guion - 1, 0));
    const QString mes = texto.mid(guion, 3).toUpper();
    const QString anio = texto.mid(guion + 4);
    if (dia.size() == 1)
        dia.prepend(u'0');
    const qsizetype i = meses.indexOf(mes);
    const int numero = i < 0 ? 13 : int(i) + 1;
    return dia + u'/' + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + u'/' + anio;
}

int valido_rango_fechas(const QString &desde, const QString &hasta, QString &mensaje, QDate &fechaDesde,
                        QDate &fechaHasta)
{
    // If the first date fails, fechaHasta keeps its previous value; the checks run in order, so
    // the first failing one decides the code.
    mensaje.clear();
    fechaDesde = fecha_de_texto(desde);
    if (!fechaDesde.isValid()) {
        mensaje = QStringLiteral("Fecha inicial Invalida");
        return 1;
    }
    fechaHasta = fecha_de_texto(hasta);
    if (!fechaHasta.isValid()) {
        mensaje = QStringLiteral("Fecha final Invalida");
        return 2;
    }
    if (fechaDesde > fechaHasta) {
        mensaje = QStringLiteral("Fecha inicial mayor a fecha final");
        return 3;
    }
    return 0;
}

QDate primer_dia_meses_atras(int n)
{
    const QDate hoy = QDate::currentDate();
    int anio = hoy.year();
    int mes = hoy.month();
    mes_atras(n, anio, mes);
    return QDate(anio, mes, 1);
}

QDate ultimo_dia_meses_atras(int n, const QDate &fecha)
{
    const QDate base = fecha.isValid() ? fecha : QDate::currentDate();
    int anio = base.year();
    int mes = base.month();
    mes_atras(n, anio, mes);
    // First of the month, one month on, then one day back: February 2024 gives 1 March minus a
    // day, which is 29 February.
    return QDate(anio, mes, 1).addMonths(1).addDays(-1);
}
