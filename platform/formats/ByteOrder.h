#pragma once
// Fields of a picture file's header, read in the byte order the format fixes. A read that
// would run past the end gives 0, which every header check then refuses: a file cut
// short inside its header reads as a damaged header, never beyond its bytes.
// Standard C++ only.

#include <cstddef>
#include <cstdint>
#include <span>

namespace formats {

using Bytes = std::span<const std::uint8_t>;

inline Bytes AsBytes(const char* data, std::size_t size) { return {reinterpret_cast<const std::uint8_t*>(data), size}; }

inline bool Holds(Bytes b, std::size_t at, std::size_t size) { return at <= b.size() && size <= b.size() - at; }

inline std::uint16_t Le16(Bytes b, std::size_t at)
{
    return Holds(b, at, 2) ? std::uint16_t(b[at] | (b[at + 1] << 8)) : 0;
}
inline std::uint32_t Le32(Bytes b, std::size_t at)
{
    if (!Holds(b, at, 4))
        return 0;
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
           | (std::uint32_t(b[at + 3]) << 24);
}
inline std::int16_t LeS16(Bytes b, std::size_t at) { return std::int16_t(Le16(b, at)); }
inline std::int32_t LeS32(Bytes b, std::size_t at) { return std::int32_t(Le32(b, at)); }

inline std::uint16_t Be16(Bytes b, std::size_t at)
{
    return Holds(b, at, 2) ? std::uint16_t((b[at] << 8) | b[at + 1]) : 0;
}
inline std::uint32_t Be32(Bytes b, std::size_t at)
{
    if (!Holds(b, at, 4))
        return 0;
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8)
           | std::uint32_t(b[at + 3]);
}

// Fields written back in place, as the records rewritten for a parsing library need.
inline void PutLe16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}
inline void PutLe32(std::uint8_t* at, std::uint32_t v)
{
    PutLe16(at, std::uint16_t(v));
    PutLe16(at + 2, std::uint16_t(v >> 16));
}

} // namespace formats
