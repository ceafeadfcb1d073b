// The report database and record-writer interfaces that the design application implements.
// Slot 0 of each is the concrete class's own; the other slots default to doing nothing and
// answering 0. Slot orders are binary interfaces: new operations go after the last one.
#pragma once
#include "core/nyexport.h"

// Declares three abstract interfaces: a report database, and two record writers that are handed
// that database through Init. None of them holds data, so state belongs to the concrete classes,
// and calls reach those classes through the virtual slots. Callers built against these headers
// depend on the slot numbers, here from Open at 0 to GetAppDir at 7.
class NY_EXPORT CBwDataBase {
public:
    CBwDataBase() {}
    CBwDataBase(const CBwDataBase&) {}
    CBwDataBase& operator=(const CBwDataBase&) { return *this; }
    ~CBwDataBase() {}

    virtual int Open() = 0;
    virtual int GetDataPtr(void*& pData);
    virtual int ClearData();
    virtual int Init(const char* pszPath);
    virtual int PrintTest(char* pszText);
    virtual int SetDrawingName(const char* pszName, int iFlag);
    virtual int ProcessReport(const char* pszReport, const char* pszOutput);
    virtual int GetAppDir(char* pszDir);
};

// Two levels of record share this writer, each with its own start, attribute and save operations.
// The slots run from Open at 0 to NumRecords at 8.
class NY_EXPORT CFittingInfoBase {
public:
    CFittingInfoBase() {}
    CFittingInfoBase(const CFittingInfoBase&) {}
    CFittingInfoBase& operator=(const CFittingInfoBase&) { return *this; }
    // Not virtual, so it takes no slot and Open stays first. An object must therefore be destroyed
    // as its concrete type, not through a pointer to this base.
    ~CFittingInfoBase() {}

    virtual int Open() = 0;
    virtual int Init(CBwDataBase* pDataBase);
    virtual int StartNewFitRecord();
    virtual int SetFitDataAttribute(const char* pszName, const char* pszValue);
    virtual int SetInnerFitDataAttribute(const char* pszName, const char* pszValue);
    virtual int SaveNewFitRecord();
    virtual int StartNewInnerFitRecord();
    virtual int SaveNewInnerFitRecord();
    virtual int NumRecords();
};

class NY_EXPORT CUtilityInfoBase {
public:
    CUtilityInfoBase() {}
    CUtilityInfoBase(const CUtilityInfoBase&) {}
    CUtilityInfoBase& operator=(const CUtilityInfoBase&) { return *this; }
    ~CUtilityInfoBase() {}

    virtual int Open() = 0;
    virtual int Init(CBwDataBase* pDataBase);
    virtual int StartNewUtilityRecord();
    virtual int SaveNewUtilityRecord();
    // Slot 4 here but slot 8 in CFittingInfoBase, so the two interfaces must not be brought into
    // one common order.
    virtual int NumRecords();
    virtual int SetUtilityDataAttribute(const char* pszName, const char* pszValue);
    virtual int SetUtilityType(const char* pszType);
    virtual int SetUtilityQuery(const char* pszQuery);
    virtual int StartNewUtilityOpeningRecord();
    virtual int SetUtilityOpeningDataAttribute(const char* pszName, const char* pszValue);
    virtual int SetUtilityOpeningQuery(const char* pszQuery);
    virtual int SaveNewOpeningUtilityRecord();
};
