// Tests of the exported host-application interfaces SAFitHandler and CCad3DBase: every slot
// in its place with its default answer, called through base-class references.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hostapi/cad3dbase.h"
#include "hostapi/cadoptions.h"
#include "hostapi/fithandler.h"
#include "slot_table.h"

namespace {

// Arguments with recognisable values; Snapshot() shows whether a call changed any of them.
struct CallArgs {
    // The text the constructor puts into s[0]. Being static, it can serve as the starting value in
    // a comparison where no CallArgs object is at hand.
    static constexpr const char* kFirstText = "text0";

    // Fills the members that have no initialiser of their own; i and d would otherwise be
    // indeterminate. The elements of each array get different values, so a call that swaps two
    // arguments shows in the snapshot just as one that overwrites them.
    CallArgs()
    {
        for (int k = 0; k < 4; ++k)
            i[k] = 10 + k;
        for (int k = 0; k < 10; ++k)
            d[k] = 0.25 + k;
        for (int k = 0; k < 7; ++k)
            s[k] = ("text" + std::to_string(k)).c_str();
        // Element 2 is (2,-2,4): the components differ in size or sign, so a swap within one
        // vector shows too. Element 0 is all zeros.
        for (int k = 0; k < 6; ++k)
            v[k] = CVector(k, -k, 2.0 * k);
        std::strcpy(buf[0], "buffer0");
        std::strcpy(buf[1], "buffer1");
        prompt.str1 = "prompt";
        prompt.value1 = 5;
        item[0].number = 1;
        item[1].number = 2;
        conn.code = 4;
        conn.width = 6.0;
        options.tagShape = 3;
        // prompts and items get one entry each, pointing at members of this object; the other
        // three lists stay empty. An entry added or removed changes the counts that Snapshot()
        // prints.
        prompts.Insert(&prompt);
        items.Insert(&item[0]);
    }

    // No CMeshData or SAUnit is constructed. This function and Unit() lend the same 32 bytes as an
    // address, so that slots with such a reference parameter can be called. A write through the
    // reference would change the bytes that Snapshot() prints; a body that used the fields would
    // need a real object here.
    CMeshData& Mesh() { return *reinterpret_cast<CMeshData*>(storage); }
    SAUnit& Unit() { return *reinterpret_cast<SAUnit*>(storage); }

    std::string Snapshot() const
    {
        std::ostringstream out;
        for (int value : i)
            out << value << ' ';
        for (double value : d)
            out << value << ' ';
        for (bool value : b)
            out << value << ' ';
        for (char value : c)
            out << value << ' ';
        for (const NyString& str : s)
            out << static_cast<const char*>(str) << '|';
        for (const CVector& vec : v)
            out << vec.x << ',' << vec.y << ',' << vec.z << ' ';
        out << buf[0] << '|' << buf[1] << '|' << static_cast<const void*>(pBuf) << ' ';
        out << static_cast<const char*>(prompt.str1) << prompt.value1 << prompt.value7 << ' ';
        out << item[0].number << item[1].number << item[0].typeCode << ' ';
        out << conn.code << conn.width << conn.status << ' ';
        out << options.tagShape << options.szOpt4[0] << static_cast<const void*>(pOptions) << ' ';
        out << prompts.Entries() << items.Entries() << units.Entries() << downloads.Entries() << links.Entries() << ' ';
        for (unsigned char byte : storage)
            out << static_cast<int>(byte);
        return out.str();
    }

