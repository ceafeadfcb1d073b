// The exchange library's entry point, looked up by hostkit when the first export runs.
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Standard_Failure.hxx>
#include "exchange/exchange.h"

namespace {

// The exchange writers report progress through the default messenger; the host's command line
// is not the place for it.
void silenceModellerMessages()
{
    static const bool silenced = []() {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        return true;
    }();
    (void)silenced;
}

} // namespace

namespace hostexchange {

std::string oneLineName(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return out;
}

} // namespace hostexchange

extern "C" __attribute__((visibility("default"))) Acad::ErrorStatus hostkitExchangeWrite(const HostExchangeJob* job)
{
    if (job == nullptr || job->path == nullptr || *job->path == '\0' || job->parts.empty())
        return Acad::eInvalidInput;
    try {
        silenceModellerMessages();
        return job->format == HostBodyExportFormat::kStep ? hostexchange::writeStep(*job)
                                                          : hostexchange::writeStl(*job);
    } catch (const Standard_Failure&) {
        return Acad::eGeneralModelingFailure;
    } catch (...) {
        return Acad::eGeneralModelingFailure;
    }
}
