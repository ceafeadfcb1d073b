// Shared filing helpers of the module's records: texts through NyString, raw memory images and
// counts that a reader can trust.
#pragma once
#include <type_traits>

#include "core/nystring.h"
#include "db/dbfiler.h"

// Reads one text into `str`: emptied first, then the host's text narrowed into it and
// released with acdbFree. A failed read leaves `str` empty.
Acad::ErrorStatus DwgReadString(AcDbDwgFiler* filer, NyString& str);
// Writes the text in the host's wide form.
Acad::ErrorStatus DwgWriteString(AcDbDwgFiler* filer, const NyString& str);

// Marks the record being read as damaged (eDwgObjectImproperlyRead through the filer's status;
// the drawing's report names the item the reader had reached). The first failure a filer saw
// is kept. Answers the filer's status.
Acad::ErrorStatus DwgMarkDamaged(AcDbDwgFiler* filer);

// Reads a record's version number. Below 1 marks the record damaged; above `iNewest` answers
// eMakeMeProxy, so that the host keeps a newer writer's record whole instead of dropping the
// fields this reader does not know on the next save. Otherwise the filer's status.
Acad::ErrorStatus DwgReadVersion(AcDbDwgFiler* filer, Adesk::Int32& iVersion, Adesk::Int32 iNewest);

// Reads the version of a record that keeps a counter of its own, an unsigned number of which
// every value up to `uNewest` (0 included) is readable. Above it answers eMakeMeProxy, as
// DwgReadVersion does; otherwise the read's status.
Acad::ErrorStatus DwgReadOwnVersion(AcDbDwgFiler* filer, Adesk::UInt32& uVersion, Adesk::UInt32 uNewest);

// Reads a count of list elements and checks it against 0..iMax; a count outside that range
// marks the record damaged. Returns the filer's status; `iCount` is 0 unless it is eOk.
// Readers take the elements one by one and stop at the first failure, so a huge count in a
// damaged record costs nothing before the filer runs out.
Acad::ErrorStatus DwgReadCount(AcDbDwgFiler* filer, Adesk::Int32& iCount, Adesk::Int32 iMax = 0x7FFFFFFF);

// The memory image of a plain record (CVector, NyFitConnector, FitFrame, FitVane, ...).
template <class T>
Acad::ErrorStatus DwgWriteRaw(AcDbDwgFiler* filer, const T& record)
{
    static_assert(std::is_standard_layout<T>::value && !std::is_polymorphic<T>::value,
                  "only plain records are filed raw");
    return filer->writeBytes(&record, sizeof(T));
}

template <class T>
Acad::ErrorStatus DwgReadRaw(AcDbDwgFiler* filer, T& record)
{
    static_assert(std::is_standard_layout<T>::value && !std::is_polymorphic<T>::value,
                  "only plain records are filed raw");
    return filer->readBytes(&record, sizeof(T));
}
