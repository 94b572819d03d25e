"""The publisher's screens: "Splash" (the first scene of a launch, with its
privacy notice and the eye-protection reminder, which stays for the whole
session from there), "Home" (the publisher's hub with the start button, the
sign-in panel and the eye-protection reminder), "Policy" (the consent screen),
"1" (the numbered scene the start button loads), and the compliance widgets
placed on the main menu."""
import math

from .backdrop import backdrop
from .common import (BLUE, DIM, FULL, GOLD, GREEN, GREY, NAVY, ORANGE, RED, WHITE, at, button, call, canvas, label,
                     panel, rect, ui)
from .loading import loading_screen
from .pad import BACK, pad_navigator, pad_shortcuts

# The publisher's customer-service mail domain, after the account it sends.
MAIL_DOMAIN = "@publisher-services.example"
INK = [0.08, 0.06, 0.02, 1]
CREAM = [1, 0.96, 0.86, 1]
PAPER = [0.99, 0.95, 0.86, 1]
BROWN = [0.45, 0.22, 0.08, 1]
MUTED = [0.72, 0.76, 0.86, 1]
WINE = [0.62, 0.12, 0.1, 1]
SIGN_COINS = [5, 10, 15, 20, 25, 30, 35]
# The hub's own coins ("Coin") are not the game's ("Score", the gold coins the
# shop takes): they have their own name, a gem for a coin and a rose colour on
# every panel of the hub, and buy stamina only.
HUB_COIN = "福利币"
HUB_COIN_ICON = "gem"
ROSE = [1, 0.45, 0.8, 1]
ROSE_DEEP = [0.78, 0.16, 0.52, 1]
WHEEL_COINS = [35, 40, 20, 5, 10, 25, 30, 15]
# The wheel's speed over normalised spin time: fast at once, slowing, and still
# turning slowly after the eight seconds until it reaches its target.
WHEEL_CURVE = [[0, 0], [0.1, 0.5], [0.3, 0.4], [0.6, 0.1], [0.9, 0.03], [1, 0.012]]

POLICY_TEXT = ("欢迎来到《机甲城市》！我们非常重视您的个人信息和隐私保护。在您使用本游戏前，"
               "请仔细阅读《用户协议》与《隐私政策》，了解我们如何收集、使用、存储和保护您的信息，"
               "以及您享有的权利。\n\n我们仅在提供游戏服务所必需时收集设备信息，不会向第三方出售您的个人信息。"
               "您可以随时在主菜单的“注销账号”中删除您的全部游戏数据。\n\n点击“同意”即表示您已阅读并同意上述协议。")
# The reminder comes after a stretch of play: it asks for a rest first, then
# gives the standard health advice for games.
EYE_REST = "玩了一段时间了，请让眼睛休息一下，看看远处。"
EYE_TEXT = ("抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n"
            "适度游戏益脑，沉迷游戏伤身。\n合理安排时间，享受健康生活。")


def swap(path, op="Show"):
    """A binding that shows or hides the object at `path` (it carries an ActiveSwitch)."""
    return call(path, f"ActiveSwitch.{op}")


SWITCH = {"type": "ActiveSwitch"}


def image(name, r, color, sprite=None, blocks=False, **extra):
    img = {"type": "Image", "color": color, "raycastTarget": blocks}
    if sprite:
        img["sprite"] = sprite
    img.update(extra)
    return ui(name, [r, img])


def shade(name, children, active=False, color=DIM, **marks):
    """A full-screen dimmer that takes every press, with a switch so buttons can show and hide it."""
    return ui(name, [FULL, {"type": "Image", "color": color}, SWITCH], children, active=active, **marks)


def close_button(target):
    return button("Close", at((1, 1), (-34, -34), (60, 60)), "×", RED, swap(target, "Hide"), size=40,
                  sprite="circle", pad=("B", BACK))


