/*
 * Turns report lines into figures and writes them as CSV. FiguresOf gives NaN for a figure whose
 * field is missing, and the rest is built on that: the level table leaves NaN out of its
 * statistics, and number prints it as an empty cell. WriteLevelsCsv gathers plays by level, while
 * WriteCampaignCsv writes one row per play and uses the map from ReadUpgradeLevels to tell when an
 * upgrade has reached its top.
 */
#include "balance_tables.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

namespace tarvok_app {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// A value that is not a number counts as missing. The NaN then carries through the sums and
// differences made from it.
double numberAt(const ordered_json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : NAN;
}

// Interpolates between the two nearest ranks: for 10, 20, 30, 40 and p = 0.9, pos is 2.7, so the
// result is 30 + 10 * 0.7 = 37. p must be within 0 to 1; capping hi keeps p = 1 inside the vector.
// v is a copy because it gets sorted.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double pos = p * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(pos));
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// Drops trailing zeros after rounding to three decimals: 12.500 becomes 12.5 and 100.000 becomes
// 100, the point stopping the loop before the zeros of the whole part.
std::string number(double v) {
    if (std::isnan(v)) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

PlayFigures FiguresOf(const ordered_json& j) {
    PlayFigures f{};
    f.distance = numberAt(j, "distance");
    f.capsules = numberAt(j, "capsules_broken");
    f.money = numberAt(j, "money_end") - numberAt(j, "money_start");
    f.seconds = numberAt(j, "seconds");
    f.tier = numberAt(j, "tier");
    f.cards = numberAt(j, "cards_placed");
    // No wheel (a lost level, or one the run left before its choice) pays no bonus.
    f.wheelBonus = 0.0;
    if (auto w = j.find("wheel"); w != j.end() && w->is_object())
        f.wheelBonus = numberAt(*w, "bonus");
    // Starting with 100, ending with 180 and a wheel bonus of 30 gives money 80 and earnings 50. A
    // wheel without a numeric bonus makes earnings NaN as well.
    f.earnings = f.money - f.wheelBonus;
    f.tierRise = f.tier - numberAt(j, "tier_start");
    f.gunSlots = numberAt(j, "gun_slots");
    return f;
}

// An upgrade's number of levels is the length of its defaultUpgradeData array. A folder that
// cannot be opened gives an empty map, as the error code keeps the iterator from throwing.
std::map<std::string, int> ReadUpgradeLevels(const fs::path& assets) {
    std::map<std::string, int> levels;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(assets / "upgrades", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const ordered_json j = ordered_json::parse(in, nullptr, false);
        const auto name = j.is_object() ? j.find("UpgradeName") : j.end();
        const auto data = j.is_object() ? j.find("defaultUpgradeData") : j.end();
        if (!j.is_object() || name == j.end() || !name->is_string() || data == j.end() ||
            !data->is_array()) {
            std::fprintf(stderr,
                         "warning: %s: expected an object with \"UpgradeName\" and "
                         "\"defaultUpgradeData\"; its upgrade is not followed\n",
                         entry.path().c_str());
            continue;
        }
        // If two files carry the same name, the one visited later wins, and directory order is
        // unspecified.
        levels[name->get<std::string>()] = static_cast<int>(data->size());
    }
    return levels;
}

// Writes a row for each level of the range, even one without plays, whose statistics are then
// empty cells.
void WriteLevelsCsv(const fs::path& file, const std::vector<BalancePlay>& plays, int first,
                    int last) {
    // Pairs a heading with the member it prints, so headings and values come from one list and
    // cannot fall out of order.
    struct Column {
        const char* name;
        double PlayFigures::*value;
    };
    const std::vector<Column> columns = {
        {"distance", &PlayFigures::distance},  {"capsules_broken", &PlayFigures::capsules},
        {"money", &PlayFigures::money},        {"seconds", &PlayFigures::seconds},
        {"tier", &PlayFigures::tier},          {"cards_placed", &PlayFigures::cards},
        {"earnings", &PlayFigures::earnings},  {"wheel_bonus", &PlayFigures::wheelBonus},
        {"tier_rise", &PlayFigures::tierRise}, {"gun_slots", &PlayFigures::gunSlots},
    };
    std::ofstream out(file);
    out << "level,plays,wins,tier_rise_plays,second_gun_slot_plays";
    for (const Column& c : columns)
        out << ',' << c.name << "_mean," << c.name << "_p10," << c.name << "_median," << c.name
            << "_p90";
    out << '\n';
    for (int level = first; level <= last; ++level) {
        int count = 0, wins = 0, rises = 0, twoSlots = 0;
        std::vector<std::vector<double>> values(columns.size());
        for (const BalancePlay& p : plays) {
            if (p.level != level) continue;
            // Counted before the result is looked at, so Error entries raise plays but not wins.
            ++count;
            if (!p.line.is_object()) continue;
            if (p.line.value("result", std::string()) == "Win") ++wins;
            const PlayFigures f = FiguresOf(p.line);
            // Comparisons with NaN are false, so a play lacking these fields adds to neither
            // tally.
            if (f.tierRise > 0) ++rises;
            if (f.gunSlots >= 2) ++twoSlots;
            for (size_t c = 0; c < columns.size(); ++c) {
                const double v = f.*columns[c].value;
                // Each figure drops its own NaNs, so a mean may rest on fewer plays than the plays
                // column shows.
                if (!std::isnan(v)) values[c].push_back(v);
            }
        }
        out << level << ',' << count << ',' << wins << ',' << rises << ',' << twoSlots;
        for (const auto& v : values) {
            double mean = NAN;
            if (!v.empty()) {
                mean = 0.0;
                for (double x : v)
                    mean += x;
                mean /= static_cast<double>(v.size());
            }
            out << ',' << number(mean) << ',' << number(percentile(v, 0.1)) << ','
                << number(percentile(v, 0.5)) << ',' << number(percentile(v, 0.9));
        }
        out << '\n';
    }
}

void WriteCampaignCsv(const fs::path& file, const std::vector<BalancePlay>& plays,
                      const std::map<std::string, int>& upgradeLevels) {
    std::ofstream out(file);
    out << "run,level,result,money_start,earnings,wheel_bonus,income,money_end,purchases,spent,"
           "bought,maxed\n";
    for (const BalancePlay& p : plays) {
        // Must be an object, since value throws on other types; RunBalance puts an Error object in
        // place of a missing report.
        const ordered_json& j = p.line;
        const PlayFigures f = FiguresOf(j);
        int purchases = 0;
        double spent = 0.0;
        std::string bought, maxed;
        if (auto u = j.find("upgrades"); u != j.end() && u->is_array()) {
            for (const ordered_json& b : *u) {
                if (!b.is_object()) continue;
                const std::string name = b.value("name", std::string());
                const int level = b.value("level", 0);
                ++purchases;
                spent += b.value("price", 0.0);
                bought += (bought.empty() ? "" : ";") + name + " " + std::to_string(level);
                auto max = upgradeLevels.find(name);
                // An upgrade with 10 entries is maxed once bought to level 10; a name absent from
                // the map is never listed as maxed.
                if (max != upgradeLevels.end() && level >= max->second)
                    maxed += (maxed.empty() ? "" : ";") + name;
            }
        }
        out << p.run << ',' << p.level << ',' << j.value("result", std::string("Error")) << ','
            << number(numberAt(j, "money_start")) << ',' << number(f.earnings) << ','
            << number(f.wheelBonus) << ',' << number(f.earnings + f.wheelBonus) << ','
            << number(numberAt(j, "money_end")) << ',' << purchases << ',' << number(spent) << ",\""
            << bought << "\",\"" << maxed << "\"\n";
    }
}

}  // namespace tarvok_app
