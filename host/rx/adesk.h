// Basic host types: fixed-width integers, the wide character, and the host's error status.
#pragma once
#include <cstdint>

namespace Adesk {
using Int8 = std::int8_t;
using Int16 = std::int16_t;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using Boolean = bool;
constexpr Boolean kFalse = false;
constexpr Boolean kTrue = true;
} // namespace Adesk

// The host's wide text is UTF-16 on every platform.
using ACHAR = char16_t;
#define ACRX_T(s) u##s

namespace Acad {
// Values are this host's own; only eMakeMeProxy is fixed (301), because stored drawings
// and callers test for it.
enum ErrorStatus : int {
    eOk = 0,
    eNotImplementedYet = 1,
    eNotApplicable = 2,
    eInvalidInput = 3,
    eAmbiguousInput = 4,
    eOutOfMemory = 5,
    eInvalidIndex = 6,
    eNullObjectId = 7,
    eNullObjectPointer = 8,
    eNullEntityPointer = 9,
    eKeyNotFound = 10,
    eDuplicateKey = 11,
    eWrongObjectType = 12,
    eNotThatKindOfClass = 13,
    eNotInDatabase = 14,
    eAlreadyInDb = 15,
    eWasErased = 16,
    eWasOpenedForRead = 17,
    eWasOpenedForWrite = 18,
    eWasOpenedForNotify = 19,
    eNotOpenForRead = 20,
    eNotOpenForWrite = 21,
    eNotOpenForNotify = 22,
    eAtMaxReaders = 23,
    eWasNotErased = 24,
    eInvalidOpenState = 25,
    eHandleInUse = 26,
    eUnknownHandle = 27,
    eEndOfFile = 28,
    eEndOfObject = 29,
    eFilerError = 30,
    eDwgObjectImproperlyRead = 31,
    eBadDwgHeader = 32,
    eInvalidDwgVersion = 33,
    eFileNotFound = 34,
    eFileAccessErr = 35,
    eFileSystemErr = 36,
    eNotAllowedForThisProxy = 37,
    eIllegalEntityType = 38,
    eDegenerateGeometry = 39,
    eGeneralModelingFailure = 40,
    eNonPlanarEntity = 41,
    eNotClosed = 42,
    eInvalidAxis = 43,
    eNotAnEntity = 44,
    eNoDatabase = 45,
    eInvalidExtents = 46,
    eUnrecoverableErrors = 47,
    eNoClassId = 48,
    eEmptyList = 49,
    eInvalidKey = 50,
    eMakeMeProxy = 301,
};
} // namespace Acad
