// Tests of the fitting group, the group number and the unit record: what they file, the
// versions they read, and the unit record's value text and copy.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dbtaggedfiler.h"
#include "drawing_file.h"
#include "heap_failure.h"
#include "organise/fitgroup.h"
#include "organise/groupnum.h"
#include "organise/unitrecord.h"
#include "slot_table.h"

namespace {

// Registers the three classes before each test. Filing and reopening a drawing need that, since an
// object whose class is unknown to the host comes back as a proxy.
class OrganiseRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        NyFitGroup::rxInit();
        NyGroupNum::rxInit();
        NyxUnit::rxInit();
    }
};

// The group stays open for write so the caller can append members, and the caller has to close it.
// The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
AcDbObjectId AddToGroups(AcDbDatabase& db, const ACHAR* pwszKey, AcDbGroup* pGroup)
{
    AcDbDictionary* pGroups = nullptr;
    EXPECT_EQ(db.getGroupDictionary(pGroups, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(pGroups->setAt(pwszKey, pGroup, id), Acad::eOk);
    pGroups->close();
    return id;
}

// Closes the object as well, unlike AddToGroups, so callers must not use the pointer after the
// call; the drawing owns it.
AcDbObjectId AddToNamed(AcDbDatabase& db, const ACHAR* pwszKey, AcDbObject* pObject)
{
    AcDbDictionary* pNamed = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(pNamed->setAt(pwszKey, pObject, id), Acad::eOk);
    pNamed->close();
    pObject->close();
    return id;
}

std::vector<Adesk::UInt8> RecordOf(const AcDbObject& object)
{
    HostMemoryFiler filer;
    EXPECT_EQ(object.dwgOutFields(&filer), Acad::eOk);
    return filer.buffer();
}

// ---------------------------------------------------------------------------------------
// NyFitGroup

TEST_F(OrganiseRecords, FitGroupIsAHostGroupUnderItsOwnClass)
{
    AcDbDatabase db;
    const AcDbObjectId idA = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(1, 0, 0)));
    const AcDbObjectId idB = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(2, 0, 0)));

    auto* pGroup = new NyFitGroup(ACRX_T("supply run"), false);
    EXPECT_EQ(pGroup->isA(), NyFitGroup::desc());
    EXPECT_TRUE(pGroup->isKindOf(AcDbGroup::desc()));
    const AcDbObjectId idGroup = AddToGroups(db, ACRX_T("RUN"), pGroup);
    EXPECT_EQ(pGroup->append(idA), Acad::eOk);
    EXPECT_EQ(pGroup->append(idB), Acad::eOk);
    EXPECT_EQ(pGroup->append(idA), Acad::eDuplicateKey);
    EXPECT_EQ(std::u16string(pGroup->name()), u"RUN");
    pGroup->close();

    // The same record as a host group holding the same members.
    AcDbGroup plain(ACRX_T("supply run"), false);
    plain.append(idA);
    plain.append(idB);
    AcDbGroup* pOpened = nullptr;
    ASSERT_EQ(acdbOpenObject(pOpened, idGroup, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(RecordOf(*pOpened), RecordOf(plain));
    pOpened->close();

    DrawingFile file("fitgroup");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
    EXPECT_TRUE(report.problems.empty());
    NyFitGroup* pRead = OpenOnly<NyFitGroup>(*reopened);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(std::u16string(pRead->description()), u"supply run");
    EXPECT_FALSE(pRead->isSelectable());
    AcDbGroupIterator* pIter = pRead->newIterator();
    std::vector<double> adX;
    for (; !pIter->done(); pIter->next()) {
        AcDbObject* pMember = nullptr;
        ASSERT_EQ(pIter->getObject(pMember, AcDb::kForRead), Acad::eOk);
        adX.push_back(AcDbPoint::cast(pMember)->position().x);
        pMember->close();
    }
    delete pIter;
    EXPECT_EQ(adX, (std::vector<double>{1, 2}));

    auto* pClone = NyFitGroup::cast(pRead->clone());
    ASSERT_NE(pClone, nullptr) << "a copy is a fitting group too";
    EXPECT_EQ(pClone->numEntities(), 2u);
    delete pClone;
    pRead->close();
}

// ---------------------------------------------------------------------------------------
// NyGroupNum

TEST_F(OrganiseRecords, GroupNumberReadsTheNumberWhateverTheVersion)
{
    for (Adesk::Int32 iVersion : {INT_MIN, -1, 0, 1, 8, 9, INT_MAX}) {
        SCOPED_TRACE(iVersion);
        HostMemoryFiler filer;
        AcDbObject base;
        base.AcDbObject::dwgOutFields(&filer);
        filer.writeInt32(iVersion);
        filer.writeInt32(-417);
        filer.rewind();
        NyGroupNum read;
        EXPECT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_EQ(read.number, -417);
        EXPECT_TRUE(filer.atEnd());
    }
}

TEST_F(OrganiseRecords, GroupNumberRoundTripsAndATruncatedRecordFails)
{
    NyGroupNum fresh;
    EXPECT_EQ(fresh.number, 0);
    NyGroupNum written;
    written.number = 31;
    HostMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    AcDbObject base;
    base.AcDbObject::dwgInFields(&filer);
    Adesk::Int32 iVersion = 0;
    filer.readInt32(&iVersion);
    EXPECT_EQ(iVersion, 8);

    AcDbDatabase db;
    auto* pNumber = new NyGroupNum;
    pNumber->number = 31;
    AddToNamed(db, ACRX_T("KEL_GROUPNUM"), pNumber);
    DrawingFile file("groupnum");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
    EXPECT_TRUE(report.problems.empty());
    NyGroupNum* pRead = OpenOnly<NyGroupNum>(*reopened);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->number, 31);
    pRead->close();

    std::vector<Adesk::UInt8> bytes = RecordOf(written);
    bytes.resize(bytes.size() - 1);
    HostMemoryFiler truncated;
    truncated.setBuffer(bytes);
    NyGroupNum cut;
    EXPECT_NE(cut.dwgInFields(&truncated), Acad::eOk);
}

