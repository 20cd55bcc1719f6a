// SPDX-License-Identifier: LicenseRef-Orvelina
// The collection/item pair of the e-invoicing objects: `add` appends a fresh
// item and returns it, `get_item` reads by position from 0. Items are owned by
// the collection and freed with it.
#pragma once

#include <memory>
#include <vector>

template <class T>
class EColeccion {
public:
    EColeccion() = default;
    EColeccion(const EColeccion &) = delete;
    EColeccion &operator=(const EColeccion &) = delete;

    T *add()
    {
        items_.push_back(std::make_unique<T>());
        return items_.back().get();
    }
    // nullptr when the index is outside the collection.
    T *get_item(int i) const { return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr; }
    // Replaces the items by copies of another collection's.
    void copio_items(const EColeccion &o)
    {
        if (&o == this)
            return;
        std::vector<std::unique_ptr<T>> copia;
        copia.reserve(o.items_.size());
        for (const auto &i : o.items_)
            copia.push_back(std::make_unique<T>(*i));
        items_ = std::move(copia);
    }
    int Count() const { return static_cast<int>(items_.size()); }
    bool vacia() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    // Removes the item at that position; nothing outside the collection.
    void Delete(int i)
    {
        if (i >= 0 && i < Count())
            items_.erase(items_.begin() + i);
    }

    // Range-for over the items as references.
    class iterator {
    public:
        explicit iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : it_(it) {}
        T &operator*() const { return **it_; }
        T *operator->() const { return it_->get(); }
        iterator &operator++()
        {
            ++it_;
            return *this;
        }
        bool operator!=(const iterator &o) const { return it_ != o.it_; }

    private:
        typename std::vector<std::unique_ptr<T>>::const_iterator it_;
    };
    iterator begin() const { return iterator(items_.cbegin()); }
    iterator end() const { return iterator(items_.cend()); }

private:
    std::vector<std::unique_ptr<T>> items_;
};
