#include "weapon/evolve_table.hpp"

#include "platform/services/log.hpp"

namespace Tarvok::Runner {

const MoldData* EvolveTable::GetCurrentGun(float currency, platform::Log& log) const {
    if (evolveParameters.empty()) {
        log.error("Evolve Table is empty");
        return nullptr;
    }
    for (const EvolveParameter& p : evolveParameters)
        if (p.EvolveCurrencyRange.x <= currency && currency < p.EvolveCurrencyRange.y)
            return p.MoldData.get();
    return evolveParameters.back().MoldData.get();
}

const EvolveParameter* EvolveTable::GetCurrentParameter(const MoldData* currentGun,
                                                        platform::Log& log) const {
    if (evolveParameters.empty()) {
        log.error("Evolve Table is empty");
        return nullptr;
    }
    for (const EvolveParameter& p : evolveParameters)
        if (p.MoldData.get() == currentGun) return &p;
    return nullptr;
}

void EvolveTable::SetNextGuns() {
    // Tiers are shared read-only at run time; this runs while the table is being built, when
    // this table holds the only references that matter.
    for (size_t i = 0; i < evolveParameters.size(); ++i) {
        auto* tier = const_cast<MoldData*>(evolveParameters[i].MoldData.get());
        if (tier == nullptr) return;
        tier->NextGun = nullptr;
        if (i + 1 < evolveParameters.size()) tier->NextGun = evolveParameters[i + 1].MoldData.get();
    }
}

}  // namespace Tarvok::Runner
