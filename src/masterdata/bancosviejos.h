// SPDX-License-Identifier: LicenseRef-Orvelina
// The old bank names as payment rows once stored them, with their codes;
// the schema upgrade that adds the bank code to the payments fills it from
// this list.
#pragma once

#include <QList>
#include <QString>

struct itemBancoViejo {
    quint32 Codigo = 0;
    QString Nombre;
};

class BancosViejos {
public:
    itemBancoViejo &add();
    const itemBancoViejo &get_item(int indice) const { return items_.at(indice); }
    int count() const { return int(items_.size()); }
    // Appends the 63 entries, in order.
    void cargo();

private:
    QList<itemBancoViejo> items_;
};
