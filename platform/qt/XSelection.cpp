#include "platform/qt/XSelection.h"

#include "platform/Failure.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace platform::qt {

namespace {

using Clock = std::chrono::steady_clock;

// More than any picture this program reads takes as a file: a larger offer is refused
// before it fills the memory.
constexpr qsizetype kMaxOffer = qsizetype{1} << 30;
// How often the owner is looked for while an answer is awaited: one that has gone
// answers nothing, and that need not cost the whole wait.
constexpr std::chrono::milliseconds kOwnerCheck{100};

template <class Reply>
struct Freed {
    Reply* reply;
    explicit Freed(Reply* r) : reply(r) {}
    ~Freed() { std::free(reply); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

enum class Waited { Got, TimedOut, OwnerGone };

} // namespace

struct XSelectionReader::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0, targets = 0, incr = 0, property = 0;
    std::chrono::milliseconds wait{};
    // Set once the owner let a wait run out: it is not asked again.
    std::string gaveUp;

    ~Connection()
    {
        if (c)
            xcb_disconnect(c);
    }

    xcb_atom_t Intern(const char* name) const
    {
        const Freed reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, std::uint16_t(std::char_traits<char>::length(name)), name), nullptr));
        if (!reply)
            throw Failure("the display does not answer");
        return reply->atom;
    }

    xcb_window_t Owner() const
    {
        const Freed reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
        return reply ? reply->owner : xcb_window_t{XCB_NONE};
    }

    // Waits for an event that `wanted` takes, until the deadline or until the owner goes.
    Waited WaitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted, xcb_window_t owner,
                   Clock::time_point deadline) const
    {
        xcb_flush(c);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                const bool taken = wanted(*event);
                std::free(event);
                if (taken)
                    return Waited::Got;
            }
            if (xcb_connection_has_error(c))
                throw Failure("the connection to the display was lost");
            if (Owner() != owner)
                return Waited::OwnerGone;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return Waited::TimedOut;
            pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&descriptor, 1, int(std::min(left, kOwnerCheck).count()));
        }
    }

    // The whole value of our property, which is then deleted; type NONE when it is not there.
    std::pair<xcb_atom_t, QByteArray> TakeProperty() const
    {
        QByteArray bytes;
        xcb_atom_t type = XCB_NONE;
        std::uint32_t offset = 0; // in 32-bit units
        for (;;) {
            const Freed reply(xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, 1u << 20), nullptr));
            if (!reply)
                throw Failure(kOwnerStopped);
            type = reply->type;
            const int length = xcb_get_property_value_length(reply.reply);
            if (bytes.size() + length > kMaxOffer)
                throw Failure("the picture is larger than this program reads");
            bytes.append(static_cast<const char*>(xcb_get_property_value(reply.reply)), length);
            if (reply->bytes_after == 0 || length == 0)
                break;
            offset += std::uint32_t(length) / 4;
        }
        xcb_delete_property(c, window, property);
        xcb_flush(c);
        return {type, bytes};
    }

    QByteArray Convert(xcb_atom_t target)
    {
        if (!gaveUp.empty())
            throw Failure(gaveUp);
        const xcb_window_t owner = Owner();
        if (owner == XCB_NONE)
            throw Failure(kClipboardEmpty);
        xcb_delete_property(c, window, property);
        xcb_convert_selection(c, window, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_atom_t answered = XCB_NONE;
        const auto notified = [this, &answered](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            if (notify.requestor != window)
                return false;
            answered = notify.property;
            return true;
        };
        switch (WaitFor(notified, owner, Clock::now() + wait)) {
        case Waited::Got: break;
        case Waited::TimedOut: gaveUp = kOwnerDidNotHandOver; throw Failure(gaveUp);
        case Waited::OwnerGone: throw Failure(kOwnerDidNotHandOver);
        }
        if (answered == XCB_NONE)
            throw Failure(kOwnerDidNotHandOver); // the owner declined this format
        auto [type, bytes] = TakeProperty();
        if (type != incr)
            return bytes;

        // Large data comes in pieces: each is a new value of the property once we have
        // deleted the last, and an empty value ends it. A new value seen before the
        // first piece may be the announcement just taken: its property is gone by now.
        QByteArray whole;
        const auto newValue = [this](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return change.window == window && change.atom == property && change.state == XCB_PROPERTY_NEW_VALUE;
        };
        for (;;) {
            switch (WaitFor(newValue, owner, Clock::now() + wait)) {
            case Waited::Got: break;
            case Waited::TimedOut: gaveUp = kOwnerStopped; throw Failure(gaveUp);
            case Waited::OwnerGone: throw Failure(kOwnerStopped);
            }
            auto [pieceType, piece] = TakeProperty();
            if (pieceType == XCB_NONE)
                continue;
            if (piece.isEmpty())
                return whole;
            if (whole.size() + piece.size() > kMaxOffer)
                throw Failure("the picture is larger than this program reads");
            whole += piece;
        }
    }
};

XSelectionReader::XSelectionReader(const std::string& display, std::chrono::milliseconds answerWait)
    : x_(std::make_unique<Connection>())
{
    x_->wait = answerWait;
    x_->c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(x_->c))
        throw Failure("there is no display to read the clipboard from");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_->c)).data;
    x_->window = xcb_generate_id(x_->c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE; // the pieces of large data
    xcb_create_window(x_->c, XCB_COPY_FROM_PARENT, x_->window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);
    x_->clipboard = x_->Intern("CLIPBOARD");
    x_->targets = x_->Intern("TARGETS");
    x_->incr = x_->Intern("INCR");
    x_->property = x_->Intern("TESSAMARK_CLIPBOARD");
}

XSelectionReader::~XSelectionReader() = default;

QStringList XSelectionReader::Targets()
{
    const QByteArray bytes = x_->Convert(x_->targets);
    std::vector<xcb_atom_t> atoms(std::size_t(bytes.size()) / sizeof(xcb_atom_t));
    std::copy_n(bytes.constData(), atoms.size() * sizeof(xcb_atom_t), reinterpret_cast<char*>(atoms.data()));
    // All questions first, then the answers: one round trip for the lot.
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(atoms.size());
    for (const xcb_atom_t atom : atoms)
        cookies.push_back(xcb_get_atom_name(x_->c, atom));
    QStringList names;
    for (const auto cookie : cookies) {
        const Freed reply(xcb_get_atom_name_reply(x_->c, cookie, nullptr));
        if (reply)
            names << QString::fromLatin1(xcb_get_atom_name_name(reply.reply),
                                         xcb_get_atom_name_name_length(reply.reply));
    }
    return names;
}

QByteArray XSelectionReader::Read(const QString& target)
{
    return x_->Convert(x_->Intern(target.toLatin1().constData()));
}

} // namespace platform::qt
