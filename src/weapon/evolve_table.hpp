#pragma once
// The evolve table: ranges of the evolution currency mapped to weapon tiers, in tier order.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/data_asset.hpp"
#include "weapon/mold_data.hpp"

namespace platform {
class Log;
}

namespace Tarvok::Runner {

struct EvolveParameter {
    /// x: lowest currency of the tier, inclusive; y: upper bound, exclusive.
    platform::Vec2 EvolveCurrencyRange{0.0f, 0.0f};
    std::shared_ptr<const Runner::MoldData> MoldData;

    /// As written in the table file: the tier's name.
    std::string tier;
    void visitFields(platform::FieldVisitor& v) {
        v.field("EvolveCurrencyRange", EvolveCurrencyRange);
        v.field("tier", tier);
    }
};

class EvolveTable : public platform::DataAsset {
public:
    std::vector<EvolveParameter> evolveParameters;

    /// The tier whose range holds `currency`; the first entry in list order wins. A currency
    /// outside every range (below, above or in a gap) gives the last entry's tier. An empty
    /// table logs "Evolve Table is empty" and gives none.
    const MoldData* GetCurrentGun(float currency, platform::Log& log) const;
    /// The first entry whose tier is `currentGun` (the same asset); none when absent. An empty
    /// table logs "Evolve Table is empty".
    const EvolveParameter* GetCurrentParameter(const MoldData* currentGun,
                                               platform::Log& log) const;
    /// Authoring step: links each entry's tier to the next entry's (the last to none). Stops
    /// quietly at an entry without a tier.
    void SetNextGuns();

    void visitFields(platform::FieldVisitor& v) { v.field("evolveParameters", evolveParameters); }
};

}  // namespace Tarvok::Runner
