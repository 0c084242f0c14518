// NrbfClassView: typed reading of one decoded class object. Members are looked up by name, so
// any member order loads, and each read checks the value's type: a missing member or a value of
// another type is a failure with the reason, never a guess.
#pragma once

#include "engine/core/Result.h"
#include "game/persistence/Nrbf.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class NrbfClassView {
public:
    /// The stream's root object when it is a class named exactly `className`.
    static Result<NrbfClassView> Root(const NrbfStream& stream, std::string_view className);

    const std::string& ClassName() const { return stream->LayoutOf(*object).Name; }

    /// An Int32 member, inline or as a typed primitive record.
    Result<int32_t> Int32(std::string_view member) const;
    /// A Single member.
    Result<float> Single(std::string_view member) const;
    /// A String member: the text, or none for a null.
    Result<std::optional<std::string>> String(std::string_view member) const;
    /// A member holding a one-dimensional, zero-based array of Int32.
    Result<std::vector<int32_t>> Int32Array(std::string_view member) const;

private:
    NrbfClassView(const NrbfStream& stream, const NrbfObject& object) : stream(&stream), object(&object) {}
    Result<const NrbfValue*> Member(std::string_view member) const;
    Result<const NrbfValue*> Primitive(std::string_view member, NrbfPrimitiveTypeEnum type) const;
    std::string Describe(const NrbfValue& value) const;
    std::string Where(std::string_view member) const;

    const NrbfStream* stream;
    const NrbfObject* object;
};

} // namespace quill
