// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/pagebuffer.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "common/serviciosweb.h"
#include "common/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryFile>

namespace {

const QByteArray kFirmaUtf8("\xEF\xBB\xBF");

} // namespace

QString TPageBuffer::decodifico(const QByteArray &bytes)
{
    firma_ = bytes.startsWith(kFirmaUtf8);
    return orv::fromUtf8OrAnsi(bytes, &utf8_);
}

void TPageBuffer::grabo(const QString &archivo, const QString &texto) const
{
    // In the template's encoding: its header names it, and the browser
    // reads the page by that header.
    const QByteArray bytes = utf8_ ? (firma_ ? kFirmaUtf8 : QByteArray()) + texto.toUtf8() : orv::toAnsi(texto);
    grabo_archivo(archivo, bytes, QStringLiteral("No se pudo grabar el archivo %1: %2"));
}

void TPageBuffer::cargo_texto(const QString &text)
{
    source_.clear();
    VarDelimStart = QStringLiteral("<#");
    VarDelimEnd = QStringLiteral(">");
    if (text.isEmpty())
        return;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    source_ = t.split(u'\n');
}

bool TPageBuffer::SourceFromFile(const QString &FileName)
{
    utf8_ = firma_ = false;
    cargo_texto({});
    QFile f(FileName);
    if (f.open(QIODevice::ReadOnly)) {
        cargo_texto(decodifico(f.readAll()));
        return true;
    }

    THttpsClient pag;
    const QString respuesta = pag.Get(TServiciosWeb::html(doy_nombre_exe(), QFileInfo(FileName).fileName()));
    // Only a real answer is a template: an error page, or an answer of
    // blanks alone, must not become the local file.
    if (pag.httpRes != 200 || respuesta.trimmed().isEmpty())
        return false;
    grabo(FileName, respuesta + u'\n');
    QFile copia(FileName);
    if (!copia.open(QIODevice::ReadOnly))
        throw EOrvError(QStringLiteral("No se pudo leer el archivo ") + FileName);
    cargo_texto(decodifico(copia.readAll()));
    return true;
}

void TPageBuffer::SourceFromStream(QIODevice &stream)
{
    if (!stream.isOpen())
        stream.open(QIODevice::ReadOnly);
    stream.seek(0);
    cargo_texto(decodifico(stream.readAll()));
}

void TPageBuffer::SourceFromString(const QString &text)
{
    utf8_ = firma_ = false;
    cargo_texto(text);
}

void TPageBuffer::AddEndSource(const QString &line) { source_.append(line); }

qsizetype TPageBuffer::busco(const QString &VarKey) const
{
    for (qsizetype i = 0; i < BufPairs.size(); ++i)
        if (BufPairs[i].section(u'=', 0, 0).compare(VarKey, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TPageBuffer::SetVarVal(const QString &VarKey, const QString &VarVal)
{
    // A blank keeps the variable listed, so that ValNull can stand in for it.
    const QString linea = VarKey + u'=' + (VarVal.isEmpty() ? QStringLiteral(" ") : VarVal);
    const qsizetype i = busco(VarKey);
    if (i < 0)
        BufPairs.append(linea);
    else
        BufPairs[i] = linea;
}

QString TPageBuffer::GetVarVal(const QString &VarKey) const
{
    const qsizetype i = busco(VarKey);
    return i < 0 ? QString() : BufPairs[i].section(u'=', 1);
}

QString TPageBuffer::Content() const
{
    QString pagina;
    for (const QString &linea : source_)
        pagina += linea + u'\n';
    for (const QString &par : BufPairs) {
        const QString nombre = par.section(u'=', 0, 0);
        QString valor = par.section(u'=', 1);
        if (valor.trimmed().isEmpty() && !ValNull.isEmpty())
            valor = ValNull;
        else
            valor = valor.trimmed().toHtmlEscaped();
        pagina.replace(VarDelimStart + nombre + VarDelimEnd, valor, Qt::CaseInsensitive);
    }
    return pagina;
}

QString TPageBuffer::Content2JS() const
{
    QStringList lineas = Content().split(u'\n');
    lineas.removeLast(); // the break after the last line
    QString js;
    for (QString linea : lineas)
        js += u'\'' + linea.replace(u'\'', QStringLiteral("''")) + QStringLiteral("'+\n");
    return js;
}

QString TPageBuffer::SaveContent(const QString &extension) const
{
    // The empty "GES*.tmp" file reserves the name; the page goes beside it.
    QTemporaryFile reserva(QDir::tempPath() + QStringLiteral("/GESXXXXXX.tmp"));
    reserva.setAutoRemove(false);
    if (!reserva.open())
        throw EOrvError(QStringLiteral("No se pudo crear un archivo temporal en ") + QDir::tempPath());
    const QString archivo = reserva.fileName() + extension;
    SaveContentInFile(archivo);
    return archivo;
}

void TPageBuffer::SaveContentInFile(const QString &fileName) const { grabo(fileName, Content()); }

void TPageBuffer::ViewContent(const QString &extension) const { abro_archivo(SaveContent(extension)); }
