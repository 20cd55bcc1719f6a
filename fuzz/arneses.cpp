// SPDX-License-Identifier: LicenseRef-Orvelina
#include "arneses.h"

#include "entry/dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstring>

namespace orv::fuzz {

namespace {

// Every box and chooser answered as if cancelled at once.
class DialogosMudos : public orv::DialogService {
public:
    bool message(orv::MsgKind, const QString &, const QString &, orv::MsgButtons) override { return false; }
    void systemError(const QString &) override {}
    std::optional<QString> prompt(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString saveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString directory(const QString &, const QString &) override { return QString(); }
    std::optional<PrinterChoice> choosePrinter(const QString &, const QString &, int, bool) override
    {
        return std::nullopt;
    }
    int chooseItem(const QString &, const QString &, const QStringList &, int) override { return -1; }
    int exec(QDialog &) override { return QDialog::Rejected; }
};

} // namespace

const std::vector<Arnes> &arneses()
{
    static const std::vector<Arnes> todos = {
        {"paquete", paquete},
        {"plantilla", plantilla},
        {"plantilla_texto", plantilla_texto},
        {"archivo_impresion", archivo_impresion},
        {"trabajo_impresion", trabajo_impresion},
        {"lista_plantillas", lista_plantillas},
        {"colas_impresion", colas_impresion},
        {"respuesta_edoc", respuesta_edoc},
        {"respuesta_datos", respuesta_datos},
        {"tipo_cfe", tipo_cfe},
        {"plantillas_servicio", plantillas_servicio},
        {"oficializacion", oficializacion},
        {"monto_minimo", monto_minimo},
        {"respuesta_smtp", respuesta_smtp},
        {"pagina", pagina},
        {"ini", ini},
        {"odbc_ini", odbc_ini},
        {"odbc_usuario", odbc_usuario},
        {"registro", registro},
        {"lineas_factura", lineas_factura},
        {"entrada_escritorio", entrada_escritorio},
        {"plantilla_rtf", plantilla_rtf},
        {"rtf", rtf},
        {"respuesta_erp", respuesta_erp},
        {"respuesta_ucfe", respuesta_ucfe},
        {"respuesta_sicfe", respuesta_sicfe},
        {"sobre_recibido", sobre_recibido},
        {"estado_cfe", estado_cfe},
        {"respuesta_firma", respuesta_firma},
        {"wsdl", wsdl},
        {"plantilla_recibo", plantilla_recibo},
        {"respuesta_cambios", respuesta_cambios},
        {"respuesta_caes", respuesta_caes},
        {"archivo_cae", archivo_cae},
        {"certificado", certificado},
        {"certificado_dgi", certificado_dgi},
    };
    return todos;
}

const Arnes *busco(const char *nombre)
{
    for (const Arnes &a : arneses())
        if (std::strcmp(a.nombre, nombre) == 0)
            return &a;
    return nullptr;
}

void preparo_entorno(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Both live until the process ends, as the fuzzing does.
    new QGuiApplication(*argc, *argv);
    orv::setDialogs(new DialogosMudos);
}

} // namespace orv::fuzz
