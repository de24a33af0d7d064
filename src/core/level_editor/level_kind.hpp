#pragma once
// One kind of level object, as it registers in the kind registry: its name, its component,
// its level record (for kinds placed with parameters), its checks and its report fields.
// Whatever the loader, `level check`, `level schema`, the report line and the fuzzers know of
// a kind comes from this one entry, made by LevelKindOf<Component>("Name", {...}).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_editor/level_file.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/component_types.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Tools::LevelEditor {

/// A kind's level record, held by value: a fresh one has the record's defaults.
class KindRecord {
public:
    virtual ~KindRecord() = default;
    virtual platform::RecordAccess& Fields() = 0;
    /// The record as indented JSON.
    virtual std::string Save() = 0;
    /// Present keys overwrite; a refused load leaves the record unchanged.
    virtual platform::LoadResult Load(std::string_view text) = 0;
    /// The same from a value of the full parser.
    virtual platform::LoadResult LoadJson(const platform::Json& value) = 0;
};

template <class Record>
class KindRecordOf final : public KindRecord {
public:
    platform::RecordAccess& Fields() override { return access_; }
    std::string Save() override { return platform::saveRecord(record_); }
    platform::LoadResult Load(std::string_view text) override {
        return platform::loadRecord(record_, text);
    }
    platform::LoadResult LoadJson(const platform::Json& value) override {
        return platform::loadRecordJson(record_, value);
    }

private:
    Record record_{};
    platform::detail::RecordRef<Record> access_{record_};
};

/// What `level check` learns from one placed object whose record loaded: problems, each
/// named after the kind, and whether the object can end the run.
class KindCheck {
public:
    KindCheck(std::string_view kind, int objectIndex, bool active,
              std::vector<LevelFileProblem>& problems)
        : kind_(kind), index_(objectIndex), active_(active), problems_(problems) {}

    /// Whether the object is active when the level starts.
    bool active() const { return active_; }
    /// Reports "<Kind>: <message>" for this object.
    void Problem(std::string_view message);
    /// The object ends the run when the player reaches it.
    void EndsRun() { endsRun_ = true; }
    bool endsRun() const { return endsRun_; }

private:
    std::string_view kind_;
    int index_;
    bool active_;
    std::vector<LevelFileProblem>& problems_;
    bool endsRun_ = false;
};

struct LevelKind {
    /// The kind's name, as its component type is called.
    std::string name;
    /// The kind's component on an object or its active descendants, depth first; null when
    /// the object is not of this kind.
    std::function<platform::Component*(platform::Object&)> findIn;
    /// Whether a component is this kind's.
    std::function<bool(const platform::Component&)> owns;
    /// Registers the kind's component type by its class name, for template files to name it.
    std::function<void(platform::ComponentTypes&)> addType;
    /// A fresh level record with its defaults; empty for kinds placed without parameters.
    std::function<std::unique_ptr<KindRecord>()> makeRecord;
    /// Checks the record of a placed object of the kind (its component on a stored copy, with
    /// the level's parameters loaded); empty for kinds with nothing to check.
    std::function<void(const platform::Component&, KindCheck&)> check;
    /// Whether a placed object of the kind can end the run (its check calls EndsRun).
    bool canEndRun = false;
    /// The fields of the track's stats record that count what objects of this kind do, in
    /// the order the report line carries them.
    std::vector<std::string> reportFields;
};

/// What a registration says beside the component type and the name.
struct LevelKindOptions {
    bool canEndRun = false;
    std::vector<std::string> reportFields;
};

/// The entry of component type C. A kind with a level record nests it as C::PrefabData; a
/// kind with checks has `void CheckRecord(KindCheck&) const`.
template <class C>
LevelKind LevelKindOf(std::string name, LevelKindOptions options = {}) {
    LevelKind k;
    k.name = std::move(name);
    k.findIn = [](platform::Object& o) -> platform::Component* {
        return o.getComponentInChildren<C>();
    };
    k.owns = [](const platform::Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    k.addType = [](platform::ComponentTypes& types) { types.add<C>(); };
    if constexpr (requires { typename C::PrefabData; })
        k.makeRecord = [] { return std::make_unique<KindRecordOf<typename C::PrefabData>>(); };
    if constexpr (requires(const C& c, KindCheck& check) { c.CheckRecord(check); })
        k.check = [](const platform::Component& c, KindCheck& check) {
            static_cast<const C&>(c).CheckRecord(check);
        };
    k.canEndRun = options.canEndRun;
    k.reportFields = std::move(options.reportFields);
    return k;
}

}  // namespace Tarvok::Tools::LevelEditor
