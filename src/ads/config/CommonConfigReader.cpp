// The common configuration document: pop-up levels, interstitial and banner switches, the
// master switches, the log switch and the promoted games.

#include <climits>
#include <stdexcept>
#include <vector>

#include "ads/config/CommonConfig.h"
#include "ads/config/ConfigReaders.h"
#include "ads/config/ValueSyntax.h"
#include "engine/core/Random.h"
#include "platform/log/Log.h"

namespace {

constexpr int kGiftAmounts = 20;
constexpr int kPromotedGameSlots = 10;

// Raised where the reading has to stop; the message says why.
struct StopReading : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

pugi::xml_node element(const pugi::xml_node& parent, const char* name) {
    pugi::xml_node node = parent.child(name);
    if (!node) throw StopReading("element " + quoted(name) + " is missing");
    return node;
}

// A missing attribute stops the reading here; an empty one passes and is refused later by the
// integer or list parser.
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) throw StopReading("attribute " + quoted(name) + " of " + quoted(node.name()) + " is missing");
    return a;
}

int integer(const pugi::xml_attribute& a) {
    if (auto value = parseConfigInt(a.value())) return *value;
    throw StopReading("attribute " + quoted(a.name()) + " is not a 32-bit whole number: '" + a.value() + "'");
}

std::vector<int> integerList(const pugi::xml_attribute& a) {
    if (auto values = parseConfigIntList(a.value())) return std::move(*values);
    throw StopReading("attribute " + quoted(a.name()) + " is not a list of whole numbers joined by '_': '" +
                      a.value() + "'");
}

template <size_t N>
void writeTable(std::array<int, N>& table, const std::vector<int>& values, const pugi::xml_attribute& a) {
    // The length is checked before anything is copied, so a list that is too long leaves the table
    // untouched. A shorter one overwrites just the front: "1_0" over 0,0,0,0,1,1,1,0 gives
    // 1,0,0,0,1,1,1,0.
    if (values.size() > N)
        throw StopReading("attribute " + quoted(a.name()) + " lists " + std::to_string(values.size()) +
                          " values, more than the " + std::to_string(N) + " entries of its table");
    std::copy(values.begin(), values.end(), table.begin());
}

void append(std::vector<int>& list, const std::vector<int>& values) {
    list.insert(list.end(), values.begin(), values.end());
}

// The rating and sharing lists replace the current ones, while the gift lists are appended to what
// is there. Each list is parsed before it is stored, so a malformed one leaves the old values in
// place.
void readPopUpLevels(const pugi::xml_node& root, CommonConfig& m, engine::Random& random) {
    const pugi::xml_node popUps = element(root, "PopUpLvls");
    const std::vector<int> rate = integerList(attribute(popUps, "RateInLvls"));
    m.RatingPopInLevels = rate;
    const std::vector<int> share = integerList(attribute(popUps, "ShareInLvls"));
    m.SharingPopInLevels = share;
    // Without GiftInLvls the gift part is skipped as a whole, and GiftCoins is then not required.
    if (!popUps.attribute("GiftInLvls")) return;
    append(m.GiftPopInLevels, integerList(popUps.attribute("GiftInLvls")));
    const int base = integer(attribute(popUps, "GiftCoins"));
    platform::log::error("GiftCoins=" + std::to_string(base));
    // The random step adds at most 100 * 9 = 900, so this bound keeps the sums below within int.
    // With a base of 500, a draw of 3 stores 800.
    if (base > INT_MAX - 900) throw StopReading("attribute \"GiftCoins\" is too large for the gift amounts");
    for (int i = 0; i < kGiftAmounts; ++i) m.GiftBoxCoinsList.push_back(base + 100 * random.range(1, 9));
}

// The element may be absent, but once present it must carry both counts. The LC list is stored
// before LFCount is looked at, so a stop there keeps the new LC values.
void readWatchToUnlock(const pugi::xml_node& root, CommonConfig& m) {
    const pugi::xml_node watch = root.child("WatchToUnlockPop");
    if (!watch) return;
    append(m.WatchToUnlockPopList_LC, integerList(attribute(watch, "LCCount")));
    append(m.WatchToUnlockPopList_LF, integerList(attribute(watch, "LFCount")));
}

