#pragma once
// Data assets: plain records authored outside the code and loaded from assets/ by path.
// They are shared and read-only while the game runs.
#include <string>

namespace platform {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    /// The path the asset was loaded from (or registered under), e.g. "Levels/Level 3".
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

}  // namespace platform
