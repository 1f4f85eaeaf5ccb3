/*
 * Filters SVG text tag by tag, copying everything except what cannot be drawn in bounded time and
 * memory. Guard::Run scans for '<' and copies text, comments, CDATA and declarations as they
 * stand; it parses each tag with a small scanner rather than a full XML parser. The root svg
 * element must come first and fixes scale_, the pixels per unit. Each later element's transform is
 * composed onto its parent's on a stack and then checked by Drawable against the limits. A refused
 * element is skipped with everything inside it, and a dash pattern too fine for its path loses its
 * stroke-dasharray.
 */
#include "SvgGuard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace metafile {

namespace {

// x' = a x + c y + e, y' = b x + d y + f, as SVG writes matrix(a b c d e f).
struct Affine {
    // Defaults to the identity, which is also what an unknown transform function yields.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // inner acts first: translate(10 0).Then(scale(2)) gives a = 2 and e = 10, so x maps to 2x +
    // 10. This is the order in which a parent's transform wraps a child's.
    Affine Then(const Affine& inner) const // this applied after inner
    {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    // The most a unit of length can grow under the transform.
    double Norm() const { return std::max(std::fabs(a) + std::fabs(c), std::fabs(b) + std::fabs(d)); }
    // The larger translation; Extent scales it to pixels along with everything else.
    double Shift() const { return std::max(std::fabs(e), std::fabs(f)); }
    bool Finite() const
    {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e)
               && std::isfinite(f);
    }
};

bool IsNumberStart(char ch)
{
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == 'n' || ch == 'i' || ch == 'N' || ch == 'I';
}

// Every number in the text, letters and separators between them skipped; "nan" and "inf"
// are numbers too, so that they can be refused.
std::vector<double> Numbers(std::string_view text)
{
    std::vector<double> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        // from_chars refuses a leading '+', so it is skipped here.
        if (*at == '+')
            ++at;
        double value = 0;
        const auto [next, error] = at < end && IsNumberStart(*at)
                                       ? std::from_chars(at, end, value)
                                       : std::from_chars_result{at, std::errc::invalid_argument};
        if (error == std::errc() && next > at) {
            numbers.push_back(value);
            at = next;
        } else if (error == std::errc::result_out_of_range && next > at) {
            numbers.push_back(HUGE_VAL);
            at = next;
        } else {
            // Anything else, such as a unit letter or a comma, advances one character, so "10px,5"
            // gives 10 and 5.
            ++at;
        }
    }
    return numbers;
}

// Composes a transform list left to right, each function becoming the inner of those before it, so
// the leftmost acts last. Missing arguments take SVG's defaults: scale(2) scales both axes, and
// translate(5) leaves y alone. An unknown function adds the identity, and an opening parenthesis
// with no closing one ends the list.
Affine ParseTransform(std::string_view text)
{
    Affine result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('(', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find(')', open);
        if (close == std::string_view::npos)
            break;
        std::string_view name = text.substr(at, open - at);
        // Drops the commas and spaces that may separate one function from the next.
        name.remove_prefix(std::min(name.find_first_not_of(" ,\t\r\n"), name.size()));
        const std::vector<double> n = Numbers(text.substr(open + 1, close - open - 1));
        auto arg = [&n](std::size_t i, double fallback) { return i < n.size() ? n[i] : fallback; };
        Affine step;
        if (name.starts_with("matrix")) {
            step = {arg(0, 1), arg(1, 0), arg(2, 0), arg(3, 1), arg(4, 0), arg(5, 0)};
        } else if (name.starts_with("translate")) {
            step.e = arg(0, 0);
            step.f = arg(1, 0);
        } else if (name.starts_with("scale")) {
            step.a = arg(0, 1);
            step.d = arg(1, step.a);
        } else if (name.starts_with("rotate")) {
            const double turn = arg(0, 0) * M_PI / 180, cx = arg(1, 0), cy = arg(2, 0);
            const double cosine = std::cos(turn), sine = std::sin(turn);
            // Rotation about (cx, cy): translate(cx cy), then rotate, then translate(-cx -cy),
            // multiplied out.
            step = {cosine, sine, -sine, cosine, cx - cosine * cx + sine * cy, cy - sine * cx - cosine * cy};
        } else if (name.starts_with("skewX")) {
            step.c = std::tan(arg(0, 0) * M_PI / 180);
        } else if (name.starts_with("skewY")) {
            step.b = std::tan(arg(0, 0) * M_PI / 180);
        }
        result = result.Then(step);
        at = close + 1;
    }
    return result;
}