    // The array sizes cover the slot with the most arguments of a type: ShowNDuctDlg uses d[0] to
    // d[6], SetDuctlinePressClass s[0] to s[5], and GetLengthOffsetAndRise v[0] to v[4]. If a slot
    // needs more, the constructor's loop has to grow along with the array.
    int i[4];
    double d[10];
    bool b[3] = {true, false, true};
    char c[3] = {'x', 'y', 'z'};
    NyString s[7];
    CVector v[6];
    char buf[2][256] = {};
    // Lets GetFieldValue be given a char**. Like pOptions it holds an address inside this object,
    // so a copied CallArgs would still point into the original.
    char* pBuf = buf[1];
    NyPrompt prompt;
    SAItem item[2];
    NyFitConnector conn;
    NyBwCadOptions options;
    NyBwCadOptions* pOptions = &options;
    // Passed to slots 46 to 49 of the CAD module, which take a handler by reference. It is not
    // part of the snapshot.
    SAFitHandler handler;
    NyTPtrDList<NyPrompt> prompts;
    NyTPtrDList<SAItem> items;
    NyTPtrDList<SAUnit> units;
    NyTPtrDList<DownloadFitList> downloads;
    NyTPtrDList<LinkInfo> links;
    // Stands in for the design application's records, which the default bodies never touch.
    alignas(16) unsigned char storage[32] = {1, 2, 3};
};

using HandlerCase = SlotCase<SAFitHandler, CallArgs>;
using CadCase = SlotCase<CCad3DBase, CallArgs>;

const std::vector<HandlerCase>& HandlerSlots()
{
    static const std::vector<HandlerCase> cases = {
        SLOT(0, (static_cast<int (SAFitHandler::*)(double&, const char*)>(&SAFitHandler::PromptACADFloat)), -1,
             t.PromptACADFloat(a.d[0], "text")),
        SLOT(1, (static_cast<int (SAFitHandler::*)(CVector&, const char*)>(&SAFitHandler::PromptACADPoint)), -1,
             t.PromptACADPoint(a.v[0], "text")),
        SLOT(2, (static_cast<int (SAFitHandler::*)(NyString&, const char*)>(&SAFitHandler::PromptACADString)), -1,
             t.PromptACADString(a.s[0], "text")),
        VOID_SLOT(3, (static_cast<void (SAFitHandler::*)(NyString&, const char*, int&)>(&SAFitHandler::GetACADString)),
                  t.GetACADString(a.s[0], "text", a.i[0])),
        VOID_SLOT(4, (static_cast<void (SAFitHandler::*)(double&, const char*, int&)>(&SAFitHandler::GetACADFloat)),
                  t.GetACADFloat(a.d[0], "text", a.i[0])),
        VOID_SLOT(5, (static_cast<void (SAFitHandler::*)(double)>(&SAFitHandler::SetRotation)), t.SetRotation(1.5)),
        VOID_SLOT(6, (static_cast<void (SAFitHandler::*)(CVector&)>(&SAFitHandler::GetStartPt)), t.GetStartPt(a.v[0])),
        VOID_SLOT(7, (static_cast<void (SAFitHandler::*)(CVector&)>(&SAFitHandler::GetEndPt)), t.GetEndPt(a.v[0])),
        SLOT(8, (static_cast<bool (SAFitHandler::*)(NyFitConnector&)>(&SAFitHandler::GetConnData)), 0,
             t.GetConnData(a.conn)),
        SLOT(9, (static_cast<double (SAFitHandler::*)()>(&SAFitHandler::GetConnWidth)), 0, t.GetConnWidth()),
        SLOT(10, (static_cast<double (SAFitHandler::*)()>(&SAFitHandler::GetConnDepth)), 0, t.GetConnDepth()),
        VOID_SLOT(11, (static_cast<void (SAFitHandler::*)(NyString&)>(&SAFitHandler::GetFitName)),
                  t.GetFitName(a.s[0])),
        SLOT(12, (static_cast<int (SAFitHandler::*)()>(&SAFitHandler::GetFitNumber)), 0, t.GetFitNumber()),
        SLOT(13, (static_cast<CCad3DBase* (SAFitHandler::*)()>(&SAFitHandler::GetCADModule)), 0, t.GetCADModule()),
        TEXT_SLOT(14, (static_cast<void (SAFitHandler::*)(NyString&)>(&SAFitHandler::GetPressClass)),
                  t.GetPressClass(a.s[0]), "M"),
        TEXT_SLOT(15, (static_cast<void (SAFitHandler::*)(NyString&)>(&SAFitHandler::GetLiner)), t.GetLiner(a.s[0]),
                  "l"),
        VOID_SLOT(16, (static_cast<void (SAFitHandler::*)(const char*)>(&SAFitHandler::SetFitName)),
                  t.SetFitName("text")),
        SLOT(17, (static_cast<bool (SAFitHandler::*)(NyPrompt&)>(&SAFitHandler::OnShowPrompt)), 1,
             t.OnShowPrompt(a.prompt)),
        SLOT(18, (static_cast<bool (SAFitHandler::*)(NyPrompt&)>(&SAFitHandler::OnSavePrompt)), 1,
             t.OnSavePrompt(a.prompt)),
        VOID_SLOT(19, (static_cast<void (SAFitHandler::*)(double)>(&SAFitHandler::OnRotate)), t.OnRotate(1.5)),
        VOID_SLOT(20, (static_cast<void (SAFitHandler::*)(const char*)>(&SAFitHandler::OnError)), t.OnError("text")),
        VOID_SLOT(21, (static_cast<void (SAFitHandler::*)()>(&SAFitHandler::OnBeginRun)), t.OnBeginRun()),
        VOID_SLOT(22, (static_cast<void (SAFitHandler::*)()>(&SAFitHandler::OnEndRun)), t.OnEndRun()),
        VOID_SLOT(23, (static_cast<void (SAFitHandler::*)()>(&SAFitHandler::OnFitMesh)), t.OnFitMesh()),
        VOID_SLOT(24, (static_cast<void (SAFitHandler::*)()>(&SAFitHandler::OnNextMesh)), t.OnNextMesh()),
        VOID_SLOT(25, (static_cast<void (SAFitHandler::*)()>(&SAFitHandler::OnFitConn)), t.OnFitConn()),
        VOID_SLOT(26, (static_cast<void (SAFitHandler::*)(double&)>(&SAFitHandler::GetAngle)), t.GetAngle(a.d[0])),
        SLOT(27, (static_cast<bool (SAFitHandler::*)(NyFitConnector&, bool&)>(&SAFitHandler::CheckFilpNeeded)), 0,
             t.CheckFilpNeeded(a.conn, a.b[0])),
        VOID_SLOT(28, (static_cast<void (SAFitHandler::*)(NyFitConnector)>(&SAFitHandler::SetLinkConn)),
                  t.SetLinkConn(a.conn)),
        VOID_SLOT(29, (static_cast<void (SAFitHandler::*)(double)>(&SAFitHandler::SetConSpacing)),
                  t.SetConSpacing(1.5)),
        SLOT(30, (static_cast<double (SAFitHandler::*)()>(&SAFitHandler::GetConSpacing)), 0, t.GetConSpacing()),
        VOID_SLOT(31, (static_cast<void (SAFitHandler::*)(bool)>(&SAFitHandler::SetDupFlag)), t.SetDupFlag(true)),
        VOID_SLOT(32, (static_cast<void (SAFitHandler::*)(bool&)>(&SAFitHandler::GetDupFlag)), t.GetDupFlag(a.b[0])),
        VOID_SLOT(33, (static_cast<void (SAFitHandler::*)(int)>(&SAFitHandler::SetLastFitNum)), t.SetLastFitNum(3)),
        SLOT(34, (static_cast<int (SAFitHandler::*)()>(&SAFitHandler::GetLastFitNum)), 0, t.GetLastFitNum()),
    };
    return cases;
}

const std::vector<CadCase>& CadModuleSlots()
{
    static const std::vector<CadCase> cases = {
        VOID_SLOT(1, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::Destroy)), t.Destroy()),
        VOID_SLOT(2, (static_cast<void (CCad3DBase::*)(const char*, const char*, const char*)>(&CCad3DBase::Init)),
                  t.Init("text", "text", "text")),
        SLOT(3,
             (static_cast<int (CCad3DBase::*)(int, double, double, const NyString&, const NyString&, NyString&,
                                              NyString&, bool)>(&CCad3DBase::InitPrompt)),
             0, t.InitPrompt(3, 1.5, 1.5, a.s[0], a.s[1], a.s[2], a.s[3], true)),
        SLOT(4, (static_cast<int (CCad3DBase::*)(NyPrompt&, NyString&)>(&CCad3DBase::GetNextPrompt)), 0,
             t.GetNextPrompt(a.prompt, a.s[0])),
        SLOT(5, (static_cast<int (CCad3DBase::*)(NyPrompt&, NyString&)>(&CCad3DBase::GetPrevPrompt)), 0,
             t.GetPrevPrompt(a.prompt, a.s[0])),
        VOID_SLOT(6, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::GotoFirstPrompt)), t.GotoFirstPrompt()),
        VOID_SLOT(7, (static_cast<void (CCad3DBase::*)(int)>(&CCad3DBase::GoBackToPrevPrompt)),
                  t.GoBackToPrevPrompt(3)),
        SLOT(8, (static_cast<int (CCad3DBase::*)(const char*)>(&CCad3DBase::GotoPrompt)), -1, t.GotoPrompt("text")),
        VOID_SLOT(9, (static_cast<void (CCad3DBase::*)(NyPrompt&, const NyString&)>(&CCad3DBase::SetUserInputValue)),
                  t.SetUserInputValue(a.prompt, a.s[0])),
        SLOT(10, (static_cast<int (CCad3DBase::*)(int, const NyPrompt&, NyString&)>(&CCad3DBase::CheckInput)), 0,
             t.CheckInput(3, a.prompt, a.s[0])),
        SLOT(11, (static_cast<int (CCad3DBase::*)(NyString&)>(&CCad3DBase::CheckFitting)), 0, t.CheckFitting(a.s[0])),
        SLOT(12, (static_cast<bool (CCad3DBase::*)(const char*, NyString&)>(&CCad3DBase::GetRBValue)), 0,
             t.GetRBValue("text", a.s[0])),
        SLOT(13, (static_cast<bool (CCad3DBase::*)(int)>(&CCad3DBase::CanRubberBand)), 0, t.CanRubberBand(3)),
        SLOT(14, (static_cast<double (CCad3DBase::*)(int, CVector&, CVector&)>(&CCad3DBase::LengthAndOffsets)), 0,
             t.LengthAndOffsets(3, a.v[0], a.v[1])),
        SLOT(15,
             (static_cast<double (CCad3DBase::*)(int, CVector&, CVector&, CVector&)>(&CCad3DBase::LengthAndOffsets)), 0,
             t.LengthAndOffsets(3, a.v[0], a.v[1], a.v[2])),
        VOID_SLOT(16,
                  (static_cast<void (CCad3DBase::*)(int, CVector, CVector, CVector, CVector, CVector, double&, double&,
                                                    double&)>(&CCad3DBase::GetLengthOffsetAndRise)),
                  t.GetLengthOffsetAndRise(3, a.v[0], a.v[1], a.v[2], a.v[3], a.v[4], a.d[0], a.d[1], a.d[2])),
        SLOT(17, (static_cast<double (CCad3DBase::*)()>(&CCad3DBase::GetRemainingDuctRun)), 0, t.GetRemainingDuctRun()),
        SLOT(18, (static_cast<bool (CCad3DBase::*)(int, int, CMeshData&)>(&CCad3DBase::CopyMesh)), 0,
             t.CopyMesh(3, 3, a.Mesh())),
        SLOT(19, (static_cast<int (CCad3DBase::*)(int, NyString&)>(&CCad3DBase::SetContinue)), 1,
             t.SetContinue(3, a.s[0])),
        SLOT(20,
             (static_cast<int (CCad3DBase::*)(int, double, double, int, int, double, double, int, NyString&)>(
                 &CCad3DBase::SetConnect)),
             1, t.SetConnect(3, 1.5, 1.5, 3, 3, 1.5, 1.5, 3, a.s[0])),
        SLOT(21, (static_cast<int (CCad3DBase::*)(int, int)>(&CCad3DBase::ShowPrompt)), 1, t.ShowPrompt(3, 3)),
        VOID_SLOT(22, (static_cast<void (CCad3DBase::*)(NyTPtrDList<DownloadFitList>&)>(&CCad3DBase::SortList)),
                  t.SortList(a.downloads)),
        SLOT(23, (static_cast<int (CCad3DBase::*)(const NyPrompt&, int)>(&CCad3DBase::SetDefault)), 1,
             t.SetDefault(a.prompt, 3)),
        SLOT(24, (static_cast<int (CCad3DBase::*)()>(&CCad3DBase::IsDefault)), 1, t.IsDefault()),
        SLOT(25, (static_cast<int (CCad3DBase::*)(int)>(&CCad3DBase::RemoveDefault)), 1, t.RemoveDefault(3)),
        SLOT(26, (static_cast<int (CCad3DBase::*)(int)>(&CCad3DBase::ShowSystemDefaults)), 1, t.ShowSystemDefaults(3)),
        VOID_SLOT(27, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::CreateShowPrompt)), t.CreateShowPrompt()),
        VOID_SLOT(28, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::ShowSystemSettings)), t.ShowSystemSettings()),
        VOID_SLOT(29, (static_cast<void (CCad3DBase::*)(const char*)>(&CCad3DBase::SetDatabasePath)),
                  t.SetDatabasePath("text")),
        VOID_SLOT(30, (static_cast<void (CCad3DBase::*)(int)>(&CCad3DBase::GoBackToPrompt)), t.GoBackToPrompt(3)),
        SLOT(31, (static_cast<double (CCad3DBase::*)(NyString&)>(&CCad3DBase::GetFlangeDist)), 0,
             t.GetFlangeDist(a.s[0])),
        SLOT(32, (static_cast<double (CCad3DBase::*)(const char*)>(&CCad3DBase::GetConSpacing)), 0,
             t.GetConSpacing("text")),
        SLOT(33, (static_cast<double (CCad3DBase::*)(const char*)>(&CCad3DBase::GetConAllowance)), 0,
             t.GetConAllowance("text")),
        VOID_SLOT(34, (static_cast<void (CCad3DBase::*)(const char*, NyString&)>(&CCad3DBase::GetCompensation)),
                  t.GetCompensation("text", a.s[0])),
        VOID_SLOT(35,
                  (static_cast<void (CCad3DBase::*)(const NyString*, const NyString*, int, NyString&, int&, const char*,
                                                    bool)>(&CCad3DBase::GetFromList)),
                  t.GetFromList(&a.s[0], &a.s[1], 3, a.s[2], a.i[0], "text", true)),
        VOID_SLOT(36, (static_cast<void (CCad3DBase::*)(char*)>(&CCad3DBase::GetCustomReport)),
                  t.GetCustomReport(a.buf[0])),
        VOID_SLOT(37, (static_cast<void (CCad3DBase::*)(char*)>(&CCad3DBase::GetCustomReportEquip)),
                  t.GetCustomReportEquip(a.buf[0])),
        VOID_SLOT(38,
                  (static_cast<void (CCad3DBase::*)(NyString&, const char*, double, double, bool&, bool&)>(
                      &CCad3DBase::GetCatalogItemFromList)),
                  t.GetCatalogItemFromList(a.s[0], "text", 1.5, 1.5, a.b[0], a.b[1])),
        VOID_SLOT(
            39, (static_cast<void (CCad3DBase::*)(int, int, double&, double&)>(&CCad3DBase::GetCatalogItemWidthDepth)),
            t.GetCatalogItemWidthDepth(3, 3, a.d[0], a.d[1])),
        VOID_SLOT(40,
                  (static_cast<void (CCad3DBase::*)(char*, char*, double, double, bool&, bool&)>(
                      &CCad3DBase::GetCatalogFromList)),
                  t.GetCatalogFromList(a.buf[0], a.buf[1], 1.5, 1.5, a.b[0], a.b[1])),
        VOID_SLOT(
            41,
            (static_cast<void (CCad3DBase::*)(int, double, double, NyString&, NyString&)>(&CCad3DBase::GetFitShape)),
            t.GetFitShape(3, 1.5, 1.5, a.s[0], a.s[1])),
        VOID_SLOT(42,
                  (static_cast<void (CCad3DBase::*)(int, double, double, int, NyString&, NyString&)>(
                      &CCad3DBase::GetEndShape)),
                  t.GetEndShape(3, 1.5, 1.5, 3, a.s[0], a.s[1])),
        VOID_SLOT(43, (static_cast<void (CCad3DBase::*)(NyString&)>(&CCad3DBase::CheckFitShape)),
                  t.CheckFitShape(a.s[0])),
        VOID_SLOT(44,
                  (static_cast<void (CCad3DBase::*)(int, NyString&, double, double, const NyString&,
                                                    NyTPtrDList<NyPrompt>&, bool)>(&CCad3DBase::GetInnerPresValues)),
                  t.GetInnerPresValues(3, a.s[0], 1.5, 1.5, a.s[1], a.prompts, true)),
        VOID_SLOT(45,
                  (static_cast<void (CCad3DBase::*)(NyString&, char*, double, double, bool&, bool&)>(
                      &CCad3DBase::GetCatItemFromList)),
                  t.GetCatItemFromList(a.s[0], a.buf[0], 1.5, 1.5, a.b[0], a.b[1])),
        SLOT(46, (static_cast<bool (CCad3DBase::*)(SAFitHandler&, bool)>(&CCad3DBase::MakeFitting)), 1,
             t.MakeFitting(a.handler, true)),
        SLOT(47, (static_cast<int (CCad3DBase::*)(SAFitHandler&)>(&CCad3DBase::AutoRoute)), 1, t.AutoRoute(a.handler)),
        SLOT(48, (static_cast<double (CCad3DBase::*)(SAFitHandler&, double&)>(&CCad3DBase::GetStraightRouteLength)), 0,
             t.GetStraightRouteLength(a.handler, a.d[0])),
        SLOT(49, (static_cast<double (CCad3DBase::*)(SAFitHandler&, double&)>(&CCad3DBase::GetRouteLength)), 0,
             t.GetRouteLength(a.handler, a.d[0])),
        SLOT(50, (static_cast<int (CCad3DBase::*)(const char*)>(&CCad3DBase::FLMapFitID)), 0, t.FLMapFitID("text")),
        SLOT(51, (static_cast<NyString* (CCad3DBase::*)(int&)>(&CCad3DBase::GetPressureList)), 0,
             t.GetPressureList(a.i[0])),
        SLOT(52, (static_cast<NyString* (CCad3DBase::*)(int&)>(&CCad3DBase::GetPresDescList)), 0,
             t.GetPresDescList(a.i[0])),
        SLOT(53, (static_cast<NyString* (CCad3DBase::*)(int&)>(&CCad3DBase::GetLinerList)), 0, t.GetLinerList(a.i[0])),
        SLOT(54, (static_cast<NyString* (CCad3DBase::*)(int&)>(&CCad3DBase::GetLinerDescList)), 0,
             t.GetLinerDescList(a.i[0])),
        VOID_SLOT(55, (static_cast<void (CCad3DBase::*)(const char*, char**, int)>(&CCad3DBase::GetFieldValue)),
                  t.GetFieldValue("text", &a.pBuf, 3)),
        SLOT(56, (static_cast<int (CCad3DBase::*)(const char*)>(&CCad3DBase::GetFieldNum)), 0, t.GetFieldNum("text")),
        SLOT(57,
             (static_cast<int (CCad3DBase::*)(int, NyTPtrDList<NyPrompt>&, bool, bool, char*)>(
                 &CCad3DBase::ShowFittingDlg)),
             0, t.ShowFittingDlg(3, a.prompts, true, true, a.buf[0])),
        SLOT(58, (static_cast<int (CCad3DBase::*)(int, NyTPtrDList<NyPrompt>&)>(&CCad3DBase::ShowFittingDlgForKELDraw)),
             0, t.ShowFittingDlgForKELDraw(3, a.prompts)),
        SLOT(59,
             (static_cast<int (CCad3DBase::*)(int, NyTPtrDList<NyPrompt>&, bool)>(
                 &CCad3DBase::GetFittingDefaultForRipple)),
             0, t.GetFittingDefaultForRipple(3, a.prompts, true)),
        SLOT(60, (static_cast<int (CCad3DBase::*)(SAUnit&)>(&CCad3DBase::ShowDuctLineDlg)), 0,
             t.ShowDuctLineDlg(a.Unit())),
        SLOT(61, (static_cast<int (CCad3DBase::*)(NyTPtrDList<SAUnit>&, NyString&)>(&CCad3DBase::ShowDuctLineViewDlg)),
             0, t.ShowDuctLineViewDlg(a.units, a.s[0])),
        SLOT(62,
             (static_cast<int (CCad3DBase::*)(double&, double&, double&, char&, double&, char&, double&, double&,
                                              double&, NyString&, NyString&, NyString&, int&, bool&, int)>(
                 &CCad3DBase::ShowNDuctDlg)),
             0,
             t.ShowNDuctDlg(a.d[0], a.d[1], a.d[2], a.c[0], a.d[3], a.c[1], a.d[4], a.d[5], a.d[6], a.s[0], a.s[1],
                            a.s[2], a.i[0], a.b[0], 3)),
        SLOT(63, (static_cast<int (CCad3DBase::*)(double&, double&)>(&CCad3DBase::ShowLinerStartDlg)), 0,
             t.ShowLinerStartDlg(a.d[0], a.d[1])),
        SLOT(64, (static_cast<int (CCad3DBase::*)(double&, double&)>(&CCad3DBase::ShowLinerStopDlg)), 0,
             t.ShowLinerStopDlg(a.d[0], a.d[1])),
        VOID_SLOT(65, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::ShowFittingSettingsDlg)),
                  t.ShowFittingSettingsDlg()),
        SLOT(66, (static_cast<int (CCad3DBase::*)(int)>(&CCad3DBase::GetProcessType)), 0, t.GetProcessType(3)),
        SLOT(67, (static_cast<int (CCad3DBase::*)(int)>(&CCad3DBase::GetInnerProcessType)), 0,
             t.GetInnerProcessType(3)),
        VOID_SLOT(68, (static_cast<void (CCad3DBase::*)(NyString&)>(&CCad3DBase::ExportToDatabase)),
                  t.ExportToDatabase(a.s[0])),
        VOID_SLOT(69, (static_cast<void (CCad3DBase::*)(NyBwCadOptions&)>(&CCad3DBase::GetCadOptions)),
                  t.GetCadOptions(a.options)),
        SLOT(70, (static_cast<int (CCad3DBase::*)(NyBwCadOptions&)>(&CCad3DBase::SetCadOptions)), 0,
             t.SetCadOptions(a.options)),
        VOID_SLOT(71, (static_cast<void (CCad3DBase::*)(const NyBwCadOptions&)>(&CCad3DBase::SetCadOptions)),
                  t.SetCadOptions(a.options)),
        VOID_SLOT(72, (static_cast<void (CCad3DBase::*)(NyBwCadOptions*&)>(&CCad3DBase::CreateCadOptions)),
                  t.CreateCadOptions(a.pOptions)),
        VOID_SLOT(73, (static_cast<void (CCad3DBase::*)(NyBwCadOptions*&)>(&CCad3DBase::DeleteCadOptions)),
                  t.DeleteCadOptions(a.pOptions)),
        SLOT(74, (static_cast<int (CCad3DBase::*)(NyBwCadOptions&)>(&CCad3DBase::ShowCadOptions)), 0,
             t.ShowCadOptions(a.options)),
        VOID_SLOT(75, (static_cast<void (CCad3DBase::*)(int&)>(&CCad3DBase::ShowNavDlg)), t.ShowNavDlg(a.i[0])),
        VOID_SLOT(76, (static_cast<void (CCad3DBase::*)(int&)>(&CCad3DBase::ShowTapDialog)), t.ShowTapDialog(a.i[0])),
        VOID_SLOT(77, (static_cast<void (CCad3DBase::*)(const NyString&)>(&CCad3DBase::ShowMessage)),
                  t.ShowMessage(a.s[0])),
        SLOT(78, (static_cast<int (CCad3DBase::*)(const NyString&)>(&CCad3DBase::ShowYesNoMessage)), 1,
             t.ShowYesNoMessage(a.s[0])),
        VOID_SLOT(79, (static_cast<void (CCad3DBase::*)(char*)>(&CCad3DBase::GetAppDir)), t.GetAppDir(a.buf[0])),
        VOID_SLOT(80, (static_cast<void (CCad3DBase::*)(char*, int)>(&CCad3DBase::GetBwCadVersion)),
                  t.GetBwCadVersion(a.buf[0], 3)),
        VOID_SLOT(81, (static_cast<void (CCad3DBase::*)(char*, int)>(&CCad3DBase::GetBwCadCurrentVersion)),
                  t.GetBwCadCurrentVersion(a.buf[0], 3)),
        SLOT(82, (static_cast<int (CCad3DBase::*)(NyString&, int&)>(&CCad3DBase::AskTag)), 0, t.AskTag(a.s[0], a.i[0])),
        SLOT(83, (static_cast<int (CCad3DBase::*)(NyString&, NyString&, NyString&)>(&CCad3DBase::ShowLinerDlg)), 0,
             t.ShowLinerDlg(a.s[0], a.s[1], a.s[2])),
        VOID_SLOT(84, (static_cast<void (CCad3DBase::*)(char*, double&)>(&CCad3DBase::CalculateStr)),
                  t.CalculateStr(a.buf[0], a.d[0])),
        SLOT(85, (static_cast<double (CCad3DBase::*)(const char*)>(&CCad3DBase::GetLinerThickness)), 0,
             t.GetLinerThickness("text")),
        SLOT(86,
             (static_cast<int (CCad3DBase::*)(double&, NyString&, NyString&, NyString&, NyString&, int&, int&, double&,
                                              double&, double&, SAItem&, SAItem&)>(&CCad3DBase::ShowGrill)),
             0,
             t.ShowGrill(a.d[0], a.s[0], a.s[1], a.s[2], a.s[3], a.i[0], a.i[1], a.d[1], a.d[2], a.d[3], a.item[0],
                         a.item[1])),
        SLOT(87,
             (static_cast<int (CCad3DBase::*)(double&, NyString&, NyString&, int&, double&, double&, double&, SAItem&,
                                              SAItem&)>(&CCad3DBase::ShowLightFixture)),
             0, t.ShowLightFixture(a.d[0], a.s[0], a.s[1], a.i[0], a.d[1], a.d[2], a.d[3], a.item[0], a.item[1])),
        SLOT(88,
             (static_cast<int (CCad3DBase::*)(NyString&, NyString&, NyString&, SAItem&, NyTPtrDList<SAItem>&)>(
                 &CCad3DBase::ShowVavDlg)),
             0, t.ShowVavDlg(a.s[0], a.s[1], a.s[2], a.item[0], a.items)),
        SLOT(89,
             (static_cast<int (CCad3DBase::*)(NyString&, NyString&, SAItem&, NyTPtrDList<SAItem>&)>(
                 &CCad3DBase::ShowUnitDlg)),
             0, t.ShowUnitDlg(a.s[0], a.s[1], a.item[0], a.items)),
        SLOT(90, (static_cast<int (CCad3DBase::*)(double&, double&, double&)>(&CCad3DBase::ShowPointOffsetDlg)), 0,
             t.ShowPointOffsetDlg(a.d[0], a.d[1], a.d[2])),
        SLOT(91, (static_cast<int (CCad3DBase::*)(const char*)>(&CCad3DBase::IsFitTaggable)), 1,
             t.IsFitTaggable("text")),
        SLOT(92, (static_cast<int (CCad3DBase::*)(int, char*)>(&CCad3DBase::GetReportName)), 1,
             t.GetReportName(3, a.buf[0])),
        SLOT(93, (static_cast<int (CCad3DBase::*)()>(&CCad3DBase::GetDrawUnits)), 0, t.GetDrawUnits()),
        SLOT(94, (static_cast<int (CCad3DBase::*)(int&, NyString&, NyString&, NyString&)>(&CCad3DBase::GetDrawUnits)),
             1, t.GetDrawUnits(a.i[0], a.s[0], a.s[1], a.s[2])),
        VOID_SLOT(95, (static_cast<void (CCad3DBase::*)(int)>(&CCad3DBase::SetDrawUnits)), t.SetDrawUnits(3)),
        SLOT(96,
             (static_cast<int (CCad3DBase::*)(const char*, const char*, NyString&)>(&CCad3DBase::GetFitDescription)), 0,
             t.GetFitDescription("text", "text", a.s[0])),
        SLOT(97, (static_cast<int (CCad3DBase::*)(const char*)>(&CCad3DBase::NeedsCoupling)), 1,
             t.NeedsCoupling("text")),
        VOID_SLOT(98, (static_cast<void (CCad3DBase::*)(int)>(&CCad3DBase::ShowVersion)), t.ShowVersion(3)),
        VOID_SLOT(99, (static_cast<void (CCad3DBase::*)(NyTPtrDList<LinkInfo>&)>(&CCad3DBase::SetLinkTagData)),
                  t.SetLinkTagData(a.links)),
        VOID_SLOT(100, (static_cast<void (CCad3DBase::*)(int, int)>(&CCad3DBase::UpdateProgressBar)),
                  t.UpdateProgressBar(3, 3)),
        VOID_SLOT(101, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::CloseProgressBar)), t.CloseProgressBar()),
        VOID_SLOT(102, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::OpenCadDatabase)), t.OpenCadDatabase()),
        VOID_SLOT(103, (static_cast<void (CCad3DBase::*)()>(&CCad3DBase::CloseCadDatabase)), t.CloseCadDatabase()),
        VOID_SLOT(104, (static_cast<void (CCad3DBase::*)(NyString&)>(&CCad3DBase::SetPressClass)),
                  t.SetPressClass(a.s[0])),
        SLOT(105, (static_cast<bool (CCad3DBase::*)(NyString&, NyString&, double)>(&CCad3DBase::GetPressureDefault)), 0,
             t.GetPressureDefault(a.s[0], a.s[1], 1.5)),
        SLOT(106,
             (static_cast<bool (CCad3DBase::*)(NyString&, NyString&, double, NyString&, double)>(
                 &CCad3DBase::GetPressureDefault)),
             0, t.GetPressureDefault(a.s[0], a.s[1], 1.5, a.s[2], 1.5)),
        VOID_SLOT(107,
                  (static_cast<void (CCad3DBase::*)(NyString&, NyString&, NyString&, NyString&, NyString&, NyString&)>(
                      &CCad3DBase::SetDuctlinePressClass)),
                  t.SetDuctlinePressClass(a.s[0], a.s[1], a.s[2], a.s[3], a.s[4], a.s[5])),
        SLOT(108, (static_cast<int (CCad3DBase::*)()>(&CCad3DBase::GetFinalFitType)), 0, t.GetFinalFitType()),
    };
    return cases;
}

