// SPDX-License-Identifier: LicenseRef-Orvelina
#include "enviotest.h"

#include "common/error.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"

#include <QDir>

void EnvioTest::SetUp()
{
    EfactDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    muestras::fijo_entorno();
    dialogos = std::make_unique<ScriptedDialogs>();
    smtp = std::make_unique<LoopbackSmtp>(LoopbackSmtp::Mode::Plain);
    sobre = std::make_unique<ESobre>(db());
    // The form's side of the sending: the texts gathered, then the question.
    sobre->pregunta = [](const QStringList &antes, AvisosEnvio::Tipo tipo, const QString &texto) {
        for (const QString &e : antes)
            orv::dialogs().message(orv::MsgKind::Error, orv::captionOf(orv::MsgKind::Error), e, orv::MsgButtons::Ok);
        const orv::MsgKind caja = tipo == AvisosEnvio::Tipo::Aviso          ? orv::MsgKind::Warning
                                  : tipo == AvisosEnvio::Tipo::Confirmacion ? orv::MsgKind::Confirmation
                                                                            : orv::MsgKind::Information;
        return orv::dialogs().message(caja, orv::captionOf(caja), texto, orv::MsgButtons::OkNo);
    };
    config = std::make_unique<efactConfig>(db(), &sobre->tipos());
    numeracion = std::make_unique<ENumeracion>(db());
    numeracion->vinculo(config.get());
    sobre->vinculo(config.get());
    config->plantillas = &sobre->plantillas();
    sobre->TiempoEspera = 2000;
    // The service answers with the CAE of the range the number came from.
    ws->setCaeData(QLatin1String(kCae), 1, 100000, QStringLiteral("2099-12-31"));

    carpetaPdf = tempDir() + QStringLiteral("/pdf");
    QDir().mkpath(carpetaPdf);
    exec(db(), QStringLiteral("update DGI00004 set rut = '211111110007', nombre = 'Orvelina Transportes', "
                              "sucursal = '1', ambiente = 1, dirPdf = '%1', gen_email = 2, TipoDocEmail = 3, "
                              "hostemail = '127.0.0.1', puerto = %2, cuentamail = 'cfe@orvelina.com.uy', "
                              "nombreemail = 'Orvelina', seguridadmail = 0, autenticacion = 0 where 1=1")
                   .arg(carpetaPdf)
                   .arg(smtp->port()));
    exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, "
                              "hasta, activo) values (0, '%1', 'A', 1, 100000, '111', '20240101', '20991231', 1)")
                   .arg(QLatin1String(kCae)));
    exec(db(), QStringLiteral("create table DOCUMENTOS (codigo integer, numero integer)"));
    config->cargo();
}

void EnvioTest::TearDown()
{
    numeracion.reset();
    config.reset();
    sobre.reset();
    smtp.reset();
    dialogos.reset();
    EfactDbTest::TearDown();
}

Numeracion_EDoc EnvioTest::guardo(int codigo)
{
    Numeracion_EDoc n;
    n.TipoDoc = QStringLiteral("111");
    n.Codigo = codigo;
    n.Tipo = QLatin1String(letra_registro::Factura);
    n.Fecha = muestras::momento().date();
    Transaccion t(db());
    if (!numeracion->Numero_Doc_DGI(n))
        throw EOrvError(QStringLiteral("No se Pudo Numerar Factura"));
    TImpQuery q(db());
    sql::ejecuto(q,
                 {QStringLiteral("insert into DOCUMENTOS (codigo, numero) values (%1, %2)").arg(codigo).arg(n.NroDoc)});
    t.confirmo();
    return n;
}

void EnvioTest::lleno(EDocumento &d, const Numeracion_EDoc &n)
{
    muestras::emisor(d);
    d.TipoCFE = n.TipoDoc;
    d.Serie = n.Serie;
    d.Numero = n.NroDoc;
    d.Cae_Id = n.CaeId;
    d.CaeNroDesde = n.CaeDesde;
    d.CaeNroHasta = n.CaeHasta;
    d.CaeFechaVenc = n.venc;
    d.Codigo = n.Codigo;
    d.TipoDocImp = n.Tipo;
    d.fecha = n.Fecha;
    d.Rut_Emisor = config->rut;
    muestras::receptor_rut(d);
    d.Forma_Pago = 1;
    muestras::linea(d, 3, QStringLiteral("Flete internacional Montevideo - San Pablo"), 2, 1000);
    muestras::linea(d, 1, QStringLiteral("Seguro de carga"), 1, 150);
    d.Adenda.add()->Texto = QStringLiteral("Gracias por su preferencia.");
    d.DireccionMail = QLatin1String(kCorreoCliente);
}

ESobre::Envio EnvioTest::envio(const Numeracion_EDoc &n)
{
    return sobre->envio_documento(
        [&](EDocumento &d) {
            lleno(d, n);
            return true;
        },
        config->ajustarAdenda);
}

QString EnvioTest::fila_registro(int numero)
{
    const QStringList f = filas(QStringLiteral("select estado, CodSeg, CodigoDoc, CaeId from DGI00002 "
                                               "where TipoCFE = '111' and serie = 'A' and numero = %1")
                                    .arg(numero));
    return f.size() == 1 ? f.first() : f.join(QStringLiteral(" / "));
}

QString EnvioTest::pdf(int numero) const
{
    return carpetaPdf + QStringLiteral("/111A%1.pdf").arg(numero, 10, 10, QLatin1Char('0'));
}
