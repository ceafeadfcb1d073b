// NyTPtrDList, the module's doubly linked list of element pointers, and its forward iterator.
// The list owns its nodes (taken from the module heap); elements are owned by the list's user.
#pragma once
#include "core/moduleheap.h"

template <class T>
class NyTPtrDListIterator;

template <class T>
class NyTPtrDList {
public:
    NyTPtrDList() : m_pFirst(nullptr), m_pLast(nullptr), m_iEntries(0) {}
    ~NyTPtrDList() { Clear(); }

    // Assignment copies nothing: the target keeps its own elements. Users that need a copy
    // insert copies of the elements themselves.
    void operator=(const NyTPtrDList&) {}

    int Entries() const { return m_iEntries; }
    T* First() { return m_pFirst ? m_pFirst->pElement : nullptr; }
    T* Last() { return m_pLast ? m_pLast->pElement : nullptr; }

    void Insert(T* pElement)
    {
        Node* pNode = static_cast<Node*>(Allocate(sizeof(Node)));
        if (!pNode)
            ThrowMemError();
        pNode->pPrev = m_pLast;
        pNode->pNext = nullptr;
        pNode->pElement = pElement;
        if (m_pLast)
            m_pLast->pNext = pNode;
        else
            m_pFirst = pNode;
        m_pLast = pNode;
        ++m_iEntries;
    }

    T* Remove(int iIndex)
    {
        Node* pNode = NodeAt(iIndex);
        return pNode ? Unlink(pNode) : nullptr;
    }

    T* Remove(T* pElement)
    {
        for (Node* pNode = m_pFirst; pNode; pNode = pNode->pNext)
            if (pNode->pElement == pElement)
                return Unlink(pNode);
        return nullptr;
    }

    // Moves every element of `other` to the end of this list, nodes and all (no allocation).
    void TakeAll(NyTPtrDList& other)
    {
        if (&other == this || other.m_pFirst == nullptr)
            return;
        other.m_pFirst->pPrev = m_pLast;
        if (m_pLast)
            m_pLast->pNext = other.m_pFirst;
        else
            m_pFirst = other.m_pFirst;
        m_pLast = other.m_pLast;
        m_iEntries += other.m_iEntries;
        other.m_pFirst = nullptr;
        other.m_pLast = nullptr;
        other.m_iEntries = 0;
    }

    void Clear() { ReleaseNodes<false>(); }
    void ClearAndDestroy() { ReleaseNodes<true>(); }

    void SetPointer(int iIndex, T* pElement)
    {
        if (Node* pNode = NodeAt(iIndex))
            pNode->pElement = pElement;
    }

    T* operator[](int iIndex) const
    {
        const Node* pNode = NodeAt(iIndex);
        return pNode ? pNode->pElement : nullptr;
    }

private:
    friend class NyTPtrDListIterator<T>;

    struct Node {
        Node* pPrev;
        Node* pNext;
        T* pElement;
    };

    // Not available to users; a list made this way starts empty.
    NyTPtrDList(const NyTPtrDList&) : m_pFirst(nullptr), m_pLast(nullptr), m_iEntries(0) {}

    Node* NodeAt(int iIndex) const
    {
        if (iIndex < 0 || iIndex >= m_iEntries)
            return nullptr;
        Node* pNode = m_pFirst;
        while (iIndex-- > 0)
            pNode = pNode->pNext;
        return pNode;
    }

    T* Unlink(Node* pNode)
    {
        if (pNode->pPrev)
            pNode->pPrev->pNext = pNode->pNext;
        else
            m_pFirst = pNode->pNext;
        if (pNode->pNext)
            pNode->pNext->pPrev = pNode->pPrev;
        else
            m_pLast = pNode->pPrev;
        T* pElement = pNode->pElement;
        Deallocate(pNode);
        --m_iEntries;
        return pElement;
    }

    // A template so that Clear works on lists of incomplete element types.
    template <bool bDestroyElements>
    void ReleaseNodes()
    {
        Node* pNode = m_pLast;
        while (pNode) {
            Node* pPrev = pNode->pPrev;
            if constexpr (bDestroyElements)
                delete pNode->pElement;
            Deallocate(pNode);
            pNode = pPrev;
        }
        m_pFirst = nullptr;
        m_pLast = nullptr;
        m_iEntries = 0;
    }

    Node* m_pFirst;
    Node* m_pLast;
    int m_iEntries;
};

template <class T>
class NyTPtrDListIterator {
public:
    explicit NyTPtrDListIterator(const NyTPtrDList<T>& list) : m_list(list), m_pCurrent(nullptr) {}

    T* Advance()
    {
        m_pCurrent = m_pCurrent ? m_pCurrent->pNext : m_list.m_pFirst;
        return Current();
    }

    T* Current() const { return m_pCurrent ? m_pCurrent->pElement : nullptr; }

private:
    const NyTPtrDList<T>& m_list;
    typename NyTPtrDList<T>::Node* m_pCurrent;
};