def title_ribbon(text, width=420):
    return ui("Ribbon", [at((0.5, 1), (0, 0), (width, 74)), panel(WINE, "pill")], [
        label("Text", text, 40, color=CREAM)])


def toast(name, path, title, detail):
    """A small confirmation that stays until its button is pressed."""
    return shade(name, [
        ui("Box", [at((0.5, 0.5), (0, 0), (520, 300)), panel(PAPER)], [
            image("Star", at((0.5, 1), (0, -70), (96, 96)), GOLD, "star"),
            label("Title", title, 40, at((0.5, 1), (0, -150), (480, 56)), BROWN),
            label("Detail", detail, 27, at((0.5, 1), (0, -198), (480, 40)), [0.45, 0.35, 0.25, 1]),
            button("OK", at((0.5, 0), (0, 48), (220, 64)), "确定", ORANGE, swap(path, "Hide"), size=30, pad="A"),
        ]),
    ])


# ------------------------------------------------------------------ the sign-in panel (AdMore)

# The balances down the hub's right edge keep their plus buttons clear of a camera cut-out.
HUB_RIGHT = 240


def counter(name, icon, icon_color, y, unit, color, value_name="Value", plus="激励"):
    """A balance in the hub, down the right edge: icon, number, what it counts and
    a plus button that grants at once."""
    return ui(name, [at((1, 1), (-HUB_RIGHT, y), (300, 58)), panel([0.05, 0.07, 0.12, 0.78], "pill")], [
        image("Icon", at((0, 0.5), (32, 0), (48, 48)), icon_color, icon),
        label(value_name, "0", 30, at((0, 0.5), (150, 0), (92, 50), (1, 0.5)), color, "middleRight"),
        label("Unit", unit, 27, at((0, 0.5), (158, 0), (84, 50), (0, 0.5)), color, "middleLeft"),
        button(name + plus, at((1, 0.5), (-31, 0), (48, 48)), "+", GREEN, None, size=34, sprite="circle"),
    ])


def sign_cell(i):
    x = -345 + i * 115
    return ui(f"Day{i + 1}", [at((0.5, 0.5), (x, 0), (104, 150)), panel(CREAM)], [
        label("Day", f"第{i + 1}天", 27, at((0.5, 1), (0, -22), (100, 34)), BROWN),
        image("Coin", at((0.5, 0.5), (0, 6), (54, 54)), WHITE, HUB_COIN_ICON),
        label("Amount", f"×{SIGN_COINS[i]}", 28, at((0.5, 0), (0, 24), (100, 34)), ROSE_DEEP),
        # Today's cell: a bold frame and a tag, the card's own text left clear to read.
        ui("guang", [FULL, {"type": "Image", "sprite": "panel_outline", "imageType": "sliced",
                            "color": [0.95, 0.42, 0.08, 1]}], [
            ui("Tag", [at((0.5, 0), (0, -6), (100, 36)), panel(RED, "pill")], [label("Text", "可领取", 27, color=WHITE)]),
        ], active=False, pad="A", path=f"SignInDay{i + 1}"),
        # A claimed day: the card fades and a solid stamp says so.
        ui("ylq", [FULL, {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [1, 0.98, 0.94, 0.6],
                          "raycastTarget": False}], [
            ui("Stamp", [at((0.5, 0.5), (0, 6), (90, 90)), {"type": "Image", "sprite": "circle",
                                                             "color": [0.16, 0.58, 0.27, 1], "raycastTarget": False}], [
                label("Text", "已领取", 27, color=WHITE)]),
        ], active=False),
    ])


