#pragma once
// Items: a data asset listing object templates (the gate's variant models).
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/data_asset.hpp"
#include "platform/scene/ref.hpp"

namespace platform {
class TemplateLibrary;
class Log;
}  // namespace platform

namespace Tarvok::Runner {

class Items : public platform::DataAsset {
public:
    std::vector<platform::Ref<platform::Object>> List;
};

/// Reads `{"List": ["<template name>", ...]}`; unknown names are logged with the file and
/// left out. Null when the text is unusable as a whole (also logged).
std::shared_ptr<Items> ParseItems(const std::string& text, const std::string& fileName,
                                  const platform::TemplateLibrary& templates, platform::Log& log);

}  // namespace Tarvok::Runner
