// NrbfReader: a safe decoder of MS-NRBF streams from outside. It builds records only (no type is
// looked up or instantiated), keeps nested records on an explicit stack with a depth limit,
// allocates nothing that the remaining bytes cannot back, reads every byte once, and resolves
// references by id after the whole stream is read. Every failure names what was wrong and where.
#pragma once

#include "engine/core/Result.h"
#include "game/persistence/Nrbf.h"

#include <string_view>

namespace quill {

class NrbfReader {
public:
    /// Deepest nesting of inline records (a class inside a class inside an array …).
    static constexpr size_t MaxDepth = 64;
    /// Highest array rank accepted (the platform's own limit).
    static constexpr int32_t MaxRank = 32;

    /// Decodes one complete stream: a header, records, MessageEnd and nothing after it. Every
    /// record type but the remoting ones (MethodCall, MethodReturn) is understood. A failure's
    /// reason gives the offset, e.g. "unexpected end of stream at offset 40 (ArraySinglePrimitive
    /// element)".
    static Result<NrbfStream> Decode(std::string_view bytes);
};

} // namespace quill