void readAdSwitches(const pugi::xml_node& root, CommonConfig& m, const CommonConfigActions& actions) {
    const int delay = integer(attribute(element(root, "Addelay"), "Addelay"));
    m.AdDelay = delay;
    // The conversion to float comes before the minus sign, so even the smallest int is negated
    // without overflow.
    m.LastAdShownTime = -static_cast<float>(delay);

    const pugi::xml_node adIn = element(root, "AdIn");
    const pugi::xml_attribute pages = attribute(adIn, "pages");
    writeTable(m.AdInPages, integerList(pages), pages);
    // Derived at once from the table, so that table and switches still agree when a later
    // attribute stops the reading.
    m.SetInterstitalAdInpages();

    const pugi::xml_attribute banners = attribute(adIn, "BannerAdPages");
    platform::log::error(std::string("befireset BannerAdsInpages=") + banners.value());
    writeTable(m.BannerAdInPages, integerList(banners), banners);
    m.SetBannerAdInpages();

    m.IsAdsOn = integer(attribute(adIn, "AdsOn"));
    m.IsMenuAdOn = integer(attribute(adIn, "MenuAdOn"));
    // Either switch at 0 is enough. The action runs in the middle of the reading, when the new
    // values exist in this copy and have not yet been returned to the caller.
    if (m.IsMenuAdOn == 0 || m.IsAdsOn == 0) {
        platform::log::error("xml load handler call menuscene medu ad disabled case");
        if (actions.openMenuSceneNow) actions.openMenuSceneNow();
    }
}

void readDebug(const pugi::xml_node& root, CommonConfig& m) {
    m.IsDebugOn = integer(attribute(element(root, "Debug"), "IsOn"));
    platform::log::setEnabled(m.IsDebugOn == 1);
}

void readMoreGames(const pugi::xml_node& root, CommonConfig& m, CommonConfigReading& reading) {
    const pugi::xml_node more = root.child("moregames");
    if (!more) return;
    const pugi::xml_attribute on = more.attribute("IsMgOn");
    // A missing IsMgOn counts as off, while one that is present but not a number stops the reading
    // before the lists are cleared.
    const int isOn = on ? integer(on) : 0;
    // Cleared before the switch is tested, so a document that turns the promoted games off also
    // empties the lists from earlier.
    m.MgImgLinkList.clear();
    m.MgLinkToList.clear();
    m.MgImgList.clear();
    if (isOn != 1) return;
    // A missing number does not end the search: mgImgLink1 and mgImgLink3 alone become entries 0
    // and 1.
    for (int k = 1; k <= kPromotedGameSlots; ++k)
        if (pugi::xml_attribute a = more.attribute(("mgImgLink" + std::to_string(k)).c_str()))
            m.MgImgLinkList.emplace_back(a.value());
    const size_t images = m.MgImgLinkList.size();
    for (size_t k = 1; k <= images; ++k)
        if (pugi::xml_attribute a = more.attribute(("mgLinkto" + std::to_string(k)).c_str()))
            m.MgLinkToList.emplace_back(a.value());
    if (images == 0) throw StopReading("\"moregames\" is on but names no image (mgImgLink1 to mgImgLink10)");
    // One empty entry per image address gives the image chain a place to store each texture by
    // index.
    m.MgImgList.assign(images, nullptr);
    platform::log::error("--- xmlreader MGImglist setting null");
    reading.startImageChain = true;
}

}  // namespace

// Works on its own copy of the configuration, so the caller decides when the result takes effect.
// The readers run in a fixed order, and each writes straight into that copy; an exception from one
// skips those after it but undoes nothing already written.
CommonConfigReading readCommonConfig(const pugi::xml_node& gameData, CommonConfig current,
                                     const CommonConfigActions& actions, engine::Random& random) {
    CommonConfigReading reading;
    CommonConfig& m = reading.config;
    m = std::move(current);
    try {
        readPopUpLevels(gameData, m, random);
        readWatchToUnlock(gameData, m);
        // Set between the readers: a stop in the pop-up levels or the unlock lists leaves it
        // false, a stop further on leaves it true.
        reading.restartAdRotation = true;
        readAdSwitches(gameData, m, actions);
        readDebug(gameData, m);
        readMoreGames(gameData, m, reading);
        reading.complete = true;
    } catch (const StopReading& stop) {
        platform::log::error(std::string("configuration document: ") + stop.what() +
                             "; the rest of the document is not read");
    }
    return reading;
}