// Overrides nothing, so running the table on it shows that a derived class inherits the defaults
// in the same places.
class PlainHandler : public SAFitHandler {};

// Overrides slot 34, the last one, which has the whole table ahead of it. Its 99 cannot be
// mistaken for the default answer 0.
class LastSlotHandler : public SAFitHandler {
public:
    int GetLastFitNum() override { return 99; }
};

// A derived module without overrides, run through the table beside theCadModule.
class PlainCadModule : public CCad3DBase {};

class CountingCadModule : public CCad3DBase {
public:
    // The override keyword makes this compile only as long as the destructor of CCad3DBase is
    // virtual.
    ~CountingCadModule() override { ++destroyed; }
    int GetFinalFitType() override { return 42; }
    // Static, because the object is gone by the time the test reads the count.
    static int destroyed;
};
int CountingCadModule::destroyed = 0;

TEST(SAFitHandler, EverySlotHasItsDefaultAnswer)
{
    SAFitHandler plain;
    PlainHandler derived;
    // The cast gives both pointers one type; without it the loop could not deduce an element type
    // for the braced list. The trailing 0, 0 belong to a table that starts at slot 0 and needs no
    // shift of the vtable index, whereas CCad3DBase needs 1, 1.
    for (SAFitHandler* pHandler : {&plain, static_cast<SAFitHandler*>(&derived)})
        RunSlotTable(*pHandler, HandlerSlots(), 0, 0);
    // Slots 0 to 34 make 35 rows. The runs above check only rows that exist, so this catches one
    // that was dropped.
    EXPECT_EQ(HandlerSlots().size(), 35u);
}

