#include "core/level_editor/level_file.hpp"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>

#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_doc.hpp"
#include "platform/json/json_float.hpp"
#include "platform/json/json_text.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "track/track_kinds.hpp"

namespace Tarvok::Tools::LevelEditor {

namespace {

using Json = platform::Json;
using OJson = platform::Json;

// Level files are read by the quick JSON reader; text it leaves alone (and malformed text) by
// the full parser. Both give the same values, so the reading below is written once for both.
platform::LoadResult loadPlacement(TransformInfo& t, platform::JsonValue j) {
    return platform::loadRecordJson(t, j);
}
platform::LoadResult loadPlacement(TransformInfo& t, platform::JsonTreeValue j) {
    return platform::loadRecordJson(t, j.tree());
}
std::string objectText(platform::JsonValue j) {
    return platform::dumpJson(j, 4);
}
std::string objectText(platform::JsonTreeValue j) {
    return j.tree().dump(4);
}

// The common case of a placement read straight from the quick reader's values: objects of
// numbers in the float range. Anything else (a string, an object where a number should be)
// is left to the record reader, which names the problem.
bool readFloats(platform::JsonValue v, std::string_view names, float* out) {
    if (!v.isObject()) return false;
    bool ok = true;
    v.forEachMember([&](std::string_view key, platform::JsonValue n) {
        if (key.size() != 1) return;  // other keys are ignored, as the record reader does
        const size_t i = names.find(key[0]);
        if (i == std::string_view::npos) return;
        // At or beyond halfway between the largest float and 2^128 a value would round to
        // infinity: the record reader refuses it.
        constexpr double kFloatOverflow = 0x1.ffffffp+127;
        if (!n.isNumber() || std::abs(n.asDouble()) >= kFloatOverflow) {
            ok = false;
            return;
        }
        out[i] = static_cast<float>(n.asDouble());
    });
    return ok;
}
bool quickPlacement(platform::JsonValue j, TransformInfo& t) {
    if (!j.isObject()) return false;
    TransformInfo copy = t;
    bool ok = true;
    j.forEachMember([&](std::string_view key, platform::JsonValue v) {
        if (!ok) return;
        if (key == "LocalPosition") {
            ok = readFloats(v, "xyz", &copy.LocalPosition.x);
        } else if (key == "LocalRotation") {
            float xyzw[4] = {copy.LocalRotation.x, copy.LocalRotation.y, copy.LocalRotation.z,
                             copy.LocalRotation.w};
            ok = readFloats(v, "xyzw", xyzw);
            copy.LocalRotation = platform::Quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
        } else if (key == "LocalScale") {
            ok = readFloats(v, "xyz", &copy.LocalScale.x);
        }
    });
    if (ok) t = copy;
    return ok;
}
bool quickPlacement(platform::JsonTreeValue, TransformInfo&) {
    return false;
}

// A placement through the record reader (present keys only, 32-bit float range checked).
// Values are kept as written: the scene makes a rotation unit length when it places the
// object, so a level read and written again is the same file.
template <class V>
std::string readTransform(V j, TransformInfo& t, std::string_view where) {
    if (quickPlacement(j, t)) return {};
    TransformInfo copy = t;
    platform::LoadResult r = loadPlacement(copy, j);
    if (!r.ok) {
        // Messages name the key inside the placement ("LocalScale.x: ..."), or the placement
        // itself when it is not an object ("(top level): ...").
        const std::string_view top = "(top level)";
        std::string_view m = r.message;
        if (m.substr(0, top.size()) == top) m.remove_prefix(top.size());
        return fmt::format("{}{}{}", where, m.empty() || m[0] == ':' ? "" : ".", m);
    }
    t = copy;
    return {};
}

// A record with thousands of stray keys makes one readable line, not megabytes of them.
std::string joined(const std::vector<std::string>& unknown) {
    constexpr size_t kShown = 10;
    std::string out;
    for (size_t i = 0; i < unknown.size() && i < kShown; ++i)
        out += (out.empty() ? "" : "; ") + unknown[i];
    if (unknown.size() > kShown) {
        std::string more = std::to_string(unknown.size() - kShown);
        for (size_t at = more.size(); at > 3; at -= 3)
            more.insert(at - 3, ",");
        out += fmt::format("; \u2026 and {} more", more);
    }
    return out;
}

// Keys of the parameters that the kind's record does not have: loading ignores them, so a
// mis-cased "hp" would leave the field as the template made it without a word. The record's
// keys are those its kind registered.
std::string unknownParameterKeys(ILevelObject& target, const std::string& json) {
    auto* component = dynamic_cast<platform::Component*>(&target);
    if (component == nullptr) return {};
    const LevelKind* kind = Runner::TrackKinds().KindOf(*component);
    if (kind == nullptr || !kind->makeRecord) return {};
    std::unique_ptr<KindRecord> record = kind->makeRecord();
    platform::JsonDoc doc;
    if (doc.parse(json)) return joined(platform::unknownFieldKeys(record->Fields(), doc.root()));
    platform::JsonParseResult parsed = platform::parseJson(json);
    if (!parsed.ok) return {};
    return joined(platform::unknownFieldKeys(record->Fields(), parsed.value));
}

// Tries the parameters on a stored (never live) copy of the template.
std::string checkParameters(platform::Engine& engine, const platform::Object& tpl,
                            const std::string& json) {
    if (json.empty() || tpl.getComponentInChildren<ILevelObject>() == nullptr) return {};
    platform::Object& probe = engine.scene().instantiateStored(tpl);
    std::string problem;
    if (auto* target = probe.getComponentInChildren<ILevelObject>()) {
        problem = target->LoadParameters(json);
        if (problem.empty()) problem = unknownParameterKeys(*target, json);
    }
    engine.scene().destroyImmediate(probe);
    return problem;
}

// The answers of checkParameters while one file is read. A record tried on a fresh copy of a
// template always gets the same answer, and a level repeats its records (a row of gates, a
// line of obstacles): each is tried once per template.
class ParameterChecks {
public:
    explicit ParameterChecks(platform::Engine& engine) : engine_(engine) {}
    const std::string& check(const platform::Object& tpl, const std::string& json) {
        auto& answers = byTemplate_[&tpl];
        auto it = answers.find(json);
        if (it == answers.end())
            it = answers.emplace(json, checkParameters(engine_, tpl, json)).first;
        return it->second;
    }

private:
    platform::Engine& engine_;
    std::unordered_map<const platform::Object*, std::unordered_map<std::string, std::string>>
        byTemplate_;
};

template <class V>
LevelFileResult readLevel(V doc, platform::Engine& engine) {
    const platform::TemplateLibrary& templates = engine.templates();
    LevelFileResult result;
    if (!doc.isObject()) {
        result.problems.push_back(
            {-1, fmt::format("expected an object, found {}", doc.describe())});
        return result;
    }
    V list = doc.find("levelObjects");
    if (!list) {
        result.problems.push_back({-1, "missing key levelObjects"});
        return result;
    }
    if (!list.isArray()) {
        result.problems.push_back(
            {-1, fmt::format("levelObjects: expected an array, found {}", list.describe())});
        return result;
    }
    result.level = std::make_shared<LevelData>();
    result.level->levelObjects.reserve(list.size());
    ParameterChecks checks(engine);
    list.forEachElement([&](size_t index, V item) {
        const int i = static_cast<int>(index);
        auto fail = [&](std::string message) {
            result.problems.push_back({i, std::move(message)});
        };
        if (!item.isObject()) {
            fail(fmt::format("expected an object, found {}", item.describe()));
            return;
        }
        LevelObject lo;
        lo.fileIndex = i;
        V name = item.find("Object");
        if (!name || !name.isString()) {
            fail("Object: expected the name of a template");
            return;
        }
        lo.templateName = name.asString();
        platform::Object* tpl = templates.find(lo.templateName);
        if (tpl == nullptr) {
            fail(fmt::format("unknown template \"{}\"", lo.templateName));
            return;
        }
        lo.Object = platform::Ref<platform::Object>(tpl);
        if (V a = item.find("ActiveSelf")) {
            if (!a.isBool()) {
                fail(fmt::format("ActiveSelf: expected a boolean, found {}", a.describe()));
                return;
            }
            lo.ActiveSelf = a.asBool();
        }
        if (V p = item.find("ParametersJSON")) {
            if (p.isString()) {
                lo.ParametersJSON = p.asString();
            } else if (p.isObject()) {
                lo.ParametersJSON = objectText(p);
            } else {
                fail(fmt::format("ParametersJSON: expected a string or an object, found {}",
                                 p.describe()));
                return;
            }
        }
        std::string err;
        if (V r = item.find("RootTransfrom"))
            err = readTransform(r, lo.RootTransfrom, "RootTransfrom");
        if (err.empty())
            if (V c = item.find("ChildTransfrom"))
                err = readTransform(c, lo.ChildTransfrom, "ChildTransfrom");
        if (err.empty()) {
            const std::string& p = checks.check(*tpl, lo.ParametersJSON);
            if (!p.empty()) err = fmt::format("ParametersJSON of \"{}\": {}", lo.templateName, p);
        }
        if (!err.empty()) {
            fail(err);
            // A parameter problem keeps the object (refused parameters leave its fields as the
            // template made them; unknown keys are only ignored).
            if (err.rfind("ParametersJSON", 0) != 0) return;
        }
        result.level->levelObjects.push_back(std::move(lo));
    });
    return result;
}

OJson transformJson(const TransformInfo& t) {
    using platform::jsonFloat;
    auto v3 = [](const platform::Vec3& v) {
        return OJson{{"x", jsonFloat(v.x)}, {"y", jsonFloat(v.y)}, {"z", jsonFloat(v.z)}};
    };
    const auto& q = t.LocalRotation;
    return OJson{{"LocalPosition", v3(t.LocalPosition)},
                 {"LocalRotation", OJson{{"x", jsonFloat(q.x)},
                                         {"y", jsonFloat(q.y)},
                                         {"z", jsonFloat(q.z)},
                                         {"w", jsonFloat(q.w)}}},
                 {"LocalScale", v3(t.LocalScale)}};
}

}  // namespace

std::vector<std::string> LevelFileResult::describe(std::string_view fileName) const {
    std::vector<std::string> out;
    for (const auto& p : problems) {
        if (p.objectIndex < 0) {
            out.push_back(fmt::format("{}: {}", fileName, p.message));
        } else {
            out.push_back(fmt::format("{}: object {}: {}", fileName, p.objectIndex, p.message));
        }
    }
    return out;
}

LevelFileResult ParseLevel(std::string_view text, platform::Engine& engine) {
    platform::JsonDoc doc;
    if (doc.parse(text)) return readLevel(doc.root(), engine);
    platform::JsonParseResult parsed = platform::parseJson(text);
    if (!parsed.ok) {
        LevelFileResult result;
        result.problems.push_back({-1, parsed.message});
        return result;
    }
    return readLevel(platform::JsonTreeValue(parsed.value), engine);
}

LevelFileResult LoadLevelFile(const std::string& path, platform::Engine& engine) {
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) {
        LevelFileResult r;
        r.problems.push_back({-1, "cannot be read"});
        return r;
    }
    return ParseLevel(*text, engine);
}

std::string SaveLevel(const LevelData& level) {
    OJson list = OJson::array();
    for (const auto& lo : level.levelObjects) {
        const platform::Object* tpl = lo.Object.get();
        OJson j;
        j["Object"] = tpl ? tpl->name() : lo.templateName;
        j["ActiveSelf"] = lo.ActiveSelf;
        j["ParametersJSON"] = lo.ParametersJSON;
        j["RootTransfrom"] = transformJson(lo.RootTransfrom);
        j["ChildTransfrom"] = transformJson(lo.ChildTransfrom);
        list.push_back(std::move(j));
    }
    return OJson{{"levelObjects", std::move(list)}}.dump(4);
}

}  // namespace Tarvok::Tools::LevelEditor
