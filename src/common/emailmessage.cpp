// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/emailmessage.h"

#include "common/utilidades.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace {

const QByteArray kCrLf = "\r\n";

// Header texts never carry line breaks: a name or subject cannot add headers.
QString una_linea(const QString &texto)
{
    QString r = texto;
    r.replace(u'\r', u' ').replace(u'\n', u' ');
    return r.trimmed();
}

// Only printable ASCII (32 to 126) counts; a tab or control character makes the text be encoded.
bool es_ascii(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    return true;
}

// Text that is not plain ASCII goes as encoded words: each of at most 39
// bytes of text (64 characters, under the 75 a word may have), cut after a
// blank where there is one and never through a character, with blanks
// between them where the header may fold; readers join adjacent words
// without those blanks.
QByteArray palabra_codificada(const QString &texto)
{
    if (es_ascii(texto))
        return texto.toLatin1();
    QByteArrayList palabras;
    QByteArray actual;
    qsizetype corte = 0; // just after the last blank of actual, 0 without one
    for (qsizetype i = 0; i < texto.size();) {
        // A surrogate pair is taken whole, so a character outside the BMP is never split between
        // two words.
        const qsizetype largo = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray letra = texto.mid(i, largo).toUtf8();
        // 39 bytes give 52 base64 characters, plus the 12 of "=?UTF-8?B?" and "?=", which makes
        // 64. A full word is flushed up to just after its last blank, or whole when it has no
        // blank; the loop repeats while what remains still leaves no room.
        while (actual.size() + letra.size() > 39) {
            const qsizetype hasta = corte > 0 ? corte : actual.size();
            palabras << "=?UTF-8?B?" + actual.left(hasta).toBase64() + "?=";
            actual.remove(0, hasta);
            corte = 0;
        }
        actual += letra;
        if (letra == " ")
            corte = actual.size();
        i += largo;
    }
    palabras << "=?UTF-8?B?" + actual.toBase64() + "?=";
    return palabras.join(' ');
}

// A header line folded at its blanks so that its lines keep within 76
// characters where a blank allows it (a line that holds an encoded word must).
QByteArray plegado(const QByteArray &linea)
{
    const QList<QByteArray> piezas = linea.split(' ');
    QByteArray r = piezas.first(); // the header's name stays with what follows
    qsizetype inicio = 0;          // where the last line starts in r
    qsizetype minimo = r.size();   // what the last line must pass to be folded
    for (qsizetype i = 1; i < piezas.size(); ++i) {
        const QByteArray &pieza = piezas[i];
        // A fold needs a nonempty piece and a current line longer than its minimum, so the header
        // name never stands alone and an empty piece from doubled blanks is no fold point.
        // Example: "Subject:" (8) plus a 64-character word stays one line of 73; the next word, at
        // 73 + 1 + 64 > 76, folds.
        if (!pieza.isEmpty() && r.size() - inicio > minimo && r.size() - inicio + 1 + pieza.size() > 76) {
            // The continuation line then starts with the blank added below, as folding requires.
            r += kCrLf;
            inicio = r.size();
            minimo = 0;
        }
        r += ' ' + pieza;
    }
    return r;
}

QByteArray direccion(const TAddressItem &a)
{
    const QString addr = una_linea(a.Address);
    const QString nombre = una_linea(a.Name);
    // A name equal to the address adds nothing and is left out.
    if (nombre.isEmpty() || nombre == addr)
        return addr.toUtf8();
    QByteArray n;
    if (es_ascii(nombre)) {
        QString q = nombre;
        // Backslash and quote are escaped so that the name stays one quoted string.
        q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        n = '"' + q.toLatin1() + '"';
    } else {
        n = palabra_codificada(nombre);
    }
    return n + " <" + addr.toUtf8() + '>';
}

QByteArray lista(const TRecipients &r)
{
    QByteArrayList l;
    for (int i = 0; i < r.Count(); ++i)
        l << direccion(r.Get_item(i));
    return l.join(", ");
}

QByteArray base64_en_lineas(const QByteArray &datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    // Each line holds at most 76 characters and ends in CR LF; empty data gives nothing.
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + kCrLf;
    return r;
}

