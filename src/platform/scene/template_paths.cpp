/*
 * Turns objects into path text and path text back into objects, for the references in template
 * files. childPathOf climbs from the target to the root and writes the segments in reverse;
 * objectAtPath walks down again, counting same-named siblings the same way, so both depend on
 * child order. parseRefPath and formatRefPath work on the text alone and don't check that the
 * things named exist.
 */
#include "platform/scene/template_paths.hpp"

#include <charconv>
#include <vector>

#include "platform/scene/object.hpp"

namespace platform {

namespace {

// "Name" or "Name[3]" into the name and the index among same-named siblings.
bool splitIndex(std::string_view part, std::string_view& name, int& index) {
    index = 0;
    name = part;
    if (part.empty() || part.back() != ']') return true;
    // For "Plank[2]" open is 5 and the size 8, so one digit is taken. All the text between the
    // brackets must be a number of zero or more: "Plank[]", "Plank[2x]" and "Plank[-1]" are
    // refused, and so is "[2]", which has no name.
    size_t open = part.rfind('[');
    if (open == std::string_view::npos || open == 0) return false;
    std::string_view digits = part.substr(open + 1, part.size() - open - 2);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
    name = part.substr(0, open);
    return true;
}

std::string segment(const Object& o) {
    int n = 0;
    if (const Object* parent = o.parent()) {
        for (const Object* sibling : parent->children()) {
            if (sibling == &o) break;
            if (sibling->name() == o.name()) ++n;
        }
    }
    return n == 0 ? o.name() : o.name() + "[" + std::to_string(n) + "]";
}

}  // namespace

bool nameFitsPath(std::string_view name) {
    return !name.empty() && name != "." && name.front() != '@' &&
           name.find_first_of("/#[") == std::string_view::npos;
}

std::string childPathOf(const Object& root, const Object& target) {
    if (&target == &root) return ".";
    std::vector<std::string> parts;
    const Object* o = &target;
    while (o != nullptr && o != &root) {
        parts.push_back(segment(*o));
        o = o->parent();
    }
    // The climb ran off the top without meeting root, so target lies outside it.
    if (o == nullptr) return {};
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += *it;
    }
    return out;
}

Object* objectAtPath(const Object& root, std::string_view path) {
    const Object* o = &root;
    if (path == ".") return const_cast<Object*>(o);
    // An empty path skips the loop and gives the root, as "." does.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        std::string_view name;
        int index = 0;
        if (!splitIndex(part, name, index)) return nullptr;
        const Object* found = nullptr;
        // index drops only on a name match, since && skips the decrement otherwise. With
        // "Plank[2]" the first two planks take it from 2 to 0 and the third is found.
        for (const Object* c : o->children())
            if (c->name() == name && index-- == 0) {
                found = c;
                break;
            }
        if (found == nullptr) return nullptr;
        o = found;
    }
    return const_cast<Object*>(o);
}

std::optional<RefPath> parseRefPath(std::string_view text) {
    // "@Gate/Model#Door[1]" gives template "Gate", path "Model", type "Door" and index 1. "#Door"
    // and "@Gate/" are refused, because their object part ends up empty.
    RefPath p;
    size_t hash = text.find('#');
    std::string_view objectPart = text.substr(0, hash);
    if (hash != std::string_view::npos) {
        std::string_view type;
        if (!splitIndex(text.substr(hash + 1), type, p.componentIndex) || type.empty())
            return std::nullopt;
        p.componentType = std::string(type);
    }
    if (!objectPart.empty() && objectPart.front() == '@') {
        objectPart.remove_prefix(1);
        size_t slash = objectPart.find('/');
        p.templateName = std::string(objectPart.substr(0, slash));
        if (p.templateName.empty()) return std::nullopt;
        objectPart =
            slash == std::string_view::npos ? std::string_view(".") : objectPart.substr(slash + 1);
    }
    if (objectPart.empty()) return std::nullopt;
    p.objectPath = std::string(objectPart);
    return p;
}

std::string formatRefPath(const RefPath& p) {
    std::string out;
    if (!p.templateName.empty()) {
        out = "@" + p.templateName;
        // The root is left implied: "@Gate", which parseRefPath reads back with the path ".".
        if (p.objectPath != ".") out += "/" + p.objectPath;
    } else {
        out = p.objectPath;
    }
    if (!p.componentType.empty()) {
        out += "#" + p.componentType;
        if (p.componentIndex > 0) out += "[" + std::to_string(p.componentIndex) + "]";
    }
    return out;
}

}  // namespace platform
