/*
 * Keeps a level's edits on two stacks, done and undone, and plays their changes on the caller's
 * record list. Do applies a new command and drops the undone ones; Undo and Redo apply the top
 * command and move it to the other stack. The list must be the same one throughout and change only
 * through here, because stored indexes fit just the state the last command left.
 */
#include "editor/edit_history.hpp"

#include <cassert>

namespace Tarvok::Editor {

void ApplyChanges(std::vector<LevelObject>& objects, const std::vector<RecordChange>& changes,
                  bool forward) {
    auto step = [&](const RecordChange& c) {
        const std::optional<LevelObject>& from = forward ? c.before : c.after;
        const std::optional<LevelObject>& to = forward ? c.after : c.before;
        // Which sides are filled picks the operation: both replace, target alone inserts, source
        // alone erases. Going backwards swaps the sides, so a deletion becomes an insertion at the
        // same index.
        if (from && to) {
            assert(c.index < objects.size());
            objects[c.index] = *to;
        } else if (to) {
            assert(c.index <= objects.size());
            objects.insert(objects.begin() + static_cast<long>(c.index), *to);
        } else if (from) {
            assert(c.index < objects.size());
            objects.erase(objects.begin() + static_cast<long>(c.index));
        }
    };
    if (forward) {
        for (const RecordChange& c : changes)
            step(c);
    } else {
        // Taking out 3 and then 1 is undone by putting back 1 and then 3, so each index meets the
        // list it was recorded for.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            step(*it);
    }
}

void EditHistory::Do(std::vector<LevelObject>& objects, EditCommand command) {
    ApplyChanges(objects, command.changes, true);
    undone_.clear();
    // Merging into the command at the saved depth is ruled out: the depth would not change, and
    // modified() would report no edits.
    const bool merges = !sealed_ && !done_.empty() && !command.mergeKey.empty() &&
                        done_.back().mergeKey == command.mergeKey &&
                        savedAt_ != static_cast<long>(done_.size());
    sealed_ = command.mergeKey.empty();
    if (merges) {
        // Replacements of the same records: the first `before` and the last `after` stay.
        EditCommand& last = done_.back();
        if (last.changes.size() == command.changes.size()) {
            bool same = true;
            for (size_t i = 0; i < last.changes.size() && same; ++i)
                same = last.changes[i].index == command.changes[i].index &&
                       last.changes[i].before && last.changes[i].after &&
                       command.changes[i].before && command.changes[i].after;
            if (same) {
                for (size_t i = 0; i < last.changes.size(); ++i)
                    last.changes[i].after = std::move(command.changes[i].after);
                return;
            }
        }
    }
    // Saved at depth 5, undone to 3, then edited: the stack can reach 5 again with other content,
    // so the mark becomes -1, which no depth equals.
    if (savedAt_ > static_cast<long>(done_.size())) savedAt_ = -1;  // the saved state is gone
    done_.push_back(std::move(command));
}

bool EditHistory::Undo(std::vector<LevelObject>& objects) {
    if (done_.empty()) return false;
    ApplyChanges(objects, done_.back().changes, false);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // An edit after an undo starts its own command instead of merging into an older one.
    sealed_ = true;
    return true;
}

bool EditHistory::Redo(std::vector<LevelObject>& objects) {
    if (undone_.empty()) return false;
    ApplyChanges(objects, undone_.back().changes, true);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    sealed_ = true;
    return true;
}

const std::string& EditHistory::undoLabel() const {
    static const std::string kNone;
    return done_.empty() ? kNone : done_.back().label;
}

const std::string& EditHistory::redoLabel() const {
    static const std::string kNone;
    return undone_.empty() ? kNone : undone_.back().label;
}

}  // namespace Tarvok::Editor