def claim_dialog(name, heading):
    # The prize's amount, filled in when the dialog opens.
    kids = [
        label("Heading", heading, 36, at((0.5, 1), (0, -60), (500, 50)), BROWN),
        image("Coins", at((0.5, 1), (0, -140), (90, 90)), WHITE, HUB_COIN_ICON),
        label("Text金币", f"0{HUB_COIN}", 40, at((0.5, 1), (0, -212), (480, 54)), ROSE_DEEP),
    ]
    # The two buttons are found as 领取/双倍领取 and 领取/单倍领取: direct children, over the box.
    # The plain claim is "A", the video claim "Y" (as the shop's video).
    return shade(name, [
        ui("Box", [at((0.5, 0.5), (0, 0), (580, 360)), panel(PAPER)], kids),
        button("双倍领取", at((0.5, 0.5), (-120, -124), (220, 70)), "看视频 双倍领取", ORANGE, None, size=27, pad="Y"),
        button("单倍领取", at((0.5, 0.5), (120, -124), (220, 70)), "直接领取", GREY, None, size=28, pad="A"),
    ])


def sign_in_panel(root):
    p = f"{root}/签到"
    return shade("签到", [
        # Low enough to hide the hub's start button whole: its edge would peek out below as a stray tab.
        ui("Box", [at((0.5, 0.5), (0, -30), (900, 470)), panel([0.98, 0.9, 0.74, 1])], [
            title_ribbon("每日签到"),
            label("Hint", f"连续签到七天，{HUB_COIN}一天比一天多！", 28, at((0.5, 1), (0, -80), (800, 40)), BROWN),
            label("Foot", f"每天都可以来领取一次，断签不清零 · {HUB_COIN}可换体力", 27, at((0.5, 0), (0, 42), (820, 36)),
                  [0.55, 0.42, 0.3, 1]),
            close_button(p),
        ]),
        # The grid is found as 签到/主签到: a direct child, laid over the box.
        ui("主签到", [at((0.5, 0.5), (0, -38), (820, 170))], [sign_cell(i) for i in range(7)]),
        claim_dialog("领取", f"签到奖励 · {HUB_COIN}"),
        toast("签到成功", f"{p}/签到成功", "签到成功！", f"{HUB_COIN}已存入福利中心"),
    ])


def wheel():
    """Eight sectors as radial fills around the centre; sector i sits 45*i degrees clockwise of the top,
    so turning the wheel 45*i degrees counter-clockwise brings it under the pointer."""
    colors = [[0.98, 0.36, 0.3, 1], [1, 0.8, 0.25, 1]]
    sectors = []
    for i in range(8):
        r = at((0.5, 0.5), (0, 0), (400, 400))
        r["rotation"] = 22.5 - 45 * i
        # The fill runs clockwise from the sector's own top: its middle is half a
        # sector on, where the prize and its coin stand.
        mid = dict(FULL)
        mid["rotation"] = -22.5
        sectors.append(ui(f"Sector{i}", [r, {"type": "Image", "sprite": "circle", "color": colors[i % 2],
                                              "imageType": "filled", "fillMethod": "radial", "fillAmount": 0.125,
                                              "raycastTarget": False}], [
            ui("Mid", [mid], [
                label("Prize", f"{WHEEL_COINS[i]}", 38, at((0.5, 0.5), (0, 146), (100, 46)), INK),
                image("Coin", at((0.5, 0.5), (0, 102), (38, 38)), WHITE, HUB_COIN_ICON),
            ]),
        ]))
    spokes = []
    for i in range(8):
        r = at((0.5, 0.5), (0, 0), (4, 400))
        r["rotation"] = 22.5 - 45 * i
        spokes.append(image(f"Spoke{i}", r, [1, 0.97, 0.9, 0.9]))
    rim = image("Rim", at((0.5, 0.5), (0, 0), (440, 440)), [0.55, 0.12, 0.1, 1], "circle")
    return [rim, ui("wheelVideo", [at((0.5, 0.5), (0, 0), (400, 400))], sectors + spokes + [
        image("Hub", at((0.5, 0.5), (0, 0), (96, 96)), [0.55, 0.12, 0.1, 1], "circle"),
    ])]


