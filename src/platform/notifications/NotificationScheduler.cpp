/*
 * Keeps the schedule as rows of a key-value store and leaves delivery to the virtual deliverLater
 * and withdraw. The list of ids gives the order, while a notification's Due row decides whether it
 * exists: find fails without it, and scheduled() and remove() build on find. schedule() replaces,
 * delivers, writes the fields and only then lists the id. The end of the file holds the one
 * scheduler the process uses, in memory until another is set.
 */
#include "platform/notifications/NotificationScheduler.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/clock/WallClock.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace platform {
namespace {

// For example, id 7 and "Due" give "NotificationHelper.7.Due".
std::string fieldKey(int id, const char* field) {
    return std::string("NotificationHelper.") + std::to_string(id) + "." + field;
}

// forget deletes exactly these rows, so a field that schedule() starts to write must be added here
// or it outlives its notification.
constexpr const char* kFields[] = {"Due", "Title", "Message", "Data", "Desktop"};

// The whole text must be a number: "12" passes, while "", "12x" and " 12" fail. On failure out may
// already have been changed, as with "12x", so callers use it only after true.
bool parseInt64(std::string_view text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

int NotificationScheduler::schedule(const LocalNotification& n) {
    ScheduledNotification entry;
    entry.id = n.id;
    entry.due = std::chrono::time_point_cast<std::chrono::seconds>(wallClock().now()) + n.delay;
    entry.title = n.title;
    entry.message = n.message;
    entry.callbackData = n.callbackData;
    std::vector<int> list = ids();
    // A repeated id replaces the notification that had it.
    if (ScheduledNotification old; find(n.id, old)) withdraw(old);
    // This follows the withdrawal because find reads the old entry from the rows deleted here.
    forget(n.id);
    std::erase(list, n.id);
    // Delivery comes before the rows are written because its result is itself stored, in the
    // Desktop row.
    entry.handedToDesktop = deliverLater(entry);

    const int64_t due = std::chrono::duration_cast<std::chrono::seconds>(entry.due.time_since_epoch()).count();
    store_.setString(fieldKey(n.id, "Due"), std::to_string(due));
    store_.setString(fieldKey(n.id, "Title"), entry.title);
    store_.setString(fieldKey(n.id, "Message"), entry.message);
    store_.setString(fieldKey(n.id, "Data"), entry.callbackData);
    store_.setInt(fieldKey(n.id, "Desktop"), entry.handedToDesktop ? 1 : 0);
    // A repeated id moves to the end: with 3|5|8 stored, scheduling 3 again leaves 5|8|3.
    list.push_back(n.id);
    writeIds(list);
    return n.id;
}

void NotificationScheduler::cancelAll() {
    const StoreBatch batch(store_);
    // The listed notifications are withdrawn while their rows still exist, since scheduled() reads
    // them from the store.
    for (const ScheduledNotification& entry : scheduled()) withdraw(entry);
    // Every row of the schedule goes, listed or not: a game stopped between writing a
    // notification's fields and listing its id leaves rows that no list names.
    constexpr std::string_view kPrefix = "NotificationHelper.";
    const std::vector<int> listed = ids();
    for (const std::string& key : store_.keysStartingWith(kPrefix)) {
        // The id list shares the prefix but is no notification's row; it is emptied after the loop
        // instead.
        if (key == kScheduledKey) continue;
        int64_t id = 0;
        // What is left starts with the id: "NotificationHelper.7.Due" leaves "7.Due", and the part
        // before the dot parses as 7.
        const std::string_view rest = std::string_view(key).substr(kPrefix.size());
        ScheduledNotification orphan;
        if (parseInt64(rest.substr(0, rest.find('.')), id) && id >= 0 && id <= INT32_MAX &&
            std::find(listed.begin(), listed.end(), static_cast<int>(id)) == listed.end() &&
            key.ends_with(".Due") && find(static_cast<int>(id), orphan))
            withdraw(orphan);
        store_.deleteKey(key);
    }
    store_.setString(kScheduledKey, "");
}

// Unlike cancelAll, this does not call withdraw: it only clears the stored rows and the id.
bool NotificationScheduler::remove(int id) {
    ScheduledNotification entry;
    if (!find(id, entry)) return false;
    forget(id);
    std::vector<int> list = ids();
    std::erase(list, id);
    writeIds(list);
    return true;
}

std::vector<ScheduledNotification> NotificationScheduler::scheduled() const {
    std::vector<ScheduledNotification> out;
    for (int id : ids()) {
        ScheduledNotification entry;
        // A listed id without a readable Due row is passed over, so the result can be shorter than
        // the list.
        if (find(id, entry)) out.push_back(std::move(entry));
    }
    return out;
}

bool NotificationScheduler::find(int id, ScheduledNotification& out) const {
    int64_t due = 0;
    // Nothing in out is touched when this fails; the other fields fall back to empty or 0 if their
    // rows are missing.
    if (!parseInt64(store_.getString(fieldKey(id, "Due"), ""), due)) return false;
    out.id = id;
    out.due = std::chrono::system_clock::time_point(std::chrono::seconds(due));
    out.title = store_.getString(fieldKey(id, "Title"), "");
    out.message = store_.getString(fieldKey(id, "Message"), "");
    out.callbackData = store_.getString(fieldKey(id, "Data"), "");
    out.handedToDesktop = store_.getInt(fieldKey(id, "Desktop"), 0) != 0;
    return true;
}

std::vector<int> NotificationScheduler::ids() const {
    std::vector<int> out;
    const std::string text = store_.getString(kScheduledKey, "");
    std::string_view rest(text);
    // "3||x|5" yields 3 and 5: the empty item is dropped silently and "x" is logged.
    while (!rest.empty()) {
        const size_t bar = rest.find('|');
        const std::string_view item = rest.substr(0, bar);
        int64_t id = 0;
        if (parseInt64(item, id) && id >= 0 && id <= INT32_MAX) out.push_back(static_cast<int>(id));
        else if (!item.empty()) log::error("notification schedule: ignoring the id '" + std::string(item) + "'");
        // Needed before the next line: npos + 1 wraps to 0, which would remove nothing and loop
        // forever on the last item.
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return out;
}

void NotificationScheduler::writeIds(const std::vector<int>& list) {
    std::string text;
    for (int id : list) {
        if (!text.empty()) text += '|';
        text += std::to_string(id);
    }
    store_.setString(kScheduledKey, text);
}

void NotificationScheduler::forget(int id) {
    for (const char* field : kFields) store_.deleteKey(fieldKey(id, field));
}

namespace {

// The default scheduler: a schedule in memory that nothing delivers.
class MemoryNotificationScheduler final : public NotificationScheduler {
public:
    // The base is constructed before store_, so it may only keep the reference here and must not
    // use the store in its constructor.
    MemoryNotificationScheduler() : NotificationScheduler(store_) {}

private:
    MemoryStore store_;
};

std::unique_ptr<NotificationScheduler>& current() {
    static std::unique_ptr<NotificationScheduler> scheduler = std::make_unique<MemoryNotificationScheduler>();
    return scheduler;
}

}  // namespace

NotificationScheduler& notificationScheduler() { return *current(); }

// The caller receives ownership of the old scheduler, so references taken earlier from
// notificationScheduler() last only as long as the returned pointer is kept.
std::unique_ptr<NotificationScheduler> setNotificationScheduler(std::unique_ptr<NotificationScheduler> scheduler) {
    std::unique_ptr<NotificationScheduler> previous = std::move(current());
    current() = scheduler ? std::move(scheduler) : std::make_unique<MemoryNotificationScheduler>();
    return previous;
}

}  // namespace platform
