#pragma once
// The weapon tiers and the evolve table, read from assets/weapon/ as JSON records.
//
// tiers.json:         {"tiers": [ {MoldData fields; templates by name, the law colour}, ... ]}
// evolve_table.json:  {"evolveParameters": [ {"EvolveCurrencyRange": {x, y}, "tier": name} ]}
//
// Bad text or a wrong type refuses the file with a message that names it, and the game falls
// back to one built-in tier, so the weapon always has something to fire.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "weapon/evolve_table.hpp"
#include "weapon/mold_data.hpp"

namespace platform {
class Engine;
class Log;
class TemplateLibrary;
}  // namespace platform

namespace Tarvok::Content {

/// Tiers from the text of a tier file; `file` names it in messages. Empty when refused.
std::vector<std::shared_ptr<Runner::MoldData>> ParseTiers(std::string_view text,
                                                          std::string_view file,
                                                          platform::Log& log);

/// The evolve table from its text, its entries linked to `tiers` by name. Entries naming an
/// unknown tier are dropped with a message. Empty table when refused.
std::shared_ptr<Runner::EvolveTable> ParseEvolveTable(
    std::string_view text, std::string_view file,
    const std::vector<std::shared_ptr<Runner::MoldData>>& tiers, platform::Log& log);

/// The tiers and the evolve table of `<assetsDir>/weapon/`, registered as "Weapon/<tier>" and
/// "Weapon/EvolveTable". A file that is refused gives one built-in tier, and a table in which every
/// currency gives the first tier. Returns the tiers in their file's order.
std::vector<std::shared_ptr<Runner::MoldData>> RegisterWeaponAssets(platform::Engine& engine,
                                                                    const std::string& assetsDir);

/// ResolveTier for every tier, once the templates are in the library.
void ResolveWeaponTiers(platform::Engine& engine,
                        const std::vector<std::shared_ptr<Runner::MoldData>>& tiers);

/// Gives each tier its templates (found by name) and its law material.
void ResolveTier(Runner::MoldData& tier, const platform::TemplateLibrary& templates,
                 platform::Log& log);

}  // namespace Tarvok::Content