def lottery_panel(root):
    p = f"{root}/抽奖"
    pointer = at((0.5, 0.5), (0, 212), (54, 54))
    pointer["rotation"] = 45
    lights = []
    for i in range(16):
        a = math.radians(i * 22.5)
        lights.append(image(f"Light{i}", at((0.5, 0.5), (206 * math.sin(a), 206 * math.cos(a)), (14, 14)),
                            [1, 0.95, 0.6, 1] if i % 2 else [1, 1, 1, 1], "circle"))
    # A deep shade of its own: the hub's buttons must not show through around the wheel (the start
    # button sits right behind the spin button and would read as a second one).
    return ui("抽奖", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.08, 0.95]}, SWITCH], [
        # The wheel alone in the middle, its title on the left and the prizes, the spin
        # and the close button on the right: all of it inside the height of a 21:9 screen.
        ui("主抽奖", [at((0.5, 0.5), (0, 0), (1000, 600))], wheel() + lights + [
            # The pointer is the ratchet's pawl: it clicks as each spoke goes by.
            ui("Pointer", [pointer, panel([1, 0.95, 0.85, 1]), {"type": "AudioSource", "clip": "tick", "volume": 0.5}], [
                image("Gem", at((0.5, 0.5), (0, 0), (26, 26)), RED, "circle")]),
            # The fanfare sounds from the banner: it must outlive the claim dialog it greets.
            ui("Banner", [at((0, 0.5), (140, 150), (260, 74)), panel(WINE, "pill"),
                          {"type": "AudioSource", "clip": "prize", "volume": 0.8}], [
                label("Text", "幸运大转盘", 40, color=CREAM)]),
            ui("Side", [at((1, 0.5), (-140, 40), (250, 280)), panel([0.06, 0.09, 0.16, 0.82])], [
                label("Heading", "奖池", 30, at((0.5, 1), (0, -30), (200, 40)), GOLD),
                label("Text", f"最高 40 {HUB_COIN}\n每次转动免费\n次数不限", 27, at((0.5, 0.5), (0, -10), (220, 160)), WHITE),
            ]),
            # Under the prizes, clear of the wheel's rim.
            button("领取", at((1, 0.5), (-140, -160), (250, 70)), "开始抽奖", ORANGE, None, size=34, pad="A"),
            button("关闭", at((1, 1), (-40, -40), (60, 60)), "×", RED, swap(p, "Hide"), size=40, sprite="circle", pad=("B", BACK)),
        ]),
        claim_dialog("领取", f"恭喜获得{HUB_COIN}"),
        toast("领取成功", f"{p}/领取成功", "领取成功！", f"{HUB_COIN}已存入福利中心"),
    ], active=False)


def stamina_panel(root):
    p = f"{root}/体力"
    return shade("体力", [
        # Raised clear of the hub's start button, which then shows whole under the shade, not cut by the box.
        ui("Box", [at((0.5, 0.5), (0, 30), (640, 420)), panel(PAPER)], [
            # The first child's first child is the way back to the home screen.
            ui("Top", [at((0, 1), (0, 0), (0, 0), (0, 1))], [
                # Below the ribbon's end, not under it.
                button("HomeBtn", at((0, 1), (28, -46), (150, 52), (0, 1)), "返回主页", BLUE, None, size=27, pad="X"),
            ]),
            title_ribbon("体力补给", 360),
            image("Bolt", at((0.5, 1), (0, -120), (100, 100)), [1, 0.75, 0.15, 1], "lightning"),
            label("Text", "体力每2分钟恢复1点，最多自动恢复到10点", 27, at((0.5, 1), (0, -200), (580, 40)), BROWN),
            button("视频体力", at((0.5, 0), (-140, 64), (250, 76)), "看视频 +5体力", ORANGE, None, size=28, pad="Y"),
            button("金币体力", at((0.5, 0), (140, 64), (250, 76)), f"10{HUB_COIN}换1体力", BLUE, None, size=28, pad="A"),
            close_button(p),
        ]),
        toast("获得体力", f"{p}/获得体力", "获得体力！", "体力 +1"),
    ])


