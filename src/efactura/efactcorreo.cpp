// SPDX-License-Identifier: LicenseRef-Orvelina
// The configuration's part in the PDFs of the CFEs once they are sent:
// finding a PDF again, printing or previewing it, and mailing it (or a
// receipt's) to the receiver with the configured account.
#include "efactura/efactconfig.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/xmlnodes.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/edocumento.h"
#include "efactura/tipos_doc_dgi.h"
#include "report/impresionpdf.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Pads the number with leading zeros to the given width in base 10, so relleno(42, 8) gives
// "00000042"; a number with more digits than the width is kept whole.
QString relleno(int numero, int digitos) { return QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')); }

void agrego(TRecipients &lista, const QStringList &direcciones)
{
    for (const QString &d : direcciones)
        lista.Add(d, d);
}

// The configuration's message, from the account's sender, dated now: the
// addresses (each its own name), the subject, one plain text part and the
// PDF attached under its file name.
void armo_mensaje(efactConfig &c, const QStringList &para, const QStringList &copias, const QStringList &ocultas,
                  const QString &asunto, const QStringList &cuerpo, const QString &pdf)
{
    // Msg is the configuration's one message, reused by every send, so it is cleared first;
    // otherwise the recipients and parts of the previous mail would remain.
    TEmailMessage &m = c.Msg;
    m.Clear();
    m.Date = QDateTime::currentDateTime();
    agrego(m.Recipients, para);
    agrego(m.CC, copias);
    agrego(m.BCC, ocultas);
    m.From.Name = c.Mail.Nombre;
    m.From.Address = c.Mail.Account;
    m.Subject = asunto;
    m.MessageParts.AddText(cuerpo, QStringLiteral("text/plain"), QStringLiteral("quoted-printable"));
    m.MessageParts.AddAttachment(pdf, QFileInfo(pdf).fileName());
}

const QString kSinConexion = QStringLiteral("No se pudo conectar a Servidor de Emails, Enviar de nuevo?");
const QString kSinPdf = QStringLiteral("No se encontro archivo pdf");

} // namespace

// Joins type and series, turns any character that is not a letter or digit into '_', and pads the
// number to 10 digits: "111", "A-1", 57 gives "111A_10000000057.pdf".
QString nombre_pdf_cfe(const QString &tipo, const QString &serie, int numero)
{
    QString nombre = tipo + serie;
    for (QChar &c : nombre)
        if (!c.isLetterOrNumber())
            c = u'_';
    return nombre + relleno(numero, 10) + QStringLiteral(".pdf");
}

// Receipts (R00) go to dirRecibos as "Recibo" plus 8 digits. R01 and R11 are filed under the names
// of 101 and 111. Type 181 goes to dirRemitos and all others to dirPdf: "R11", "A", 5 gives
// dirPdf/111A0000000005.pdf.
QString efactConfig::ruta_pdf(const QString &TipoCFE, const QString &Serie, int Numero) const
{
    if (TipoCFE == QLatin1String("R00"))
        return QDir(dirRecibos).filePath(QStringLiteral("Recibo") + relleno(Numero, 8) + QStringLiteral(".pdf"));
    QString tipo = TipoCFE;
    if (tipo == QLatin1String("R01"))
        tipo = QStringLiteral("101");
    else if (tipo == QLatin1String("R11"))
        tipo = QStringLiteral("111");
    const QString &carpeta = tipo == QLatin1String("181") ? dirRemitos : dirPdf;
    return QDir(carpeta).filePath(nombre_pdf_cfe(tipo, Serie, Numero));
}

