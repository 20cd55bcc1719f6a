// SPDX-License-Identifier: LicenseRef-Orvelina
#include "fakeefactservice.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDomDocument>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <qrencode.h>

namespace {

QString xmlEscape(const QString &s) { return s.toHtmlEscaped(); }

QString element(const QString &name, const QString &value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + xmlEscape(value) + QStringLiteral("</") + name +
           QLatin1Char('>');
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// The QR image the tax authority's answer brings: a PNG of the document's
// verification link (four-module quiet zone, 4 pixels a module), so a
// reader of the printed CFE finds the link in it.
QByteArray qrPng(const QString &texto)
{
    const QByteArray datos = texto.toUtf8();
    QRcode *codigo = QRcode_encodeData(int(datos.size()), reinterpret_cast<const unsigned char *>(datos.constData()), 0,
                                       QR_ECLEVEL_M);
    if (!codigo)
        return QByteArray();
    const int margen = 4, escala = 4, lado = (codigo->width + 2 * margen) * escala;
    QImage img(lado, lado, QImage::Format_Mono);
    img.fill(1);
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x)
            if (codigo->data[y * codigo->width + x] & 1)
                for (int dy = 0; dy < escala; ++dy)
                    for (int dx = 0; dx < escala; ++dx)
                        img.setPixel((x + margen) * escala + dx, (y + margen) * escala + dy, 0);
    QRcode_free(codigo);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The body of a chunked request once complete; nullopt while incomplete.
std::optional<QByteArray> dechunk(const QByteArray &raw)
{
    QByteArray out;
    int pos = 0;
    for (;;) {
        const int eol = raw.indexOf("\r\n", pos);
        if (eol < 0)
            return std::nullopt;
        bool ok = false;
        const int size = raw.mid(pos, eol - pos).split(';').first().trimmed().toInt(&ok, 16);
        if (!ok)
            return out; // unreadable: take what came
        pos = eol + 2;
        if (size == 0)
            return raw.indexOf("\r\n", pos) >= 0 ? std::optional<QByteArray>(out) : std::nullopt;
        if (raw.size() < pos + size + 2)
            return std::nullopt;
        out += raw.mid(pos, size);
        pos += size + 2;
    }
}

QString localName(const QDomElement &e)
{
    if (!e.localName().isEmpty())
        return e.localName();
    return e.tagName().section(QLatin1Char(':'), -1);
}

// Every element below e with that local name, in document order.
QList<QDomElement> descendants(const QDomElement &e, const QString &name)
{
    QList<QDomElement> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (localName(c) == name)
            out.append(c);
        out += descendants(c, name);
    }
    return out;
}

struct Pending {
    QByteArray buffer;
    bool continueSent = false;
};

} // namespace

struct FakeEfactService::Impl {
    mutable QMutex mutex;
    // Behaviour and data (guarded by mutex).
    QHash<Route, Failure> failures;
    struct Canned {
        int status;
        QByteArray body, contentType;
    };
    QHash<Route, Canned> canned;
    int errorCode = 1;
    QString errorMessage = QStringLiteral("Error simulado");
    int timeoutHold = 30000;
    QMap<QString, CfeType> tipos;
    QList<CaeRange> caes;
    QByteArray minimumAmount = "5000.00";
    QString defaultState = QStringLiteral("AE");
    QHash<QString, QString> states;
    QList<QPair<QString, QByteArray>> templates;
    QByteArray receiptTemplate;
    QString caeId = QStringLiteral("90230001234");
    int caeDesde = 1, caeHasta = 100000;
    QString caeVenc = QStringLiteral("2030-12-31");
    int nextNumber = 1;
    QList<Request> requests;

    // Server side (lives in the thread).
    QThread thread;
    QObject *worker = nullptr;
    QTcpServer *server = nullptr;
    QHash<QTcpSocket *, Pending> pending;
    quint16 port = 0;

