// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/timpquery.h"

#include "common/fechas.h"

#include <cmath>

namespace {

// A moment an engine's driver gives. PostgreSQL's reads a timestamp as a
// local time; where the workstation's clock skips that time (a zone whose
// summer time starts at midnight, as Chile's) it is no moment at all,
// though it names its day and time. It is taken as the day's first moment
// plus that time, the moment the clock shows there.
QDateTime momento(const QDateTime &f)
{
    if (f.isValid() || !f.date().isValid() || !f.time().isValid())
        return f;
    return f.date().startOfDay().addMSecs(f.time().msecsSinceStartOfDay());
}

} // namespace

QString TField::AsString() const
{
    if (Value.isNull())
        return QString();
    switch (Value.typeId()) {
    case QMetaType::QDateTime: {
        // Its day and time as the driver names them, a moment or not.
        const QDateTime f = Value.toDateTime();
        return f.time() == QTime(0, 0)
                   ? f.date().toString(Qt::ISODate)
                   : f.date().toString(Qt::ISODate) + f.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    // The engines' own integer types, without a general conversion.
    case QMetaType::Int:
        return QString::number(qvariant_cast<int>(Value));
    case QMetaType::LongLong:
        return QString::number(qvariant_cast<qlonglong>(Value));
    default:
        return Value.toString();
    }
}

qint64 TField::AsLargeInt() const
{
    if (Value.isNull())
        return 0;
    // The engines' own integer types, without a general conversion.
    switch (Value.typeId()) {
    case QMetaType::Int:
        return qvariant_cast<int>(Value);
    case QMetaType::LongLong:
        return qvariant_cast<qlonglong>(Value);
    default:
        break;
    }
    bool ok = false;
    const qint64 n = Value.toLongLong(&ok);
    if (ok)
        return n;
    // Decimal texts ("8.0") and floating values round to the nearest integer.
    const double d = Value.toString().trimmed().toDouble(&ok);
    return ok ? qint64(std::llround(d)) : 0;
}

int TField::AsInteger() const { return int(AsLargeInt()); }

double TField::AsFloat() const
{
    if (Value.isNull())
        return 0.0;
    bool ok = false;
    const double d = Value.toDouble(&ok);
    return ok ? d : 0.0;
}

bool TField::AsBoolean() const
{
    if (Value.isNull())
        return false;
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return Value.toBool();
    case QMetaType::QString: {
        const QString s = Value.toString().trimmed().toUpper();
        return s == u"T" || s == u"TRUE" || s == u"S" || s == u"Y" || (s.toDouble() != 0.0);
    }
    default:
        return Value.toDouble() != 0.0;
    }
}

QDateTime TField::AsDateTime() const
{
    if (Value.isNull())
        return QDateTime();
    switch (Value.typeId()) {
    case QMetaType::QDateTime:
        return momento(Value.toDateTime());
    case QMetaType::QDate:
        return Value.toDate().startOfDay();
    default:
        break;
    }
    // SQLite keeps dates as ISO text. A plain date, the usual case, is read
    // without building a format parser, which costs far more than the read.
    const QString s = Value.toString().trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return d.startOfDay();
    }
    for (const QString &formato : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                   QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime f = QDateTime::fromString(s, formato);
        if (f.isValid())
            return f;
    }
    return QDateTime::fromString(s, Qt::ISODate);
}

QDate TField::AsDate() const
{
    if (Value.isNull())
        return QDate();
    switch (Value.typeId()) {
    case QMetaType::QDateTime:
        return Value.toDateTime().date();
    case QMetaType::QDate:
        return Value.toDate();
    default:
        break;
    }
    // A plain ISO date, the usual case, read digit by digit: what the ISO
    // parser gives for it, in a fraction of its time.
    if (Value.typeId() == QMetaType::QString) {
        const QString &t = *static_cast<const QString *>(Value.constData());
        if (const QDate f = fecha_iso(t.utf16(), t.size()); f.isValid())
            return f;
    }
    // A plain ISO date, or one followed by its time: the first ten characters.
    const QString s = Value.toString().trimmed();
    if (s.size() == 10 || (s.size() > 10 && (s.at(10) == u' ' || s.at(10) == u'T'))) {
        const QDate d = QDate::fromString(QStringView(s).left(10), Qt::ISODate);
        if (d.isValid() && (s.size() == 10 || AsDateTime().isValid()))
            return d;
    }
    return AsDateTime().date();
}
