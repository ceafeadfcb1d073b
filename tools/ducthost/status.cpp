// Readable names of the host's error statuses for messages.
#include "status.h"

std::string statusText(Acad::ErrorStatus es)
{
    const char* name = nullptr;
    switch (es) {
    case Acad::eOk:
        name = "eOk";
        break;
    case Acad::eNotImplementedYet:
        name = "eNotImplementedYet";
        break;
    case Acad::eNotApplicable:
        name = "eNotApplicable";
        break;
    case Acad::eInvalidInput:
        name = "eInvalidInput";
        break;
    case Acad::eAmbiguousInput:
        name = "eAmbiguousInput";
        break;
    case Acad::eOutOfMemory:
        name = "eOutOfMemory";
        break;
    case Acad::eInvalidIndex:
        name = "eInvalidIndex";
        break;
    case Acad::eNullObjectId:
        name = "eNullObjectId";
        break;
    case Acad::eNullObjectPointer:
        name = "eNullObjectPointer";
        break;
    case Acad::eNullEntityPointer:
        name = "eNullEntityPointer";
        break;
    case Acad::eKeyNotFound:
        name = "eKeyNotFound";
        break;
    case Acad::eDuplicateKey:
        name = "eDuplicateKey";
        break;
    case Acad::eWrongObjectType:
        name = "eWrongObjectType";
        break;
    case Acad::eNotThatKindOfClass:
        name = "eNotThatKindOfClass";
        break;
    case Acad::eNotInDatabase:
        name = "eNotInDatabase";
        break;
    case Acad::eAlreadyInDb:
        name = "eAlreadyInDb";
        break;
    case Acad::eWasErased:
        name = "eWasErased";
        break;
    case Acad::eWasOpenedForRead:
        name = "eWasOpenedForRead";
        break;
    case Acad::eWasOpenedForWrite:
        name = "eWasOpenedForWrite";
        break;
    case Acad::eWasOpenedForNotify:
        name = "eWasOpenedForNotify";
        break;
    case Acad::eNotOpenForRead:
        name = "eNotOpenForRead";
        break;
    case Acad::eNotOpenForWrite:
        name = "eNotOpenForWrite";
        break;
    case Acad::eNotOpenForNotify:
        name = "eNotOpenForNotify";
        break;
    case Acad::eAtMaxReaders:
        name = "eAtMaxReaders";
        break;
    case Acad::eWasNotErased:
        name = "eWasNotErased";
        break;
    case Acad::eInvalidOpenState:
        name = "eInvalidOpenState";
        break;
    case Acad::eHandleInUse:
        name = "eHandleInUse";
        break;
    case Acad::eUnknownHandle:
        name = "eUnknownHandle";
        break;
    case Acad::eEndOfFile:
        name = "eEndOfFile";
        break;
    case Acad::eEndOfObject:
        name = "eEndOfObject";
        break;
    case Acad::eFilerError:
        name = "eFilerError";
        break;
    case Acad::eDwgObjectImproperlyRead:
        name = "eDwgObjectImproperlyRead";
        break;
    case Acad::eBadDwgHeader:
        name = "eBadDwgHeader";
        break;
    case Acad::eInvalidDwgVersion:
        name = "eInvalidDwgVersion";
        break;
    case Acad::eFileNotFound:
        name = "eFileNotFound";
        break;
    case Acad::eFileAccessErr:
        name = "eFileAccessErr";
        break;
    case Acad::eFileSystemErr:
        name = "eFileSystemErr";
        break;
    case Acad::eNotAllowedForThisProxy:
        name = "eNotAllowedForThisProxy";
        break;
    case Acad::eIllegalEntityType:
        name = "eIllegalEntityType";
        break;
    case Acad::eDegenerateGeometry:
        name = "eDegenerateGeometry";
        break;
    case Acad::eGeneralModelingFailure:
        name = "eGeneralModelingFailure";
        break;
    case Acad::eNonPlanarEntity:
        name = "eNonPlanarEntity";
        break;
    case Acad::eNotClosed:
        name = "eNotClosed";
        break;
    case Acad::eInvalidAxis:
        name = "eInvalidAxis";
        break;
    case Acad::eNotAnEntity:
        name = "eNotAnEntity";
        break;
    case Acad::eNoDatabase:
        name = "eNoDatabase";
        break;
    case Acad::eInvalidExtents:
        name = "eInvalidExtents";
        break;
    case Acad::eUnrecoverableErrors:
        name = "eUnrecoverableErrors";
        break;
    case Acad::eNoClassId:
        name = "eNoClassId";
        break;
    case Acad::eEmptyList:
        name = "eEmptyList";
        break;
    case Acad::eInvalidKey:
        name = "eInvalidKey";
        break;
    case Acad::eMakeMeProxy:
        name = "eMakeMeProxy";
        break;
    }
    const std::string number = std::to_string(static_cast<int>(es));
    return name != nullptr ? std::string(name) + " (" + number + ")" : "error status " + number;
}