    void onConnection();
    void onReadyRead(QTcpSocket *s);
    void handle(QTcpSocket *s, Request req);
    static void reply(QTcpSocket *s, int status, const QByteArray &body, const QByteArray &contentType);
    QByteArray edocAnswer(const Request &req, bool otherDocument);
    QByteArray builtAnswer(const Request &req, QByteArray &contentType);
    QByteArray errorXml() const;
    static QString stateKey(const QString &tipo, const QString &serie, int numero)
    {
        return tipo + QLatin1Char('|') + serie + QLatin1Char('|') + QString::number(numero);
    }
};

QString FakeEfactService::Request::param(const QString &key) const
{
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    return QString();
}

QByteArray FakeEfactService::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

FakeEfactService::Route FakeEfactService::routeOf(const QString &path)
{
    const QString p = path.toLower();
    if (p.endsWith(QLatin1String("/dgix.exe/edoc")))
        return Route::EDoc;
    if (p.endsWith(QLatin1String("/dgix.exe/cae")))
        return Route::Cae;
    if (p.endsWith(QLatin1String("/wsui.exe")))
        return Route::MinimumAmount;
    if (p.endsWith(QLatin1String("/wstipodocsefact.exe")))
        return Route::CfeType;
    if (p.endsWith(QLatin1String("/dgix.exe/econs")))
        return Route::CfeState;
    if (p.endsWith(QLatin1String("/conscfe.exe")))
        return Route::ConsCfe;
    if (p.endsWith(QLatin1String("/plantilla.exe")))
        return Route::Templates;
    if (p.endsWith(QLatin1String("/recibo.exe")))
        return Route::ReceiptTemplate;
    return Route::Unknown;
}

QByteArray FakeEfactService::qrImage(const QString &texto) { return qrPng(texto); }

QString FakeEfactService::securityCode(const QString &tipo, const QString &serie, int numero)
{
    const QByteArray h =
        QCryptographicHash::hash(Impl::stateKey(tipo, serie, numero).toUtf8(), QCryptographicHash::Sha1)
            .toBase64(QByteArray::Base64UrlEncoding);
    QString code;
    for (char c : h)
        if (QChar::fromLatin1(c).isLetterOrNumber() && code.size() < 6)
            code += QChar::fromLatin1(c).toUpper();
    return code;
}

FakeEfactService::FakeEfactService() : d(std::make_unique<Impl>())
{
    const CfeType iniciales[] = {
        {"121", "E-Factura Exportacion", "E-Factura Exportacion", "eFact_Exp", "F", 0, 1, 0, 1, 1},
        {"122", "NC E-Factura Exportacion", "NC E-Factura Exportacion", "eFact_Exp", "C", 0, 0, 0, 1, 1},
        {"123", "ND E-Factura Exportacion", "ND E-Factura Exportacion", "eFact_Exp", "D", 0, 0, 0, 1, 1},
        {"201", "E-Ticket Contingencia", "E-Ticket Contingencia", "eTck", "F", 0, 0, 0, 1, 1},
        {"211", "E-Factura Contingencia", "E-Factura Contingencia", "eFact", "F", 0, 0, 1, 1, 1},
    };
    for (const CfeType &t : iniciales)
        d->tipos.insert(t.codigo, t);

    d->worker = new QObject;
    d->worker->moveToThread(&d->thread);
    d->thread.start();
    Impl *impl = d.get();
    QMetaObject::invokeMethod(
        d->worker,
        [impl] {
            impl->server = new QTcpServer(impl->worker);
            if (impl->server->listen(QHostAddress::LocalHost, 0))
                impl->port = impl->server->serverPort();
            QObject::connect(impl->server, &QTcpServer::newConnection, impl->worker, [impl] { impl->onConnection(); });
        },
        Qt::BlockingQueuedConnection);
}

FakeEfactService::~FakeEfactService()
{
    Impl *impl = d.get();
    QMetaObject::invokeMethod(
        d->worker,
        [impl] {
            impl->server->close();
            for (QTcpSocket *s : impl->pending.keys())
                s->abort();
            impl->pending.clear();
            qDeleteAll(impl->worker->children());
            impl->server = nullptr;
        },
        Qt::BlockingQueuedConnection);
    d->thread.quit();
    d->thread.wait();
    delete d->worker;
}

