#pragma once
// UpgradeData: one upgrade that the start screen sells, level by level. Each level has a price
// and a value; buying a level stores its value under the upgrade's name, where the game reads
// it back (fire rate, fire range, bullet, income).
//
// Prices and values per level come from the remote configuration when it holds a usable list,
// else from the default table: the remote text is the numbers joined by "*" ("100*250*600").
// A list that is missing, has an empty piece, a piece that is not a number (or not a finite
// one, a negative price, a value of zero or less), or has fewer entries than the default
// table is ignored as a whole, so a price or value is never missing for a level that can be
// bought.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/data_asset.hpp"
#include "platform/scene/fields.hpp"

namespace platform {
class RemoteConfig;
}

namespace Tarvok::Tools::UpgradeSystem {

struct UpgradeLevel {
    /// The money this level costs.
    int32_t Price = 0;
    /// The value stored when this level is bought.
    float Value = 0.0f;

    void visitFields(platform::FieldVisitor& v) {
        v.field("Price", Price);
        v.field("Value", Value);
    }
};

class UpgradeData : public platform::DataAsset {
public:
    /// Sprite shown on the button (a PNG under assets/, without the extension).
    std::string Icon;
    /// Display name and the settings-store key of the value; the level is stored under this
    /// name followed by "_Level".
    std::string UpgradeName = "NAME_OF_UPGRADE";
    /// Remote configuration keys of the price and value lists.
    std::string pricesRemoteKey = "REMOTE_PRICE";
    std::string valuesRemoteKey = "REMOTE_VALUES";
    /// One entry per level, in order; its length is the number of levels that can be bought.
    std::vector<UpgradeLevel> defaultUpgradeData;

    /// Rebuilt from the remote configuration at every call (see the top of this file).
    std::vector<int32_t> PricesPerLevel(const platform::RemoteConfig& remote) const;
    std::vector<float> ValuesPerLevel(const platform::RemoteConfig& remote) const;
    /// The lowest and highest value that ValuesPerLevel gives now.
    std::pair<float, float> ValueRange(const platform::RemoteConfig& remote) const;

    void visitFields(platform::FieldVisitor& v) {
        v.field("Icon", Icon);
        v.field("UpgradeName", UpgradeName);
        v.field("pricesRemoteKey", pricesRemoteKey);
        v.field("valuesRemoteKey", valuesRemoteKey);
        v.field("defaultUpgradeData", defaultUpgradeData);
    }
};

/// "*"-joined decimal floats (optional sign, digits with an optional point, surrounding white
/// space allowed); nothing when any piece is empty, not a number or not finite.
std::optional<std::vector<float>> ParseValueList(std::string_view text);

}  // namespace Tarvok::Tools::UpgradeSystem