TEST(SAFitHandler, OverrideInLastSlotDispatchesThroughBase)
{
    LastSlotHandler driver;
    // Calling through the base reference makes the vtable decide which body runs.
    SAFitHandler& handler = driver;
    EXPECT_EQ(handler.GetLastFitNum(), 99);
    double dValue = 1.0;
    // A method that the derived class leaves alone still gives the base answer beside the
    // override.
    EXPECT_EQ(handler.PromptACADFloat(dValue, "x"), -1);
    // Starts with another text to show that GetLiner replaces it: appending would give "oldl".
    NyString strLiner("old");
    handler.GetLiner(strLiner);
    EXPECT_EQ(strLiner == "l", 1);
}

TEST(SAFitHandler, CopyingCopiesNothingAndKeepsTheTargetsOverrides)
{
    LastSlotHandler target;
    const SAFitHandler source;
    SAFitHandler& base = target;
    // Assignment has to return the object on its left. It never changes that object's type, so
    // target is still a LastSlotHandler and answers 99 on the next line.
    EXPECT_EQ(&(base = source), &base);
    EXPECT_EQ(base.GetLastFitNum(), 99);
    // Construction differs from assignment: the new object is a plain SAFitHandler whatever it is
    // copied from, so the override is gone and the answer is the default 0.
    const SAFitHandler copy(target);
    // The cast is needed because copy is const and the slot methods are not.
    EXPECT_EQ(const_cast<SAFitHandler&>(copy).GetLastFitNum(), 0);
}

