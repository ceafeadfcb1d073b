// Default answers of SAFitHandler: decline prompts, report nothing, accept every prompt.
#include "hostapi/fithandler.h"

// Answers for a driver that overrides nothing: input requests return -1, getters mostly leave
// their argument untouched, and notifications do nothing. No state is kept, so setters have no
// effect on the matching getters.
int SAFitHandler::PromptACADFloat(double&, const char*) { return -1; }
int SAFitHandler::PromptACADPoint(CVector&, const char*) { return -1; }
int SAFitHandler::PromptACADString(NyString&, const char*) { return -1; }
// The status is left alone too, so the caller must initialise it before testing it.
void SAFitHandler::GetACADString(NyString&, const char*, int&) {}
void SAFitHandler::GetACADFloat(double&, const char*, int&) {}
void SAFitHandler::SetRotation(double) {}
void SAFitHandler::GetStartPt(CVector&) {}
void SAFitHandler::GetEndPt(CVector&) {}
bool SAFitHandler::GetConnData(NyFitConnector&) { return false; }
double SAFitHandler::GetConnWidth() { return 0.0; }
double SAFitHandler::GetConnDepth() { return 0.0; }
void SAFitHandler::GetFitName(NyString&) {}
int SAFitHandler::GetFitNumber() { return 0; }
// Null by default, so a caller must check the result before using it.
CCad3DBase* SAFitHandler::GetCADModule() { return nullptr; }
// Unlike most getters here, this one and GetLiner overwrite the caller's string.
void SAFitHandler::GetPressClass(NyString& strPressClass) { strPressClass = "M"; }
void SAFitHandler::GetLiner(NyString& strLiner) { strLiner = "l"; }
void SAFitHandler::SetFitName(const char*) {}
// True here and in OnSavePrompt, so a handler that ignores prompts doesn't reject them.
bool SAFitHandler::OnShowPrompt(NyPrompt&) { return true; }
bool SAFitHandler::OnSavePrompt(NyPrompt&) { return true; }
void SAFitHandler::OnRotate(double) {}
void SAFitHandler::OnError(const char*) {}
void SAFitHandler::OnBeginRun() {}
void SAFitHandler::OnEndRun() {}
void SAFitHandler::OnFitMesh() {}
void SAFitHandler::OnNextMesh() {}
void SAFitHandler::OnFitConn() {}
void SAFitHandler::GetAngle(double&) {}
// bFlip isn't written; only the false result is defined.
bool SAFitHandler::CheckFilpNeeded(NyFitConnector&, bool&) { return false; }
void SAFitHandler::SetLinkConn(NyFitConnector) {}
void SAFitHandler::SetConSpacing(double) {}
double SAFitHandler::GetConSpacing() { return 0.0; }
void SAFitHandler::SetDupFlag(bool) {}
// Leaves bFlag as passed, even after SetDupFlag(true).
void SAFitHandler::GetDupFlag(bool&) {}
void SAFitHandler::SetLastFitNum(int) {}
int SAFitHandler::GetLastFitNum() { return 0; }