// ---------------------------------------------------------------------------------------
// NyxUnit

NyString* TextOf(NyxUnit& unit, int i)
{
    // The texts are separate members, so this table gives them the numbers 1 to 20. Another i
    // would read outside the table.
    NyString* const apstr[] = {&unit.unitText1,  &unit.unitText2,  &unit.unitText3,  &unit.unitText4,
                               &unit.unitText5,  &unit.unitText6,  &unit.unitText7,  &unit.unitText8,
                               &unit.unitText9,  &unit.unitText10, &unit.unitText11, &unit.unitText12,
                               &unit.unitText13, &unit.unitText14, &unit.unitText15, &unit.unitText16,
                               &unit.unitText17, &unit.unitText18, &unit.unitText19, &unit.unitText20};
    return apstr[i - 1];
}

// Joins the texts with a bar after each, so one comparison covers all twenty and an empty text
// shows as two bars in a row.
std::string Texts(NyxUnit& unit)
{
    std::string str;
    for (int i = 1; i <= 20; ++i)
        str += std::string(*TextOf(unit, i)) + "|";
    return str;
}

NyxUnit& FillUnit(NyxUnit& unit)
{
    for (int i = 1; i <= 20; ++i)
        *TextOf(unit, i) = ("t" + std::to_string(i)).c_str();
    unit.unitText11 = ""; // an empty text among them
    unit.unitValue1 = -6;
    unit.unitValue2 = 12345;
    unit.unitFlag = true;
    return unit;
}

TEST_F(OrganiseRecords, UnitRecordDefaults)
{
    NyxUnit unit;
    // Texts 1 to 3 are "1", 4 is "S", 5 is a small letter l and not the digit, 7 to 10 and 12 are
    // "0"; the rest are empty.
    EXPECT_EQ(Texts(unit), "1|1|1|S|l||0|0|0|0||0|||||||||");
    EXPECT_EQ(unit.unitValue1, 1);
    EXPECT_EQ(unit.unitValue2, 0);
    EXPECT_FALSE(unit.unitFlag);
}