TEST(CCad3DBase, EverySlotHasItsDefaultAnswer)
{
    // The virtual destructor takes two vtable entries in this ABI, so slot k sits at index k+1.
    PlainCadModule derived;
    // Both theCadModule and a derived module go through the table. With the shift of 1, slot 1 is
    // looked up at index 2 and slot 108 at index 109.
    for (CCad3DBase* pModule : {&theCadModule, static_cast<CCad3DBase*>(&derived)})
        RunSlotTable(*pModule, CadModuleSlots(), 1, 1);
    // Numbering starts at 1, so slots 1 to 108 make 108 rows. The destructor has no row; the next
    // test covers it.
    EXPECT_EQ(CadModuleSlots().size(), 108u);
}

TEST(CCad3DBase, VirtualDestructorReachesTheDerivedModule)
{
    // The counter is shared by all objects of the class, so it is reset here in case the test runs
    // more than once in a process.
    CountingCadModule::destroyed = 0;
    CCad3DBase* pModule = new CountingCadModule;
    // An overridden and an inherited slot are called in turn, to show that both work on a module
    // held by a base pointer.
    EXPECT_EQ(pModule->GetFinalFitType(), 42);
    EXPECT_EQ(pModule->IsDefault(), 1);
    // Deleting through a base pointer is defined only with a virtual destructor. The derived
    // destructor must run exactly once, which the count of 1 confirms.
    delete pModule;
    EXPECT_EQ(CountingCadModule::destroyed, 1);
}

TEST(CCad3DBase, VersionQueryLeavesTheBufferAlone)
{
    char szVersion[256] = "untouched";
    // The default body neither returns nor writes anything, so a caller cannot tell from the call
    // whether a version was filled in. It has to put a known text into the buffer first, as is
    // done here.
    theCadModule.GetBwCadVersion(szVersion, 2009);
    EXPECT_STREQ(szVersion, "untouched");
}

} // namespace
