#pragma once
// Template files read into the engine's template library (the form is template_writer.hpp's).
//
// A file is {"templates": [object, ...]}. Every template of every file added is registered at
// once, empty, so that any of them may be named before it is built; build() then makes each
// one: its objects (a child naming a "template" is a copy of that one, built first), then its
// components, then their fields, so a reference may point at anything in the template or at
// another template.
//
// Bad data never stops the rest: each problem is reported as
// "<file>: <template>: <key path>: <what>" and the value in question is left out: a field of
// the wrong type or with an unknown enumeration value keeps its default, an unknown key is
// ignored, a reference whose path leads nowhere (or to the wrong type) stays empty, a
// component of an unknown type is not added, a copy of an unknown template is an empty object.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_text.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Engine;
class Object;
class ComponentTypes;

class TemplateReader {
public:
    TemplateReader(Engine& engine, const ComponentTypes& types) : engine_(engine), types_(types) {}

    /// Adds the templates of one file. `file` names it in messages.
    void add(const std::string& file, Json document);
    /// Builds every template added so far.
    void build();
    /// The problems met, one line each.
    const std::vector<std::string>& problems() const { return problems_; }
    /// The names of the templates read from `file`, in its order.
    std::vector<std::string> namesIn(const std::string& file) const;

private:
    struct Pending {
        size_t file;
        size_t index;
        std::string name;
        Ref<Object> root;
        enum class State { Waiting, Building, Built } state = State::Waiting;
    };
    struct Source {
        std::string file;
        Json document;
    };
    struct ComponentToFill;

    void ensureBuilt(Pending& p);
    void buildTree(Pending& p, Object& o, const Json& j, const std::string& path, bool top);
    void addComponents(Pending& p, Object& o, const Json& j, const std::string& path,
                       std::vector<ComponentToFill>& out);
    void problem(const Pending& p, const std::string& path, std::string_view what);
    /// Points `ref` at what `text` names from template `p`, if it is a `type`.
    bool resolve(Pending& p, const std::string& text, std::string_view type, RefBase& ref,
                 std::string& why);
    const Json& templateJson(const Pending& p) const;

    Engine& engine_;
    const ComponentTypes& types_;
    std::vector<Source> sources_;
    std::vector<Pending> pending_;
    std::map<std::string, size_t, std::less<>> byName_;
    std::vector<std::string> problems_;

    friend class TemplateFieldReader;
};

}  // namespace platform
