// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/mailclient.h"

#include "common/lanzador.h"
#include "common/error.h"
#include "common/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

const QString kValor = QStringLiteral("MailClient");

QStringList carpetas_aplicaciones()
{
    QString casa = qEnvironmentVariable("XDG_DATA_HOME");
    if (casa.isEmpty())
        casa = QDir::homePath() + QStringLiteral("/.local/share");
    QString resto = qEnvironmentVariable("XDG_DATA_DIRS");
    if (resto.isEmpty())
        resto = QStringLiteral("/usr/local/share:/usr/share");
    QStringList carpetas{casa + QStringLiteral("/applications")};
    for (const QString &d : resto.split(u':', Qt::SkipEmptyParts))
        carpetas << d + QStringLiteral("/applications");
    return carpetas;
}

QHash<QString, QString> leo_entrada(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return claves_entrada_escritorio(f.readAll());
}

} // namespace

QHash<QString, QString> claves_entrada_escritorio(const QByteArray &contenido)
{
    QHash<QString, QString> claves;
    bool enGrupo = false;
    for (const QByteArray &cruda : contenido.split('\n')) {
        const QString linea = QString::fromUtf8(cruda).trimmed();
        if (linea.startsWith(u'[')) {
            enGrupo = linea == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (!enGrupo || linea.startsWith(u'#') || igual < 0)
            continue;
        const QString clave = linea.left(igual).trimmed();
        if (!clave.contains(u'[') && !claves.contains(clave))
            claves.insert(clave, linea.mid(igual + 1).trimmed());
    }
    return claves;
}

QStringList argumentos_exec(const QString &exec, const QString &direccion)
{
    QStringList partes;
    QString actual;
    bool comillas = false, hay = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == u'"') {
            comillas = !comillas;
            hay = true;
        } else if (c == u'\\' && comillas && i + 1 < exec.size()) {
            actual += exec[++i];
        } else if (c.isSpace() && !comillas) {
            if (hay || !actual.isEmpty())
                partes << actual;
            actual.clear();
            hay = false;
        } else {
            actual += c;
        }
    }
    if (hay || !actual.isEmpty())
        partes << actual;

    QStringList args;
    for (const QString &p : partes) {
        if (p == QLatin1String("%u") || p == QLatin1String("%U") || p == QLatin1String("%f") ||
            p == QLatin1String("%F")) {
            args << direccion;
            continue;
        }
        QString r;
        for (qsizetype i = 0; i < p.size(); ++i) {
            if (p[i] != u'%' || i + 1 >= p.size()) {
                r += p[i];
                continue;
            }
            const QChar codigo = p[++i];
            if (codigo == u'%')
                r += u'%';
            else if (codigo == u'u' || codigo == u'U')
                r += direccion;
        }
        if (!r.isEmpty())
            args << r;
    }
    return args;
}

void TMailClient::TAttachments::AddAttachment(const QString &FileName, const QString &DisplayName)
{
    items_.push_back({FileName, DisplayName.isEmpty() ? FileName : DisplayName});
}

void TMailClient::TRecipients::AddMail(const QString &Email, const QString &Name)
{
    if (Email.isEmpty())
        return;
    const QString nombre = Name.trimmed();
    items_.push_back({Email.trimmed(), nombre.isEmpty() ? Email.trimmed() : nombre});
}

QList<TMailClient::Programa> TMailClient::programas_instalados()
{
    QList<Programa> lista;
    QSet<QString> vistos;
    for (const QString &carpeta : carpetas_aplicaciones()) {
        QDirIterator it(carpeta, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList archivos;
        while (it.hasNext())
            archivos << it.next();
        archivos.sort();
        for (const QString &archivo : archivos) {
            // Entries earlier in the search path hide those of the same id.
            const QString id = QDir(carpeta).relativeFilePath(archivo).replace(u'/', u'-');
            if (vistos.contains(id))
                continue;
            vistos.insert(id);
            const auto e = leo_entrada(archivo);
            const QStringList tipos = e.value(QStringLiteral("MimeType")).split(u';');
            if (e.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
                e.value(QStringLiteral("Type"), QStringLiteral("Application")) != QLatin1String("Application") ||
                !tipos.contains(QLatin1String("x-scheme-handler/mailto")) || e.value(QStringLiteral("Exec")).isEmpty())
                continue;
            const QString nombre = e.value(QStringLiteral("Name"), QFileInfo(archivo).baseName());
            lista.append({nombre, archivo, e.value(QStringLiteral("Exec"))});
        }
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Programa &a, const Programa &b) {
        return a.nombre.compare(b.nombre, Qt::CaseInsensitive) < 0;
    });
    return lista;
}

TMailClient::TMailClient() : programas_(programas_instalados())
{
    for (const Programa &p : programas_)
        FMailClients << p.nombre;
    ClientIndex = programa_guardado();
}

int TMailClient::programa_guardado() const
{
    const QString guardado = leo_reg_texto(kValor);
    const int i = guardado.isEmpty() ? -1 : int(FMailClients.indexOf(guardado));
    return i >= 0 ? i : (FMailClients.isEmpty() ? -1 : 0);
}

void TMailClient::Clear()
{
    AttachmentFiles.Clear();
    Body.clear();
    MailTo.Clear();
    MailCC.Clear();
    MailBCC.Clear();
}

orv::ListaCombo TMailClient::Cargo_Combo_Programas() const
{
    orv::ListaCombo l;
    for (const QString &nombre : FMailClients)
        l.agrego(nombre);
    return l;
}

void TMailClient::ProgramasChange(int indice)
{
    ClientIndex = indice;
    if (ClientIndex >= 0 && ClientIndex < FMailClients.size())
        grabo_reg_texto(kValor, FMailClients[ClientIndex]);
}

QUrl TMailClient::direccion_mailto() const
{
    auto direcciones = [](const TRecipients &r) {
        QByteArrayList l;
        for (int i = 0; i < r.Count(); ++i)
            l << QUrl::toPercentEncoding(r[i].email, "@");
        return l.join(',');
    };
    QByteArrayList q;
    auto agrego = [&q](const char *clave, const QByteArray &valor) {
        if (!valor.isEmpty())
            q << clave + ('=' + valor);
    };
    agrego("cc", direcciones(MailCC));
    agrego("bcc", direcciones(MailBCC));
    agrego("subject", QUrl::toPercentEncoding(Subject));
    agrego("body", QUrl::toPercentEncoding(Body.join(QStringLiteral("\r\n"))));
    for (int i = 0; i < AttachmentFiles.Count(); ++i)
        agrego("attach", QUrl::toPercentEncoding(QFileInfo(AttachmentFiles[i].FileName).absoluteFilePath(), "/"));
    QByteArray texto = "mailto:" + direcciones(MailTo);
    if (!q.isEmpty())
        texto += '?' + q.join('&');
    return QUrl::fromEncoded(texto, QUrl::StrictMode);
}

bool TMailClient::Send()
{
    if (ClientIndex < 0 || ClientIndex >= programas_.size())
        throw EOrvError(
            QStringLiteral("Falta definir el cliente de correo a utilizar (Outlook, Hotmail, Thunderbird, etc)"));
    const QStringList args =
        argumentos_exec(programas_[ClientIndex].exec, direccion_mailto().toString(QUrl::FullyEncoded));
    if (args.isEmpty())
        return false;
    return orv::lanzo_programa(args.first(), args.mid(1));
}