void FakeEfactService::Impl::onConnection()
{
    while (QTcpSocket *s = server->nextPendingConnection()) {
        pending.insert(s, Pending{});
        QObject::connect(s, &QTcpSocket::readyRead, worker, [this, s] { onReadyRead(s); });
        QObject::connect(s, &QTcpSocket::disconnected, worker, [this, s] {
            pending.remove(s);
            s->deleteLater();
        });
    }
}

void FakeEfactService::Impl::onReadyRead(QTcpSocket *s)
{
    auto it = pending.find(s);
    if (it == pending.end()) {
        s->readAll(); // already answered or on hold
        return;
    }
    it->buffer += s->readAll();
    const int headerEnd = it->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = it->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    Request req;
    req.method = first.value(0);
    req.target = first.value(1);
    qsizetype contentLength = 0;
    bool chunked = false, expectContinue = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        req.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
        else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            chunked = value.toLower().contains("chunked");
        else if (name.compare("Expect", Qt::CaseInsensitive) == 0)
            expectContinue = value.toLower().contains("100-continue");
    }
    const QByteArray rest = it->buffer.mid(headerEnd + 4);
    if (expectContinue && !it->continueSent && rest.isEmpty()) {
        s->write("HTTP/1.1 100 Continue\r\n\r\n");
        it->continueSent = true;
        return;
    }
    if (chunked) {
        const auto body = dechunk(rest);
        if (!body)
            return;
        req.body = *body;
    } else {
        if (rest.size() < contentLength)
            return;
        req.body = rest.left(contentLength);
    }
    pending.erase(it);

    const int q = req.target.indexOf('?');
    req.path = QUrl::fromPercentEncoding(q < 0 ? req.target : req.target.left(q));
    // The program sends its query values unescaped; keep them as they came.
    req.query = QUrlQuery(q < 0 ? QString() : QString::fromLatin1(req.target.mid(q + 1)));
    req.route = routeOf(req.path);
    if (req.route == Route::EDoc) {
        // The form line "name=value", each part form-encoded: decoding the
        // whole line gives the base64 text back.
        QByteArray b64 = QByteArray::fromPercentEncoding(req.body.trimmed());
        req.envelopeBase64 = QString::fromLatin1(b64);
        auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && !b64.isEmpty()) {
            req.envelopeBytes = *decoded;
            req.envelope = QString::fromLatin1(req.envelopeBytes);
            QDomDocument doc;
            if (doc.setContent(req.envelope, true)) {
                req.envelopeValid = true;
                for (const QDomElement &id : descendants(doc.documentElement(), QStringLiteral("IdDoc"))) {
                    EnvelopeDoc e;
                    for (QDomElement c = id.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                        const QString n = localName(c);
                        if (n == QLatin1String("TipoCFE"))
                            e.tipo = c.text().trimmed();
                        else if (n == QLatin1String("Serie"))
                            e.serie = c.text().trimmed();
                        else if (n == QLatin1String("Nro"))
                            e.numero = c.text().trimmed().toInt();
                    }
                    req.documents.append(e);
                }
            }
        }
    }
    handle(s, std::move(req));
}

QByteArray FakeEfactService::Impl::errorXml() const
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Respuesta>") +
            element(QStringLiteral("ErrorCode"), QString::number(errorCode)) +
            element(QStringLiteral("ErrorMessage"), errorMessage) + QStringLiteral("</Respuesta>"))
        .toUtf8();
}

