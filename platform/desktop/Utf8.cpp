/*
 * Decodes UTF-8 into code points, taking each sequence's length from its lead byte and six bits
 * from each byte after it.
 */
#include "platform/desktop/Utf8.h"

namespace kf {

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) break;
        // The mask keeps the lead's payload bits: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= utf8.size()) return out;
            const auto next = static_cast<unsigned char>(utf8[i]);
            if ((next & 0xC0) != 0x80) return out;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace kf
