#pragma once
// Templates and data assets by name and by resource path.
//
// A template is a stored object hierarchy (see Scene::createStoredObject): never live,
// copied into the scene with Scene::instantiate. Resource paths look like "Levels/Level 0"
// (folder, then name, no extension). Data assets can be registered directly or come from a
// loader registered for a folder, which the library asks on first use of a path.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/data_asset.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Engine;
class Object;

class TemplateLibrary {
public:
    explicit TemplateLibrary(Engine& engine);
    TemplateLibrary(const TemplateLibrary&) = delete;
    ~TemplateLibrary();

    /// Creates an empty stored root registered under `name` (and `path` when not empty).
    /// A second template of the same name replaces the first.
    Object& create(const std::string& name, const std::string& path = {});
    /// Registers an existing stored root.
    void add(Object& storedRoot, const std::string& path = {});
    Object* find(std::string_view name) const;
    Object* load(std::string_view path) const;
    /// Template paths directly inside `folder`.
    std::vector<std::string> pathsIn(std::string_view folder) const;
    std::vector<std::string> names() const;
    void clear();

    // --- data assets -------------------------------------------------------------------
    using AssetLoader = std::function<std::shared_ptr<const DataAsset>(const std::string& path)>;
    void addAsset(const std::string& path, std::shared_ptr<const DataAsset> asset);
    /// Loader for every path under `folder` ("Levels" serves "Levels/Level 3").
    void addAssetLoader(const std::string& folder, AssetLoader loader);
    /// Counts assets under `folder`, for folders whose loader can list (see setAssetCounter).
    using AssetCounter = std::function<int()>;
    void setAssetCounter(const std::string& folder, AssetCounter counter);
    int countAssets(const std::string& folder) const;
    /// Forgets the assets that loaders gave, so the next request reads them again (assets
    /// registered with addAsset stay). Those already handed out live on with their users.
    void forgetLoadedAssets();
    /// The asset at `path`, loaded once and then shared; empty when there is none.
    std::shared_ptr<const DataAsset> loadAsset(const std::string& path);
    template <class T>
    std::shared_ptr<const T> loadAsset(const std::string& path) {
        return std::dynamic_pointer_cast<const T>(loadAsset(path));
    }

private:
    Engine& engine_;
    std::map<std::string, Ref<Object>, std::less<>> byName_;
    std::map<std::string, Ref<Object>, std::less<>> byPath_;
    std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>> assets_;
    std::set<std::string, std::less<>> loaded_;  // paths in assets_ that a loader gave
    std::map<std::string, AssetLoader, std::less<>> loaders_;
    std::map<std::string, AssetCounter, std::less<>> counters_;
};

}  // namespace platform