def low_coins_panel(root):
    p = f"{root}/金币不足"
    return shade("金币不足", [
        ui("Box", [at((0.5, 0.5), (0, 0), (560, 320)), panel(PAPER)], [
            label("Heading", f"{HUB_COIN}不足", 40, at((0.5, 1), (0, -56), (500, 56)), BROWN),
            label("Text", f"看一段视频就能领取 10 {HUB_COIN}", 28, at((0.5, 1), (0, -120), (500, 44)), [0.45, 0.35, 0.25, 1]),
            close_button(p),
        ]),
        # Found as 金币不足/金币激励: a direct child, over the box.
        button("金币激励", at((0.5, 0.5), (0, -82), (320, 76)), f"看视频 +10{HUB_COIN}", ORANGE, swap(p, "Hide"), size=30, pad="A"),
    ])


def admore(root="/AdMore"):
    hub = ui("主页", [FULL], [
        counter("金币", HUB_COIN_ICON, WHITE, -46, HUB_COIN, ROSE),
        counter("体力", "lightning", [1, 0.8, 0.2, 1], -114, "体力", WHITE),
        # What the hub's coins are for, under their balance: they are not the shop's gold coins.
        ui("CoinUse", [at((1, 1), (-HUB_RIGHT, -196), (300, 84)), panel([0.05, 0.07, 0.12, 0.78])], [
            label("Text", f"{HUB_COIN}用来兑换体力\n买机甲要用商店金币", 27, color=ROSE),
        ], path="HubCoinUse"),
    ])
    return ui("AdMore", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                          "sortingOrder": 50},
                         {"type": "AdMore", "签到金币": SIGN_COINS, "抽奖金币": WHEEL_COINS, "defaultTiLi": 10,
                          "curve": WHEEL_CURVE, "tickSound": f"{root}/抽奖/主抽奖/Pointer",
                          "prizeSound": f"{root}/抽奖/主抽奖/Banner", "体力Txt": f"{root}/主页/体力/Value", "金币Txt": f"{root}/主页/金币/Value"}],
              [hub, sign_in_panel(root), lottery_panel(root), stamina_panel(root), low_coins_panel(root)])


# ------------------------------------------------------------------ compliance pieces

def link(name, widget, text, r, font=27, color=(0.85, 0.9, 1, 1), **marks):
    """A compliance link: small underlined text the publisher may hide."""
    return ui(name, [r, {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "Button", "onClick": []},
                     {"type": widget}], [
        label("Label", text, font, color=list(color)),
        image("Underline", rect((0.1, 0), (0.9, 0), (0, 4), (0, 2)), [0.85, 0.9, 1, 0.7]),
    ], **marks)


# The links keep clear of a camera cut-out at the screen's right end; the
# contact line and the name, which take no taps, may run nearer the left edge.
NOTCH_CLEAR = 60


def compliance_row(y=24, font=27, path="/Canvas/Compliance"):
    """The publisher's links and the contact line along the bottom edge: one line
    where the screen is wide enough at the smallest size text may have, and the
    contact and the name a line up where it is not (a 4:3 tablet)."""
    h = font + 12
    w = round(font * 4.4)
    step = w + 8
    return ui("Compliance", [rect((0, 0), (1, 0), (0, y), (0, h), (0.5, 0)),
                             {"type": "Image", "color": [0.02, 0.03, 0.06, 0.55], "raycastTarget": False},
                             {"type": "WrapRow", "left": [f"{path}/Contact", f"{path}/GameName"], "gap": 16}], [
        ui("Contact", [at((0, 0), (20, 0), (640, h), (0, 0)), {"type": "EmailManager", "MailDomain": MAIL_DOMAIN}], [
            label("Text", f"客服邮箱：service{MAIL_DOMAIN}", font, color=MUTED, align="middleLeft", wrap=False)]),
        game_name(at((0, 0), (672, 0), (124, h), (0, 0)), font),
        link("PolicyLink", "PolicyManager", "隐私政策", at((1, 0), (-NOTCH_CLEAR - step * 2 - w * 0.5, 0), (w, h), (0.5, 0)), font),
        link("MoreGames", "MoreGameManager", "更多精彩", at((1, 0), (-NOTCH_CLEAR - step - w * 0.5, 0), (w, h), (0.5, 0)), font),
        link("Cancel", "HWZhuXiao", "注销账号", at((1, 0), (-NOTCH_CLEAR - w * 0.5, 0), (w, h), (0.5, 0)), font),
    ])


