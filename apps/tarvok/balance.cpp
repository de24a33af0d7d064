/*
 * Runs the given program as headless child processes, a limited number at once, and turns what
 * they print into tables and a plot. RunBalance expands the level range into a list of plays, then
 * keeps a pool of workers filled while a poll loop gathers their output; a play's index ties it to
 * its worker and its profile folder. The gathered output is read back in play order, not finishing
 * order, so the rows do not depend on scheduling. The tables are written before the plotting
 * script starts, because it reads plays.jsonl.
 */
#include "balance.hpp"

#include "balance_tables.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/main/game_data.hpp"
#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"

extern char** environ;

namespace tarvok_app {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Only text for the campaign's opening message; changing it does not change what is bought.
const char* const kPurchasePolicy =
    "the autopilot's meta pilot (on each start screen, while it can afford one, the upgrade "
    "with the fewest levels bought; ties: Fire Rate, Income, Fire Range, Bullet)";

// One worker's task: `count` levels in a row on one fresh profile from level `level`.
struct Play {
    int level = 1;  // 1-based level number
    int count = 1;
    // Added to the base seed: run 0 plays the seed as given and run 3 that seed plus 3, so one run
    // number means the same seed at each level.
    int run = 0;
    uint64_t seed = 1;
    std::string output;
    bool done = false;
    // The raw status from waitpid, not an exit code; -1 marks a play whose profile or process
    // could not be set up.
    int status = 0;
};

// A started child. Whoever spawned it must close fd and wait for pid once the pipe ends.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    size_t play = 0;
    fs::path profile;
};

// Compares the characters stoi consumed with the length of each part, so trailing text is refused:
// "3-8" gives 3 and 8, "5" gives 5 and 5, and "3x-8" fails because stoi uses one character of two.
// In "-3" the part before the dash is empty, so stoi throws and the result is false.
bool parseLevels(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    try {
        size_t used = 0;
        first = std::stoi(text.substr(0, dash), &used);
        if (used != (dash == std::string::npos ? text.size() : dash)) return false;
        if (dash == std::string::npos) {
            last = first;
        } else {
            const std::string rest = text.substr(dash + 1);
            last = std::stoi(rest, &used);
            if (used != rest.size()) return false;
        }
    } catch (...) {
        return false;
    }
    return first >= 1 && last >= first;
}

// Starts `args` (no shell) with its standard output on a pipe; the child's stderr is
// discarded unless `keepStderr`.
bool spawn(const std::vector<std::string>& args, Worker& w, bool keepStderr = false) {
    int fds[2];
    // Close-on-exec keeps this pipe out of workers started later; a write end inherited by one of
    // them would hold off end of file after this child has exited. The copy made by dup2 stays
    // open in the child.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (!keepStderr)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // These pointers reach into the strings of args, so args must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int r = posix_spawn(&w.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or its reads would never see end of file.
    close(fds[1]);
    if (r != 0) {
        close(fds[0]);
        return false;
    }
    w.fd = fds[0];
    return true;
}

// A fresh profile whose stored level is `level` - 1, so the game starts on it.
bool makeProfile(const fs::path& dir, int level) {
    std::error_code ec;
    // Folder names repeat from one batch to the next (p0, p1 and so on), so leftovers of an
    // interrupted batch have to go first.
    fs::remove_all(dir, ec);
    platform::Log log;
    log.setEcho(false);
    platform::SettingsStore store(log);
    if (!store.openProfile(dir)) return false;
    const bool ok = Tarvok::Main::GameData::StoreLastLevel(store, level - 1);
    // Closed before returning, as the child started next is given this same folder.
    store.close();
    return ok;
}

