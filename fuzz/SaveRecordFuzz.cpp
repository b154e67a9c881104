// Arbitrary text in as a saved record: the read never crashes, and whatever loads writes back a text
// that reads back to the same record and the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base/PlayerData.h"
#include "core/base/PlayerDataValidation.h"
#include "platform/Debug.h"
#include "platform/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nw::SetStderrLogging(false);  // a line per problem would drown the fuzzer's output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nw::PlayerData record;
    if (!nw::ReadPlayerData(text, "fuzz", record)) return 0;
    const std::string written = nw::ToJsonText(record);
    nw::PlayerData again;
    if (!nw::ReadPlayerData(written, "fuzz", again)) std::abort();
    if (nw::ToJsonText(again) != written) std::abort();
    return 0;
}