QString efactConfig::imprimir_PDF(bool vista_previa, const QString &TipoDoc, const QString &Serie,
                                  const QString &Numero, const QString &impresora, int copias)
{
    // TipoDoc is used as given, without the R-type mapping of ruta_pdf. Numero is text, trimmed
    // and converted with toInt, so a non-numeric value becomes 0. The result is an empty text on
    // success, else the message.
    const QString &carpeta = TipoDoc == QLatin1String("181") ? dirRemitos : dirPdf;
    const QString archivo = QDir(carpeta).filePath(nombre_pdf_cfe(TipoDoc, Serie, Numero.trimmed().toInt()));
    if (!QFileInfo::exists(archivo))
        return QStringLiteral("No se encontro archivo ") + archivo;
    // A preview only catches EArchivoSinAbrir, while printing turns any std::exception into its
    // text.
    if (vista_previa) {
        try {
            abro_archivo(archivo);
        } catch (const EArchivoSinAbrir &e) {
            return e.message();
        }
        return QString();
    }
    try {
        imprimo_pdf(archivo, impresora, copias);
    } catch (const std::exception &e) {
        return exceptionText(e);
    }
    return QString();
}

void efactConfig::conecto_correo(bool desconectoAntes)
{
    // The security setting picks the method, and the parameters are set before every connect, so a
    // changed account setting takes effect on the next send.
    if (desconectoAntes && Mail.Connected())
        Mail.Disconnect();
    Mail.setMethod(TEmail::GetMethod(Mail.Seguridad));
    Mail.SetParameters();
    // A refused connection is told by Connected() below.
    sin_error([this] { Mail.Connect(); });
}

bool efactConfig::enviar_Email(const TDatos_para_Mail &DatosMail, AvisosEnvio &avisos, bool pdfPropio)
{
    // When tipos_ says this CFE type is not mailed, the result is false with no notice.
    if (tipos_ && !tipos_->Enviar_Email_a_TipoDoc(DatosMail.TipoCFE))
        return false;
    exijo_sin_transaccion(QStringLiteral("El envio del correo"));
    const QString &direccion = DatosMail.DireccionMail;
    const QString numero = QString::number(DatosMail.Numero);
    int fallidas = 0;
    // Each pass checks again and reconnects; the loop ends only through a return, and fallidas
    // counts the failed connections.
    for (;;) {
        // Whether this receiver and these settings are to be mailed at all.
        bool enviar = true;
        bool avisar = true;
        QString motivo;
        if (!direccion.contains(u'@')) {
            enviar = false;
            motivo = QStringLiteral("Direccion de correo \"") + direccion + QStringLiteral("\" invalida");
        }
        // An empty address also lacks '@', so this check comes second and its message replaces the
        // "invalida" one.
        if (direccion.isEmpty()) {
            enviar = false;
            motivo = QStringLiteral("Direccion de correo de Cliente no definida");
        }
        // GenerarEmail 0 never mails, and 1 skips receivers whose Tipo_doc_Receptor is 2.
        // TipoDocEmail 0 never mails, 1 mails only Forma_Pago 1 and 2 only Forma_Pago 2. These
        // also clear avisar, so skipping by setting is silent: GenerarEmail 1, TipoDocEmail 2,
        // Forma_Pago 1 sends nothing and tells nothing.
        if (GenerarEmail == 0 || (GenerarEmail == 1 && DatosMail.Tipo_doc_Receptor == 2) || TipoDocEmail == 0 ||
            (TipoDocEmail == 1 && DatosMail.Forma_Pago != 1) || (TipoDocEmail == 2 && DatosMail.Forma_Pago != 2))
            enviar = avisar = false;
        if (!enviar) {
            if (GenerarEmail > 0 && avisar)
                avisos.error(QStringLiteral("No se pudo enviar Documento ") +
                             (tipos_ ? tipos_->doy_Nombre(DatosMail.TipoCFE) : DatosMail.TipoCFE) +
                             QStringLiteral(" Nro: ") + numero + QStringLiteral(" a destinatario de correo") + u'\n' +
                             motivo);
            return false;
        }

        const QString pdf = ruta_pdf(DatosMail.TipoCFE, DatosMail.Serie, DatosMail.Numero);
        // With pdfPropio false nothing is mailed even when the file exists.
        if (!pdfPropio || !QFileInfo::exists(pdf)) {
            if (!Mail.Silence)
                avisos.error(kSinPdf);
            return false;
        }

        conecto_correo(true);
        if (Mail.Connected()) {
            QStringList cuerpo;
            cargoEmailBody(cuerpo);
            // The receiver's addresses go through lista_direcciones, and the copies come from the
            // account settings. Nombre "Tienda" and number 57 give the subject "Factura
            // Electronica - Tienda - Doc: 57".
            armo_mensaje(*this, lista_direcciones(direccion), lista_copias(Mail.CC), lista_copias(Mail.Bcc),
                         QStringLiteral("Factura Electronica - ") + Mail.Nombre + QStringLiteral(" - Doc: ") + numero,
                         cuerpo, pdf);
            const int codigo = Mail.Send(Msg);
            const QString respuesta = Mail.LastCmdResult.join(u' ').trimmed();
            Mail.Disconnect();
            // Only the server's acceptance sends the mail; with the silence
            // switch a refusal is not asked about.
            if (codigo == 250)
                return true;
            if (Mail.Silence)
                return false;
            // A code of 0 is read as a dropped connection; any other code is shown with the
            // server's reply.
            const QString error =
                codigo == 0
                    ? QStringLiteral("se corto la conexion con el servidor de correo")
                    : QStringLiteral("el servidor de correo rechazo el envio (%1 %2)").arg(codigo).arg(respuesta);
            // A yes builds and sends the whole message again on the next pass; a no returns false.
            if (!avisos.consulta(AvisosEnvio::Tipo::Confirmacion,
                                 QStringLiteral("Se genero el siguiente error:") + u'\n' +
                                     comillas_sql(error, true, true) + u'\n' +
                                     QStringLiteral("¿Quiere volver a intentar enviar?")))
                return false;
            continue;
        }
        ++fallidas;
        // When silent, the loop gives up after the third failed connection; otherwise the clerk is
        // asked after each failure.
        if (Mail.Silence ? fallidas >= 3 : !avisos.consulta(AvisosEnvio::Tipo::Informacion, kSinConexion))
            return false;
    }
}

