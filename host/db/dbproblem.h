// Problems found while reading or auditing a drawing, as codes with their fields: a caller
// tells one kind from another by its code, never by its text.
#pragma once
#include <string>
#include <vector>
#include "db/dbid.h"
#include "rx/hostresult.h"

namespace AcDb {
enum ProblemCode {
    kProblemNone = 0,
    kProblemUnreadableFile,   // the file cannot be read at all
    kProblemNotADrawing,      // empty, or not this host's magic number
    kProblemNewerVersion,     // a format version this host does not know
    kProblemTruncatedFile,    // the container ends before its last part
    kProblemDamagedContainer, // framing of the container: class index, end marker, bytes after it
    kProblemChecksumMismatch,
    kProblemDamagedHeader,   // a header variable that does not read as written
    kProblemNullHandle,      // an object filed under handle 0
    kProblemDuplicateHandle, // a handle filed twice
    kProblemDamagedRecord,   // a record its class cannot read (kept as a proxy)
    kProblemTrailingItems,   // items after what the class reads (kept as a proxy)
    kProblemTransformFailed, // a proxy's pending transform its class refused
    kProblemDamagedGraphics, // proxy graphics that do not decode
    kProblemOutOfMemory,
    kProblemDanglingReference, // a handle that holds no object
    kProblemErasedReference,   // a handle whose object was erased
    kProblemMissingRoot,       // block table, model space, a root dictionary missing or damaged
    kProblemUnwritableRecord,  // a record that cannot be written back
    kProblemCannotOpen,        // an object that does not open
    kProblemMissingBody,       // a solid or surface without a body
    kProblemInvalidBody,       // a body that fails the modeller's checks
    kProblemEmptyBody,         // a body without volume (area for a surface)
    kProblemBodyDrawnAsEdges,  // a body whose mesh went past the host's bounds
};
} // namespace AcDb

// The code's stable name for scripts and JSON ("damaged-record").
const char* hostProblemCodeName(AcDb::ProblemCode code);

// The host's result (rx/hostresult.h) in the reader's problem codes.
using HostProblemResult = HostResultOf<AcDb::ProblemCode>;

// The first failed read of a filer or of the container: its code and detail ("found double",
// "cut off (4 bytes needed, 2 left)"), and which item (its index among the record's items, where
// its tag lies, its type when known).
struct [[nodiscard]] HostReadFailure : HostProblemResult {
    int itemIndex = -1;     // -1: about no one item
    int itemType = 0;       // an AcDb::FilerItemType; 0 when not known
    std::size_t offset = 0; // of the item's tag within the record
    // "item 4 (int32)", "item 4" when the type is not known, "" when about no item.
    std::string itemLabel() const;
    // "item 4 (int32): found double"; the detail alone when about no item.
    std::string text() const;
    // The same placed by byte, for a record split into its items: "item 4 at byte 20 (string):
    // cut off".
    std::string placedText() const;
};

// What reading a drawing found: one per problem, its code and detail with the handle, class and
// item it is about.
struct HostFileProblem : HostProblemResult {
    AcDbHandle handle;
    std::u16string className;
    std::string item;   // "item 7 (int32)" or empty when not about one item
    int itemIndex = -1; // the item's index and type, as in HostReadFailure
    int itemType = 0;
};
struct HostFileReport {
    std::vector<HostFileProblem> problems;
    int proxyCount = 0;
};

// Adds a problem about an object (handle 0: about the drawing) and no one item.
void hostAddProblem(HostFileReport& report, AcDb::ProblemCode code, Adesk::UInt64 handle,
                    const std::u16string& className, std::string item, std::string reason);
// Adds a problem about an object and one item (or none: ""), with the result's code and detail.
void hostAddProblem(HostFileReport& report, Adesk::UInt64 handle, const std::u16string& className, std::string item,
                    const HostProblemResult& problem);
// Adds the problem of a failed read of the object's record.
void hostAddProblem(HostFileReport& report, Adesk::UInt64 handle, const std::u16string& className,
                    const HostReadFailure& failure);