def game_name(r, font=27):
    """The game's registered name, as the publisher gives it."""
    return ui("GameName", [r, {"type": "Text", "text": "机甲城市", "fontSize": font, "color": MUTED,
                               "alignment": "middleLeft", "raycastTarget": False}, {"type": "GameName"}])


ADVICE_TEXT = "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。"
REFUSE_TIP = "需要您同意后才能进入游戏；再次点击“不同意”将退出游戏"


# A privacy notice coming up is heard: a soft knock as its box appears.
NOTICE_SOUND = {"type": "AudioSource", "clip": "notice", "playOnAwake": True}


def privacy_panel():
    """The launch's privacy notice, 3 s into the splash: the game goes on only with consent."""
    h = "/Splash"
    p = f"{h}/policy"
    # Its own canvas, above everything else on the splash.
    return ui("Splash", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                          "sortingOrder": 100}, {"type": "Splansh2024", "laterScene": "MainMenu"},
                         # The studio's sting, on the object that switches itself off on a later visit: heard once a launch.
                         {"type": "AudioSource", "clip": "splash", "playOnAwake": True},
                         {"type": "DidiStart", "m_index": 1, "tip": f"{p}/Box/Tip"}], [
        # Darker than other dimmers: the splash's own title sits right behind the box.
        shade("policy", [
            # Raised clear of the splash's health advice, whose heading the box would otherwise cut.
            ui("Box", [at((0.5, 0.5), (0, 30), (780, 440)), panel(PAPER), NOTICE_SOUND], [
                title_ribbon("温馨提示", 360),
                label("Text", POLICY_TEXT[:POLICY_TEXT.index("\n")], 27, at((0.5, 1), (0, -150), (680, 150)), BROWN,
                      "upperLeft"),
                link("Read", "PolicyManager", "《隐私政策》", at((0.5, 0), (-100, 160), (200, 40)), color=BLUE, pad="X"),
                ui("Full", [at((0.5, 0), (100, 160), (200, 40)), {"type": "Image", "color": [0, 0, 0, 0]},
                            {"type": "Button", "onClick": [call(h, "DidiStart.OpenPolicy")]}], [
                    label("Label", "阅读全文", 27, color=BLUE)], pad="Y"),
                dict(label("Tip", REFUSE_TIP, 27, at((0.5, 0), (0, 114), (700, 34)), RED), active=False),
                button("Agree", at((0.5, 0), (130, 58), (240, 70)), "同意", ORANGE, call(h, "DidiStart.Agree"), size=32, pad="A"),
                button("Refuse", at((0.5, 0), (-130, 58), (240, 70)), "不同意", GREY, call(h, "DidiStart.Refuse"),
                       size=32, pad="B"),
            ]),
        ], color=[0.01, 0.02, 0.05, 0.86], path="PrivacyNotice"),
    ])


