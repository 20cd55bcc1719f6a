// SPDX-License-Identifier: LicenseRef-Orvelina
// The ordered, owning collection the CRT and MIC parts are kept in.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// get_item answers none outside the items.
template <class T>
class coleccion {
public:
    T *add()
    {
        items_.push_back(std::make_unique<T>());
        return items_.back().get();
    }
    T *get_item(int i) const { return i >= 0 && i < count() ? items_[i].get() : nullptr; }
    int count() const { return static_cast<int>(items_.size()); }
    void inicializar() { items_.clear(); }
    void elimino(int i) { items_.erase(items_.begin() + i); }
    // Reorders the items; those the comparison finds equal keep their order.
    template <class Menor>
    void ordeno(Menor menor)
    {
        std::stable_sort(items_.begin(), items_.end(), [&](const auto &a, const auto &b) { return menor(*a, *b); });
    }

protected:
    std::vector<std::unique_ptr<T>> items_;
};
