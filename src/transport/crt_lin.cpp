// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/crt_lin.h"

#include "common/error.h"
#include "data/tablas.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Escapes in the order they are written: TAB, LF, CR.
const struct {
    QChar caracter;
    const char *escape;
} kEscapes[] = {{u'\t', "&amp9;"}, {u'\n', "&amp10;"}, {u'\r', "&amp13;"}};
} // namespace

Campos imagen_lin_crt::campos()
{
    return {tablas::TR600126,
            {{"linea", linea},
             {"orden", orden},
             {"imagen", imagen},
             {"secuencial", secuencial},
             {"estado", estado},
             {"operacion", operacion},
             {"codcrt", crt},
             {"numerado", numerado}}};
}

Campos crt_lin::campos(int &numero)
{
    return {tablas::TR600003, campos_fila(numero) << Campo("descripcion", descripcionEnvio)};
}

QList<Campo> crt_lin::campos_fila(int &numero)
{
    return {{"numero", numero},       {"linea", linea},
            {"tipobulto", tipobulto}, {"moneda", moneda},
            {"valor", valor},         {"bultos", bultos},
            {"pesobruto", pesobruto}, {"volumen", volumen},
            {"pesoneto", pesoneto},   {"valorDeclarado", valorDeclarado}};
}

imagen_lin_crt *imagenes_lin_crt::nueva_alta(int num)
{
    imagen_lin_crt *i = add();
    i->imagen = num;
    i->secuencial = count();
    i->operacion = QStringLiteral("A");
    return i;
}

imagen_lin_crt *imagenes_lin_crt::AgregoImagen(int num)
{
    if (imagen_lin_crt *i = get_item_por_imagen(num))
        return i;
    return nueva_alta(num);
}

imagen_lin_crt *imagenes_lin_crt::add_img_por_ult_alta(int num)
{
    if (imagen_lin_crt *i = get_item_por_ult_alta(num))
        return i;
    return nueva_alta(num);
}

imagen_lin_crt *imagenes_lin_crt::get_item(int i) const
{
    if (i < 0 || i >= count())
        throw EOrvError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return items_[static_cast<size_t>(i)].get();
}

imagen_lin_crt *imagenes_lin_crt::get_item_por_imagen(int num) const
{
    for (const auto &i : items_)
        if (i->imagen == num)
            return i.get();
    return nullptr;
}

imagen_lin_crt *imagenes_lin_crt::get_item_por_ult_alta(int num) const
{
    for (const auto &i : items_)
        if (i->imagen == num && i->operacion == u"A")
            return i.get();
    return nullptr;
}

void crt_lin::inicializo()
{
    int numero = 0;
    campos(numero).reinicio();
    saldo = false;
    imagenes.inicializar();
    LineasDescripcion.clear();
}

QString crt_lin::descripcion() const
{
    QString r;
    for (const QString &l : LineasDescripcion)
        r += l + kCrLf;
    return r;
}

void crt_lin::setDescripcion(const QString &texto) { LineasDescripcion = QStringList{texto}; }

QString crt_lin::escapo_caracteres(const QString &texto)
{
    QString r = texto;
    for (const auto &e : kEscapes)
        r.replace(e.caracter, QLatin1String(e.escape));
    return r;
}

QString crt_lin::restauro_caracteres(const QString &texto)
{
    QString r = texto;
    for (const auto &e : kEscapes)
        r.replace(QLatin1String(e.escape), QString(e.caracter), Qt::CaseInsensitive);
    return r;
}