TEST_F(OrganiseRecords, UnitRecordOwnSlotsFollowTheInheritedOnes)
{
    // The probe adds one virtual method to AcDbObject, so that method's slot is the first after
    // the inherited ones. valueText and setUnit must take that slot and the next; a new virtual
    // method declared before them would shift both.
    struct ObjectSlotProbe : public AcDbObject {
        virtual void FirstOwnSlot() {}
    };
    const std::ptrdiff_t iFirst = VtableIndex(&ObjectSlotProbe::FirstOwnSlot);
    EXPECT_EQ(VtableIndex(&NyxUnit::valueText), iFirst);
    EXPECT_EQ(VtableIndex(&NyxUnit::setUnit), iFirst + 1);
}

TEST_F(OrganiseRecords, ValueTextIsOneSharedBufferHoldingTheLastAnswer)
{
    NyxUnit fresh;
    const char* pszFirst = fresh.valueText();
    EXPECT_STREQ(pszFirst, "0");
    NyxUnit other;
    // Written as a difference because the literal 2147483648 does not fit an int.
    other.unitValue2 = -2147483647 - 1;
    const char* pszSecond = other.valueText();
    // Compares addresses, not texts. A caller that needs an answer for longer than the next call
    // has to copy it.
    EXPECT_EQ(pszSecond, pszFirst) << "one buffer";
    EXPECT_STREQ(pszFirst, "-2147483648") << "the first answer is overwritten";
}

TEST_F(OrganiseRecords, SetUnitCopiesEveryFieldInItsOrder)
{
    NyxUnit source;
    FillUnit(source);
    NyxUnit target;
    target.setUnit(source);
    EXPECT_EQ(Texts(target), Texts(source));
    EXPECT_EQ(target.unitValue1, -6);
    EXPECT_EQ(target.unitValue2, 12345);
    EXPECT_TRUE(target.unitFlag);

    // The copy order shows where running out of memory stops it: value 1, texts 3, 1, 2,
    // 4 to 6, value 2, texts 7 to 20, the flag. Each text copied takes one allocation.
    source.unitText11 = "t11";
    const std::vector<int> aiTextOrder = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // The last round allows all twenty allocations and is the one that must not throw.
    for (std::size_t iAllowed = 0; iAllowed <= aiTextOrder.size(); ++iAllowed) {
        SCOPED_TRACE(iAllowed);
        NyxUnit partial;
        NyxUnit untouched;
        bool bThrew = false;
        {
            // Begins after both units are built, since their default texts need memory too.
            HeapFailure heap(static_cast<int>(iAllowed));
            bThrew = ThrowsMemError([&] { partial.setUnit(source); });
        }
        EXPECT_EQ(bThrew, iAllowed < aiTextOrder.size());
        EXPECT_EQ(partial.unitValue1, -6);
        for (std::size_t k = 0; k < aiTextOrder.size(); ++k) {
            const int i = aiTextOrder[k];
            // With two allocations allowed, texts 3 and 1 hold the source's text, and text 2, the
            // one that failed, keeps its default like those after it.
            EXPECT_STREQ(*TextOf(partial, i), k < iAllowed ? *TextOf(source, i) : *TextOf(untouched, i)) << i;
        }
        // Value 2 follows the sixth text, so it is copied even when the copy stops at text 7; the
        // flag comes last and is set only if nothing failed.
        EXPECT_EQ(partial.unitValue2, iAllowed >= 6 ? 12345 : 0);
        EXPECT_EQ(partial.unitFlag, !bThrew);
    }
}