// Redraws one line by means of the carriage return, and prints nothing when stderr is not a
// terminal. The fill is rounded down: 3 of 8 plays gives 30 * 3 / 8 = 11 marks. With no plays the
// bar is full, which avoids dividing by zero.
void progress(size_t done, size_t total, double seconds) {
    if (!isatty(STDERR_FILENO)) return;
    const int width = 30;
    const int filled = total ? static_cast<int>(width * done / total) : width;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu plays, %.1f s", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, total, seconds);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

// Returns 2 for a bad level range or an output folder that cannot be made, 1 when failures were
// counted, else 0. A missing plot only causes a warning.
int RunBalance(const BalanceOptions& options, const std::string& self) {
    int first = 0, last = 0;
    if (!parseLevels(options.levels, first, last)) {
        std::fprintf(stderr, "error: --levels \"%s\": expected N or A-B with 1 <= A <= B\n",
                     options.levels.c_str());
        return 2;
    }
    std::error_code ec;
    const fs::path out = options.outDir;
    fs::create_directories(out / ".profiles", ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 2;
    }
    const fs::path assets = fs::absolute(options.game.assetsDir, ec);
    // hardware_concurrency may return 0 when the number is unknown; max turns that into one
    // worker, without which no play would ever start.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    std::vector<Play> plays;
    // With levels 1-8 and 10 runs, a campaign makes 10 plays of 8 levels each, and the other
    // branch makes 80 plays of one level each.
    if (options.campaign) {
        for (int run = 0; run < options.runs; ++run)
            plays.push_back({first,
                             last - first + 1,
                             run,
                             options.game.seed + static_cast<uint64_t>(run),
                             {},
                             false,
                             0});
        std::fprintf(stderr,
                     "balance: %d campaign%s of levels %d-%d, each on one fresh profile; "
                     "purchases: %s\n",
                     options.runs, options.runs == 1 ? "" : "s", first, last, kPurchasePolicy);
    } else {
        for (int level = first; level <= last; ++level)
            for (int run = 0; run < options.runs; ++run)
                plays.push_back(
                    {level, 1, run, options.game.seed + static_cast<uint64_t>(run), {}, false, 0});
    }

    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::vector<Worker> workers;
    size_t next = 0, finished = 0;
    int failures = 0;
    progress(0, plays.size(), 0.0);
    // Each pass refills the pool, waits for output and handles the pipes that are ready. finished
    // also counts plays that never started, so it can still reach the total.
    while (finished < plays.size()) {
        while (static_cast<int>(workers.size()) < jobs && next < plays.size()) {
            Play& p = plays[next];
            Worker w;
            w.play = next++;
            w.profile = out / ".profiles" / ("p" + std::to_string(w.play));
            char fpsText[32], secondsText[32], skillText[32];
            std::snprintf(fpsText, sizeof fpsText, "%g", options.fps);
            std::snprintf(secondsText, sizeof secondsText, "%g", options.maxSeconds);
            std::snprintf(skillText, sizeof skillText, "%g", options.game.skill);
            // --levels here is how many levels to play in a row; the level to begin on is not an
            // argument but comes from the profile written by makeProfile.
            std::vector<std::string> args = {self,
                                             "--headless",
                                             "--assets",
                                             assets.string(),
                                             "--profile",
                                             w.profile.string(),
                                             "--levels",
                                             std::to_string(p.count),
                                             "--seed",
                                             std::to_string(p.seed),
                                             "--skill",
                                             skillText,
                                             "--fps",
                                             fpsText,
                                             "--max-seconds",
                                             secondsText};
            for (const std::string& d : options.debug) {
                args.push_back("--debug");
                args.push_back(d);
            }
            // The || keeps a child from starting on a profile that could not be written.
            if (!makeProfile(w.profile, p.level) || !spawn(args, w)) {
                p.done = true;
                p.status = -1;
                ++finished;
                ++failures;
                continue;
            }
            workers.push_back(std::move(w));
        }
        // Rebuilt on each pass so that fds[i] belongs to workers[i].
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            fds.push_back({w.fd, POLLIN, 0});
        // No worker is left only when the remaining plays all failed to start; the outer condition
        // then ends the loop.
        if (fds.empty()) continue;
        if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
        // Going backwards, an erase shifts only workers already visited, so the lower indexes
        // still pair up with fds.
        for (size_t i = fds.size(); i-- > 0;) {
            // Any event counts, not just POLLIN: a pipe closed without data left reports POLLHUP,
            // and the read below then returns 0.
            if (fds[i].revents == 0) continue;
            Worker& w = workers[i];
            char buf[4096];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n > 0) {
                // A chunk may end in the middle of a line, so splitting into lines waits until the
                // output is complete.
                plays[w.play].output.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            close(w.fd);
            int status = 0;
            waitpid(w.pid, &status, 0);
            Play& p = plays[w.play];
            p.done = true;
            p.status = status;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
            // The reports are the JSON lines; anything else the game printed is dropped.
            std::string lines;
            size_t pos = 0;
            while (pos < p.output.size()) {
                size_t end = p.output.find('\n', pos);
                // An unterminated last line is taken whole and gets its newline below, so the
                // later split finds an end for each kept line.
                if (end == std::string::npos) end = p.output.size();
                if (p.output[pos] == '{') lines += p.output.substr(pos, end - pos) + '\n';
                pos = end + 1;
            }
            p.output = lines;
            fs::remove_all(w.profile, ec);
            // This ends the life of w, which refers into the vector, so its profile folder is
            // removed first.
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
            progress(++finished, plays.size(), elapsed());
        }
    }
    fs::remove_all(out / ".profiles", ec);

    // One report line per level played; a level a worker did not report on is an error.
    std::vector<BalancePlay> reports;
    for (const Play& p : plays) {
        size_t pos = 0;
        for (int k = 0; k < p.count; ++k) {
            ordered_json j;
            // Reports are matched to levels by position: in a campaign from level 1, the third
            // line is level 3. When the output runs out, j stays null and becomes an Error entry
            // below, so a play always yields p.count reports.
            if (pos < p.output.size()) {
                size_t end = p.output.find('\n', pos);
                // With exceptions off, a broken line gives a discarded value, which is not an
                // object and so becomes an Error entry too.
                j = ordered_json::parse(p.output.substr(pos, end - pos), nullptr, false);
                pos = end + 1;
            }
            if (!j.is_object()) {
                j = ordered_json::object();
                j["result"] = "Error";
                if (p.count > 1 && p.status == 0) ++failures;  // cut short, exit 0
            }
            j["level_number"] = p.level + k;
            j["run"] = p.run;
            reports.push_back({p.level + k, p.run, std::move(j)});
        }
    }
    std::ofstream jsonl(out / "plays.jsonl");
    for (const BalancePlay& r : reports)
        jsonl << r.line.dump() << '\n';
    // Closed here so that the lines are on file before the plotting script opens it.
    jsonl.close();
    WriteLevelsCsv(out / "levels.csv", reports, first, last);
    if (options.campaign)
        WriteCampaignCsv(out / "campaign.csv", reports, ReadUpgradeLevels(assets));

    const fs::path script = options.plotScript.empty()
                                ? fs::path(TARVOK_TOOLS_DIR) / "balance" / "curve.py"
                                : fs::path(options.plotScript);
    Worker plot;
    // The system's Python, which has the system's matplotlib (a user's own python3 may not).
    const std::string python = fs::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
    // env searches PATH for a bare python3, which posix_spawn itself does not do.
    const std::vector<std::string> plotArgs = {"/usr/bin/env", python, script.string(),
                                               (out / "plays.jsonl").string(),
                                               (out / "curve.png").string()};
    // Stays -1 if the script is absent or cannot be started, so one test covers that and a failing
    // exit.
    int plotStatus = -1;
    if (fs::is_regular_file(script, ec) && spawn(plotArgs, plot, true)) {
        char buf[256];
        // Discards the script's output, but must read it to the end so that the script cannot
        // block on a full pipe.
        while (read(plot.fd, buf, sizeof buf) > 0) {
        }
        close(plot.fd);
        waitpid(plot.pid, &plotStatus, 0);
    }
    if (plotStatus != 0) std::fprintf(stderr, "warning: no plot was drawn (%s)\n", script.c_str());

    std::fprintf(stderr, "balance: %zu plays of levels %d-%d in %.2f s with %d jobs%s\n",
                 reports.size(), first, last, elapsed(), jobs,
                 failures ? (", " + std::to_string(failures) + " failed").c_str() : "");
    return failures == 0 ? 0 : 1;
}

}  // namespace tarvok_app
