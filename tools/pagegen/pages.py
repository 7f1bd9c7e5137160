"""Writes the reward, rating, sharing and follow pop-ups and the sample flow's scenes.

The pages share one look (a dimmed screen, a panel, a yellow title, wide buttons), so they are
made here rather than by hand: change this file and run `python3 tools/pagegen/pages.py`.
"""
import json, os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'scenes')

def rt(amin=(0.5,0.5), amax=None, pos=(0,0), size=(0,0), pivot=(0.5,0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "size": list(size)}
def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
def text(name, s, size, color, pos=(0,0), box=(860,110), amin=(0.5,0.5), extra=None):
    comps = [rt(amin, None, pos, box), {"type": "Text", "text": s, "fontSize": size, "color": color}]
    if extra: comps += extra
    return {"name": name, "components": comps}
def label(s, size=56, color="#3b2470"):
    return {"name": "Label", "components": [full(), {"type": "Text", "text": s, "fontSize": size, "color": color}]}
def button(name, s, color, method, pos, size=(560,140), target=".", argument=None, fontsize=56, textcolor="#3b2470", amin=(0.5,0.5), active=True, children=None):
    call = {"target": target, "method": method}
    if argument is not None: call["argument"] = argument
    face = {"type": "Panel", "color": color, "cornerRadius": round(0.4 * size[1]), "depth": 12, "sheen": 0.22}
    o = {"name": name, "components": [rt(amin, None, pos, size), face, {"type": "Button", "onClick": [call]}],
         "children": [label(s, fontsize, textcolor)] + (children or [])}
    if not active: o["active"] = False
    return o
def image(name, color, pos, size, amin=(0.5,0.5), children=None, extra=None, active=True):
    o = {"name": name, "components": [rt(amin, None, pos, size), {"type": "Image", "color": color}] + (extra or [])}
    if children: o["children"] = children
    if not active: o["active"] = False
    return o
def panel(children, size=(900, 1000), color="#4b2d8f"):
    face = {"type": "Panel", "color": color, "cornerRadius": 64, "edgeColor": "#7b5cd6", "edgeWidth": 10,
            "shadowColor": "#000000aa", "shadowBlur": 60, "shadowOffset": [0, -24]}
    return {"name": "PopUp", "components": [rt((0.5,0.5), None, (0,0), size), face], "children": children}
def page(name, component, popup, dim="#000000a6", extra_components=None):
    comps = [full(), {"type": "Image", "color": dim}] + (extra_components or []) + [component]
    return {"name": name, "components": comps, "children": [popup]}
def coins_effect(name):
    # Coins that pop in an arc under the title as the reward lands.
    kids = []
    for i, (x, y) in enumerate([(-300, 190), (-150, 245), (0, 265), (150, 245), (300, 190), (-230, 70), (230, 70)]):
        kids.append({"name": "Coin%d" % (i + 1), "components": [rt((0.5, 0.5), None, (x, y), (74, 74)),
                     {"type": "Icon", "shape": "Coin", "color": "#ffc83a", "outlineColor": "#7a4a06", "outlineWidth": 0.08,
                      "shadowColor": "#00000066", "shadowOffset": [0, -5]},
                     {"type": "ScaleTweenAnim", "AnimTime": 0.4, "AnimDelay": 0.05 * i},
                     {"type": "LoopScaleTweenAnim", "_xx": 1.25, "_yy": 1.25, "_time": 0.3}]})
    return {"name": name, "active": False, "components": [full()], "children": kids}
def shape(name, color, pos, size, radius, children=None, extra=None, rotation=None, **look):
    # A rounded, glossy piece of a drawing (not a tap target).
    face = {"type": "Panel", "color": color, "cornerRadius": radius, "raycastTarget": False}
    face.update(look)
    o = {"name": name, "components": [rt((0.5, 0.5), None, pos, size), face] + (extra or [])}
    if rotation is not None: o["rotation"] = [0, 0, rotation]
    if children: o["children"] = children
    return o
def icon_button(name, s, icon, color, method, pos, size=(560, 140), fontsize=56):
    # A button with its icon at the left, the label in the room that leaves.
    o = button(name, s, color, method, pos, size=size, fontsize=fontsize)
    h = size[1]
    o["children"] = [{"name": "Icon", "components": [rt((0, 0.5), None, (0.86 * h, 2), (0.56 * h, 0.56 * h)),
                                                     {"type": "Icon", "shape": icon, "color": "#3b2470"}]},
                     {"name": "Label", "components": [
                         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0.36 * h, 0],
                          "size": [-1.57 * h, 0]},
                         {"type": "Text", "text": s, "fontSize": fontsize, "color": "#3b2470"}]}]
    return o
