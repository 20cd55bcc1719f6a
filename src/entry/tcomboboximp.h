// SPDX-License-Identifier: LicenseRef-Orvelina
// A combo box whose entries carry integer codes (a client's key, a currency
// code) and which, in its smart mode, filters its drop-down list as the
// clerk types: each key released keeps the entries whose name holds the
// typed text, case ignored; when only one is left it is chosen and the rest
// of its name is offered selected after the typed part. Every entry stays
// in Datos, apart from the visible list, so filtering never loses one.
//
//     auto *c = kit::control<TComboBoxImp>(this, "cliente");
//     c->AddItem("ACME", 12);
//     ...the clerk types "ac"...
//     const int codigo = c->GetCodigo();   // -1 while none is chosen
#pragma once

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QString>

// One entry: its code and the name shown.
struct TDatoComboImp {
    qint32 codigo = 0;
    QString nombre;
};

// Every entry, in the order added.
class TDatosComboImp {
public:
    TDatoComboImp *add();
    TDatoComboImp *get_item(int i);
    const TDatoComboImp *get_item(int i) const;
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    QList<TDatoComboImp> items_;
};

class TComboBoxImp : public QComboBox {
    Q_OBJECT
public:
    // Sorted, in smart mode.
    explicit TComboBoxImp(QWidget *parent = nullptr);

    // An entry without code (0): kept in Datos, shown without a code.
    void AddItem(const QString &nombre);
    void AddItem(const QString &nombre, qint32 codigo);
    // Each text with its code, in order.
    void AddStrings(const QList<QPair<QString, qint32>> &lineas);
    // A copy of every entry of another combo, also those its filter hides.
    void AddData(const TComboBoxImp &origen);
    // No entries, no visible items, no text.
    void Clear();
    // The code of the chosen visible item; -1 when none is chosen.
    int GetCodigo() const;
    // true: smart mode (free typing that filters, no auto-complete); false:
    // a drop-down list with the toolkit's own keyboard search.
    void SetSmart(bool smart);
    bool smart() const { return smart_; }

    // The visible items are the entries whose name holds the text (all for
    // an empty text); exactly one left is chosen, its name put in the edit.
    void filtro(const QString &texto);

    TDatosComboImp Datos;
    QString texto;          // the text typed, as last filtered
    QString texto_anterior; // the text before the last filter

protected:
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    // Adds a visible item at its sorted place.
    void agrego_visible(const QString &nombre, const QVariant &codigo);

    bool smart_ = true;
};
