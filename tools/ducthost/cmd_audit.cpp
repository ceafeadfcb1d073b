// `ducthost audit`: the host's audit of the file (damaged records, ids that point nowhere), a
// check of every solid and surface body, and the proxies with the application that would
// enable them. Exit status 1 when a problem was found, with a line per problem.
#include <CLI/CLI.hpp>
#include <iostream>

#include "brep/dbsol3d.h"
#include "commands.h"
#include "help.h"
#include "db/dbaudit.h"
#include "drawing.h"
#include "eachdrawing.h"
#include "jsonout.h"
#include "progress.h"
#include "recordclass.h"
#include "session.h"
#include "status.h"
#include "text/codepage.h"

namespace {

// Audits one drawing in two passes and gathers everything found in one result. The first pass
// takes the problems the host finds in the file on disk; the second opens each object of the
// loaded database, checks solid and surface bodies, and notes proxies. Both passes append to the
// same problem list, and that list alone decides the exit status. The result is then either turned
// into JSON or printed as text, so both forms report the same findings.
struct Problem {
    std::string handle;
    std::string className;
    std::string item;
    std::string reason;
    AcDb::ProblemCode code;
};

// Bodies and proxies are kept as ready JSON rows, which the text printer reads back by key, so a
// key renamed where a row is built must be renamed in printAudit too. Problems stay typed because
// their code is turned into a name only for JSON.
struct AuditResult {
    std::vector<Problem> problems;
    nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
    nlohmann::ordered_json proxies = nlohmann::ordered_json::array();
};

// A body that is not valid, with the host's reason when it has one.
std::string notValid(const std::string& why)
{
    return why.empty() ? "the body is not valid" : "the body is not valid: " + why;
}

void checkBody(const AcDbObject* obj, const RecordClass& rc, AuditResult& result)
{
    const std::string handle = obj->handle().asHex();
    if (const AcDb3dSolid* solid = AcDb3dSolid::cast(obj)) {
        double volume = 0.0;
        const bool valid = !solid->isNull() && solid->checkValid();
        const Acad::ErrorStatus es = solid->getVolume(volume);
        result.bodies.push_back({{"handle", handle}, {"class", rc.name}, {"valid", valid}, {"volume", volume}});
        if (solid->isNull())
            result.problems.push_back({handle, rc.name, "body", "the solid has no body", AcDb::kProblemMissingBody});
        else if (!valid)
            result.problems.push_back(
                {handle, rc.name, "body", notValid(solid->hostBodyProblem().detail), AcDb::kProblemInvalidBody});
        else if (es != Acad::eOk || !(volume > 0.0))
            result.problems.push_back(
                {handle, rc.name, "body", "the body has no volume (" + statusText(es) + ")", AcDb::kProblemEmptyBody});
        else if (const HostResult drawn = solid->hostBodyProblem(); drawn.failed())
            result.problems.push_back({handle, rc.name, "body", "the body is drawn as its edges: " + drawn.detail,
                                       AcDb::kProblemBodyDrawnAsEdges});
    } else if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(obj)) {
        double area = 0.0;
        const bool valid = !surface->isNull() && surface->checkValid();
        const Acad::ErrorStatus es = surface->getArea(area);
        result.bodies.push_back({{"handle", handle}, {"class", rc.name}, {"valid", valid}, {"area", area}});
        if (surface->isNull())
            result.problems.push_back({handle, rc.name, "body", "the surface has no body", AcDb::kProblemMissingBody});
        else if (!valid)
            result.problems.push_back(
                {handle, rc.name, "body", notValid(surface->hostBodyProblem().detail), AcDb::kProblemInvalidBody});
        else if (es != Acad::eOk || !(area > 0.0))
            result.problems.push_back(
                {handle, rc.name, "body", "the surface has no area (" + statusText(es) + ")", AcDb::kProblemEmptyBody});
    }
}

AuditResult audit(const HostSession& session, AcDbDatabase* db)
{
    AuditResult result;
    // The drawing as the session read it: reading the file again would hold it twice.
    HostFileReport report = session.readReport(db);
    hostAuditReadDrawing(db, report);
    for (const HostFileProblem& p : report.problems)
        result.problems.push_back({p.handle.asHex(), hostWideToUtf8(p.className), p.item, p.detail, p.code});
    const std::vector<AcDbObjectId> ids = db->allObjectIds();
    Progress progress("auditing", ids.size());
    for (const AcDbObjectId& id : ids) {
        Acad::ErrorStatus es = Acad::eOk;
        const OpenObject obj(id, AcDb::kForRead, es);
        if (!obj) {
            result.problems.push_back(
                {id.handle().asHex(), "", "", "cannot be opened (" + statusText(es) + ")", AcDb::kProblemCannotOpen});
            continue;
        }
        const RecordClass rc = recordClassOf(obj.get());
        checkBody(obj.get(), rc, result);
        if (rc.proxy)
            result.proxies.push_back(
                {{"handle", id.handle().asHex()}, {"class", rc.name}, {"application", rc.appName}});
        progress.step();
    }
    return result;
}

nlohmann::ordered_json auditJson(const AuditResult& result)
{
    nlohmann::ordered_json problems = nlohmann::ordered_json::array();
    for (const Problem& p : result.problems)
        problems.push_back({{"handle", p.handle},
                            {"class", p.className},
                            {"item", p.item},
                            {"reason", p.reason},
                            {"code", hostProblemCodeName(p.code)}});
    return {{"clean", result.problems.empty()},
            {"problems", problems},
            {"bodies", result.bodies},
            {"proxies", result.proxies}};
}

void printAudit(const AuditResult& result)
{
    // An empty class prints as "?" and an empty item is left out with its space, so a record 2F
    // that cannot be opened gives "problem 2F ?: cannot be opened (...)".
    for (const Problem& p : result.problems)
        std::cout << "problem " << p.handle << " " << (p.className.empty() ? "?" : p.className)
                  << (p.item.empty() ? "" : " " + p.item) << ": " << p.reason << "\n";
    for (const auto& b : result.bodies)
        std::cout << "body " << b["handle"].get<std::string>() << " " << b["class"].get<std::string>()
                  << (b["valid"].get<bool>() ? " valid" : " not valid") << "\n";
    for (const auto& p : result.proxies)
        std::cout << "proxy " << p["handle"].get<std::string>() << " " << p["class"].get<std::string>()
                  << " enabled by " << p["application"].get<std::string>() << "\n";
    std::cout << (result.problems.empty() ? "clean" : std::to_string(result.problems.size()) + " problems") << "\n";
}

} // namespace

void addAuditCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "audit");
    addEachDrawingArguments(cmd, runner, [](HostSession& session, AcDbDatabase* db, const std::string&, bool json) {
        const AuditResult audited = audit(session, db);
        DrawingResult result;
        result.status = audited.problems.empty() ? 0 : 1;
        if (json)
            result.json = auditJson(audited);
        else
            printAudit(audited);
        return result;
    });
}