QByteArray FakeEfactService::Impl::edocAnswer(const Request &req, bool otherDocument)
{
    if (!req.envelopeValid || req.documents.isEmpty())
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Respuesta>") +
                element(QStringLiteral("ErrorCode"), QStringLiteral("99")) +
                element(QStringLiteral("ErrorMessage"), QStringLiteral("Sobre no valido")) +
                QStringLiteral("</Respuesta>"))
            .toUtf8();
    QString rut;
    {
        const int a = req.envelope.indexOf(QLatin1String("RUCEmisor>"));
        if (a >= 0) {
            const int b = req.envelope.indexOf(QLatin1Char('<'), a);
            rut = req.envelope.mid(a + 10, b - a - 10).trimmed();
        }
    }
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><RespuestaEDoc><Docs>");
    for (EnvelopeDoc e : req.documents) {
        if (e.numero == 0) {
            e.numero = nextNumber++;
            if (e.serie.isEmpty())
                e.serie = QStringLiteral("A");
        }
        if (otherDocument)
            e.numero += 1000;
        const QString code = securityCode(e.tipo, e.serie, e.numero);
        xml += QStringLiteral("<Doc>");
        xml += element(QStringLiteral("NumeroDoc"), QString::number(e.numero));
        xml += element(QStringLiteral("SerieDoc"), e.serie);
        xml += element(QStringLiteral("TipoDoc"), e.tipo);
        const QString link = QStringLiteral("https://www.efactura.dgi.gub.uy/consultaQR/cfe?%1,%2,%3,%4,%5")
                                 .arg(rut, e.tipo, e.serie, QString::number(e.numero), code);
        xml += element(QStringLiteral("Link"), link);
        xml += element(QStringLiteral("QR"), QString::fromLatin1(qrPng(link).toBase64()));
        xml += element(QStringLiteral("CodigoSeguridad"), code);
        xml += element(QStringLiteral("CaeID"), caeId);
        if (!caeId.isEmpty()) {
            xml += element(QStringLiteral("CaeDesde"), QString::number(caeDesde));
            xml += element(QStringLiteral("CaeHasta"), QString::number(caeHasta));
            xml += element(QStringLiteral("CaeVenc"), caeVenc);
        }
        xml += QStringLiteral("</Doc>");
    }
    xml += QStringLiteral("</Docs></RespuestaEDoc>");
    return xml.toUtf8();
}

QByteArray FakeEfactService::Impl::builtAnswer(const Request &req, QByteArray &contentType)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    switch (req.route) {
    case Route::Cae: {
        QString xml = head + QStringLiteral("<CAEResp><Caes>");
        for (const CaeRange &c : caes)
            xml += QStringLiteral("<CAE>") + element(QStringLiteral("Id"), c.id) +
                   element(QStringLiteral("Serie"), c.serie) +
                   element(QStringLiteral("NroInicial"), QString::number(c.nroInicial)) +
                   element(QStringLiteral("NroFinal"), QString::number(c.nroFinal)) +
                   element(QStringLiteral("TipoDoc"), c.tipoDoc) + element(QStringLiteral("FDesde"), c.fDesde) +
                   element(QStringLiteral("FHasta"), c.fHasta) + QStringLiteral("</CAE>");
        return (xml + QStringLiteral("</Caes></CAEResp>")).toUtf8();
    }
    case Route::MinimumAmount:
        contentType = "text/plain";
        return minimumAmount;
    case Route::CfeType: {
        QString xml = head + QStringLiteral("<WSTipoDocsEFact>");
        const auto it = tipos.constFind(req.param(QStringLiteral("tipodoc")));
        if (it != tipos.constEnd()) {
            const CfeType &t = *it;
            xml += QStringLiteral("<TipoDoc>") + element(QStringLiteral("Codigo"), t.codigo) +
                   element(QStringLiteral("Nombre"), t.nombre) + element(QStringLiteral("NombreImpr"), t.nombreImpr) +
                   element(QStringLiteral("Tag"), t.tag) + element(QStringLiteral("TipoDoc"), t.tipoDoc) +
                   element(QStringLiteral("Recibo"), QString::number(t.recibo)) +
                   element(QStringLiteral("NC"), QString::number(t.nc)) +
                   element(QStringLiteral("Rut"), QString::number(t.rut)) +
                   element(QStringLiteral("Ambiente"), QString::number(t.ambiente)) +
                   element(QStringLiteral("EMail"), QString::number(t.email)) + QStringLiteral("</TipoDoc>");
        }
        return (xml + QStringLiteral("</WSTipoDocsEFact>")).toUtf8();
    }
    case Route::CfeState:
    case Route::ConsCfe: {
        const QString key = stateKey(req.param(QStringLiteral("tipo")), req.param(QStringLiteral("serie")),
                                     req.param(QStringLiteral("nro")).toInt());
        const QString state = states.value(key, defaultState);
        if (req.route == Route::ConsCfe) {
            contentType = "text/plain";
            return state.toUtf8();
        }
        return (head + QStringLiteral("<ConsultaEstado><Ackconsultaestadocfe>") +
                element(QStringLiteral("EstadoCFE"), state) +
                QStringLiteral("</Ackconsultaestadocfe></ConsultaEstado>"))
            .toUtf8();
    }
    case Route::Templates: {
        if (templates.isEmpty())
            return QByteArray();
        QString xml = head + QStringLiteral("<Plantillas>");
        for (const auto &t : templates)
            xml += QStringLiteral("<Plantilla>") + element(QStringLiteral("TipoCFE"), t.first) +
                   element(QStringLiteral("FR3"), QString::fromLatin1(t.second.toBase64())) +
                   QStringLiteral("</Plantilla>");
        return (xml + QStringLiteral("</Plantillas>")).toUtf8();
    }
    case Route::ReceiptTemplate:
        contentType = "text/plain";
        return receiptTemplate.isEmpty() ? QByteArray() : receiptTemplate.toBase64();
    case Route::EDoc:
    case Route::Unknown:
        break;
    }
    return QByteArray();
}

