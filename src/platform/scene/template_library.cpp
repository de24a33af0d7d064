/*
 * Holds templates under names and resource paths, and data assets under paths. Template entries
 * are Ref handles that can come up empty, so lookups and listings check them before giving
 * anything out. create makes a stored root in the scene and passes it to add, which settles name
 * clashes. loadAsset answers from assets_ first and turns to the folder's loader only on a miss,
 * noting in loaded_ which entries may be dropped again.
 */
#include "platform/scene/template_library.hpp"

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {
// The part before the last slash: "A/B/C" gives "A/B", and a path with no slash gives an empty
// string. Callers compare the result whole, so items in a subfolder don't count for its parent.
std::string folderOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}
}  // namespace

TemplateLibrary::TemplateLibrary(Engine& engine) : engine_(engine) {}

// The scene must still exist here, since clear destroys the stored roots through it.
TemplateLibrary::~TemplateLibrary() {
    clear();
}

Object& TemplateLibrary::create(const std::string& name, const std::string& path) {
    Object& root = engine_.scene().createStoredObject(name);
    add(root, path);
    return root;
}

void TemplateLibrary::add(Object& storedRoot, const std::string& path) {
    auto old = byName_.find(storedRoot.name());
    // The address test lets the same root be added again, say under a second path, without
    // destroying it.
    if (old != byName_.end() && old->second.get() && old->second.get() != &storedRoot) {
        engine_.scene().destroyImmediate(*old->second);
    }
    byName_[storedRoot.name()] = Ref<Object>(&storedRoot);
    if (!path.empty()) byPath_[path] = Ref<Object>(&storedRoot);
}

Object* TemplateLibrary::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

Object* TemplateLibrary::load(std::string_view path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateLibrary::pathsIn(std::string_view folder) const {
    std::vector<std::string> out;
    for (auto& [path, ref] : byPath_)
        if (ref && folderOf(path) == folder) out.push_back(path);
    return out;
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, ref] : byName_)
        if (ref) out.push_back(name);
    return out;
}

void TemplateLibrary::clear() {
    for (auto& [name, ref] : byName_)
        if (Object* o = ref.get()) engine_.scene().destroyImmediate(*o);
    byName_.clear();
    byPath_.clear();
}

void TemplateLibrary::addAsset(const std::string& path, std::shared_ptr<const DataAsset> asset) {
    assets_[path] = std::move(asset);
    // The path no longer belongs to a loader, so forgetLoadedAssets must leave it alone.
    loaded_.erase(path);
}

void TemplateLibrary::addAssetLoader(const std::string& folder, AssetLoader loader) {
    loaders_[folder] = std::move(loader);
}

void TemplateLibrary::setAssetCounter(const std::string& folder, AssetCounter counter) {
    counters_[folder] = std::move(counter);
}

int TemplateLibrary::countAssets(const std::string& folder) const {
    auto it = counters_.find(folder);
    // A counter replaces the count below, which sees only assets already in the map and not those
    // a loader has yet to give.
    if (it != counters_.end()) return it->second();
    int n = 0;
    for (auto& [path, asset] : assets_)
        if (asset && folderOf(path) == folder) ++n;
    return n;
}

std::shared_ptr<const DataAsset> TemplateLibrary::loadAsset(const std::string& path) {
    auto it = assets_.find(path);
    // An entry wins over the loader even when it holds null.
    if (it != assets_.end()) return it->second;
    auto loader = loaders_.find(folderOf(path));
    if (loader == loaders_.end()) return nullptr;
    auto asset = loader->second(path);
    if (asset) {  // failures are retried on the next request
        assets_[path] = asset;
        loaded_.insert(path);
    }
    return asset;
}

void TemplateLibrary::forgetLoadedAssets() {
    for (const std::string& path : loaded_)
        assets_.erase(path);
    loaded_.clear();
}

}  // namespace platform
