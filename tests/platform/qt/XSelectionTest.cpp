// Another program's clipboard read over our own X connection, against real owners: xclip,
// and an owner of our own that stops half-way, on an Xvfb display of the test's own.

#include "platform/qt/XSelection.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using platform::Failure;
using platform::qt::XSelectionReader;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// An X server for the whole run, on a display number it picks itself (so that runs side
// by side cannot take the same one), named in DISPLAY for the reader and for xclip.
class XServer final : public ::testing::Environment {
public:
    // Starts Xvfb and blocks until it reports the display it picked, then sets DISPLAY so every
    // later connection in this process and in child programs reaches it.
    void SetUp() override
    {
        // The child writes the display number into this pipe, and the parent reads it from the
        // other end.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        // If exec fails, the child leaves with 127 and writes nothing. The pipe then reaches end
        // of file with no number, and the assertion below stops the run.
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: the server would start afresh, refusing clients, each time the
            // last one leaves, as between two owners.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                     "640x480x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The write end was closed in the parent above. Without that, a dead Xvfb would leave this
        // read waiting forever instead of reaching end of file.
        std::string number;
        char c = 0;
        // Xvfb writes the number and a newline only once it accepts clients, so nothing connects
        // too early.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    void TearDown() override
    {
        // Only a fork that succeeded leaves a child to stop. waitpid reaps it so no zombie
        // outlives the run.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};
// Registering at static initialisation makes gtest call SetUp before the first test and TearDown
// after the last. gtest takes ownership of the environment.
const auto* const server = ::testing::AddGlobalTestEnvironment(new XServer);

QByteArray RandomBytes(qsizetype size)
{
    // A fixed seed gives the same bytes for a given size on every call, so a failure repeats from
    // run to run.
    std::mt19937 random(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// xclip serving the bytes as image/png until it is killed.
class XclipOwner {
public:
    // Writes the bytes to a file for xclip to read. It returns only once a separate reader sees
    // image/png among the targets, or after 10 seconds with a test failure.
    XclipOwner(const QTemporaryDir& dir, const QByteArray& bytes)
    {
        const QString path = dir.filePath("offered");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        xclip_.start("xclip", {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path});
        EXPECT_TRUE(xclip_.waitForStarted());
        // Owned once it names its formats.
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            try {
                // Each try uses a fresh reader. A Failure, thrown while xclip does not yet own the
                // clipboard, only means another try.
                if (XSelectionReader().Targets().contains("image/png"))
                    return;
            } catch (const Failure&) {
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "xclip did not take the clipboard";
    }
    // SIGKILL also ends an owner frozen by Stop, so the wait for it to finish returns.
    ~XclipOwner()
    {
        ::kill(pid_t(xclip_.processId()), SIGKILL);
        xclip_.waitForFinished();
    }
    // The frozen xclip keeps owning the clipboard but answers no request.
    void Stop() { ::kill(pid_t(xclip_.processId()), SIGSTOP); }

private:
    QProcess xclip_;
};

// Returns the Failure's message. It returns "(read)" when the call succeeds, so a wrong success
// shows in the comparison.
std::string ReasonOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "(read)";
}

} // namespace

TEST(XSelectionTest, HandsOverWhatTheOwnerOffersWholeInPiecesCutShortOrEmpty)
{
    QTemporaryDir dir;
    const QByteArray large = RandomBytes(16 << 20); // handed over in pieces
    // The offers are 16,777,216 bytes, their first 1000 bytes, and nothing at all.
    const QByteArray offers[] = {large, large.left(1000), {}};
    for (const QByteArray& offered : offers) {
        SCOPED_TRACE(offered.size());
        XclipOwner owner(dir, offered);
        XSelectionReader reader;
        const QStringList targets = reader.Targets();
        EXPECT_TRUE(targets.contains("image/png")) << targets.join(' ').toStdString();
        EXPECT_TRUE(reader.Read("image/png") == offered);
    }
}

TEST(XSelectionTest, AnOwnerThatNeverAnswersIsWaitedForOnceAndNamed)
{
    QTemporaryDir dir;
    XclipOwner owner(dir, RandomBytes(1000));
    owner.Stop();
    // The reader is given 1000ms, and the checks below expect one wait of about that length.
    XSelectionReader reader({}, 1000ms);
    auto start = Clock::now();
    EXPECT_EQ(ReasonOf([&] { reader.Targets(); }), "the other program did not hand over its picture");
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 900ms); // the wait is counted in whole milliseconds
    EXPECT_LT(waited, 2000ms);
    // Not asked again: no second wait.
    start = Clock::now();
    EXPECT_EQ(ReasonOf([&] { reader.Read("image/png"); }), "the other program did not hand over its picture");
    // Once the owner has failed to answer, the reader fails again at once instead of waiting
    // another second.
    EXPECT_LT(Clock::now() - start, 200ms);
}

TEST(XSelectionTest, AnOwnerThatStopsHalfWayOrHoldsNothingIsNamed)
{
    // With no program owning the clipboard, the reader names that instead of waiting.
    EXPECT_EQ(ReasonOf([] { XSelectionReader().Targets(); }), "the clipboard holds no picture");

    // An owner that starts to hand over large data in pieces, sends one and goes away.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // An unmapped 1x1 input-only window is enough to own the selection and to receive the
    // requests.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    // Creates the atom if it does not exist, and frees the reply xcb allocated.
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    };
    const xcb_atom_t clipboard = atom("CLIPBOARD"), targets = atom("TARGETS"), incr = atom("INCR"),
                     png = atom("image/png");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);
    // From here on, only this thread uses the connection. Disconnecting at its end destroys the
    // window and so ends the ownership the reader is waiting on.
    std::thread ownerThread([&] {
        xcb_window_t requestor = 0;
        xcb_atom_t property = 0;
        int piecesAsked = 0;
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            // The high bit marks events sent with SendEvent, so it is masked off before the type
            // is compared.
            const int type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                requestor = request->requestor;
                property = request->property;
                // Two 32-bit atoms: TARGETS itself and image/png.
                if (request->target == targets) {
                    const xcb_atom_t list[] = {targets, png};
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32, 2, list);
                } else {
                    // Announce the pieces, and hear when the reader takes each.
                    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    // The change notifications for the reader's window come to this connection, so
                    // the owner hears each deletion by which the reader asks for the next piece.
                    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &events);
                    const std::uint32_t size = 1 << 20;
                    // An INCR property whose single value is the announced size, here 1048576
                    // bytes.
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, incr, 32, 1, &size);
                }
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.requestor = requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = property;
                // With an event mask of 0, the notification goes to the client that created the
                // requestor window.
                xcb_send_event(c, 0, requestor, 0, reinterpret_cast<const char*>(&notify));
                xcb_flush(c);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                // The first deletion follows the reader taking the INCR property, so it gets one
                // 4000-byte piece. The second deletion asks for a piece that is never sent.
                if (change->window == requestor && change->atom == property && change->state == XCB_PROPERTY_DELETE
                    && ++piecesAsked == 1) {
                    const QByteArray piece = RandomBytes(4000);
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, png, 8,
                                        std::uint32_t(piece.size()), piece.constData());
                    xcb_flush(c);
                } else if (piecesAsked == 2) {
                    // Freed here because the break skips the free at the loop's end.
                    std::free(event);
                    break; // the second piece never comes: the owner goes
                }
            }
            std::free(event);
        }
        xcb_disconnect(c);
    });

    XSelectionReader reader({}, 3000ms);
    EXPECT_TRUE(reader.Targets().contains("image/png"));
    const auto start = Clock::now();
    // Targets succeeded, so this failure comes from the INCR transfer cut short, not from an owner
    // missing from the start.
    EXPECT_EQ(ReasonOf([&] { reader.Read("image/png"); }), "the other program stopped handing it over");
    EXPECT_LT(Clock::now() - start, 1500ms) << "an owner that has gone is not waited for";
    ownerThread.join();
}
