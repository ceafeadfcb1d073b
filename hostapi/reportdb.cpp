// Default bodies of the report interfaces: no effect, answer 0.
#include "hostapi/reportdb.h"

// Supplies do-nothing bodies for the operations of the three report interfaces other than Open, so
// a concrete class has to override only Open and what it really supports. The arguments are
// ignored: GetDataPtr leaves the caller's pointer as it was, and PrintTest and GetAppDir write
// nothing to the buffer, so a caller should set these before the call.
int CBwDataBase::GetDataPtr(void*&) { return 0; }
int CBwDataBase::ClearData() { return 0; }
int CBwDataBase::Init(const char*) { return 0; }
int CBwDataBase::PrintTest(char*) { return 0; }
int CBwDataBase::SetDrawingName(const char*, int) { return 0; }
int CBwDataBase::ProcessReport(const char*, const char*) { return 0; }
int CBwDataBase::GetAppDir(char*) { return 0; }

// The database pointer is not kept, so an override that needs it later must store it itself.
int CFittingInfoBase::Init(CBwDataBase*) { return 0; }
int CFittingInfoBase::StartNewFitRecord() { return 0; }
int CFittingInfoBase::SetFitDataAttribute(const char*, const char*) { return 0; }
int CFittingInfoBase::SetInnerFitDataAttribute(const char*, const char*) { return 0; }
int CFittingInfoBase::SaveNewFitRecord() { return 0; }
int CFittingInfoBase::StartNewInnerFitRecord() { return 0; }
int CFittingInfoBase::SaveNewInnerFitRecord() { return 0; }
// Stays 0 even after SaveNewFitRecord, since the default bodies keep no count.
int CFittingInfoBase::NumRecords() { return 0; }

int CUtilityInfoBase::Init(CBwDataBase*) { return 0; }
int CUtilityInfoBase::StartNewUtilityRecord() { return 0; }
int CUtilityInfoBase::SaveNewUtilityRecord() { return 0; }
int CUtilityInfoBase::NumRecords() { return 0; }
int CUtilityInfoBase::SetUtilityDataAttribute(const char*, const char*) { return 0; }
int CUtilityInfoBase::SetUtilityType(const char*) { return 0; }
int CUtilityInfoBase::SetUtilityQuery(const char*) { return 0; }
int CUtilityInfoBase::StartNewUtilityOpeningRecord() { return 0; }
int CUtilityInfoBase::SetUtilityOpeningDataAttribute(const char*, const char*) { return 0; }
int CUtilityInfoBase::SetUtilityOpeningQuery(const char*) { return 0; }
int CUtilityInfoBase::SaveNewOpeningUtilityRecord() { return 0; }