QByteArray quoted_printable(const QByteArray &datos)
{
    QByteArray r;
    // Output lines end in CR LF whether the input used LF or CR LF.
    const QList<QByteArray> lineas = datos.split('\n');
    for (qsizetype n = 0; n < lineas.size(); ++n) {
        QByteArray linea = lineas[n];
        if (linea.endsWith('\r'))
            linea.chop(1);
        QByteArray salida;
        int largo = 0;
        for (qsizetype i = 0; i < linea.size(); ++i) {
            const uchar c = uchar(linea[i]);
            const bool final = i == linea.size() - 1;
            QByteArray pieza;
            // '=' and bytes outside 33 to 126 become =XX; a blank or tab is written literally
            // except at the end of a line, where it would be lost, so "a " gives "a=20".
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !final))
                pieza = QByteArray(1, char(c));
            else
                pieza = "=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // A soft break "=" keeps each output line within 76 characters and never splits an =XX
            // triple; an 80-letter line breaks after 75 letters.
            if (largo + pieza.size() > 75) {
                salida += "=" + kCrLf;
                largo = 0;
            }
            salida += pieza;
            largo += int(pieza.size());
        }
        r += salida;
        if (n < lineas.size() - 1)
            r += kCrLf;
    }
    // The part always ends in CR LF, even for empty data.
    return r + kCrLf;
}

QByteArray parte_texto(const QStringList &lineas, const QString &tipo, const QString &transfer)
{
    const QByteArray datos = lineas.join(QStringLiteral("\r\n")).toUtf8();
    QByteArray cuerpo;
    QByteArray cte;
    // Any other transfer value, 7bit and 8bit included, is written as quoted-printable.
    if (transfer.trimmed().compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0) {
        cte = "base64";
        cuerpo = base64_en_lineas(datos);
    } else {
        // Plain 7- or 8-bit text could carry over-long lines; quoted-printable
        // is always safe.
        cte = "quoted-printable";
        cuerpo = quoted_printable(datos);
    }
    const QString ct = una_linea(tipo.isEmpty() ? QStringLiteral("text/plain") : tipo);
    return "Content-Type: " + ct.toLatin1() + "; charset=utf-8" + kCrLf + "Content-Transfer-Encoding: " + cte + kCrLf +
           kCrLf + cuerpo;
}

QByteArray nombre_archivo(const QString &nombre)
{
    if (es_ascii(nombre) && !nombre.contains(u'"') && !nombre.contains(u'\\'))
        return "\"" + nombre.toLatin1() + "\"";
    // Otherwise the RFC 2231 extended form is used: "ñ.pdf" gives *=UTF-8''%C3%B1.pdf, and
    // componer then writes name* with no "=" before it.
    return "*=UTF-8''" + QUrl::toPercentEncoding(nombre);
}

} // namespace

TAddressItem &TRecipients::Add(const QString &address, const QString &name)
{
    items_.push_back({{address, name}});
    return items_.back().Recipient;
}

void TMessageParts::AddText(const QStringList &lineas, const QString &contentType, const QString &contentTransfer)
{
    TMessagePart p;
    p.lineas = lineas;
    p.ContentType = contentType;
    p.ContentTransfer = contentTransfer;
    parts_.push_back(p);
}

void TMessageParts::AddAttachment(const QString &fileName, const QString &displayName)
{
    TMessagePart p;
    p.adjunto = true;
    p.FileName = fileName;
    // With no display name given, the file's own name without its directory is used.
    p.DisplayName = displayName.isEmpty() ? QFileInfo(fileName).fileName() : displayName;
    parts_.push_back(p);
}

void TEmailMessage::Clear()
{
    From = {};
    Recipients.Clear();
    CC.Clear();
    BCC.Clear();
    Body.clear();
    // An invalid Date makes componer use the current time.
    Date = {};
    Subject.clear();
    MessageParts.Clear();
}

