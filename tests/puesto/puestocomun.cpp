// SPDX-License-Identifier: LicenseRef-Orvelina
#include "puestocomun.h"

#include "app/datosdemo.h"
#include "app/dialogosstderr.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tt.h"
#include "billing/factura.h"
#include "common/error.h"
#include "masterdata/clientes.h"

#include <QDate>
#include <QTextStream>

namespace puesto {

int corro(const std::function<int(ObjetosGlobales &)> &trabajo)
{
    static DialogosStderr dialogos;
    orv::setDialogs(&dialogos);
    Tt t;
    if (const auto fin = t.FormCreate({}))
        return *fin;
    try {
        crear_objetos_de_la_primera_activacion(*t.objetos());
        return trabajo(*t.objetos());
    } catch (const std::exception &e) {
        QTextStream(stderr) << exceptionText(e) << Qt::endl;
        return 1;
    }
}

int cliente_de_muestra(ObjetosGlobales &og, QString &nombre)
{
    nombre = QString::fromLatin1(kClientesDemo[0]);
    const int cliente = og.clientes1->doy_codigo(nombre);
    if (cliente == 0)
        QTextStream(stderr) << "no esta el cliente " << nombre << Qt::endl;
    return cliente;
}

void preparo_factura(factura &f, int cliente, const QString &nombre)
{
    f.inicializar();
    f.TipoCFE = QStringLiteral("111");
    f.cliente = cliente;
    f.nombre_cliente = nombre;
    f.moneda = 858;
    f.fecha = QDate::currentDate().startOfDay();
    f.formaPago = 1;
    f.empresa = kEmpresaDemo;
}

} // namespace puesto
