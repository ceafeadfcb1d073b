// End-to-end tests of the length unit exports declare: drawings in inches and in millimetres,
// told by the host's INSUNITS or by the design application's units record (a proxy when only
// the enabler is loaded), read back by ezdxf and by the modeller's STEP reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>

#include "brep/dbsol3d.h"
#include "db/dbdatabase.h"
#include "db/dbdict.h"
#include "db/dbsymtb.h"
#include "process.h"
#include "rx/rxdict.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// The design application's units record as its class files it (docs/drawing-format.md), made
// here so that the enabler alone meets it as a proxy.
class UnitsRecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(UnitsRecord);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override
    {
        assertReadEnabled();
        AcDbObject::dwgOutFields(filer);
        filer->writeInt32(8); // record version
        filer->writeInt32(m_units);
        filer->writeInt32(0); // option
        for (const ACHAR* text : {ACRX_T("Millimetres"), ACRX_T(""), ACRX_T("")})
            filer->writeString(text);
        return filer->filerStatus();
    }
    Adesk::Int32 m_units = 1;
};
AcRxClass* UnitsRecord::desc() { return AcRxClass::cast(acrxClassDictionary()->at(ACRX_T("NyDrawingUnits"))); }
AcRxClass* UnitsRecord::isA() const { return UnitsRecord::desc(); }

// A 2 x 3 x 4 box, with INSUNITS, the linear units and precision and, when asked for, a units
// record.
void writeDrawing(const std::string& path, int insunits, int recordUnits, int lunits, int luprec)
{
    AcDbDatabase db(true);
    db.setInsunits(insunits);
    db.setLunits(lunits);
    db.setLuprec(luprec);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    table->close();
    auto* box = new AcDb3dSolid();
    ASSERT_EQ(box->createBox(2, 3, 4), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, box), Acad::eOk);
    box->close();
    ms->close();
    if (recordUnits >= 0) {
        AcDbDictionary* root = nullptr;
        ASSERT_EQ(db.getNamedObjectsDictionary(root, AcDb::kForWrite), Acad::eOk);
        auto* dict = new AcDbDictionary;
        ASSERT_EQ(root->setAt(ACRX_T("KEL_DRAWUNIT_DICTIONARY"), dict, id), Acad::eOk);
        root->close();
        auto* record = new UnitsRecord;
        record->m_units = recordUnits;
        ASSERT_EQ(dict->setAt(ACRX_T("GLOBAL_DOC_DRAWUNITS"), record, id), Acad::eOk);
        record->close();
        dict->close();
    }
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
}

class ExportUnitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        newAcRxClass(
            ACRX_T("NyDrawingUnits"), ACRX_T("AcDbObject"), 27, 50, 895,
            []() -> AcRxObject* { return new UnitsRecord; }, ACRX_T("KELFITTING"), ACRX_T("ReRezIvo"));
        char dirTemplate[] = "/tmp/ducthost-units-XXXXXX";
        ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
        s_dir = dirTemplate;
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_dir, ec);
        delete acrxClassDictionary()->remove(ACRX_T("NyDrawingUnits"));
    }
    static std::string path(const std::string& name) { return s_dir + "/" + name; }
    static ProcessResult ducthost(const std::vector<std::string>& args)
    {
        return runProcess(ducttest::programFolder() + "/ducthost", args);
    }

    // One folder serves the whole suite, so file names within it must differ; the test numbers its
    // drawings for that.
    static std::string s_dir;
};
std::string ExportUnitsTest::s_dir;

// Sizes stay zero when the file cannot be read, so a failed read shows up as a wrong volume in the
// caller.
struct StepSize {
    double volume = 0.0;
    double dx = 0.0, dy = 0.0, dz = 0.0;
};

// The STEP file as the modeller's reader sees it, converted into `unit`.
StepSize readStep(const std::string& path, const char* unit)
{
    StepSize size;
    STEPControl_Reader reader;
    // This is a process-wide setting that the reader consults when it converts lengths, so it is
    // set before the file is read, and it stays in force for later readers.
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return size;
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    // With no density given, the mass that VolumeProperties gathers is the volume in cubic units
    // of the chosen length.
    size.volume = props.Mass();
    Bnd_Box box;
    // The two false flags leave out the triangulation and the shape's tolerances. A box widened by
    // tolerances could miss the 1e-6 limits the test sets.
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    size.dx = x1 - x0;
    size.dy = y1 - y0;
    size.dz = z1 - z0;
    return size;
}

TEST_F(ExportUnitsTest, DxfAndStepDeclareTheDrawingsUnit)
{
    struct Case {
        const char* name;
        int insunits;
        int recordUnits; // -1: no units record
        bool load;       // with the design application, which reads the record itself
        bool millimetres;
    };
    const Case cases[] = {
        {"inches by INSUNITS", 1, -1, false, false},
        {"millimetres by INSUNITS", 4, -1, false, true},
        {"millimetres by the record, a proxy", 1, 1, false, true},
        {"millimetres by the record, read by its class", 1, 1, true, true},
        {"inches by the record over INSUNITS", 4, 0, false, false},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = path("d" + std::to_string(++serial) + ".drw");
        // The linear units and precision differ from case to case; the DXF header follows them.
        const int lunits = 1 + serial % 5, luprec = serial + 1;
        writeDrawing(drawing, c.insunits, c.recordUnits, lunits, luprec);
        std::vector<std::string> prefix;
        if (c.load)
            prefix = {"--load", ducttest::programFolder() + "/designapp.so"};
        const auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), prefix.begin(), prefix.end());
            return ducthost(args);
        };

        const std::string dxf = drawing + ".dxf";
        ASSERT_EQ(run({"export", drawing, "--dxf", dxf}).exitCode, 0);
        const ProcessResult py =
            runProcess("/usr/bin/python3", {"-c",
                                            "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                            "print(doc.header.get('$INSUNITS'), doc.header.get('$MEASUREMENT'),\n"
                                            "      doc.header.get('$LUNITS'), doc.header.get('$LUPREC'))\n",
                                            dxf});
        ASSERT_EQ(py.exitCode, 0) << py.err;
        EXPECT_EQ(py.out, std::string(c.millimetres ? "4 1 " : "1 0 ") + std::to_string(lunits) + " " +
                              std::to_string(luprec) + "\n");

        const std::string step = drawing + ".step";
        const ProcessResult r = run({"export", drawing, "--step", step});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // In the drawing's own unit the box is 2 x 3 x 4; in the other one it is not.
        const StepSize same = readStep(step, c.millimetres ? "MM" : "INCH");
        EXPECT_NEAR(same.volume, 24.0, 1e-6);
        EXPECT_NEAR(same.dx, 2.0, 1e-6);
        EXPECT_NEAR(same.dy, 3.0, 1e-6);
        EXPECT_NEAR(same.dz, 4.0, 1e-6);
        const double factor = c.millimetres ? 1.0 / 25.4 : 25.4;
        EXPECT_NEAR(readStep(step, c.millimetres ? "INCH" : "MM").dz, 4.0 * factor, 1e-6 * factor);
    }
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
}

} // namespace