def coin_row(name_txt, value, pos):
    return {"name": "CoinRow", "components": [rt((0.5, 0.5), None, pos, (520, 150)),
                {"type": "Panel", "color": "#00000059", "cornerRadius": 75, "shadowColor": "#00000000"}],
            "children": [{"name": "CoinIcon", "components": [rt((0.5, 0.5), None, (-170, 0), (96, 96)),
                             {"type": "Icon", "shape": "Coin", "color": "#ffc83a", "outlineColor": "#7a4a06", "outlineWidth": 0.08}]},
                         text(name_txt, value, 96, "#ffd23f", (50, 0), (340, 130))]}
def compact(v, ind):
    one = json.dumps(v, ensure_ascii=False, separators=(', ', ': '))
    if len(one) + ind <= 110 or not isinstance(v, (dict, list)):
        return one
    pad = ' ' * (ind + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ': ' + compact(x, ind + 2) for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + ' ' * ind + '}'
    items = [pad + compact(x, ind + 2) for x in v]
    return '[\n' + ',\n'.join(items) + '\n' + ' ' * ind + ']'
def write(rel, obj):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(compact(obj, 0) + '\n')

GREEN = "#4ad66d"; ORANGE = "#ffb627"; GREY = "#8d86a8"; BLUE = "#8ecae6"; PINK = "#ff7a9c"

# Coin pop-up
write('game/CoinsAddedPopUp.json', page("CoinsAddedPopUp",
    {"type": "CoinsAddedPopUp", "PopUp": "PopUp", "ClaimBtn": "PopUp/ClaimBtn", "Claim2XBtn": "PopUp/Claim2XBtn",
     "Desc": "PopUp/Desc", "RewardDesc": "PopUp/CoinRow/RewardDesc"},
    panel([
        text("Title", "COINS!", 96, "#ffd23f", (0, 380)),
        text("Desc", "Thank you!", 56, "#ffffff", (0, 240)),
        coin_row("RewardDesc", "0", (0, 70)),
        button("Claim2XBtn", "CLAIM 2X  ▶", GREEN, "Claim2XBtnClick", (0, -160)),
        button("ClaimBtn", "CLAIM", ORANGE, "ClaimBtnClick", (0, -340), size=(440, 120), fontsize=50),
    ])))

# Daily gift
write('game/DailyGiftPage.json', page("DailyGiftPage",
    {"type": "DailyGiftPage", "PopUp": "PopUp", "ClaimDouble": "PopUp/ClaimDouble", "Claim": "PopUp/Claim",
     "CloseBtn": "PopUp/CloseBtn", "CoinEffect": "PopUp/CoinEffect"},
    panel([
        text("Title", "DAILY GIFT", 96, "#ffd23f", (0, 380)),
        text("Desc", "come back every day for more", 48, "#e8ddff", (0, 260)),
        coin_row("Amount", "1000", (0, 90)),
        button("ClaimDouble", "CLAIM 2000  ▶", GREEN, "ClaimVideoBtnClick", (0, -150)),
        button("Claim", "CLAIM 1000", ORANGE, "ClaimBtnClick", (0, -330), size=(440, 120), fontsize=50),
        button("CloseBtn", "X", PINK, "Close", (390, 450), size=(100, 100), fontsize=56),
        coins_effect("CoinEffect"),
    ], color="#1f5a7a")))

# Offline earnings
write('game/OfflineEarningsPage.json', page("OfflineEarningsPage",
    {"type": "OfflineEarningsPage", "PopUp": "PopUp", "ClaimDouble": "PopUp/ClaimDouble", "Claim": "PopUp/Claim",
     "CoinsTxt": "PopUp/CoinRow/CoinsTxt", "CoinsBlastEffect": "PopUp/CoinsBlastEffect"},
    panel([
        text("Title", "WELCOME BACK", 90, "#ffd23f", (0, 380)),
        text("Desc", "your friends kept busy while you were away", 44, "#e8ddff", (0, 250), (860, 140)),
        coin_row("CoinsTxt", "0", (0, 70)),
        button("ClaimDouble", "CLAIM 2X  ▶", GREEN, "Claim_DoubleClick", (0, -160)),
        button("Claim", "CLAIM", ORANGE, "ClaimBtnClick", (0, -340), size=(440, 120), fontsize=50),
        coins_effect("CoinsBlastEffect"),
    ], color="#2c5e3a")))

# Gift box
write('game/GiftBoxPopUp.json', page("GiftBoxPopUp",
    {"type": "GiftBoxPopUp", "PopUp": "PopUp", "ContinueBtn": "PopUp/ContinueBtn", "NoThanksBtn": "PopUp/NoThanksBtn"},
    panel([
        text("Title", "GIFT BOX", 96, "#ffd23f", (0, 380)),
        shape("Box", "#ff5c8a", (0, 30), (300, 260), 28, depth=10, sheen=0.25, shadowBlur=30, shadowOffset=[0, -12], children=[
            shape("RibbonV", "#ffd23f", (0, 0), (60, 260), 12, sheen=0.3, shadowColor="#00000000"),
            shape("RibbonH", "#ffd23f", (0, 40), (300, 50), 12, sheen=0.3, shadowColor="#00000000"),
            shape("Lid", "#e0446f", (0, 150), (340, 70), 24, depth=8, sheen=0.3, shadowBlur=16, shadowOffset=[0, -8]),
            shape("BowLeft", "#ffd23f", (-55, 215), (100, 60), 30, rotation=20, sheen=0.3, edgeColor="#e0a800", edgeWidth=8,
                  shadowColor="#00000000"),
            shape("BowRight", "#ffd23f", (55, 215), (100, 60), 30, rotation=-20, sheen=0.3, edgeColor="#e0a800", edgeWidth=8,
                  shadowColor="#00000000"),
            shape("Knot", "#ffc21a", (0, 202), (56, 56), 28, sheen=0.35, shadowColor="#00000000")],
            extra=[{"type": "LoopScaleTweenAnim", "_xx": 1.06, "_yy": 1.06, "_time": 0.6}]),
        text("Desc", "watch a video to open your gift", 48, "#e8ddff", (0, -160)),
        icon_button("ContinueBtn", "OPEN", "Play", GREEN, "ContinueBtnClick", (0, -285)),
        button("NoThanksBtn", "NO THANKS", GREY, "NoThanksBtnClick", (0, -420), size=(400, 100), fontsize=44),
    ])))

# Watch to unlock
items = [("GoldenPin", "GOLDEN PIN", "#ffd23f"), ("RainbowDrops", "RAINBOW DROPS", "#ff7ae0"),
         ("CrystalCup", "CRYSTAL CUP", "#8ee6ff"), ("StarFriends", "STAR FRIENDS", "#ffa94d")]
previews = [image(n, "#00000066", (0, 130), (420, 300), active=False, children=[
    image("Shape", c, (0, 30), (180, 180), extra=[{"type": "LoopScaleTweenAnim", "_xx": 1.08, "_yy": 1.08, "_time": 0.7}]),
    text("Name", lab, 46, "#ffffff", (0, -115), (420, 70))]) for n, lab, c in items]
nothanks = button("NoThanksBtn", "NO THANKS", GREY, "ContinueBtnClick", (0, -420), size=(400, 100), fontsize=44)
write('game/WatchToUnlockPopUp.json', page("WatchToUnlockPopUp",
    {"type": "WatchToUnlockPopUp", "PopUp": "PopUp", "NoThanksBtn": "PopUp/NoThanksBtn",
     "WatchTounlockPop": "PopUp/WatchTounlockPop", "CongratulationsPop": "PopUp/CongratulationsPop",
     "AllUpgrades": ["PopUp/Items/" + n for n, _, _ in items], "UnlockUpgradeIndexs": [1, 2, 3, 4]},
    panel([
        {"name": "Items", "components": [full()], "children": previews},
        {"name": "WatchTounlockPop", "components": [full()], "children": [
            text("Title", "NEW ITEM", 96, "#ffd23f", (0, 400)),
            text("Desc", "watch a video to unlock it", 48, "#e8ddff", (0, -90)),
            button("WatchBtn", "UNLOCK  ▶", GREEN, "WatchToUnlockBtnClick", (0, -240), target="."),
        ]},
        {"name": "CongratulationsPop", "components": [full()], "children": [
            text("Title", "UNLOCKED!", 96, "#4ad66d", (0, 400)),
            text("Desc", "it is yours to keep", 48, "#e8ddff", (0, -90)),
            button("ContinueBtn", "CONTINUE", ORANGE, "ContinueBtnClick", (0, -240), target="."),
        ]},
        nothanks,
    ])))

# Rating
stars = []
for i in range(5):
    x = -320 + 160 * i
    stars.append({"name": "Star%d" % (i + 1), "components": [rt((0.5, 0.5), None, (x, 120), (150, 150)),
                  {"type": "Icon", "shape": "Star", "color": "#2a1858", "outlineColor": "#1c103d", "outlineWidth": 0.06},
                  {"type": "Button", "onClick": [{"target": ".", "method": "StarClick", "argument": i + 1}]}],
                  "children": [{"name": "Fill", "active": False, "components": [full(),
                      {"type": "Icon", "shape": "Star", "color": "#ffd23f", "outlineColor": "#b86b0c", "outlineWidth": 0.09},
                      {"type": "ScaleTweenAnim", "AnimTime": 0.35}]}]})
write('game/RatePage.json', page("RatePage",
    {"type": "RatePage", "PopUp": "PopUp", "FillStars": ["PopUp/Stars/Star%d/Fill" % (i + 1) for i in range(5)],
     "RateBtn": "PopUp/RateBtn", "ThankYouBtn": "PopUp/ThankYouBtn", "Desc": "PopUp/Desc"},
    panel([
        text("Title", "RATE US", 96, "#ffd23f", (0, 380)),
        text("Desc", "how do you like pulling pins?", 48, "#e8ddff", (0, 260)),
        {"name": "Stars", "components": [full()], "children": stars},
        button("RateBtn", "RATE IN STORE  ▶", GREEN, "RateClick", (0, -150), active=False),
        button("ThankYouBtn", "THANK YOU", ORANGE, "ThankYouClick", (0, -150), active=False),
        button("LaterBtn", "LATER", GREY, "Close", (0, -340), size=(360, 100), fontsize=44),
    ])))

# Sharing
write('game/SharePage.json', page("SharePage",
    {"type": "SharePage", "PopUp": "PopUp", "CloseBtn": "PopUp/CloseBtn", "Desc": "PopUp/Desc"},
    panel([
        text("Title", "SHARE", 96, "#ffd23f", (0, 300)),
        text("Desc", "tell your friends about the game", 48, "#e8ddff", (0, 160)),
        image("Icon", BLUE, (0, 0), (160, 160), children=[text("Glyph", "↗", 120, "#3b2470", (0, 0), (160, 160))]),
        button("ShareBtn", "SHARE  ▶", GREEN, "ShareClick", (0, -200)),
        button("CloseBtn", "X", PINK, "Close", (390, 350), size=(100, 100)),
    ], size=(900, 820))))

# Social follow panel on the menu
def follow(name, lab, color, method, txt):
    o = button(name, lab, color, method, (0, 0), size=(560, 120), fontsize=44, textcolor="#ffffff",
               children=[image("Coins", "#00000066", (190, 0), (150, 90), children=[text(txt, "0", 44, "#ffd23f", (0, 0), (150, 90))])])
    o["children"][0] = text("Label", lab, 44, "#ffffff", (-80, 0), (380, 120))
    return o
write('game/menu/SocialPanel.json', {"name": "SocialPanel",
    "components": [rt((0.5, 0), None, (0, 340), (560, 120)),
                   {"type": "SocialBtnsController",
                    "FacebookBtn": "FacebookBtn", "YoutubeBtn": "YoutubeBtn", "TwitterBtn": "TwitterBtn", "InstagramBtn": "InstagramBtn",
                    "FBCoinsTxt": "FacebookBtn/Coins/FBCoinsTxt", "YoutubeCoinsTxt": "YoutubeBtn/Coins/YoutubeCoinsTxt",
                    "TwitterCoinsTxt": "TwitterBtn/Coins/TwitterCoinsTxt", "InstagramCoinsTxt": "InstagramBtn/Coins/InstagramCoinsTxt",
                    "FBRewardCoins": 100, "YoutubeRewardCoins": 100, "TwitterRewardCoins": 100, "InstagramRewardCoins": 100}],
    "children": [
        follow("FacebookBtn", "LIKE US", "#3b5bdb", "FacebookBtnClick", "FBCoinsTxt"),
        follow("YoutubeBtn", "SUBSCRIBE", "#e03131", "YoutubeBtnClick", "YoutubeCoinsTxt"),
        follow("TwitterBtn", "FOLLOW US", "#1c9fe0", "TwitterBtnClick", "TwitterCoinsTxt"),
        follow("InstagramBtn", "FOLLOW US", "#c2255c", "InstagramBtnClick", "InstagramCoinsTxt"),
    ]})

# Start-up: the persistent reward objects and the welcome gift over everything
texts = ["Your friends are thirsty: come and pour!", "New pins are waiting to be pulled.",
         "A daily gift is waiting for you.", "The liquid is getting restless...",
         "Can you fill every friend today?", "Your coins have been piling up.",
         "A week away! The pins miss you.", "Come back for a fresh puzzle.",
         "Your friends are still waiting.", "Pull a pin, save the day.",
         "Ten days! Your gift box is full.", "The colours are mixing without you.",
         "One more level?", "Two weeks away: come back for a welcome gift of coins."]
write('startup/Rewards.json', {"name": "Rewards",
    "components": [{"type": "CallbacksController"}, {"type": "DateController"},
                   {"type": "NotificationHandler", "Allnotificaiontexts": texts},
                   {"type": "ShareSheetHandler"}, {"type": "TimedRewardsOpener"}],
    "children": [{"name": "WelcomeGiftCanvas", "components": [{"type": "Canvas", "sortingOrder": 20}], "children": [
        {"include": "scenes/startup/WelcomeGiftPage.json", "name": "WelcomeGiftPage"}]}]})
write('startup/WelcomeGiftPage.json', page("WelcomeGiftPage", {"type": "WelcomeGiftPage", "PopUp": "PopUp", "ClaimBtn": "PopUp/ClaimBtn", "Desc": "PopUp/Desc"},
             panel([
                 text("Title", "WELCOME!", 100, "#ffd23f", (0, 360)),
                 text("Desc", "a gift of coins to start you off", 48, "#e8ddff", (0, 230)),
                 coin_row("Amount", "100", (0, 50)),
                 button("ClaimBtn", "CLAIM", GREEN, "claimBtnClick", (0, -200)),
             ], size=(900, 900))))

# ---- The sample flow
def scene(root_children, extra_objects=()):
    return {"objects": list(extra_objects) + [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Background", "components": [full(), {"type": "Image", "color": "#1d2b53"}]}] + root_children}]}
TOAST = {"include": "scenes/game/Toast.json", "name": "Toast"}
def inc(name, obj):
    write('sample/parts/%s.json' % name, obj)
    return {"include": "scenes/sample/parts/%s.json" % name, "name": name}
def screen(name, component, kids):
    return inc(name, {"name": name, "components": [full(), component], "children": kids})
def counters(page_type):
    return [text("SessionCount", "SessionCount=", 40, "#b8c1ec", (0, -180), (900, 60), amin=(0.5, 1),
                 extra=[{"type": "Session_N_PageNav_CountDisplay", "isSessionNavteCount": True}]),
            text("PageNavCount", "PageNavigationCount=", 40, "#b8c1ec", (0, -240), (900, 60), amin=(0.5, 1),
                 extra=[{"type": "Session_N_PageNav_CountDisplay", "pageType": page_type}])]
def coins_txt():
    return text("CoinsTxt", "Coins:100", 64, "#ffd23f", (0, -90), (900, 90), amin=(0.5, 1))
def small(name, lab, method, pos, color=BLUE, argument=None, size=(440, 110)):
    return button(name, lab, color, method, pos, size=size, fontsize=40, argument=argument)

menu_buttons = [("PlayBtn", "PLAY", "PlayClick", (0, 330), GREEN), ("VideoBtn", "WATCH VIDEO +1000", "WatchVideo", (0, 190), ORANGE)]
grid = [("LBBtn", "LEADERBOARD", "LBClick"), ("ACHBtn", "ACHIEVEMENTS", "ACHClick"), ("MoreGamesBtn", "MORE GAMES", "MoreGamesClick"),
        ("ShareBtn", "SHARE", "FBShareClick"), ("ScoreBtn", "SUBMIT SCORE", "SubmitScore"), ("AdBtn", "SHOW AD", "ShowAd"),
        ("AdsCheckBtn", "ADS CHECK", "AdsCheckButtonClick"), ("LoginBtn", "LOGIN", "FBLoginClick")]
kids = [text("Title", "SAMPLE MENU", 90, "#ffffff", (0, 560), (1000, 130)), coins_txt()] + counters(0)
kids += [button(n, l, c, m, p, size=(700, 130), fontsize=50) for n, l, m, p, c in menu_buttons]
for i, (n, l, m) in enumerate(grid):
    kids.append(small(n, l, m, (-240 + 480 * (i % 2), 20 - 140 * (i // 2))))
write('sample/MenuSample.json', scene([screen("Menu", {"type": "MenuSample", "CoinsTxt": "CoinsTxt"}, kids),
    {"include": "scenes/game/CoinsAddedPopUp.json", "name": "CoinsAddedPopUp"}, TOAST]))

lv = [text("Title", "LEVELS", 90, "#ffffff", (0, 560), (1000, 130)), coins_txt()] + counters(1)
for i in range(6):
    lv.append(button("Level%d" % (i + 1), str(i + 1), GREEN, "LevelClick", (-300 + 300 * (i % 3), 280 - 220 * (i // 3)),
                     size=(220, 180), fontsize=80, argument=i + 1))
lv += [small("VideoBtn", "WATCH VIDEO", "WatchVideo", (0, -220), ORANGE, size=(600, 120)),
       small("BackBtn", "BACK", "BackClick", (0, -380), GREY)]
write('sample/LevelSelectionSample.json', scene([screen("LevelSelection", {"type": "LevelSelectionSample", "CoinsTxt": "CoinsTxt"}, lv), TOAST]))

up = [text("Title", "UPGRADES", 90, "#ffffff", (0, 560), (1000, 130)), coins_txt()] + counters(2)
for i, (n, c) in enumerate([("RED", "#ff5c5c"), ("BLUE", "#4dabf7"), ("GOLD", "#ffd23f")]):
    up.append(button("Car%d" % (i + 1), n + " CAR", c, "CarClick", (0, 300 - 180 * i), size=(600, 140), fontsize=52, argument=i))
up += [small("VideoBtn", "WATCH VIDEO", "WatchVideo", (0, -240), ORANGE, size=(600, 120)),
       small("BackBtn", "BACK", "BackClick", (0, -400), GREY)]
write('sample/UpgradeSample.json', scene([screen("Upgrade", {"type": "UpgradeSample", "CoinsTxt": "CoinsTxt"}, up), TOAST]))

def sample_popup(name, comp, title, kids, color):
    return page(name, comp, panel([text("Title", title, 90, "#ffd23f", (0, 300))] + kids, size=(900, 860), color=color))
lc = sample_popup("LevelCompleteSample", {"type": "LevelCompleteSample", "PopUp": "PopUp", "CoinsTxt": "PopUp/CoinsTxt",
                  "LvlCompleteCoins": 100, "score": 1000}, "COMPLETE!", [
    text("CoinsTxt", "Reward:100", 70, "#ffffff", (0, 170), (800, 100)),
    button("DoubleBtn", "2X REWARD  ▶", GREEN, "WatchVideoDoubleReward", (0, 30), size=(600, 120), fontsize=48),
    button("NextBtn", "NEXT", ORANGE, "NextBtnClick", (0, -120), size=(600, 120), fontsize=48),
    button("RetryBtn", "RETRY", BLUE, "RetryBtnClick", (-160, -270), size=(290, 110), fontsize=44),
    button("MenuBtn", "MENU", GREY, "Close", (160, -270), size=(290, 110), fontsize=44)], "#2c5e3a")
lf = sample_popup("LevelFailSample", {"type": "LevelFailSample", "PopUp": "PopUp"}, "FAILED", [
    button("RetryBtn", "RETRY", ORANGE, "RetryBtnClick", (0, 0), size=(600, 130), fontsize=52),
    button("MenuBtn", "MENU", GREY, "Close", (0, -170), size=(600, 120), fontsize=48)], "#5a2350")
ig = [text("LvlNo", "Level0", 100, "#ffffff", (0, 520), (1000, 140)),
      text("Hint", "the buttons wake up after three seconds", 40, "#b8c1ec", (0, 400), (1000, 80)),
      button("LCBtn", "COMPLETE", GREEN, "LCClick", (0, 150), size=(600, 150), fontsize=60),
      button("LFBtn", "FAIL", PINK, "LFClick", (0, -40), size=(600, 150), fontsize=60),
      button("CrashBtn", "CRASH", GREY, "CrashClick", (0, -220), size=(600, 120), fontsize=50)]
write('sample/parts/PreLFPage.json', page("PreLFPage", {"type": "PreLFPage", "PopUp": "PopUp", "CloseBtn": "PopUp/CloseBtn",
    "Desc": "PopUp/Desc", "WatchToContinueBtn": "PopUp/WatchToContinueBtn"},
    panel([text("Desc", "", 80, "#ff7a9c", (0, 150)),
           button("WatchToContinueBtn", "CONTINUE  ▶", GREEN, "WatchVideoBtnClick", (0, -50)),
           button("CloseBtn", "X", PINK, "Close", (370, 280), size=(100, 100))], size=(860, 700), color="#5a2350")))
write('sample/InGameSample.json', scene([
    screen("InGame", {"type": "InGameSample", "LvlNo": "LvlNo", "LCBtn": "LCBtn", "LFBtn": "LFBtn"}, ig),
    inc("LevelCompleteSample", lc), inc("LevelFailSample", lf),
    {"include": "scenes/sample/parts/PreLFPage.json", "name": "PreLFPage"},
    {"include": "scenes/game/RatePage.json", "name": "RatePage"},
    {"include": "scenes/game/SharePage.json", "name": "SharePage"},
    {"include": "scenes/game/GiftBoxPopUp.json", "name": "GiftBoxPopUp"},
    {"include": "scenes/game/WatchToUnlockPopUp.json", "name": "WatchToUnlockPopUp"},
    {"include": "scenes/game/CoinsAddedPopUp.json", "name": "CoinsAddedPopUp"}, TOAST]))
ac = [text("Title", "ADS CHECK", 90, "#ffffff", (0, 500), (1000, 130)),
      button("InterstitialBtn", "INTERSTITIAL", BLUE, "InterstitialClick", (0, 200), size=(700, 140), fontsize=52),
      button("VideoBtn", "REWARDED VIDEO", ORANGE, "RewardedVideoClick", (0, 20), size=(700, 140), fontsize=52),
      button("BackBtn", "BACK", GREY, "BackClick", (0, -200), size=(500, 120), fontsize=48)]
write('sample/AdsCheckPage.json', scene([screen("AdsCheck", {"type": "AdsCheckSample"}, ac), TOAST]))
