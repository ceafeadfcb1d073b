// Problem codes, their names, and the texts of a failed read.
#include "db/dbproblem.h"

#include "db/dbfiler.h"

const char* hostProblemCodeName(AcDb::ProblemCode code)
{
    switch (code) {
    case AcDb::kProblemNone:
        return "none";
    case AcDb::kProblemUnreadableFile:
        return "unreadable-file";
    case AcDb::kProblemNotADrawing:
        return "not-a-drawing";
    case AcDb::kProblemNewerVersion:
        return "newer-version";
    case AcDb::kProblemTruncatedFile:
        return "truncated-file";
    case AcDb::kProblemDamagedContainer:
        return "damaged-container";
    case AcDb::kProblemChecksumMismatch:
        return "checksum-mismatch";
    case AcDb::kProblemDamagedHeader:
        return "damaged-header";
    case AcDb::kProblemNullHandle:
        return "null-handle";
    case AcDb::kProblemDuplicateHandle:
        return "duplicate-handle";
    case AcDb::kProblemDamagedRecord:
        return "damaged-record";
    case AcDb::kProblemTrailingItems:
        return "trailing-items";
    case AcDb::kProblemTransformFailed:
        return "transform-failed";
    case AcDb::kProblemDamagedGraphics:
        return "damaged-graphics";
    case AcDb::kProblemOutOfMemory:
        return "out-of-memory";
    case AcDb::kProblemDanglingReference:
        return "dangling-reference";
    case AcDb::kProblemErasedReference:
        return "erased-reference";
    case AcDb::kProblemMissingRoot:
        return "missing-root";
    case AcDb::kProblemUnwritableRecord:
        return "unwritable-record";
    case AcDb::kProblemCannotOpen:
        return "cannot-open";
    case AcDb::kProblemMissingBody:
        return "missing-body";
    case AcDb::kProblemInvalidBody:
        return "invalid-body";
    case AcDb::kProblemEmptyBody:
        return "empty-body";
    case AcDb::kProblemBodyDrawnAsEdges:
        return "body-drawn-as-edges";
    }
    return "unknown";
}

std::string HostReadFailure::itemLabel() const
{
    if (itemIndex < 0)
        return std::string();
    std::string label = "item " + std::to_string(itemIndex);
    if (itemType != 0)
        label += std::string(" (") + AcDb::filerItemTypeName(static_cast<AcDb::FilerItemType>(itemType)) + ")";
    return label;
}

std::string HostReadFailure::text() const
{
    const std::string label = itemLabel();
    return label.empty() ? detail : label + ": " + detail;
}

std::string HostReadFailure::placedText() const
{
    std::string where = "item " + std::to_string(itemIndex) + " at byte " + std::to_string(offset);
    if (itemType != 0)
        where += std::string(" (") + AcDb::filerItemTypeName(static_cast<AcDb::FilerItemType>(itemType)) + ")";
    return where + ": " + detail;
}

void hostAddProblem(HostFileReport& report, AcDb::ProblemCode code, Adesk::UInt64 handle,
                    const std::u16string& className, std::string item, std::string reason)
{
    HostFileProblem p;
    p.code = code;
    p.detail = std::move(reason);
    p.handle = AcDbHandle(handle);
    p.className = className;
    p.item = std::move(item);
    report.problems.push_back(std::move(p));
}

void hostAddProblem(HostFileReport& report, Adesk::UInt64 handle, const std::u16string& className, std::string item,
                    const HostProblemResult& problem)
{
    hostAddProblem(report, problem.code, handle, className, std::move(item), problem.detail);
}

void hostAddProblem(HostFileReport& report, Adesk::UInt64 handle, const std::u16string& className,
                    const HostReadFailure& failure)
{
    HostFileProblem p;
    p.code = failure.code;
    p.detail = failure.detail;
    p.handle = AcDbHandle(handle);
    p.className = className;
    p.item = failure.itemLabel();
    p.itemIndex = failure.itemIndex;
    p.itemType = failure.itemType;
    report.problems.push_back(std::move(p));
}
