#pragma once
// JSON records: a record (anything with visitFields) saved as JSON and loaded back.
//
// Saved form: one key per field, in field order; numbers as numbers (floats as the shortest
// text that reads back to the same 32-bit value), booleans, enumerations as integers, strings,
// Vec2 {x, y}, Vec3 {x, y, z}, Quat {x, y, z, w}, Color {r, g, b, a}, lists as arrays, nested
// records as objects. Pretty printed with four spaces. References, event lists and data assets
// are not part of a record and are skipped both ways.
//
// Loading overwrites only the fields whose keys are present; missing keys keep their current
// values (also inside nested records, vectors and colours). An array replaces the whole list:
// its elements start from their type's defaults, then take the keys given. Unknown keys are
// ignored by loading (unknownFieldKeys lists them for checks). Malformed text, a wrong type
// under a key, an enumeration value that the enumeration says it does not name, or nesting
// deeper than 64 levels refuses the whole load, names the key path and the problem, and
// leaves the record unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_doc.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/fields.hpp"

namespace platform {

struct LoadResult {
    bool ok = false;
    /// On failure: the key path and the problem, e.g.
    /// "SplinePoints[2].position.x: expected a number, got a string".
    std::string message;
    explicit operator bool() const { return ok; }
};

/// The record's fields as pretty-printed JSON text.
std::string saveFields(RecordAccess& record);
/// Overwrites the fields present in `object`. Writes as it goes: on failure the record may be
/// half written, so callers load into a copy (loadRecord does).
LoadResult loadFieldsInPlace(RecordAccess& record, const Json& object);
LoadResult loadFieldsInPlace(RecordAccess& record, JsonValue object);

/// The keys of `object` that no field of the record reads, inside nested records, lists and
/// vectors too, one message each: "<key path>: unknown key", naming the field when only the
/// case differs ("hp: unknown key (the key is \"HP\")"). Lists in `record` are resized to
/// the arrays met, so pass a copy.
std::vector<std::string> unknownFieldKeys(RecordAccess& record, const Json& object);
std::vector<std::string> unknownFieldKeys(RecordAccess& record, JsonValue object);

template <FieldRecord T>
std::string saveRecord(T& record) {
    detail::RecordRef<T> access(record);
    return saveFields(access);
}

/// Loads an already parsed value (e.g. one entry of a level file) into `record`.
template <FieldRecord T>
LoadResult loadRecordJson(T& record, const Json& value) {
    T copy = record;
    detail::RecordRef<T> access(copy);
    LoadResult r = loadFieldsInPlace(access, value);
    if (r.ok) record = std::move(copy);
    return r;
}

/// The same from a value of the quick reader.
template <FieldRecord T>
LoadResult loadRecordJson(T& record, JsonValue value) {
    T copy = record;
    detail::RecordRef<T> access(copy);
    LoadResult r = loadFieldsInPlace(access, value);
    if (r.ok) record = std::move(copy);
    return r;
}

template <FieldRecord T>
LoadResult loadRecord(T& record, std::string_view text) {
    // Most text takes the quick reader; the rest, and every malformed text, the full parser.
    JsonDoc doc;
    if (doc.parse(text)) return loadRecordJson(record, doc.root());
    JsonParseResult parsed = parseJson(text);
    if (!parsed.ok) return {false, parsed.message};
    return loadRecordJson(record, parsed.value);
}

}  // namespace platform
