/*
 * Loads the weapon tiers and the evolve table from their JSON files and registers both with the
 * template library. The tiers are parsed first, because each table entry refers to a tier by name.
 * Bad input is logged and replaced by built-in values, so later code can count on at least one
 * tier and one table entry. ResolveWeaponTiers is a separate, later step, as it needs templates
 * that are built from the tiers returned here.
 */
#include "content/player/weapon_assets.hpp"

#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Content {

namespace {

// Stands for the root object of the file, whose "tiers" key holds the list.
struct TierFile {
    std::vector<Runner::MoldData> tiers;
    void visitFields(platform::FieldVisitor& v) { v.field("tiers", tiers); }
};

struct TableFile {
    std::vector<Runner::EvolveParameter> evolveParameters;
    void visitFields(platform::FieldVisitor& v) { v.field("evolveParameters", evolveParameters); }
};

// The two template names need no file behind them, as BuildPlayerTemplates creates whatever bullet
// and hit templates a tier names.
std::shared_ptr<Runner::MoldData> FallbackTier() {
    auto t = std::make_shared<Runner::MoldData>();
    t->name = "Spark";
    t->BaseFireRate = 4.0f;
    t->BaseFireRange = 1.5f;
    t->ProjectileTemplate = "Bullet Spark";
    t->HitParticleTemplate = "Hit Spark";
    t->ProjectileSpeed = 22.0f;
    t->lawColor = {0.95f, 0.8f, 0.2f, 1};
    return t;
}

}  // namespace

std::vector<std::shared_ptr<Runner::MoldData>> RegisterWeaponAssets(platform::Engine& engine,
                                                                    const std::string& assetsDir) {
    platform::Log& log = engine.log();
    const std::string tiersFile = assetsDir + "/weapon/tiers.json";
    const std::string tableFile = assetsDir + "/weapon/evolve_table.json";

    const std::optional<std::string> tiersText = platform::readWholeFile(tiersFile);
    std::vector<std::shared_ptr<Runner::MoldData>> tiers;
    if (!tiersText)
        log.errorf("{}: cannot be read", tiersFile);
    else
        tiers = ParseTiers(*tiersText, tiersFile, log);
    // Covers an unreadable file, refused JSON and a list in which no tier had a name. The code
    // below calls tiers.front(), so the list must not stay empty.
    if (tiers.empty()) {
        log.errorf("{}: no weapon tier; using the built-in one", tiersFile);
        tiers.push_back(FallbackTier());
    }

    const std::optional<std::string> tableText = platform::readWholeFile(tableFile);
    // An unreadable file gives an empty table, which then takes the same fallback as a table with
    // no usable entry.
    std::shared_ptr<Runner::EvolveTable> table =
        tableText ? ParseEvolveTable(*tableText, tableFile, tiers, log)
                  : std::make_shared<Runner::EvolveTable>();
    if (!tableText) log.errorf("{}: cannot be read", tableFile);
    if (table->evolveParameters.empty()) {
        log.errorf("{}: no usable entry; every currency gives the first tier", tableFile);
        Runner::EvolveParameter all;
        all.EvolveCurrencyRange = {0.0f, 1e9f};
        all.MoldData = tiers.front();
        all.tier = tiers.front()->name;
        table->evolveParameters.push_back(all);
        // Called again because ParseEvolveTable could only run it on an empty table, before this
        // entry existed.
        table->SetNextGuns();
    }

    for (auto& t : tiers) {
        t->setPath("Weapon/" + t->name);
        // The library and the returned list share the same objects, so what ResolveTier fills in
        // later also shows in the registered asset.
        engine.templates().addAsset(t->path(), t);
    }
    table->setPath("Weapon/EvolveTable");
    engine.templates().addAsset(table->path(), table);
    return tiers;
}

void ResolveWeaponTiers(platform::Engine& engine,
                        const std::vector<std::shared_ptr<Runner::MoldData>>& tiers) {
    for (auto& t : tiers)
        ResolveTier(*t, engine.templates(), engine.log());
}

// Keeps the order of the file, which matters: the first tier is the fallback for the table, and
// the position sets the bullet's size. A refused record gives an empty list, while a nameless tier
// costs only itself.
std::vector<std::shared_ptr<Runner::MoldData>> ParseTiers(std::string_view text,
                                                          std::string_view file,
                                                          platform::Log& log) {
    TierFile parsed;
    platform::LoadResult r = platform::loadRecord(parsed, text);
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
        out.push_back(std::make_shared<Runner::MoldData>(t));
    }
    return out;
}

// The result is never null. Refused JSON gives an empty table, and the caller has to handle that
// case.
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
        // The search does not stop at a match, so if two tiers share a name the last one is used.
        for (const auto& t : tiers)
            if (t->name == p.tier) p.MoldData = t;
        if (!p.MoldData) {
            log.errorf("{}: evolveParameters[{}].tier: no tier named \"{}\"; entry dropped", file,
                       i, p.tier);
            continue;
        }
        // Written as a negated comparison so that it also catches NaN. A range such as [50, 50) is
        // only warned about, and the entry stays in the table.
        if (!(p.EvolveCurrencyRange.x < p.EvolveCurrencyRange.y))
            log.warningf("{}: evolveParameters[{}]: empty range [{}, {})", file, i,
                         p.EvolveCurrencyRange.x, p.EvolveCurrencyRange.y);
        table->evolveParameters.push_back(std::move(p));
    }
    // Runs after the loop, when the dropped entries are already out of the table.
    table->SetNextGuns();
    return table;
}

void ResolveTier(Runner::MoldData& tier, const platform::TemplateLibrary& templates,
                 platform::Log& log) {
    tier.Projectile = templates.find(tier.ProjectileTemplate);
    // A missing hit template is not reported, since a tier may go without one; a missing bullet is
    // an error.
    tier.HitParticle = templates.find(tier.HitParticleTemplate);
    if (tier.Projectile.empty())
        log.errorf("weapon tier \"{}\": no template \"{}\" for its bullet", tier.name,
                   tier.ProjectileTemplate);
    tier.lawMaterial.name = "Law " + tier.name;
    tier.lawMaterial.color = tier.lawColor;
    tier.lawMaterial.setColor("_BottomColor", tier.lawColor);
}

}  // namespace Tarvok::Content