struct Attribute {
    std::string_view name, value;
    std::size_t begin, end; // the whole name="value", within the tag
};

struct Tag {
    std::string_view name;
    bool closing = false, selfClosing = false;
    std::vector<Attribute> attributes;

    std::optional<std::string_view> Get(std::string_view wanted) const
    {
        for (const Attribute& attribute : attributes)
            if (attribute.name == wanted)
                return attribute.value;
        return std::nullopt;
    }
};

bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The tag in text, which runs from '<' to its '>'.
Tag ParseTag(std::string_view text)
{
    Tag tag;
    // Index 0 is the '<'.
    std::size_t at = 1;
    if (at < text.size() && text[at] == '/') {
        tag.closing = true;
        ++at;
    }
    const std::size_t nameEnd = std::min(text.find_first_of(" \t\r\n/>", at), text.size());
    tag.name = text.substr(at, nameEnd - at);
    at = nameEnd;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        // A '/' here starts '/>', so the tag ends.
        if (at >= text.size() || text[at] == '>' || text[at] == '/')
            break;
        const std::size_t begin = at;
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos)
            break;
        std::string_view name = text.substr(at, equals - at);
        while (!name.empty() && IsSpace(name.back()))
            name.remove_suffix(1);
        std::size_t quote = equals + 1;
        while (quote < text.size() && IsSpace(text[quote]))
            ++quote;
        // Only a quoted value is read; anything else ends the attribute list.
        if (quote >= text.size() || (text[quote] != '"' && text[quote] != '\''))
            break;
        const std::size_t valueEnd = text.find(text[quote], quote + 1);
        if (valueEnd == std::string_view::npos)
            break;
        // begin and end are offsets within this tag's text; WithBoundedDashes uses them to cut the
        // attribute out.
        tag.attributes.push_back({name, text.substr(quote + 1, valueEnd - quote - 1), begin, valueEnd + 1});
        at = valueEnd + 1;
    }
    tag.selfClosing = text.size() >= 2 && text[text.size() - 2] == '/';
    return tag;
}

// Where the tag that starts at 'at' ends (one past its '>'), quotes respected.
std::size_t TagEnd(std::string_view svg, std::size_t at)
{
    char quote = 0;
    // A '>' inside a quoted attribute value does not end the tag. With no '>' at all, the tag runs
    // to the end of the text.
    for (std::size_t i = at + 1; i < svg.size(); ++i) {
        const char ch = svg[i];
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '>') {
            return i + 1;
        }
    }
    return svg.size();
}

// An upper bound of a path's length, in its own units.
double PathLength(std::string_view data)
{
    double length = 0, x = 0, y = 0;
    char command = 'M';
    std::vector<double> pending;
    auto lineTo = [&](double nx, double ny) {
        length += std::hypot(nx - x, ny - y);
        x = nx;
        y = ny;
    };
    // Measures the numbers gathered for command as straight lines through each point, control
    // points included. An arc adds the circumference of its larger radius as well as its chord.
    // Commands not listed, such as H, V and Z, add nothing.
    auto flush = [&] {
        std::size_t i = 0;
        auto take = [&](std::size_t n) { return i + n <= pending.size(); };
        switch (command) {
        case 'M':
            if (take(2)) {
                x = pending[0];
                y = pending[1];
                for (i = 2; take(2); i += 2)
                    lineTo(pending[i], pending[i + 1]);
            }
            break;
        case 'L':
        case 'C':
        case 'Q':
        case 'S':
        case 'T':
            for (; take(2); i += 2)
                lineTo(pending[i], pending[i + 1]);
            break;
        case 'A':
            for (; take(7); i += 7) {
                length += 2 * M_PI * std::max(std::fabs(pending[i]), std::fabs(pending[i + 1]));
                lineTo(pending[i + 5], pending[i + 6]);
            }
            break;
        default: break;
        }
        pending.clear();
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= data.size(); ++i) {
        // A 'Z' past the end flushes the last command, and letters that belong to numbers
        // (exponents, nan, inf) are not commands. Example: for "M0 0 L3 4", the position 0 0 is
        // set when L is reached, and hypot(3, 4) = 5 is added at the end.
        const char ch = i < data.size() ? data[i] : 'Z';
        if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E' && ch != 'n' && ch != 'a'
            && ch != 'i' && ch != 'f') {
            const std::vector<double> numbers = Numbers(data.substr(start, i - start));
            pending.insert(pending.end(), numbers.begin(), numbers.end());
            flush();
            command = char(std::toupper(static_cast<unsigned char>(ch)));
            start = i + 1;
        }
    }
    return length;
}