void FakeEfactService::Impl::handle(QTcpSocket *s, Request req)
{
    QMutexLocker lock(&mutex);
    requests.append(req);
    const Failure failure = failures.value(req.route, Failure::None);
    switch (failure) {
    case Failure::Http500:
        reply(s, 500, "Internal Server Error", "text/plain");
        return;
    case Failure::Http404:
        reply(s, 404, "Not Found", "text/plain");
        return;
    case Failure::Timeout:
        QTimer::singleShot(timeoutHold, s, [s] { s->abort(); });
        return;
    case Failure::MalformedXml:
        reply(s, 200, "<?xml version=\"1.0\"?><Respuesta><Docs><Doc><NumeroDoc>1</Numero", "text/xml");
        return;
    case Failure::NotXml:
        reply(s, 200, "Servicio temporalmente no disponible", "text/plain");
        return;
    case Failure::EmptyBody:
        reply(s, 200, QByteArray(), "text/plain");
        return;
    case Failure::ErrorCode:
        reply(s, 200, errorXml(), "text/xml; charset=utf-8");
        return;
    case Failure::None:
    case Failure::OtherDocument:
        break;
    }
    if (canned.contains(req.route)) {
        const Canned &c = canned[req.route];
        reply(s, c.status, c.body, c.contentType);
        return;
    }
    if (req.route == Route::Unknown) {
        reply(s, 404, QByteArray(), "text/plain");
        return;
    }
    QByteArray contentType = "text/xml; charset=utf-8";
    const QByteArray body =
        req.route == Route::EDoc ? edocAnswer(req, failure == Failure::OtherDocument) : builtAnswer(req, contentType);
    reply(s, 200, body, contentType);
}

void FakeEfactService::Impl::reply(QTcpSocket *s, int status, const QByteArray &body, const QByteArray &contentType)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += body;
    s->write(out);
    s->disconnectFromHost();
}

bool FakeEfactService::isListening() const { return d->port != 0; }
quint16 FakeEfactService::port() const { return d->port; }
QString FakeEfactService::host() const { return QStringLiteral("127.0.0.1:%1").arg(d->port); }
QString FakeEfactService::hostUrl() const { return QStringLiteral("http://") + host(); }
QString FakeEfactService::baseUrl() const { return hostUrl() + QStringLiteral("/ws"); }

