// Default bodies of CCad3DBase: each leaves its arguments alone and gives the neutral answer.
#include "hostapi/cad3dbase.h"

// Supplies the do-nothing bodies behind the CAD module interface and the single plain instance
// built from them. No body calls another or keeps state, so calls may come in any order and
// setting something never changes a later answer. The neutral answer differs by operation: 0, 1,
// -1, 0.0, true, false or a null pointer, so a caller can't assume that 0 means "not handled".
// Reference and buffer arguments keep what the caller put in them, so they must be initialised
// before the call.
CCad3DBase theCadModule;

// Defined here rather than inline; under the Itanium C++ ABI this first non-inline virtual anchors
// the class's vtable to this source file.
CCad3DBase::~CCad3DBase() {}

void CCad3DBase::Destroy() {}
void CCad3DBase::Init(const char*, const char*, const char*) {}
int CCad3DBase::InitPrompt(int, double, double, const NyString&, const NyString&, NyString&, NyString&, bool)
{
    return 0;
}
int CCad3DBase::GetNextPrompt(NyPrompt&, NyString&) { return 0; }
int CCad3DBase::GetPrevPrompt(NyPrompt&, NyString&) { return 0; }
void CCad3DBase::GotoFirstPrompt() {}
void CCad3DBase::GoBackToPrevPrompt(int) {}
int CCad3DBase::GotoPrompt(const char*) { return -1; }
void CCad3DBase::SetUserInputValue(NyPrompt&, const NyString&) {}
int CCad3DBase::CheckInput(int, const NyPrompt&, NyString&) { return 0; }
int CCad3DBase::CheckFitting(NyString&) { return 0; }
bool CCad3DBase::GetRBValue(const char*, NyString&) { return false; }
bool CCad3DBase::CanRubberBand(int) { return false; }
double CCad3DBase::LengthAndOffsets(int, CVector&, CVector&) { return 0.0; }
double CCad3DBase::LengthAndOffsets(int, CVector&, CVector&, CVector&) { return 0.0; }
void CCad3DBase::GetLengthOffsetAndRise(int, CVector, CVector, CVector, CVector, CVector, double&, double&, double&) {}
double CCad3DBase::GetRemainingDuctRun() { return 0.0; }
bool CCad3DBase::CopyMesh(int, int, CMeshData&) { return false; }
int CCad3DBase::SetContinue(int, NyString&) { return 1; }
int CCad3DBase::SetConnect(int, double, double, int, int, double, double, int, NyString&) { return 1; }
int CCad3DBase::ShowPrompt(int, int) { return 1; }
void CCad3DBase::SortList(NyTPtrDList<DownloadFitList>&) {}
int CCad3DBase::SetDefault(const NyPrompt&, int) { return 1; }
int CCad3DBase::IsDefault() { return 1; }
int CCad3DBase::RemoveDefault(int) { return 1; }
int CCad3DBase::ShowSystemDefaults(int) { return 1; }
void CCad3DBase::CreateShowPrompt() {}
void CCad3DBase::ShowSystemSettings() {}
void CCad3DBase::SetDatabasePath(const char*) {}
void CCad3DBase::GoBackToPrompt(int) {}
double CCad3DBase::GetFlangeDist(NyString&) { return 0.0; }
double CCad3DBase::GetConSpacing(const char*) { return 0.0; }
double CCad3DBase::GetConAllowance(const char*) { return 0.0; }
void CCad3DBase::GetCompensation(const char*, NyString&) {}
void CCad3DBase::GetFromList(const NyString*, const NyString*, int, NyString&, int&, const char*, bool) {}
void CCad3DBase::GetCustomReport(char*) {}
void CCad3DBase::GetCustomReportEquip(char*) {}
void CCad3DBase::GetCatalogItemFromList(NyString&, const char*, double, double, bool&, bool&) {}
void CCad3DBase::GetCatalogItemWidthDepth(int, int, double&, double&) {}
void CCad3DBase::GetCatalogFromList(char*, char*, double, double, bool&, bool&) {}
void CCad3DBase::GetFitShape(int, double, double, NyString&, NyString&) {}
void CCad3DBase::GetEndShape(int, double, double, int, NyString&, NyString&) {}
void CCad3DBase::CheckFitShape(NyString&) {}
void CCad3DBase::GetInnerPresValues(int, NyString&, double, double, const NyString&, NyTPtrDList<NyPrompt>&, bool) {}
void CCad3DBase::GetCatItemFromList(NyString&, char*, double, double, bool&, bool&) {}
bool CCad3DBase::MakeFitting(SAFitHandler&, bool) { return true; }
int CCad3DBase::AutoRoute(SAFitHandler&) { return 1; }
double CCad3DBase::GetStraightRouteLength(SAFitHandler&, double&) { return 0.0; }
double CCad3DBase::GetRouteLength(SAFitHandler&, double&) { return 0.0; }
int CCad3DBase::FLMapFitID(const char*) { return 0; }
NyString* CCad3DBase::GetPressureList(int&) { return nullptr; }
NyString* CCad3DBase::GetPresDescList(int&) { return nullptr; }
NyString* CCad3DBase::GetLinerList(int&) { return nullptr; }
NyString* CCad3DBase::GetLinerDescList(int&) { return nullptr; }
void CCad3DBase::GetFieldValue(const char*, char**, int) {}
int CCad3DBase::GetFieldNum(const char*) { return 0; }
int CCad3DBase::ShowFittingDlg(int, NyTPtrDList<NyPrompt>&, bool, bool, char*) { return 0; }
int CCad3DBase::ShowFittingDlgForKELDraw(int, NyTPtrDList<NyPrompt>&) { return 0; }
int CCad3DBase::GetFittingDefaultForRipple(int, NyTPtrDList<NyPrompt>&, bool) { return 0; }
int CCad3DBase::ShowDuctLineDlg(SAUnit&) { return 0; }
int CCad3DBase::ShowDuctLineViewDlg(NyTPtrDList<SAUnit>&, NyString&) { return 0; }
int CCad3DBase::ShowNDuctDlg(double&, double&, double&, char&, double&, char&, double&, double&, double&, NyString&,
                             NyString&, NyString&, int&, bool&, int)
{
    return 0;
}
int CCad3DBase::ShowLinerStartDlg(double&, double&) { return 0; }
int CCad3DBase::ShowLinerStopDlg(double&, double&) { return 0; }
void CCad3DBase::ShowFittingSettingsDlg() {}
int CCad3DBase::GetProcessType(int) { return 0; }
int CCad3DBase::GetInnerProcessType(int) { return 0; }
void CCad3DBase::ExportToDatabase(NyString&) {}
void CCad3DBase::GetCadOptions(NyBwCadOptions&) {}
int CCad3DBase::SetCadOptions(NyBwCadOptions&) { return 0; }
void CCad3DBase::SetCadOptions(const NyBwCadOptions&) {}
void CCad3DBase::CreateCadOptions(NyBwCadOptions*&) {}
void CCad3DBase::DeleteCadOptions(NyBwCadOptions*&) {}
int CCad3DBase::ShowCadOptions(NyBwCadOptions&) { return 0; }
void CCad3DBase::ShowNavDlg(int&) {}
void CCad3DBase::ShowTapDialog(int&) {}
void CCad3DBase::ShowMessage(const NyString&) {}
int CCad3DBase::ShowYesNoMessage(const NyString&) { return 1; }
void CCad3DBase::GetAppDir(char*) {}
void CCad3DBase::GetBwCadVersion(char*, int) {}
void CCad3DBase::GetBwCadCurrentVersion(char*, int) {}
int CCad3DBase::AskTag(NyString&, int&) { return 0; }
int CCad3DBase::ShowLinerDlg(NyString&, NyString&, NyString&) { return 0; }
void CCad3DBase::CalculateStr(char*, double&) {}
double CCad3DBase::GetLinerThickness(const char*) { return 0.0; }
int CCad3DBase::ShowGrill(double&, NyString&, NyString&, NyString&, NyString&, int&, int&, double&, double&, double&,
                          SAItem&, SAItem&)
{
    return 0;
}
int CCad3DBase::ShowLightFixture(double&, NyString&, NyString&, int&, double&, double&, double&, SAItem&, SAItem&)
{
    return 0;
}
int CCad3DBase::ShowVavDlg(NyString&, NyString&, NyString&, SAItem&, NyTPtrDList<SAItem>&) { return 0; }
int CCad3DBase::ShowUnitDlg(NyString&, NyString&, SAItem&, NyTPtrDList<SAItem>&) { return 0; }
int CCad3DBase::ShowPointOffsetDlg(double&, double&, double&) { return 0; }
int CCad3DBase::IsFitTaggable(const char*) { return 1; }
int CCad3DBase::GetReportName(int, char*) { return 1; }
int CCad3DBase::GetDrawUnits() { return 0; }
int CCad3DBase::GetDrawUnits(int&, NyString&, NyString&, NyString&) { return 1; }
void CCad3DBase::SetDrawUnits(int) {}
int CCad3DBase::GetFitDescription(const char*, const char*, NyString&) { return 0; }
int CCad3DBase::NeedsCoupling(const char*) { return 1; }
void CCad3DBase::ShowVersion(int) {}
void CCad3DBase::SetLinkTagData(NyTPtrDList<LinkInfo>&) {}
void CCad3DBase::UpdateProgressBar(int, int) {}
void CCad3DBase::CloseProgressBar() {}
void CCad3DBase::OpenCadDatabase() {}
void CCad3DBase::CloseCadDatabase() {}
void CCad3DBase::SetPressClass(NyString&) {}
bool CCad3DBase::GetPressureDefault(NyString&, NyString&, double) { return false; }
bool CCad3DBase::GetPressureDefault(NyString&, NyString&, double, NyString&, double) { return false; }
void CCad3DBase::SetDuctlinePressClass(NyString&, NyString&, NyString&, NyString&, NyString&, NyString&) {}
int CCad3DBase::GetFinalFitType() { return 0; }
