// The list() output of the host entities on the command line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/dbents.h"
#include "ed/ed.h"
#include "test_ents_support.h"

namespace {

using P = AcGePoint3d;

// Captures the command line for the life of the fixture.
class EntityList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Text is appended, not assigned, because one list() call may write in several pieces. The
        // lambda keeps a pointer to this fixture, so the sink must not outlive it.
        hostSetCommandLineSink([this](const std::string& text) { m_output += text; });
    }
    // Runs even when an assertion has ended the test early, so the sink never points to a
    // destroyed fixture.
    void TearDown() override { hostResetCommandLineSink(); }

    std::string listed(const AcDbEntity& ent)
    {
        // Clearing first keeps the output of an earlier call out of this one.
        m_output.clear();
        ent.list();
        return m_output;
    }
    // The text AcDbEntity::list prints, which every entity's list starts with.
    std::string common(const AcDbEntity& ent)
    {
        m_output.clear();
        // The qualified name bypasses virtual dispatch, so the base version runs even for a
        // derived entity.
        ent.AcDbEntity::list();
        return m_output;
    }

    // Shared by both helpers. They return copies, so a later call does not disturb text already
    // fetched.
    std::string m_output;
};

TEST_F(EntityList, CommonDataFirstThenOwnValues)
{
    struct Case {
        const char* name;
        std::unique_ptr<AcDbEntity> ent;
        std::vector<std::string> lines;
    };
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, AcGePoint2d(1, 2));
    pl->addVertexAt(1, AcGePoint2d(3, 4), 0.5);
    pl->setClosed(true);
    auto text = std::make_unique<AcDbText>(P(1, 2, 0), u"Tag", AcDbObjectId::kNull, 2.5);
    std::vector<Case> cases;
    cases.push_back(
        {"circle",
         std::make_unique<AcDbCircle>(P(10, 20, 0), AcGeVector3d(0, 0, 1), 5.0),
         {"          Center point, X=  10.0000  Y=  20.0000  Z=   0.0000\n", "                Radius    5.0000\n"}});
    cases.push_back(
        {"line",
         std::make_unique<AcDbLine>(P(1, 2, 3), P(4, 6, 3)),
         {"            from point, X=   1.0000  Y=   2.0000  Z=   3.0000\n",
          "              to point, X=   4.0000  Y=   6.0000  Z=   3.0000\n", "              Length =    5.0000\n"}});
    cases.push_back(
        {"arc",
         std::make_unique<AcDbArc>(P(0, 0, 0), 2.0, entstest::kPi / 2.0, entstest::kPi),
         {"          center point, X=   0.0000  Y=   0.0000  Z=   0.0000\n", "                radius    2.0000\n",
          "           start angle   90.0000\n", "             end angle  180.0000\n"}});
    cases.push_back({"point",
                     std::make_unique<AcDbPoint>(P(-1.5, 0, 2)),
                     {"              at point, X=  -1.5000  Y=   0.0000  Z=   2.0000\n"}});
    cases.push_back(
        {"polyline",
         std::move(pl),
         {"                       Closed\n", "              at point, X=   1.0000  Y=   2.0000  Z=   0.0000\n",
          "              at point, X=   3.0000  Y=   4.0000  Z=   0.0000\n"}});
    cases.push_back({"text", std::move(text), {"                height    2.5000\n", "                  text Tag\n"}});
    for (const Case& c : cases) {
        const std::string out = listed(*c.ent);
        const std::string head = common(*c.ent);
        EXPECT_FALSE(head.empty()) << c.name;
        EXPECT_EQ(out.rfind(head, 0), 0u) << c.name << ":\n" << out;
        std::size_t from = head.size();
        for (const std::string& line : c.lines) {
            const std::size_t at = out.find(line, from);
            EXPECT_NE(at, std::string::npos) << c.name << " lacks\n" << line << "in\n" << out;
            if (at != std::string::npos)
                from = at + line.size();
        }
    }
}

} // namespace
