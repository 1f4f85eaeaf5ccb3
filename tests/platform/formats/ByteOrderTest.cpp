// Header fields read from bytes: both byte orders, signed fields, and reads that would
// run past the end (or wrap around the address space), which give 0.

#include "platform/formats/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

// Six bytes whose last two, 0xFF 0xFE, read as a negative number when taken as signed.
constexpr std::array<std::uint8_t, 6> kBytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE};

} // namespace

TEST(ByteOrderTest, FieldsReadInEitherOrderAndSigned)
{
    const formats::Bytes b(kBytes);
    EXPECT_EQ(formats::Le16(b, 0), 0x0201u);
    EXPECT_EQ(formats::Be16(b, 0), 0x0102u);
    EXPECT_EQ(formats::Le32(b, 0), 0x04030201u);
    EXPECT_EQ(formats::Be32(b, 0), 0x01020304u);
    EXPECT_EQ(formats::Le16(b, 4), 0xFEFFu);
    // 0xFEFF taken as signed 16 bits is 65279 - 65536 = -257.
    EXPECT_EQ(formats::LeS16(b, 4), -257);
    EXPECT_EQ(formats::LeS32(b, 2), std::int32_t(0xFEFF0403u));
}

TEST(ByteOrderTest, AFieldThatDoesNotFitReadsZero)
{
    const formats::Bytes b(kBytes);
    // An offset so near the top of size_t that adding a field's size to it wraps past zero; such a
    // read must still give 0.
    constexpr std::size_t far = std::numeric_limits<std::size_t>::max() - 1;
    struct Case {
        std::size_t at;
        int size;
    };
    // Offset 5 for 2 bytes and offset 3 for 4 bytes each run one byte past the end; offset 6
    // starts exactly at the end.
    for (const Case c : {Case{5, 2}, Case{6, 2}, Case{3, 4}, Case{6, 4}, Case{far, 2}, Case{far, 4}}) {
        if (c.size == 2) {
            EXPECT_EQ(formats::Le16(b, c.at), 0u) << c.at;
            EXPECT_EQ(formats::Be16(b, c.at), 0u) << c.at;
        } else {
            EXPECT_EQ(formats::Le32(b, c.at), 0u) << c.at;
            EXPECT_EQ(formats::Be32(b, c.at), 0u) << c.at;
        }
    }
    EXPECT_EQ(formats::Le16(b, 4), 0xFEFFu) << "the last two bytes still fit";
    EXPECT_EQ(formats::Le32(b, 2), 0xFEFF0403u) << "the last four bytes still fit";
}

TEST(ByteOrderTest, FieldsWrittenInPlaceReadBack)
{
    std::array<std::uint8_t, 6> out{};
    formats::PutLe16(out.data(), 0xBEEF);
    // Writing the second field at offset 2 puts both fields in one buffer, so reading them back
    // checks that the writers and readers agree on byte order.
    formats::PutLe32(out.data() + 2, 0xDEADC0DE);
    EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0xEF, 0xBE, 0xDE, 0xC0, 0xAD, 0xDE}));
    EXPECT_EQ(formats::Le16(out, 0), 0xBEEFu);
    EXPECT_EQ(formats::Le32(out, 2), 0xDEADC0DEu);
}
