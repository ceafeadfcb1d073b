// CCad3DBase: the design application's CAD module interface with a default body for every
// operation, and the module's own plain instance theCadModule. The slot order (after the
// virtual destructor) is a binary interface: new operations go after GetFinalFitType.
#pragma once
#include "core/cvector.h"
#include "core/nyexport.h"
#include "core/nylist.h"
#include "core/nystring.h"
#include "core/saitem.h"
#include "hostapi/cadtypes.h"
#include "hostapi/fithandler.h"
#include "hostapi/prompt.h"

// Lays out the CAD module as a table of virtual operations that a derived class replaces one by
// one, falling back on the default body for the rest. Control enters through a CCad3DBase pointer
// or reference; results come back as return values, through reference arguments or in
// caller-supplied buffers. Fitting and routing operations also take an SAFitHandler, whose
// GetCADModule can lead back to a CCad3DBase. The option record is needed here by reference and
// pointer only, so a forward declaration is enough.
class NyBwCadOptions;

class NY_EXPORT CCad3DBase {
public:
    CCad3DBase() {}
    // There is no state to copy. Declaring the copy operations also suppresses the implicit move
    // operations, so moving a CCad3DBase uses these.
    CCad3DBase(const CCad3DBase&) {}
    // Leaves the target as it is, including its dynamic type: assigning a derived module to
    // theCadModule doesn't give theCadModule the derived behaviour.
    CCad3DBase& operator=(const CCad3DBase&) { return *this; }

