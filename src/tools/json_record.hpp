#pragma once
// Records as JSON text: one key per listed field, in field order. Numbers as numbers,
// enumerations as integers, booleans as true/false, vectors as {x,y,z}, colours as {r,g,b,a},
// lists as arrays, nested records as objects.
//
// Reading overwrites only the fields whose keys are present; a type error anywhere leaves the
// record as it was and is described in the returned text (empty on success).
#include <string>

#include "platform/scene/fields.hpp"

namespace Tarvok::Extentions {

/// Pretty-printed (four spaces) JSON of a record's fields.
std::string WriteRecord(platform::RecordAccess& record);
/// Applies JSON text to a record; returns what was wrong or "".
std::string ReadRecordInto(platform::RecordAccess& record, const std::string& json);

template <platform::FieldRecord R>
std::string RecordToJson(R& record) {
    platform::detail::RecordRef<R> access(record);
    return WriteRecord(access);
}

/// Reads into a copy first, so a bad text changes nothing.
template <platform::FieldRecord R>
std::string RecordFromJson(R& record, const std::string& json) {
    R copy = record;
    platform::detail::RecordRef<R> access(copy);
    std::string problem = ReadRecordInto(access, json);
    if (problem.empty()) record = copy;
    return problem;
}

}  // namespace Tarvok::Extentions
