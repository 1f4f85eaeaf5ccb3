#include "platform/qt/PrintService.h"

#include <cups/cups.h>

#include <memory>

namespace platform::qt {

PrintServiceState ProbePrintService(int limitMs)
{
    // The server is read afresh each time, as a new configuration or CUPS_SERVER would
    // be by a program started now; Qt's look-up on this thread then asks the same one.
    cupsSetServer(nullptr);
    int cancel = 0;
    const std::unique_ptr<http_t, decltype(&httpClose)> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, limitMs, &cancel), httpClose);
    if (!http)
        return PrintServiceState::NotRunning;

    bool gaveUp = false;
    httpSetTimeout(
        http.get(), limitMs / 1000.0,
        [](http_t*, void* flag) {
            *static_cast<bool*>(flag) = true;
            return 0; // stop waiting
        },
        &gaveUp);
    // The default destination: a question every CUPS answers without a password.
    ipp_t* response = cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    ippDelete(response);
    return gaveUp ? PrintServiceState::NoAnswer : PrintServiceState::Answers;
}

} // namespace platform::qt
