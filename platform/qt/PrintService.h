#pragma once
// The system's print service (CUPS), asked whether it is there before Qt is: Qt's own
// look-ups wait as long as the service keeps a connection open, minutes for one that
// took it and never answers.

namespace platform::qt {

enum class PrintServiceState {
    Answers,
    NotRunning, // nothing takes the connection
    NoAnswer,   // it takes the connection, then says nothing within the limit
};

// Asks the print service that Qt would use (CUPS_SERVER, the client's configuration, or
// the local one) a question it answers at once when it runs. Blocks for at most about
// twice limitMs: call it away from the window's thread.
PrintServiceState ProbePrintService(int limitMs);

} // namespace platform::qt
