// Fuzzes the MS-NRBF decoder: any input must decode or fail cleanly, and a decoded stream must
// be safe to walk (every reference inside the object list) and to print.
#include "game/persistence/NrbfReader.h"
#include "game/persistence/SaveViewer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto stream = quill::NrbfReader::Decode(bytes);
    if (!stream) {
        if (stream.Error().find(" at offset ") == std::string::npos)
            std::abort(); // every failure says where
        return 0;
    }
    for (const quill::NrbfObject& object : stream->Objects)
        for (const quill::NrbfValue& value : object.Values)
            if (value.Kind == quill::NrbfValue::KindEnum::Object && value.Index >= stream->Objects.size())
                std::abort();
    if (stream->RootIndex >= stream->Objects.size())
        std::abort();
    auto json = quill::SaveViewer::StreamToJson(*stream);
    (void)json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
