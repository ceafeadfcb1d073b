// Names of error statuses for reports and messages.
#include "db/dbimpl.h"

// Turns an error status into the spelling of its enumerator, so eOk gives "eOk", through a switch
// whose cases are built by a macro local to the function. The returned text is a string literal:
// it stays valid for the whole run and must not be freed.
const char* hostErrorStatusName(Acad::ErrorStatus es)
{
    switch (es) {
        // One case per status, laid out as a table.
        // clang-format off
#define HOST_STATUS(name) case Acad::name: return #name;
    HOST_STATUS(eOk) HOST_STATUS(eNotImplementedYet) HOST_STATUS(eNotApplicable) HOST_STATUS(eInvalidInput)
    HOST_STATUS(eAmbiguousInput) HOST_STATUS(eOutOfMemory) HOST_STATUS(eInvalidIndex) HOST_STATUS(eNullObjectId)
    HOST_STATUS(eNullObjectPointer) HOST_STATUS(eNullEntityPointer) HOST_STATUS(eKeyNotFound)
    HOST_STATUS(eDuplicateKey) HOST_STATUS(eWrongObjectType) HOST_STATUS(eNotThatKindOfClass)
    HOST_STATUS(eNotInDatabase) HOST_STATUS(eAlreadyInDb) HOST_STATUS(eWasErased) HOST_STATUS(eWasOpenedForRead)
    HOST_STATUS(eWasOpenedForWrite) HOST_STATUS(eWasOpenedForNotify) HOST_STATUS(eNotOpenForRead)
    HOST_STATUS(eNotOpenForWrite) HOST_STATUS(eNotOpenForNotify) HOST_STATUS(eAtMaxReaders)
    HOST_STATUS(eWasNotErased) HOST_STATUS(eInvalidOpenState) HOST_STATUS(eHandleInUse) HOST_STATUS(eUnknownHandle)
    HOST_STATUS(eEndOfFile) HOST_STATUS(eEndOfObject) HOST_STATUS(eFilerError) HOST_STATUS(eDwgObjectImproperlyRead)
    HOST_STATUS(eBadDwgHeader) HOST_STATUS(eInvalidDwgVersion) HOST_STATUS(eFileNotFound)
    HOST_STATUS(eFileAccessErr) HOST_STATUS(eFileSystemErr) HOST_STATUS(eNotAllowedForThisProxy)
    HOST_STATUS(eIllegalEntityType) HOST_STATUS(eDegenerateGeometry) HOST_STATUS(eGeneralModelingFailure)
    HOST_STATUS(eNonPlanarEntity) HOST_STATUS(eNotClosed) HOST_STATUS(eInvalidAxis) HOST_STATUS(eNotAnEntity)
    HOST_STATUS(eNoDatabase) HOST_STATUS(eInvalidExtents) HOST_STATUS(eUnrecoverableErrors)
    HOST_STATUS(eNoClassId) HOST_STATUS(eEmptyList) HOST_STATUS(eInvalidKey) HOST_STATUS(eMakeMeProxy)
#undef HOST_STATUS
        // clang-format on
    }
    // Reached by a value with no case above, so callers get printable text and not null.
    return "unknown status";
}
