// Any bytes as a clip: a WAV file, or (first byte odd) a clip description in
// JSON. The readers must answer with a clip or an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/data/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        mh::ClipResult clip = mh::readWav("fuzz", bytes);
        // What was read must also write back out.
        if (clip) (void)mh::encodeWav(*clip.clip);
        return 0;
    }
    std::vector<mh::DataError> errors;
    nlohmann::json doc;
    if (mh::parseJsonText(std::string(bytes), "fuzz.json", doc, errors)) (void)mh::synthesizeClip("fuzz", doc);
    return 0;
}
