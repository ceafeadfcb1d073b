// SAFitHandler: the callback interface between the fitting generator and whoever drives it.
// Every operation has a harmless default; the slot order is a binary interface.
#pragma once
#include "core/cvector.h"
#include "core/fitconnector.h"
#include "core/nyexport.h"
#include "core/nystring.h"
#include "hostapi/prompt.h"

// Declares the callbacks through which fitting code asks its driver for input, reads connection
// data and reports progress. A driver derives from the class and overrides what it needs.
// CCad3DBase is only forward-declared, because its own header includes this one and a full include
// would form a cycle.
class CCad3DBase;

// Holds no data; a driver keeps its state in its derived class.
class NY_EXPORT SAFitHandler {
public:
    SAFitHandler() {}
    SAFitHandler(const SAFitHandler&) {}
    // Copies nothing, so a derived class must copy its own members.
    SAFitHandler& operator=(const SAFitHandler&) { return *this; }

    virtual int PromptACADFloat(double& dValue, const char* pszPrompt);
    virtual int PromptACADPoint(CVector& ptPoint, const char* pszPrompt);
    virtual int PromptACADString(NyString& strText, const char* pszPrompt);
    // Reports through iStatus, whereas PromptACADString reports through its return value.
    virtual void GetACADString(NyString& strText, const char* pszPrompt, int& iStatus);
    virtual void GetACADFloat(double& dValue, const char* pszPrompt, int& iStatus);
    virtual void SetRotation(double dAngle);
    virtual void GetStartPt(CVector& ptStart);
    virtual void GetEndPt(CVector& ptEnd);
    virtual bool GetConnData(NyFitConnector& conn);
    virtual double GetConnWidth();
    virtual double GetConnDepth();
    virtual void GetFitName(NyString& strName);
    virtual int GetFitNumber();
    virtual CCad3DBase* GetCADModule();
    virtual void GetPressClass(NyString& strPressClass);
    virtual void GetLiner(NyString& strLiner);
    virtual void SetFitName(const char* pszName);
    virtual bool OnShowPrompt(NyPrompt& prompt);
    virtual bool OnSavePrompt(NyPrompt& prompt);
    virtual void OnRotate(double dAngle);
    virtual void OnError(const char* pszMessage);
    virtual void OnBeginRun();
    virtual void OnEndRun();
    virtual void OnFitMesh();
    virtual void OnNextMesh();
    virtual void OnFitConn();
    virtual void GetAngle(double& dAngle);
    virtual bool CheckFilpNeeded(NyFitConnector& conn, bool& bFlip);
    // Takes its own copy of the connector, so an override can't change the caller's.
    virtual void SetLinkConn(NyFitConnector conn);
    virtual void SetConSpacing(double dSpacing);
    virtual double GetConSpacing();
    virtual void SetDupFlag(bool bFlag);
    virtual void GetDupFlag(bool& bFlag);
    virtual void SetLastFitNum(int iNumber);
    // New operations belong after this one, so that existing slots keep their positions.
    virtual int GetLastFitNum();
};