// Attributes whose numbers are positions, lengths or widths, read by Largest.
constexpr std::array GeometryAttributes = {"d",  "points", "x", "y",  "x1", "y1",    "x2",     "y2",
                                           "cx", "cy",     "r", "rx", "ry", "width", "height", "stroke-width"};

class Guard {
public:
    Guard(std::string_view svg, const SvgLimits& limits) : svg_(svg), limits_(limits) {}

    std::optional<std::string> Run(int width, int height)
    {
        std::string out;
        out.reserve(svg_.size());
        std::vector<Affine> open; // the transform in force inside each open element
        bool rooted = false;
        int skipping = 0;     // depth inside an element left out
        bool dropped = false; // an element was left out just before this point
        std::size_t at = 0;
        while (at < svg_.size()) {
            const std::size_t lt = svg_.find('<', at);
            if (lt == std::string_view::npos) {
                if (!skipping)
                    out.append(svg_.substr(at));
                break;
            }
            if (!skipping)
                out.append(svg_.substr(at, lt - at));
            // The text after a left-out element ends in its line break; removing it leaves no
            // empty line where the element was.
            if (!out.empty() && out.back() == '\n' && dropped)
                out.pop_back(); // the line of what was left out
            dropped = false;
            std::size_t end;
            // Comments and CDATA are copied whole, with no search for tags inside them. Without a
            // terminator they run to the end.
            if (svg_.substr(lt).starts_with("<![CDATA[") || svg_.substr(lt).starts_with("<!--")) {
                const bool cdata = svg_[lt + 2] == '[';
                const std::size_t close = svg_.find(cdata ? "]]>" : "-->", lt);
                end = close == std::string_view::npos ? svg_.size() : close + 3;
                if (!skipping)
                    out.append(svg_.substr(lt, end - lt));
                at = end;
                continue;
            }
            end = TagEnd(svg_, lt);
            const std::string_view text = svg_.substr(lt, end - lt);
            at = end;
            // Declarations and processing instructions pass through and never touch the transform
            // stack.
            if (text.starts_with("<?") || text.starts_with("<!")) {
                if (!skipping)
                    out.append(text);
                continue;
            }
            const Tag tag = ParseTag(text);
            // Inside a left-out element only nesting is counted. For a dropped <g> holding <path/>
            // and <g></g>, skipping goes 1, 1, 2, 1, 0, and the final close is dropped too.
            if (skipping) {
                if (tag.closing)
                    --skipping;
                else if (!tag.selfClosing)
                    ++skipping;
                dropped = skipping == 0;
                continue;
            }
            // A closing tag is copied unchecked and pops the transform of the element it closes.
            if (tag.closing) {
                if (!open.empty())
                    open.pop_back();
                out.append(text);
                continue;
            }
            if (!rooted) {
                // The first element must be svg and must give a usable scale, or the whole picture
                // is refused. Inside it the stack starts at the identity.
                if (tag.name != "svg" || !SetScale(tag, width, height))
                    return std::nullopt;
                rooted = true;
                if (!tag.selfClosing)
                    open.push_back({});
                out.append(text);
                continue;
            }
            const Affine parent = open.empty() ? Affine{} : open.back();
            const auto transform = tag.Get("transform");
            // The element's own transform acts first and then its parent's, so each stack entry
            // maps the element's units to the root's.
            const Affine inside = transform ? parent.Then(ParseTransform(*transform)) : parent;
            if (!Drawable(tag, inside)) {
                // A refused container is skipped with all its content. A refused empty element
                // leaves only its line break to remove.
                if (!tag.selfClosing)
                    skipping = 1;
                dropped = tag.selfClosing;
                continue;
            }
            if (!tag.selfClosing)
                open.push_back(inside);
            out.append(WithBoundedDashes(tag, text));
        }
        if (!rooted)
            return std::nullopt;
        return out;
    }

private:
    bool SetScale(const Tag& root, int width, int height)
    {
        // As the renderer does: the intrinsic size stretched to the image, or the image's
        // own size when the SVG gives none.
        auto size = [](std::optional<std::string_view> text) {
            const std::vector<double> n = text ? Numbers(*text) : std::vector<double>{};
            return n.empty() ? 0.0 : n.front();
        };
        const double w = size(root.Get("width")), h = size(root.Get("height"));
        if (std::isnan(w) || std::isnan(h) || std::isinf(w) || std::isinf(h))
            return false;
        // The larger ratio bounds the pixels per unit on both axes: width="100" height="50" drawn
        // at 400 x 100 gives max(4, 2) = 4. Without a positive size, each unit is one pixel.
        scale_ = w > 0 && h > 0 ? std::max(width / w, height / h) : 1.0;
        return std::isfinite(scale_) && scale_ > 0;
    }

