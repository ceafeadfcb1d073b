// The host's growable arrays: a logical length, a physical length and a grow length.
#pragma once
#include <algorithm>
#include <vector>
#include "ge/gepnt2d.h"
#include "ge/gepnt3d.h"

template <typename T>
class AcArray {
public:
    explicit AcArray(int physicalLength = 0, int growLength = 8) : m_iGrow(growLength > 0 ? growLength : 8)
    {
        m_items.reserve(physicalLength > 0 ? static_cast<std::size_t>(physicalLength) : 0);
    }
    int length() const { return static_cast<int>(m_items.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(m_items.capacity()); }
    int growLength() const { return m_iGrow; }
    AcArray& setGrowLength(int n)
    {
        if (n > 0)
            m_iGrow = n;
        return *this;
    }
    bool isEmpty() const { return m_items.empty(); }
    // Appends and returns the index; the physical length grows by the grow length when full.
    int append(const T& value)
    {
        if (m_items.size() == m_items.capacity())
            m_items.reserve(m_items.capacity() + static_cast<std::size_t>(m_iGrow));
        m_items.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& other)
    {
        for (const T& v : other.m_items)
            append(v);
        return *this;
    }
    AcArray& insertAt(int index, const T& value)
    {
        if (index >= 0 && index <= length())
            m_items.insert(m_items.begin() + index, value);
        return *this;
    }
    AcArray& removeAt(int index)
    {
        if (index >= 0 && index < length())
            m_items.erase(m_items.begin() + index);
        return *this;
    }
    AcArray& removeLast()
    {
        if (!m_items.empty())
            m_items.pop_back();
        return *this;
    }
    AcArray& removeAll()
    {
        m_items.clear();
        return *this;
    }
    AcArray& setLogicalLength(int n)
    {
        m_items.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return *this;
    }
    AcArray& setPhysicalLength(int n)
    {
        if (n > length())
            m_items.reserve(static_cast<std::size_t>(n));
        return *this;
    }
    bool contains(const T& value) const { return find(value) >= 0; }
    int find(const T& value) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), value);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    T& at(int i) { return m_items[static_cast<std::size_t>(i)]; }
    const T& at(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    T& operator[](int i) { return at(i); }
    const T& operator[](int i) const { return at(i); }
    T& first() { return m_items.front(); }
    T& last() { return m_items.back(); }
    const T& first() const { return m_items.front(); }
    const T& last() const { return m_items.back(); }
    T* asArrayPtr() { return m_items.data(); }
    const T* asArrayPtr() const { return m_items.data(); }
    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
    int m_iGrow;
};

using AcGePoint2dArray = AcArray<AcGePoint2d>;
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeVector3dArray = AcArray<AcGeVector3d>;
using AcGeDoubleArray = AcArray<double>;
using AcDbIntArray = AcArray<int>;
