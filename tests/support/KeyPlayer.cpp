/*
 * Plays the game by keyboard: it presses arrow keys to bring the highlight to a wanted target, or
 * lists the targets that arrows can reach. Both search breadth-first over the current targets,
 * using the navigation's own step function to find where an arrow leads. Both need a current
 * KeyNavigation and press Down first when no highlight is showing.
 */
#include "support/KeyPlayer.h"

#include <deque>

namespace testing_support {
namespace {

using Nav = engine::ui::KeyNavigation;
constexpr std::pair<engine::Key, Nav::Direction> kArrows[] = {
    {engine::Key::Left, Nav::Direction::Left},
    {engine::Key::Right, Nav::Direction::Right},
    {engine::Key::Up, Nav::Direction::Up},
    {engine::Key::Down, Nav::Direction::Down}};

// Index of the highlighted target in `list`.
std::optional<size_t> indexOf(const std::vector<Nav::Target>& list, const Nav::Target& t) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].scene == t.scene && list[i].button.get() == t.button.get()) return i;
    return std::nullopt;
}

// The first arrow of the shortest arrow path from `from` to a wanted target, found on the
// targets as they are on screen.
std::optional<engine::Key> firstArrow(const std::vector<Nav::Target>& list, size_t from,
                                      const KeyPlayer::Wanted& wanted) {
    // Holds, for each target reached, the arrow that began the path to it. If Right, Right, Down
    // leads to a target, its entry is Right, handed on from step to step. The start has no entry,
    // so a wanted start also gives nothing; moveTo checks for that beforehand.
    std::vector<std::optional<engine::Key>> first(list.size());
    std::vector<bool> seen(list.size(), false);
    std::deque<size_t> todo{from};
    seen[from] = true;
    while (!todo.empty()) {
        const size_t at = todo.front();
        todo.pop_front();
        if (wanted(list[at])) return first[at];
        for (const auto& [key, direction] : kArrows) {
            const size_t next = Nav::step(list, at, direction);
            if (seen[next]) continue;
            seen[next] = true;
            first[next] = at == from ? key : first[at];
            todo.push_back(next);
        }
    }
    return std::nullopt;
}

}  // namespace

void KeyPlayer::press(engine::Key key) {
    // The frames that follow give the game time to act on the key before the highlight is read
    // again.
    engine::ScriptedInput(world_.engine().input()).pressKey(key);
    world_.frames(3);
}

void KeyPlayer::hold(engine::Key key, double seconds) {
    world_.engine().input().pushKeyDown(key);
    world_.seconds(seconds);
    world_.engine().input().pushKeyUp(key);
    world_.frames(2);
}

bool KeyPlayer::moveTo(const Wanted& wanted) {
    Nav& nav = *Nav::current();
    if (!nav.shown() || !nav.highlighted())
        press(engine::Key::Down);  // the first key only shows it
    // The targets and the path are worked out afresh after each press, since the screen may have
    // changed. The limit of 40 ends a chase that never arrives.
    for (int moves = 0; moves < 40; ++moves) {
        const auto at = nav.highlighted();
        if (!at) return false;
        if (wanted(*at)) return true;
        const std::vector<Nav::Target> list = nav.targets();
        const auto from = indexOf(list, *at);
        if (!from) return false;
        const auto arrow = firstArrow(list, *from, wanted);
        if (!arrow) return false;
        press(*arrow);
    }
    return false;
}

std::vector<Nav::Target> KeyPlayer::reachable() {
    Nav& nav = *Nav::current();
    if (!nav.shown() || !nav.highlighted()) press(engine::Key::Down);
    const auto at = nav.highlighted();
    if (!at) return {};
    const std::vector<Nav::Target> list = nav.targets();
    const auto from = indexOf(list, *at);
    if (!from) return {};
    // Filled in the order of the search, so the highlighted target comes first and nearer ones
    // precede farther ones. Marking a target as seen when it is queued keeps it from being listed
    // twice.
    std::vector<Nav::Target> out;
    std::vector<bool> seen(list.size(), false);
    std::deque<size_t> todo{*from};
    seen[*from] = true;
    while (!todo.empty()) {
        const size_t i = todo.front();
        todo.pop_front();
        out.push_back(list[i]);
        for (const auto& [key, direction] : kArrows) {
            const size_t next = Nav::step(list, i, direction);
            if (!seen[next]) {
                seen[next] = true;
                todo.push_back(next);
            }
        }
    }
    return out;
}

}  // namespace testing_support
