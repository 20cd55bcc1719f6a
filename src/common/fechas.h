// SPDX-License-Identifier: LicenseRef-Orvelina
// Dates held as "yyyyMMdd" text, English month dates, date ranges typed in
// forms and month arithmetic. A date that is "0" in the program is a null
// QDate here.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The date of a day/month/year text read in the order of the process-wide
// short date format, with "/" or the process date separator between the
// parts (a year of one or two digits falls in the 50-year window around
// today); null when it is not a date. Never raises.
QDate fecha_de_texto(const QString &texto);

// The date of a text as the lists show dates, day first ("dd/MM/yyyy")
// whatever the desktop's date order; other forms as fecha_de_texto reads
// them.
QDate fecha_mostrada(const QString &texto);

// A date in the process-wide short date format.
QString fecha_a_texto(const QDate &fecha);

// The date of a "yyyyMMdd" text; null when it is not a date. Sets the
// process-wide short date format to "dd/MM/yyyy" first.
QDate yyyymmdd_a_fecha(const QString &texto);

// The same without touching the process format (the XML readers' form).
QDate yyyymmdd_a_fecha_xml(const QString &texto);

// "yyyyMMddhhmmss": the date as yyyymmdd_a_fecha plus the time of the
// next six digits (00:00:00 when they are no time); null when the date is
// not a date.
QDateTime texto_a_fecha_hora(const QString &texto);

// A "yyyyMMdd" text shown with a Qt date format ("dd/MM/yyyy"); empty when
// it is no date or not after 30/12/1899. No side effect.
QString formateo_yyyymmdd(const QString &texto, const QString &formato);

// The date of exactly "yyyy-MM-dd" (ten characters, digits where digits
// go), as the ISO parser reads it; null otherwise. Read digit by digit, for
// the readers of stored dates, which meet it on every row.
template <typename Ch>
QDate fecha_iso(const Ch *texto, qsizetype largo)
{
    if (largo != 10 || texto[4] != Ch('-') || texto[7] != Ch('-'))
        return QDate();
    const auto cifras = [texto](int desde, int cuantas) {
        int n = 0;
        for (int i = desde; i < desde + cuantas; ++i) {
            if (texto[i] < Ch('0') || texto[i] > Ch('9'))
                return -1;
            n = n * 10 + int(texto[i] - Ch('0'));
        }
        return n;
    };
    const int a = cifras(0, 4), m = cifras(5, 2), d = cifras(8, 2);
    return a > 0 && m > 0 && d > 0 ? QDate(a, m, d) : QDate();
}

// "yyyy-MM-dd" as "dd/MM/yyyy", without any check.
QString fecha_iso_a_texto(const QString &texto);

// "5-DEC-2023" as "05/12/2023"; a month not in JAN..DEC gives "13".
QString fecha_mes_ingles(const QString &texto);

// 0 and an empty message when both texts are dates and desde <= hasta;
// 1 "Fecha inicial Invalida", 2 "Fecha final Invalida",
// 3 "Fecha inicial mayor a fecha final".
int valido_rango_fechas(const QString &desde, const QString &hasta, QString &mensaje, QDate &fechaDesde,
                        QDate &fechaHasta);

// The first day of the month n months before this month (0: this month).
QDate primer_dia_meses_atras(int n);

// The last day of the month n months before fecha's month (null: today).
QDate ultimo_dia_meses_atras(int n, const QDate &fecha = QDate());