    // Pixels that one unit of the element's own space covers at most.
    double PixelsPerUnit(const Affine& m) const { return m.Norm() * scale_; }

    bool Drawable(const Tag& tag, const Affine& m) const
    {
        if (!m.Finite())
            return false;
        const double perUnit = PixelsPerUnit(m);
        // A transform that flattens or blows up space: cairo cannot invert it, or spends
        // minutes tracing what it makes of a glyph.
        if (!(perUnit <= limits_.coordinate) || !(std::fabs(m.a * m.d - m.b * m.c) * scale_ * scale_ >= 1e-12))
            return false;
        // Example: r="100" under matrix(2 0 0 2 10 0) with scale_ 1 reaches (100 × 2 + 10) × 1 =
        // 210 pixels. Written negated, the test refuses a NaN extent too.
        if (!(Extent(tag, m) <= limits_.coordinate))
            return false;
        if (const auto size = tag.Get("font-size")) {
            const std::vector<double> n = Numbers(*size);
            // The font size counts in the element's units, so it is scaled to pixels: font-size
            // 1000 at 100 pixels per unit is 100000 pixels, over the default 65536.
            if (!n.empty() && !(std::fabs(n.front()) * perUnit <= limits_.fontSize))
                return false;
        }
        return true;
    }

    // The largest of the element's coordinates and sizes, in its own units.
    static double Largest(const Tag& tag)
    {
        double largest = 0;
        for (const char* name : GeometryAttributes)
            if (const auto value = tag.Get(name))
                for (const double n : Numbers(*value)) {
                    // A non-finite number makes Extent infinite, which fails the coordinate limit.
                    if (!std::isfinite(n))
                        return HUGE_VAL;
                    largest = std::max(largest, std::fabs(n));
                }
        return largest;
    }

    // How far from the image's corner the element reaches, in pixels.
    double Extent(const Tag& tag, const Affine& m) const { return (Largest(tag) * m.Norm() + m.Shift()) * scale_; }

    // Dashes are counted in the element's own units, where pattern and length agree.
    std::string WithBoundedDashes(const Tag& tag, std::string_view text) const
    {
        // Dash count is path length divided by pattern period. stroke-dasharray="1 1" (period 2)
        // on a path 4000000 units long makes 2000000 dashes, over the default 1000000, so the
        // attribute is cut and the line is drawn solid. Negative or non-finite entries and a zero
        // period are cut too. A shape without d is estimated at eight times its largest
        // coordinate.
        for (const Attribute& attribute : tag.attributes) {
            if (attribute.name != "stroke-dasharray" || attribute.value == "none")
                continue;
            double period = 0;
            bool usable = true;
            for (const double n : Numbers(attribute.value)) {
                usable = usable && std::isfinite(n) && n >= 0;
                period += n;
            }
            const auto data = tag.Get("d");
            const double length = data ? PathLength(*data) : 8 * Largest(tag);
            usable = usable && period > 0 && length / period <= limits_.dashes;
            // A usable pattern ends the search, and the tag passes unchanged.
            if (usable)
                break;
            std::string bounded(text);
            bounded.erase(attribute.begin, attribute.end - attribute.begin);
            return bounded;
        }
        return std::string(text);
    }

    // A view of the caller's text, which must outlive the Guard.
    std::string_view svg_;
    SvgLimits limits_;
    // Set from the root by SetScale before any element is checked.
    double scale_ = 1;
};

} // namespace

// A fresh Guard for each call, so no scale or transform stack carries over.
std::optional<std::string> GuardedSvg(std::string_view svg, int width, int height, const SvgLimits& limits)
{
    return Guard(svg, limits).Run(width, height);
}

} // namespace metafile