def eye_reminder():
    """Every 90 s of play: the health advice, the game paused until it is closed.
    Placed in the launch's first scene so every player meets it, and in the hub
    too (a hub loaded alone still has it); the first one made keeps itself
    across scenes and any later copy removes itself."""
    h = "/EyeProtection"
    return ui("EyeProtection", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                 "sortingOrder": 30000},
                                {"type": "EyeProtectionUI", "eysUI": f"{h}/Reminder"}], [
        ui("Reminder", [FULL, {"type": "Image", "color": [0.02, 0.05, 0.04, 0.8]}], path=True, children=[
            # Raised clear of the hub's start button, which then shows whole under the shade, not cut by the box.
            ui("Box", [at((0.5, 0.5), (0, 40), (720, 480)), panel([0.93, 0.98, 0.93, 1])], [
                ui("Leaf", [at((0.5, 1), (0, -66), (100, 100)), {"type": "Image", "sprite": "circle",
                                                                  "color": [0.3, 0.72, 0.42, 1], "raycastTarget": False}], [
                    label("Text", "护眼", 30, color=WHITE)]),
                label("Rest", EYE_REST, 27, at((0.5, 1), (0, -150), (640, 44)), [0.12, 0.45, 0.2, 1]),
                label("Title", "健康游戏忠告", 34, at((0.5, 1), (0, -198), (600, 48)), [0.15, 0.4, 0.22, 1]),
                label("Text", EYE_TEXT, 27, at((0.5, 0.5), (0, -52), (620, 160)), [0.2, 0.3, 0.24, 1]),
                button("OK", at((0.5, 0), (0, 50), (260, 72)), "我知道了", GREEN, call(h, "EyeProtectionUI.DisShow"),
                       size=32, pad=["A", ("B", BACK)], path="ReminderOK"),
            ]),
        ]),
    ], active=True)


# ------------------------------------------------------------------ scenes

def home():
    h = "/Canvas"
    side = ui("Welfare", [at((0, 0.5), (142, 10), (200, 420))], [
        ui(name, [at((0.5, 1), (0, -70 - 130 * i), (150, 120)), panel([0.06, 0.09, 0.16, 0.8]),
                  {"type": "Button", "onClick": [swap(f"/AdMore/{panel_name}")]}], [
            image("Icon", at((0.5, 1), (0, -42), (62, 62)), color, sprite),
            label("Label", text, 27, at((0.5, 0), (0, 22), (150, 36)), WHITE),
        ])
        for i, (name, panel_name, text, sprite, color) in enumerate([
            ("SignIn", "签到", "每日签到", "star", GOLD),
            ("Wheel", "抽奖", "幸运转盘", "gear", [1, 0.5, 0.3, 1]),
            ("Stamina", "体力", "体力补给", "lightning", [1, 0.8, 0.2, 1]),
        ])
    ])
    root = canvas([
        # A little left of the middle: clear of the balances down the right edge on a 4:3 tablet.
        ui("TitleBack", [at((0.5, 1), (-50, -120), (400, 150)), panel([0.06, 0.09, 0.16, 0.55])], [
            label("Title", "机甲城市", 88, rect((0, 0.28), (1, 1)), GOLD),
            label("Subtitle", "福利中心 · 签到 转盘 体力", 28, rect((0, 0), (1, 0.34)), [0.85, 0.9, 1, 1]),
        ]),
        side,
        # The way back to the main menu (and the phone's back button): the start
        # button below leads on into the levels, past the menu and the shop.
        ui("Back", [at((0, 1), (142, -44), (164, 64)), panel(NAVY, "pill"),
                    {"type": "Button", "onClick": [call("/AdMore", "AdMore.isShow", 0), call(h, "homeSrc.Back")]}], [
            image("Icon", at((0, 0.5), (38, 0), (36, 36)), WHITE, "arrow_left"),
            label("Label", "返回", 30, at((0, 0.5), (100, 0), (90, 46))),
        ], pad=("B", BACK), path=True),
        # The start button leaves the sign-in panel's balances behind, hidden, for the levels.
        ui("Start", [at((0.5, 0), (0, 150), (400, 110)), panel(ORANGE, "pill"),
                     {"type": "Button", "onClick": [call("/AdMore", "AdMore.isShow", 0), call(h, "homeSrc.开始游戏")]}],
           [label("Label", "开始游戏", 52)], pad="A"),
        compliance_row(y=0),
    ], [{"type": "homeSrc"}, {"type": "ShowAD", "isEnableShow": True}])
    return {"objects": pad_navigator(pad_shortcuts(
        backdrop(distance=9, height=2.2, yaw=150, look=1.0) + [root, admore(), eye_reminder()]))}


