// The speller's dictionary files, main and user, read from any bytes: a sound read gives words that
// are valid and in order, and writes back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/speller/dictfile.h"
#include "engine/speller/spellcore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (NVDictKind kind : {NVDictKind::Main, NVDictKind::User}) {
        std::vector<std::string> words;
        if (NVParseDictionary(data, size, kind, &words) != NVDictError::None) {
            if (!words.empty()) std::abort();
            continue;
        }
        if (NVSerializeDictionary(words, kind) != std::vector<unsigned char>(data, data + size)) {
            std::fprintf(stderr, "fuzz check failed: a dictionary read does not write back the same\n");
            std::abort();
        }
        // What it holds can be looked up and suggested from.
        NVWordSet set(words);
        for (size_t i = 0; i < words.size() && i < 8; ++i)
            if (!set.Accepts(words[i])) std::abort();
        NVSuggest("tset", set, nullptr, 62, 511);
    }
    return 0;
}
