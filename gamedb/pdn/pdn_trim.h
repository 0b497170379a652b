#pragma once
// The trim that FEN text and tag values share: spaces and every control byte go from both ends,
// since a PDN file may carry stray tabs, carriage returns or other control bytes there.

#include <string_view>

inline std::string_view TrimSpaceAndControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}
