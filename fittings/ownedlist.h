// Helpers for lists whose user owns the elements (the fitting records' lists).
#pragma once
#include "core/nylist.h"

// Appends an element the list's user owns; the element is deleted when no node can be had,
// so a "Mem Error" leaves nothing behind.
template <class T>
void InsertOwned(NyTPtrDList<T>& list, T* pElement)
{
    try {
        list.Insert(pElement);
    } catch (...) {
        delete pElement;
        throw;
    }
}

// Appends a copy of every element of `source` to `target`, in order.
template <class T>
void AppendCopies(NyTPtrDList<T>& target, const NyTPtrDList<T>& source)
{
    NyTPtrDListIterator<T> it(source);
    while (const T* pElement = it.Advance())
        InsertOwned(target, new T(*pElement));
}

// Owns the elements of a list read aside until they are handed over, so a record that fails
// half-way leaves nothing behind.
template <class T>
struct OwnedListGuard {
    NyTPtrDList<T> list;
    OwnedListGuard() = default;
    OwnedListGuard(const OwnedListGuard&) = delete;
    OwnedListGuard& operator=(const OwnedListGuard&) = delete;
    ~OwnedListGuard() { list.ClearAndDestroy(); }
};

// Destroys what `target` holds and moves every element of `source` over, in order.
template <class T>
void ReplaceOwned(NyTPtrDList<T>& target, NyTPtrDList<T>& source)
{
    target.ClearAndDestroy();
    while (T* pElement = source.Remove(0))
        InsertOwned(target, pElement);
}
