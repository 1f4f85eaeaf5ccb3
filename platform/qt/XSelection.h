#pragma once
// Another program's clipboard on X, read over a connection of our own. Qt's reading
// blocks the window's thread for up to five seconds each time it asks an owner that does
// not answer, and it asks again for every check of a format; a paste could hold the
// window for most of a minute. Here the calls block only the thread that makes them (a
// worker, while the window waits responsively), each answer is waited for at most
// AnswerWait, and an owner that once let the wait run out is not asked again.

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <memory>
#include <string>

namespace platform::qt {

// Reasons a read fails, named for the user.
inline constexpr const char* kOwnerDidNotHandOver = "the other program did not hand over its picture";
inline constexpr const char* kOwnerStopped = "the other program stopped handing it over";
inline constexpr const char* kClipboardEmpty = "the clipboard holds no picture";

class XSelectionReader {
public:
    // Qt's own limit for one answer of another program.
    static constexpr std::chrono::milliseconds AnswerWait{5000};

    // display: as in DISPLAY; empty for the one DISPLAY names. Failure without a display.
    explicit XSelectionReader(const std::string& display = {}, std::chrono::milliseconds answerWait = AnswerWait);
    ~XSelectionReader();
    XSelectionReader(const XSelectionReader&) = delete;
    XSelectionReader& operator=(const XSelectionReader&) = delete;

    // The formats the clipboard's owner offers (the names of its targets). Failure with
    // one of the reasons above.
    QStringList Targets();
    // The clipboard's data in one of those formats, however the owner hands it over (at
    // once, or in pieces for large data). Failure with one of the reasons above.
    QByteArray Read(const QString& target);

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

} // namespace platform::qt
