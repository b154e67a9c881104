#pragma once

#include <cstddef>
#include <string_view>

namespace nw {

/// A name given as a template argument: it tells apart the events and values of one class that
/// share a signature, and names them in log lines.
template <std::size_t N>
struct FixedName {
    constexpr FixedName(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view View() const { return {chars, N - 1}; }

    char chars[N] = {};
};

}  // namespace nw