bool TEmailMessage::componer(QByteArray &salida, QString &error) const
{
    QList<QByteArray> partes;
    bool hayTexto = false;
    for (int i = 0; i < MessageParts.Count(); ++i)
        hayTexto = hayTexto || !MessageParts[i].adjunto;
    // Body is used only when no text part was added; attachments alone still let it in.
    if (!hayTexto && !Body.isEmpty())
        partes << parte_texto(Body, QStringLiteral("text/plain"), QStringLiteral("quoted-printable"));
    for (int i = 0; i < MessageParts.Count(); ++i) {
        const TMessagePart &p = MessageParts[i];
        if (!p.adjunto) {
            partes << parte_texto(p.lineas, p.ContentType, p.ContentTransfer);
            continue;
        }
        QFile f(p.FileName);
        // A file that cannot be opened stops the whole message, and Send then returns 0 without
        // connecting.
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("No se puede leer el archivo adjunto ") + p.FileName;
            return false;
        }
        const QByteArray nombre = nombre_archivo(una_linea(p.DisplayName));
        const QByteArray igual = nombre.startsWith('*') ? "" : "=";
        partes << "Content-Type: application/octet-stream; name" + igual + nombre + kCrLf +
                      "Content-Transfer-Encoding: base64" + kCrLf + "Content-Disposition: attachment; filename" +
                      igual + nombre + kCrLf + kCrLf + base64_en_lineas(f.readAll());
    }

    const QDateTime fecha = Date.isValid() ? Date : QDateTime::currentDateTime();
    QByteArray m;
    m += "Date: " + fecha.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    m += plegado("From: " + direccion(From)) + kCrLf;
    if (Recipients.Count())
        m += plegado("To: " + lista(Recipients)) + kCrLf;
    if (CC.Count())
        m += plegado("Cc: " + lista(CC)) + kCrLf;
    m += plegado("Subject: " + palabra_codificada(una_linea(Subject))) + kCrLf;
    // The Message-ID's domain is the sender's part after "@", or localhost when there is none.
    QString dominio = una_linea(From.Address).section(u'@', 1);
    if (dominio.isEmpty())
        dominio = QStringLiteral("localhost");
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + dominio.toUtf8() +
         '>' + kCrLf;
    m += "MIME-Version: 1.0" + kCrLf;
    // A single text part becomes the whole body. An attachment, even alone, or several parts give
    // multipart/mixed. With no parts and no Body, an empty text/plain part is sent.
    if (partes.size() <= 1 && (MessageParts.Count() == 0 || !MessageParts[0].adjunto)) {
        m += partes.isEmpty() ? parte_texto({}, {}, {}) : partes.first();
    } else {
        // "=_" never occurs in quoted-printable output, which writes "=" only before hex digits or
        // CR LF, nor in base64 lines, so the boundary cannot match an encoded body.
        const QByteArray limite = "=_orv_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
        m += "Content-Type: multipart/mixed; boundary=\"" + limite + '"' + kCrLf + kCrLf;
        m += "This is a multi-part message in MIME format." + kCrLf;
        for (const QByteArray &p : partes)
            m += "--" + limite + kCrLf + p;
        m += "--" + limite + "--" + kCrLf;
    }
    salida = m;
    return true;
}

QStringList lista_direcciones(const QString &texto)
{
    QStringList r;
    QString actual;
    bool comillas = false;
    auto cierro = [&] {
        if (!actual.trimmed().isEmpty())
            r << actual.trimmed();
        actual.clear();
    };
    for (const QChar c : texto) {
        // A quote toggles grouping and is itself dropped; outside quotes ";", "," and any
        // character up to a blank end an address. For example, "Ana, B" a@b; c@d gives Ana, B,
        // then a@b, then c@d.
        if (c == u'"')
            comillas = !comillas;
        else if (!comillas && (c == u';' || c == u',' || c.unicode() <= ' '))
            cierro();
        else
            actual += c;
    }
    cierro();
    return r;
}

QStringList lista_copias(const QString &texto)
{
    QStringList r;
    if (texto.trimmed().isEmpty())
        return r;
    // Entries are numbered from 1, and the loop ends at the first entry that is empty once
    // trimmed, so any entries after an empty one are not read.
    for (int i = 1;; ++i) {
        const QString e = doy_token(texto, i, u';').trimmed();
        if (e.isEmpty())
            return r;
        r << e;
    }
}
