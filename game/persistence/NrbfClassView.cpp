/*
 * Reads members of a decoded class object by name and turns a wrong shape into a failure text.
 * Root checks the class name and makes the view; the typed readers go through Member, directly or
 * by way of Primitive, and then check what the value holds. The view keeps pointers into the
 * NrbfStream, so the stream must outlive it and stay unchanged, while the strings and vectors
 * handed out are copies. Describe and Where word the failures, such as a member being null where a
 * String was wanted.
 */
#include "game/persistence/NrbfClassView.h"

namespace quill {

namespace {

using P = NrbfPrimitiveTypeEnum;
using Kind = NrbfValue::KindEnum;

// Only T has to be named at the call, which lets the readers fail with their own result type while
// passing on a reason from Member or Primitive.
template <class T>
Result<T> Fail(std::string reason) {
    return Result<T>::Failure(std::move(reason));
}

// An array of one dimension can arrive in two records: the compact primitive one, which has no
// bounds, or a BinaryArray of rank 1. The latter counts only when its lower bounds are 0, so that
// index 0 of Values is element 0.
bool IsZeroBasedVector(const NrbfObject& array) {
    if (array.Record == NrbfRecordTypeEnum::ArraySinglePrimitive)
        return true;
    if (array.Record != NrbfRecordTypeEnum::BinaryArray || array.Dimensions.size() != 1)
        return false;
    for (int32_t bound : array.LowerBounds)
        if (bound != 0)
            return false;
    // Rank 1 alone is not enough, because a jagged array can have rank 1 too.
    return array.ArrayType == NrbfBinaryArrayTypeEnum::Single ||
           array.ArrayType == NrbfBinaryArrayTypeEnum::SingleOffset;
}

} // namespace

Result<NrbfClassView> NrbfClassView::Root(const NrbfStream& stream, std::string_view className) {
    const NrbfObject& root = stream.Root();
    if (root.Kind != NrbfObject::KindEnum::Class)
        return Fail<NrbfClassView>("the root object is not a class");
    // The comparison is exact and case-sensitive, and the reason quotes both names.
    const std::string& name = stream.LayoutOf(root).Name;
    if (name != className)
        return Fail<NrbfClassView>("the root object is a " + name + ", not a " + std::string(className));
    return NrbfClassView(stream, root);
}

Result<int32_t> NrbfClassView::Int32(std::string_view member) const {
    auto value = Primitive(member, P::Int32);
    if (!value)
        return Fail<int32_t>(value.Error());
    return (*value)->AsInt32();
}

Result<float> NrbfClassView::Single(std::string_view member) const {
    auto value = Primitive(member, P::Single);
    if (!value)
        return Fail<float>(value.Error());
    return (*value)->AsSingle();
}

Result<std::optional<std::string>> NrbfClassView::String(std::string_view member) const {
    using Text = std::optional<std::string>;
    auto value = Member(member);
    if (!value)
        return Fail<Text>(value.Error());
    // A null is a valid String member and gives an empty optional inside a successful result,
    // unlike a missing member, which fails.
    if ((*value)->IsNull())
        return Text();
    if ((*value)->Kind == Kind::Object) {
        const NrbfObject& target = stream->Target(**value);
        if (target.Kind == NrbfObject::KindEnum::String)
            return Text(target.Text);
    }
    return Fail<Text>(Where(member) + " is " + Describe(**value) + ", not a String");
}

Result<std::vector<int32_t>> NrbfClassView::Int32Array(std::string_view member) const {
    using Values = std::vector<int32_t>;
    auto value = Member(member);
    if (!value)
        return Fail<Values>(value.Error());
    if ((*value)->Kind == Kind::Object) {
        const NrbfObject& array = stream->Target(**value);
        // The element type is checked once for the whole array. NrbfReader stores arrays of
        // primitives as one value per element, without null runs, so AsInt32 fits each entry
        // below. An empty array gives an empty vector.
        bool ints = array.Kind == NrbfObject::KindEnum::Array &&
                    array.Element.BinaryType == NrbfBinaryTypeEnum::Primitive && array.Element.Primitive == P::Int32;
        if (ints && IsZeroBasedVector(array)) {
            Values values;
            values.reserve(array.Values.size());
            for (const NrbfValue& element : array.Values)
                values.push_back(element.AsInt32());
            return values;
        }
    }
    return Fail<Values>(Where(member) + " is " + Describe(**value) + ", not an array of Int32");
}

Result<const NrbfValue*> NrbfClassView::Member(std::string_view member) const {
    const std::vector<std::string>& names = stream->LayoutOf(*object).MemberNames;
    const NrbfValue* found = nullptr;
    // The loop goes on after a match to notice a second member of the same name, which would make
    // the answer ambiguous. Index i fits both lists because the reader refuses null runs in
    // classes, leaving one value per member name.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != member)
            continue;
        if (found)
            return Fail<const NrbfValue*>(Where(member) + " appears twice");
        found = &object->Values[i];
    }
    if (!found)
        return Fail<const NrbfValue*>(ClassName() + " has no member " + std::string(member));
    return found;
}

Result<const NrbfValue*> NrbfClassView::Primitive(std::string_view member, NrbfPrimitiveTypeEnum type) const {
    auto value = Member(member);
    // A failure from Member passes through unchanged; the type is tested only when there is a
    // value.
    if (value && !(*value)->IsPrimitive(type))
        return Fail<const NrbfValue*>(Where(member) + " is " + Describe(**value) + ", not " + ToString(type));
    return value;
}

std::string NrbfClassView::Describe(const NrbfValue& value) const {
    switch (value.Kind) {
    case Kind::Null:
    case Kind::NullRun: return "null";
    case Kind::Primitive: return std::string("a ") + ToString(value.Type);
    case Kind::Object: break;
    }
    // Target needs a resolved index, which the reader guarantees for object values in a finished
    // stream.
    const NrbfObject& target = stream->Target(value);
    switch (target.Kind) {
    case NrbfObject::KindEnum::String: return "a String";
    case NrbfObject::KindEnum::Class: return "a " + stream->LayoutOf(target).Name;
    case NrbfObject::KindEnum::Array: break;
    }
    const NrbfMemberType& element = target.Element;
    // An array of primitives is named by its element, such as "an array of Int32"; other arrays by
    // their binary type, such as "an array of String".
    std::string type = element.BinaryType == NrbfBinaryTypeEnum::Primitive ? ToString(element.Primitive)
                                                                           : ToString(element.BinaryType);
    return "an array of " + type;
}

std::string NrbfClassView::Where(std::string_view member) const { return ClassName() + "." + std::string(member); }

} // namespace quill