    virtual ~CCad3DBase();
    virtual void Destroy();
    virtual void Init(const char*, const char*, const char*);
    virtual int InitPrompt(int, double, double, const NyString&, const NyString&, NyString&, NyString&, bool);
    virtual int GetNextPrompt(NyPrompt&, NyString&);
    virtual int GetPrevPrompt(NyPrompt&, NyString&);
    virtual void GotoFirstPrompt();
    virtual void GoBackToPrevPrompt(int);
    virtual int GotoPrompt(const char*);
    virtual void SetUserInputValue(NyPrompt&, const NyString&);
    virtual int CheckInput(int, const NyPrompt&, NyString&);
    virtual int CheckFitting(NyString&);
    virtual bool GetRBValue(const char*, NyString&);
    virtual bool CanRubberBand(int);
    virtual double LengthAndOffsets(int, CVector&, CVector&);
    virtual double LengthAndOffsets(int, CVector&, CVector&, CVector&);
    virtual void GetLengthOffsetAndRise(int, CVector, CVector, CVector, CVector, CVector, double&, double&, double&);
    virtual double GetRemainingDuctRun();
    virtual bool CopyMesh(int, int, CMeshData&);
    virtual int SetContinue(int, NyString&);
    virtual int SetConnect(int, double, double, int, int, double, double, int, NyString&);
    virtual int ShowPrompt(int, int);
    virtual void SortList(NyTPtrDList<DownloadFitList>&);
    virtual int SetDefault(const NyPrompt&, int);
    virtual int IsDefault();
    virtual int RemoveDefault(int);
    virtual int ShowSystemDefaults(int);
    virtual void CreateShowPrompt();
    virtual void ShowSystemSettings();
    virtual void SetDatabasePath(const char*);
    virtual void GoBackToPrompt(int);
    virtual double GetFlangeDist(NyString&);
    virtual double GetConSpacing(const char*);
    virtual double GetConAllowance(const char*);
    virtual void GetCompensation(const char*, NyString&);
    virtual void GetFromList(const NyString*, const NyString*, int, NyString&, int&, const char*, bool);
    virtual void GetCustomReport(char*);
    virtual void GetCustomReportEquip(char*);
    virtual void GetCatalogItemFromList(NyString&, const char*, double, double, bool&, bool&);
    virtual void GetCatalogItemWidthDepth(int, int, double&, double&);
    virtual void GetCatalogFromList(char*, char*, double, double, bool&, bool&);
    virtual void GetFitShape(int, double, double, NyString&, NyString&);
    virtual void GetEndShape(int, double, double, int, NyString&, NyString&);
    virtual void CheckFitShape(NyString&);
    virtual void GetInnerPresValues(int, NyString&, double, double, const NyString&, NyTPtrDList<NyPrompt>&, bool);
    virtual void GetCatItemFromList(NyString&, char*, double, double, bool&, bool&);
    virtual bool MakeFitting(SAFitHandler&, bool);
    virtual int AutoRoute(SAFitHandler&);
    virtual double GetStraightRouteLength(SAFitHandler&, double&);
    virtual double GetRouteLength(SAFitHandler&, double&);
    virtual int FLMapFitID(const char*);
    virtual NyString* GetPressureList(int&);
    virtual NyString* GetPresDescList(int&);
    virtual NyString* GetLinerList(int&);
    virtual NyString* GetLinerDescList(int&);
    virtual void GetFieldValue(const char*, char**, int);
    virtual int GetFieldNum(const char*);
    virtual int ShowFittingDlg(int, NyTPtrDList<NyPrompt>&, bool, bool, char*);
    virtual int ShowFittingDlgForKELDraw(int, NyTPtrDList<NyPrompt>&);
    virtual int GetFittingDefaultForRipple(int, NyTPtrDList<NyPrompt>&, bool);
    virtual int ShowDuctLineDlg(SAUnit&);
    virtual int ShowDuctLineViewDlg(NyTPtrDList<SAUnit>&, NyString&);
    virtual int ShowNDuctDlg(double&, double&, double&, char&, double&, char&, double&, double&, double&, NyString&,
                             NyString&, NyString&, int&, bool&, int);
    virtual int ShowLinerStartDlg(double&, double&);
    virtual int ShowLinerStopDlg(double&, double&);
    virtual void ShowFittingSettingsDlg();
    virtual int GetProcessType(int);
    virtual int GetInnerProcessType(int);
    virtual void ExportToDatabase(NyString&);
    virtual void GetCadOptions(NyBwCadOptions&);
    virtual int SetCadOptions(NyBwCadOptions&);
    virtual void SetCadOptions(const NyBwCadOptions&);
    virtual void CreateCadOptions(NyBwCadOptions*&);
    virtual void DeleteCadOptions(NyBwCadOptions*&);
    virtual int ShowCadOptions(NyBwCadOptions&);
    virtual void ShowNavDlg(int&);
    virtual void ShowTapDialog(int&);
    virtual void ShowMessage(const NyString&);
    virtual int ShowYesNoMessage(const NyString&);
    virtual void GetAppDir(char*);
    virtual void GetBwCadVersion(char*, int);
    virtual void GetBwCadCurrentVersion(char*, int);
    virtual int AskTag(NyString&, int&);
    virtual int ShowLinerDlg(NyString&, NyString&, NyString&);
    virtual void CalculateStr(char*, double&);
    virtual double GetLinerThickness(const char*);
    virtual int ShowGrill(double&, NyString&, NyString&, NyString&, NyString&, int&, int&, double&, double&, double&,
                          SAItem&, SAItem&);
    virtual int ShowLightFixture(double&, NyString&, NyString&, int&, double&, double&, double&, SAItem&, SAItem&);
    virtual int ShowVavDlg(NyString&, NyString&, NyString&, SAItem&, NyTPtrDList<SAItem>&);
    virtual int ShowUnitDlg(NyString&, NyString&, SAItem&, NyTPtrDList<SAItem>&);
    virtual int ShowPointOffsetDlg(double&, double&, double&);
    virtual int IsFitTaggable(const char*);
    virtual int GetReportName(int, char*);
    virtual int GetDrawUnits();
    virtual int GetDrawUnits(int&, NyString&, NyString&, NyString&);
    virtual void SetDrawUnits(int);
    virtual int GetFitDescription(const char*, const char*, NyString&);
    virtual int NeedsCoupling(const char*);
    virtual void ShowVersion(int);
    virtual void SetLinkTagData(NyTPtrDList<LinkInfo>&);
    virtual void UpdateProgressBar(int, int);
    virtual void CloseProgressBar();
    virtual void OpenCadDatabase();
    virtual void CloseCadDatabase();
    virtual void SetPressClass(NyString&);
    virtual bool GetPressureDefault(NyString&, NyString&, double);
    virtual bool GetPressureDefault(NyString&, NyString&, double, NyString&, double);
    virtual void SetDuctlinePressClass(NyString&, NyString&, NyString&, NyString&, NyString&, NyString&);
    virtual int GetFinalFitType();
};

// The module's CAD module: a plain CCad3DBase that exists from load and is never replaced.
extern NY_EXPORT CCad3DBase theCadModule;