// Unlike enviar_Email, there are no setting checks, silence comes from the parameter, an open
// connection is not dropped first, and a refused send is not offered again. For numero " 42 " the
// file is dirRecibos/Recibo00000042.pdf.
bool efactConfig::enviar_Recibo(const QString &numero, const QString &direccionmail, const QString &CCO, bool silence,
                                const QStringList *Body, AvisosEnvio &avisos)
{
    exijo_sin_transaccion(QStringLiteral("El envio del correo"));
    const int n = numero.trimmed().toInt();
    int fallidas = 0;
    for (;;) {
        if (!direccionmail.contains(u'@')) {
            if (!silence)
                avisos.error(QStringLiteral("No se pudo enviar Recibo ") + numero +
                             QStringLiteral(" a destinatario de correo"));
            return false;
        }
        const QString pdf = ruta_pdf(QStringLiteral("R00"), QString(), n);
        if (!QFileInfo::exists(pdf)) {
            if (!silence)
                avisos.error(kSinPdf);
            return false;
        }
        conecto_correo(false);
        if (Mail.Connected()) {
            // There are no plain copies; CCO goes as blind copies, and a null Body gives one empty
            // line.
            armo_mensaje(*this, lista_copias(direccionmail), {}, lista_copias(CCO),
                         QStringLiteral("Recibo Electronico"), Body ? *Body : QStringList{QString()}, pdf);
            const int codigo = Mail.Send(Msg);
            Mail.Disconnect();
            if (codigo == 250)
                return true;
            if (!silence)
                avisos.error(QStringLiteral("No se pudo enviar Recibo ") + relleno(n, 8) +
                             QStringLiteral(" a destinatario de correo"));
            return false;
        }
        ++fallidas;
        if (silence ? fallidas >= 3 : !avisos.consulta(AvisosEnvio::Tipo::Informacion, kSinConexion))
            return false;
    }
}

void efactConfig::cargoEmailBody(QStringList &body)
{
    body.clear();
    // Reads the texto field of C0000038, ordered by orden, one line each; Close runs whether or
    // not the read failed.
    TImpQuery &q = *cons;
    // A missing table gives no body; the lines read so far stay.
    sin_error([&] {
        if (sql::abro(q, {QStringLiteral("select * from C0000038"), QStringLiteral("order by orden")}))
            for (; !q.Eof(); q.Next())
                body << q.FieldByName(QStringLiteral("texto")).AsString();
    });
    q.Close();
}