// A unit record of version `iVersion` written item by item: 14 texts, then 6 more and the flag
// as the version carries them.
std::vector<Adesk::UInt8> OldRecord(Adesk::Int32 iVersion, bool bTexts15To20, bool bFlag)
{
    HostMemoryFiler filer;
    AcDbObject base;
    base.AcDbObject::dwgOutFields(&filer);
    filer.writeInt32(iVersion);
    for (const ACHAR* pwsz : {u"a1", u"a2", u"a3"})
        filer.writeString(pwsz);
    filer.writeInt32(7);
    for (const ACHAR* pwsz : {u"a4", u"a5", u"a6"})
        filer.writeString(pwsz);
    filer.writeInt32(-8);
    for (int i = 7; i <= 14; ++i)
        filer.writeString(NarrowToWide(("a" + std::to_string(i)).c_str()));
    if (bTexts15To20)
        for (int i = 15; i <= 20; ++i)
            filer.writeString(NarrowToWide(("a" + std::to_string(i)).c_str()));
    if (bFlag)
        filer.writeBool(true);
    return filer.buffer();
}

TEST_F(OrganiseRecords, UnitRecordReadsTheFieldsOfTheVersionItCarries)
{
    struct Case {
        Adesk::Int32 iVersion;
        bool bTexts15To20;
        bool bFlag;
    };
    const Case cases[] = {{1, false, false}, {3, false, false}, {4, true, false},
                          {7, true, false},  {8, true, true},   {12, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iVersion);
        HostMemoryFiler filer;
        filer.setBuffer(OldRecord(c.iVersion, c.bTexts15To20, c.bFlag));
        NyxUnit read; // defaults, so texts the record lacks must be emptied
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_TRUE(filer.atEnd()) << "every item read, none past the record";
        std::string strExpected;
        for (int i = 1; i <= 20; ++i)
            strExpected += (i <= 14 || c.bTexts15To20 ? "a" + std::to_string(i) : std::string()) + "|";
        EXPECT_EQ(Texts(read), strExpected);
        EXPECT_EQ(read.unitValue1, 7);
        EXPECT_EQ(read.unitValue2, -8);
        EXPECT_EQ(read.unitFlag, c.bFlag) << "the flag as it was unless the record carries it";
    }
    // A version 3 record leaves a set flag alone.
    HostMemoryFiler filer;
    filer.setBuffer(OldRecord(3, false, false));
    NyxUnit read;
    read.unitFlag = true;
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_TRUE(read.unitFlag);
}

TEST_F(OrganiseRecords, UnitRecordRoundTripsEveryFieldThroughADrawingFile)
{
    NyxUnit filled;
    FillUnit(filled);
    NyxUnit defaults;
    for (NyxUnit* pWritten : {&filled, &defaults}) {
        HostMemoryFiler filer;
        ASSERT_EQ(pWritten->dwgOutFields(&filer), Acad::eOk);
        filer.rewind();
        AcDbObject base;
        base.AcDbObject::dwgInFields(&filer);
        Adesk::Int32 iVersion = 0;
        filer.readInt32(&iVersion);
        EXPECT_EQ(iVersion, 8) << "written with all twenty texts and the flag";
        filer.rewind();
        NyxUnit read;
        read.unitFlag = !pWritten->unitFlag;
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_TRUE(filer.atEnd());
        EXPECT_EQ(Texts(read), Texts(*pWritten));
        EXPECT_EQ(read.unitValue1, pWritten->unitValue1);
        EXPECT_EQ(read.unitValue2, pWritten->unitValue2);
        EXPECT_EQ(read.unitFlag, pWritten->unitFlag);
    }

    AcDbDatabase db;
    auto* pUnit = new NyxUnit;
    FillUnit(*pUnit);
    AddToNamed(db, ACRX_T("KEL_UNIT"), pUnit);
    DrawingFile file("unitrecord");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    NyxUnit* pRead = OpenOnly<NyxUnit>(*reopened);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(Texts(*pRead), Texts(filled));
    EXPECT_EQ(pRead->unitValue2, 12345);
    EXPECT_TRUE(pRead->unitFlag);
    pRead->close();
}

} // namespace