def splash():
    """The first scene of a launch: the game's title and the health advice, then the privacy notice."""
    root = canvas([
        ui("Shade", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.08, 0.45], "raycastTarget": False}]),
        ui("TitleBack", [at((0.5, 1), (0, -150), (700, 170)), panel([0.06, 0.09, 0.16, 0.7])], [
            label("Title", "机甲城市", 96, rect((0, 0.3), (1, 1)), GOLD),
            label("Subtitle", "MECHA CITY", 30, rect((0, 0), (1, 0.34)), [0.85, 0.9, 1, 1]),
        ]),
        # Two lines of advice at the smallest size text may have, under the robot's feet.
        ui("Advice", [at((0.5, 0), (0, 80), (900, 140)), panel([0.06, 0.09, 0.16, 0.7])], [
            label("Title", "健康游戏忠告", 28, at((0.5, 1), (0, -24), (700, 36)), GOLD),
            label("Text", ADVICE_TEXT, 27, at((0.5, 0), (0, 12), (860, 80), (0.5, 0)), WHITE),
        ]),
    ])
    return {"objects": pad_navigator(pad_shortcuts(
        backdrop(distance=12, height=2.6, yaw=150, look=2.4) + [root, privacy_panel(), eye_reminder()]))}


def policy():
    h = "/Canvas"
    root = canvas([
        ui("Shade", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.06, 0.7]}]),
        # Its ribbon stands on the top edge: low enough for a 21:9 screen to show it whole.
        ui("Box", [at((0.5, 0.5), (0, -20), (900, 550)), panel(PAPER), NOTICE_SOUND], [
            title_ribbon("用户协议与隐私政策", 520),
            label("Text", POLICY_TEXT, 27, at((0.5, 0.5), (0, 30), (840, 300)), BROWN, "upperLeft"),
            link("Policy", "PolicyManager", "查看《隐私政策》全文", at((0.5, 0), (0, 100), (300, 36)), color=BLUE, pad="X"),
            dict(label("Tip", REFUSE_TIP, 27, at((0.5, 0), (0, 136), (840, 34)), RED), active=False),
            button("Agree", at((0.5, 0), (140, 46), (260, 68)), "同意", ORANGE, call(h, "DidiStart.Agree"), size=34, pad="A"),
            button("Refuse", at((0.5, 0), (-140, 46), (260, 68)), "不同意", GREY, call(h, "DidiStart.Refuse"), size=34, pad="B"),
        ]),
    ], [{"type": "DidiStart", "m_index": 1, "tip": f"{h}/Box/Tip"}])
    return {"objects": pad_navigator(pad_shortcuts(backdrop(distance=12, height=3.0, yaw=240, look=3) + [root]))}


def numbered():
    """Scene "1": the start button's way into the game, through to level select."""
    return loading_screen("loading_Levels", "第 1 章 · 机甲出动", f"提示：签到和转盘的{HUB_COIN}在福利中心查看", 30)


# ------------------------------------------------------------------ main menu additions

def main_menu_additions():
    """What the publisher adds to the main menu: its widgets along the edges and the way to the hub."""
    return [
        compliance_row(y=0),
        ui("Welfare", [at((1, 1), (-220, -60), (96, 96)), panel([0.85, 0.25, 0.2, 0.95], "circle"),
                       {"type": "Button", "onClick": [call("/Canvas/Welfare", "ShowAD.首页")]},
                       {"type": "ShowAD"}], [
            label("Label", "福利", 28, color=CREAM)]),
    ]