void FakeEfactService::setFailure(Route route, Failure failure)
{
    QMutexLocker lock(&d->mutex);
    d->failures[route] = failure;
}

void FakeEfactService::clearFailures()
{
    QMutexLocker lock(&d->mutex);
    d->failures.clear();
}

void FakeEfactService::setErrorAnswer(int code, const QString &message)
{
    QMutexLocker lock(&d->mutex);
    d->errorCode = code;
    d->errorMessage = message;
}

void FakeEfactService::setTimeoutHold(int ms)
{
    QMutexLocker lock(&d->mutex);
    d->timeoutHold = ms;
}

void FakeEfactService::setCannedReply(Route route, int status, const QByteArray &body, const QByteArray &contentType)
{
    QMutexLocker lock(&d->mutex);
    d->canned[route] = Impl::Canned{status, body, contentType};
}

void FakeEfactService::clearCannedReplies()
{
    QMutexLocker lock(&d->mutex);
    d->canned.clear();
}

void FakeEfactService::addCfeType(const CfeType &tipo)
{
    QMutexLocker lock(&d->mutex);
    d->tipos.insert(tipo.codigo, tipo);
}

void FakeEfactService::removeCfeType(const QString &codigo)
{
    QMutexLocker lock(&d->mutex);
    d->tipos.remove(codigo);
}

void FakeEfactService::setCaeRanges(const QList<CaeRange> &ranges)
{
    QMutexLocker lock(&d->mutex);
    d->caes = ranges;
}

void FakeEfactService::setMinimumAmount(const QByteArray &body)
{
    QMutexLocker lock(&d->mutex);
    d->minimumAmount = body;
}

void FakeEfactService::setDefaultCfeState(const QString &state)
{
    QMutexLocker lock(&d->mutex);
    d->defaultState = state;
}

void FakeEfactService::setCfeState(const QString &tipo, const QString &serie, int numero, const QString &state)
{
    QMutexLocker lock(&d->mutex);
    d->states[Impl::stateKey(tipo, serie, numero)] = state;
}

void FakeEfactService::setTemplates(const QList<QPair<QString, QByteArray>> &templates)
{
    QMutexLocker lock(&d->mutex);
    d->templates = templates;
}

void FakeEfactService::setReceiptTemplate(const QByteArray &bytes)
{
    QMutexLocker lock(&d->mutex);
    d->receiptTemplate = bytes;
}

void FakeEfactService::setCaeData(const QString &id, int desde, int hasta, const QString &venc)
{
    QMutexLocker lock(&d->mutex);
    d->caeId = id;
    d->caeDesde = desde;
    d->caeHasta = hasta;
    d->caeVenc = venc;
}

QList<FakeEfactService::Request> FakeEfactService::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests;
}

QList<FakeEfactService::Request> FakeEfactService::requests(Route route) const
{
    QMutexLocker lock(&d->mutex);
    QList<Request> out;
    for (const Request &r : d->requests)
        if (r.route == route)
            out.append(r);
    return out;
}

int FakeEfactService::count(Route route) const { return int(requests(route).size()); }

FakeEfactService::Request FakeEfactService::last(Route route) const
{
    const QList<Request> list = requests(route);
    return list.isEmpty() ? Request{} : list.last();
}

void FakeEfactService::clearRequests()
{
    QMutexLocker lock(&d->mutex);
    d->requests.clear();
}

bool pdf_ajeno(FakeEfactService &ws, const QString &pdf, bool servicioCaido)
{
    if (!servicioCaido) {
        ws.clearFailures();
        return QDir().mkpath(pdf + QStringLiteral("/dentro"));
    }
    ws.setFailure(FakeEfactService::Route::EDoc, FakeEfactService::Failure::Http500);
    QFile viejo(pdf);
    return QDir().mkpath(QFileInfo(pdf).absolutePath()) && viejo.open(QIODevice::WriteOnly) &&
           viejo.write("%PDF-1.4 otro documento del mismo numero") > 0;
}
