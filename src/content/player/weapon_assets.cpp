/*
 * Turns JSON text into weapon tiers and an evolve table, and connects both to the objects they
 * name. ParseTiers runs first because ParseEvolveTable links its entries to the tiers it returned;
 * ResolveTier needs the template library to hold the bullets and hit effects already. Problems are
 * logged, and the parsers hand back whatever could be used.
 */
#include "content/player/weapon_assets.hpp"

#include "platform/json/record.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Content {

namespace {

// Stands for the top level of the file: loadRecord fills it through visitFields, which ties the
// list to its key.
struct TierFile {
    std::vector<Runner::MoldData> tiers;
    void visitFields(platform::FieldVisitor& v) { v.field("tiers", tiers); }
};

struct TableFile {
    std::vector<Runner::EvolveParameter> evolveParameters;
    void visitFields(platform::FieldVisitor& v) { v.field("evolveParameters", evolveParameters); }
};

}  // namespace

std::vector<std::shared_ptr<Runner::MoldData>> ParseTiers(std::string_view text,
                                                          std::string_view file,
                                                          platform::Log& log) {
    TierFile parsed;
    platform::LoadResult r = platform::loadRecord(parsed, text);
    // One bad field refuses the whole file, whereas a missing name below costs only that tier.
    if (!r) {
        log.errorf("{}: {}", file, r.message);
        return {};
    }
    std::vector<std::shared_ptr<Runner::MoldData>> out;
    for (size_t i = 0; i < parsed.tiers.size(); ++i) {
        const Runner::MoldData& t = parsed.tiers[i];
        if (t.name.empty()) {
            log.errorf("{}: tiers[{}]: a tier needs a name; skipped", file, i);
            continue;
        }
        // Each tier becomes a shared object, so that table entries and assets can refer to one and
        // the same tier.
        out.push_back(std::make_shared<Runner::MoldData>(t));
    }
    return out;
}

std::shared_ptr<Runner::EvolveTable> ParseEvolveTable(
    std::string_view text, std::string_view file,
    const std::vector<std::shared_ptr<Runner::MoldData>>& tiers, platform::Log& log) {
    auto table = std::make_shared<Runner::EvolveTable>();
    TableFile parsed;
    platform::LoadResult r = platform::loadRecord(parsed, text);
    if (!r) {
        log.errorf("{}: {}", file, r.message);
        return table;
    }
    for (size_t i = 0; i < parsed.evolveParameters.size(); ++i) {
        Runner::EvolveParameter p = parsed.evolveParameters[i];
        // The search does not stop at a match, so of two tiers with the same name the later one is
        // linked.
        for (const auto& t : tiers)
            if (t->name == p.tier) p.MoldData = t;
        if (!p.MoldData) {
            log.errorf("{}: evolveParameters[{}].tier: no tier named \"{}\"; entry dropped", file,
                       i, p.tier);
            continue;
        }
        // Written as a negation so that a NaN bound is reported too. The entry is kept all the
        // same: [5, 5) only gives a warning.
        if (!(p.EvolveCurrencyRange.x < p.EvolveCurrencyRange.y))
            log.warningf("{}: evolveParameters[{}]: empty range [{}, {})", file, i,
                         p.EvolveCurrencyRange.x, p.EvolveCurrencyRange.y);
        table->evolveParameters.push_back(std::move(p));
    }
    // Called after the loop, when dropped entries are gone and the list is final.
    table->SetNextGuns();
    return table;
}

void ResolveTier(Runner::MoldData& tier, const platform::TemplateLibrary& templates,
                 platform::Log& log) {
    tier.Projectile = templates.find(tier.ProjectileTemplate);
    tier.HitParticle = templates.find(tier.HitParticleTemplate);
    // Only a missing bullet is an error; a tier may go without a hit effect.
    if (tier.Projectile.empty())
        log.errorf("weapon tier \"{}\": no template \"{}\" for its bullet", tier.name,
                   tier.ProjectileTemplate);
    tier.lawMaterial.name = "Law " + tier.name;
    tier.lawMaterial.color = tier.lawColor;
    tier.lawMaterial.setColor("_BottomColor", tier.lawColor);
}

}  // namespace Tarvok::Content
