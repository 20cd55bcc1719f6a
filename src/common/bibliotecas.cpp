// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/bibliotecas.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#include <dlfcn.h>

void *funcion_de_biblioteca(const char *archivo, const char *nombre)
{
    // dlopen hands back the handle of a library already loaded.
    void *biblioteca = dlopen(archivo, RTLD_NOW | RTLD_LOCAL);
    return biblioteca ? dlsym(biblioteca, nombre) : nullptr;
}

void *FuncionesDeBiblioteca::busco(const char *nombre) const
{
    std::call_once(buscadas_, [this] {
        std::vector<void *> halladas;
        for (const char *n : nombres_) {
            void *f = funcion_de_biblioteca(archivo_, n);
            if (!f)
                return;
            halladas.push_back(f);
        }
        funciones_ = std::move(halladas);
    });
    for (std::size_t i = 0; i < funciones_.size(); ++i)
        if (qstrcmp(nombres_[i], nombre) == 0)
            return funciones_[i];
    return nullptr;
}

void *funcion_de_modulo(const char *archivo, const char *nombre)
{
    const QString programa = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString &carpeta : {programa + QStringLiteral("/../lib/orvelina"), QStringLiteral(ORV_MODULOS)}) {
        const QByteArray ruta = QFile::encodeName(carpeta + u'/' + QString::fromUtf8(archivo));
        if (void *f = funcion_de_biblioteca(ruta.constData(), nombre))
            return f;
    }
    return nullptr;
}
