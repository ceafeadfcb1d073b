// The host's one internal result: the code a caller tells a failure by, and its detail.
//
// The host's own functions answer one (or fill one) where they can fail, in place of a flag and a
// message; a result handed on keeps its code, and the API's functions return the status it holds.
// The detail is the fact alone ("No space left on device", "found double"), without the subject
// the caller knows (the file, the plug-in, the entity): the line a person reads is made from code
// and detail by the program at the command line's edge.
#pragma once
#include <string>
#include <utility>
#include "rx/adesk.h"

// Code: the API's Acad::ErrorStatus, or the drawing reader's AcDb::ProblemCode; the zero value of
// either (eOk, kProblemNone) is success.
template <typename Code>
struct [[nodiscard]] HostResultOf {
    Code code{};
    std::string detail; // empty on success

    bool ok() const { return code == Code{}; }
    bool failed() const { return code != Code{}; }
};

// A result in the API's statuses.
using HostResult = HostResultOf<Acad::ErrorStatus>;

template <typename Code>
HostResultOf<Code> hostFailure(Code code, std::string detail)
{
    return HostResultOf<Code>{code, std::move(detail)};
}
