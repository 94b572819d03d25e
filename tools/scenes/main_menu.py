"""MainMenu: the title, play, more games, share and exit, the rate and exit
dialogs, the cross-promotion panel and the start-up loading cover."""
from .backdrop import backdrop
from .publisher import main_menu_additions
from .common import (BLUE, DEVELOPER_PAGE, DIM, FULL, GOLD, GREEN, GREY, NAVY, ORANGE, RED, STORE_PAGE, WHITE, appear, at,
                     button, call, canvas, label, panel, rect, ui)
from .pad import BACK, pad_navigator, pad_shortcuts


# The menu's car stands beside the robot, turned three quarters to the camera
# so it reads as a car and not as a low sliver far behind.
MENU_CAR = ((0.9, 0, -0.4), -55)


# How far up the screen's height the menu's buttons stand (with their offsets
# below): where a 21:9 phone has them, higher on a taller screen.
MENU_LIFT = 0.18


def scene():
    h = "/Canvas"
    menu = ui("Menu", [FULL], [
        ui("TitleBack", [at((0.5, 1), (0, -105), (520, 170)), panel([0.06, 0.09, 0.16, 0.55])], [
            label("Title", "机甲城市", 96, rect((0, 0.3), (1, 1)), GOLD),
            label("Subtitle", "MECHA CITY · 变形机甲 保卫城市", 28, rect((0, 0), (1, 0.36)), [0.85, 0.9, 1, 1]),
        ]),
        # Clear of the compliance links along the bottom edge, also while the row rises into place.
        # A share of the height above it: the taller a screen, the higher the
        # row, clear of the contact line that steps up a line on a 4:3 tablet.
        ui("Buttons", [at((0.5, MENU_LIFT), (0, -26), (900, 90)), appear(["More", "Share", "Exit"], rise=40)], [
            button("More", at((0.5, 0.5), (-300, 0), (250, 76)), "更多游戏", BLUE, call(h, "Handling.moreapps"), pad="X"),
            button("Share", at((0.5, 0.5), (0, 0), (250, 76)), "分享", GREEN, call(h, "Handling.share"), pad="Y"),
            button("Exit", at((0.5, 0.5), (300, 0), (250, 76)), "退出", GREY, call(h, "Handling.rate_exit"), pad=("B", BACK)),
        ]),
        ui("PlayGroup", [at((0.5, MENU_LIFT), (0, 88), (400, 110)), appear(["Play"], rise=80, length=0.5)], [
            button("Play", rect((0, 0), (1, 1)), "开始游戏", ORANGE, call(h, "Handling.play"), size=52, pad="A"),
        ]),
        ui("Sound", [at((1, 1), (-106, -60), (96, 96)), panel(NAVY, "circle"),
                     {"type": "Button", "onClick": [call(h, "Handling.VolumeHandler")]}], [
            label("On", "音乐\n开", 27, color=[0.6, 1, 0.7, 1]),
            ui("Off", [FULL], [label("Text", "音乐\n关", 27, color=[1, 0.6, 0.55, 1])], active=False),
        ], pad="Back"),
    ])
    rate = ui("RateDialog", [FULL, {"type": "Image", "color": DIM}, {"type": "ActiveSwitch"}], [
        ui("Box", [at((0.5, 0.5), (0, 0), (640, 360)), panel(NAVY)], [
            label("Question", "喜欢机甲城市吗？\n给我们一个五星好评吧！", 36, rect((0, 0.52), (1, 0.95))),
            ui("Stars", [at((0.5, 0.5), (0, -25), (300, 50))],
               [ui(f"Star{i}", [at((0.5, 0.5), (-120 + 60 * i, 0), (48, 48)),
                                {"type": "Image", "sprite": "star", "color": GOLD, "raycastTarget": False}])
                for i in range(5)]),
            button("Rate", at((0.5, 0), (-140, 70), (240, 72)), "去评分", ORANGE, call(h, "Handling.rate_yes"), pad="A"),
            button("NoThanks", at((0.5, 0), (140, 70), (240, 72)), "退出游戏", GREY, call(h, "Handling.rate_no_exit")),
            # Neither rating nor leaving: back to the menu (the back button does the same).
            button("Close", at((1, 1), (-36, -36), (64, 64)), "×", RED, call(f"{h}/RateDialog", "ActiveSwitch.Hide"),
                   sprite="circle", size=40, pad=("B", BACK)),
        ]),
    ], active=False)
    exit_dialog = ui("ExitDialog", [FULL, {"type": "Image", "color": DIM}], [
        ui("Box", [at((0.5, 0.5), (0, 0), (600, 300)), panel(NAVY)], [
            label("Question", "确定要退出游戏吗？", 40, rect((0, 0.5), (1, 0.95))),
            button("Yes", at((0.5, 0), (-130, 70), (220, 72)), "确定", RED, call(h, "Handling.exit_yes"), pad="A"),
            button("No", at((0.5, 0), (130, 70), (220, 72)), "取消", BLUE, call(h, "Handling.exit_no"), pad=("B", BACK)),
        ]),
    ], active=False)
    promo = cross_promo_panel(h)
    cover = ui("LoadingCover", [FULL, {"type": "Image", "color": [0.05, 0.07, 0.13, 1]}], path=True, children=[
        ui("Emblem", [at((0.5, 0.5), (0, 90), (200, 200)),
                      {"type": "Image", "sprite": "gear", "color": [0.95, 0.45, 0.2, 1], "raycastTarget": False}]),
        label("Title", "机甲城市", 88, at((0.5, 0.5), (0, -60), (800, 110)), GOLD),
        label("Hint", "正在启动机甲……", 28, at((0.5, 0), (0, 140), (600, 40)), [0.8, 0.85, 0.95, 1]),
    ])
    # The bar itself is what the menu hides once it is full; its frame belongs to the cover.
    cover["children"].append(ui("BarFrame", [at((0.5, 0), (0, 90), (720, 34)), panel([0.1, 0.12, 0.18, 0.9])]))
    bar = ui("LoadingBar", [at((0.5, 0), (0, 90), (708, 22)),
                            {"type": "Image", "color": GREEN, "imageType": "filled", "fillMethod": "horizontal",
                             "fillAmount": 0, "raycastTarget": False},
                            {"type": "LoadingBar", "bar": "/Canvas/LoadingBar", "duration": 2.5}])
    root = canvas([menu, featured_button(h), promo_icon_button()] + publisher_widgets() + [rate, exit_dialog, promo, interstitial(), promo_feed(),
                   cover, bar], [{
        "type": "Handling", "rate_exit_canvas": f"{h}/RateDialog", "exit_canvas": f"{h}/ExitDialog", "vloume": True,
        "VolumeOn": f"{h}/Menu/Sound/On", "VolumeOff": f"{h}/Menu/Sound/Off", "CP_Pannel": f"{h}/CrossPromo",
        "b_g_img": f"{h}/LoadingCover", "loading_img": f"{h}/LoadingBar", "anim_btns": f"{h}/Menu/Buttons",
        "play_btn": f"{h}/Menu/PlayGroup", "StorePage": STORE_PAGE, "DeveloperPage": DEVELOPER_PAGE}])
    music = {"name": "Music", "tag": "Music", "components": [
        {"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True, "volume": 1.0},
        {"type": "Dontdestroyonload_sound"}]}
    return {"objects": pad_navigator(pad_shortcuts(backdrop(distance=12, height=1.0, yaw=195, look=0.8, car_spot=MENU_CAR) + [music, root]))}



# ------------------------------------------------------------------ cross-promotion
# The studio's other games, from the cross-promotion feed: a panel with the
# scrolling banner list, a cycling icon button, the full-screen interstitial,
# and the object that downloads the feed. Kept apart from the menu above.

PROMO_SERVER = "https://promo.mecha-city.example"
PACKAGE_NAME = "com.mechacity.robot"
FEED = "/Canvas/CrossPromoFeed"


def promo_banner():
    """The template of one banner in the list: its picture comes from the feed."""
    return ui("PromoBanner", [at((0.5, 1), (0, 0), (600, 200), (0.5, 1)),
                              {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                              {"type": "Button", "onClick": []}])


def cross_promo_panel(h):
    """The panel that comes up with the banners; its close button brings the menu back."""
    box = "/Canvas/CrossPromo/Box"
    scroll = ui("Scroll", [at((0.5, 0.5), (0, -28), (640, 370)),
                           {"type": "ScrollRect", "content": f"{box}/Scroll/Viewport/Content",
                            "viewport": f"{box}/Scroll/Viewport", "horizontal": False},
                           {"type": "AutoScrollVertical"}], [
        ui("Viewport", [FULL, {"type": "Image", "color": [0, 0, 0, 0.25]}, {"type": "Mask"}], [
            ui("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                           {"type": "VerticalLayoutGroup", "spacing": 16, "padding": 20}]),
        ]),
    ])
    return ui("CrossPromo", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.06, 0.78]}], [
        ui("Box", [at((0.5, 0.5), (0, 0), (760, 500)), panel([0.06, 0.09, 0.16, 0.98])], [
            label("Heading", "更多精彩游戏", 40, at((0.5, 1), (0, -44), (700, 60)), GOLD),
            scroll,
            button("Close", at((1, 1), (-36, -36), (64, 64)), "×", RED, call(h, "Handling.hide_CP_Pannel"),
                   sprite="circle", size=40, pad=("B", BACK)),
        ]),
    ], active=False)


def promo_icon_button():
    """The icon button (tagged CPButton): cycles through the games' icons; a tap opens the one on show."""
    return ui("CPShort", [at((0, 0.5), (136, 40), (150, 150)),
                          {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                          {"type": "Button", "onClick": [call("/Canvas/CPShort", "JsonConvert.CrossPromotionClick")]},
                          {"type": "JsonConvert"}], [
        ui("Badge", [at((0.5, 0), (0, -24), (150, 40)), panel(ORANGE, "pill")], [
            label("Label", "热门游戏", 27),
        ]),
    ], active=False, tag="CPButton")


def featured_button(h):
    """Shows the interstitial; there from the second visit of a run, once the feed is in."""
    return button("Featured", at((0, 1), (170, -60), (220, 72)), "精品推荐", [0.85, 0.35, 0.75, 1],
                  call(h, "Handling.check_inter"), size=32)


def interstitial():
    """The full-screen advert for one game; its close button comes up 2 seconds after it."""
    i = "/Canvas/Interstitial"
    panel_ = ui("Panel", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.06, 0.92]}], [
        # Small enough to stand whole between the top edge and the buttons on a 21:9 screen.
        ui("Frame", [at((0.5, 0.5), (0, 48), (904, 519)), panel([1, 0.82, 0.3, 1], "panel_outline")]),
        ui("Picture", [at((0.5, 0.5), (0, 48), (880, 495)), {"type": "Image", "color": [1, 1, 1, 1],
                                                             "raycastTarget": False}]),
        label("Name", "", 40, at((0.5, 0), (-150, 60), (640, 60)), WHITE, "middleLeft"),
        button("Install", at((0.5, 0), (330, 60), (280, 76)), "立即安装", GREEN, call(i, "Zelk_Ads.InstallNow"), size=36, pad="A"),
        button("Close", at((0.5, 0.5), (486, 266), (64, 64)), "×", RED, call(i, "Zelk_Ads.Cross"), sprite="circle",
               size=40, pad=("B", BACK)),
    ], active=False)
    panel_["children"][-1]["active"] = False  # the close button waits its 2 seconds
    return ui("Interstitial", [FULL, {"type": "Zelk_Ads", "MainImage": f"{i}/Panel/Picture", "Name": f"{i}/Panel/Name",
                                      "interstitialPanel": f"{i}/Panel", "CrossButton": f"{i}/Panel/Close"}], [panel_])


def promo_feed():
    """Downloads the feed and its pictures once per run, and builds the banner list when they are in."""
    box = "/Canvas/CrossPromo/Box"
    return ui("CrossPromoFeed", [FULL,
                                 {"type": "CallForData", "CPShort": "/Canvas/CPShort", "JSONHandler": FEED,
                                  "CrossPromotionScroller": "/Canvas/CrossPromo",
                                  "CurrentAppPackageName": PACKAGE_NAME, "PromoServer": PROMO_SERVER},
                                 {"type": "JsonScrollHandler", "enabled": False,
                                  "ScrollViewContent": f"{box}/Scroll/Viewport/Content",
                                  "Button_instantiate": "PromoBanner", "CP_Panel": "/Canvas/CrossPromo"},
                                 {"type": "CheckCPon", "Crosspromotional": "/Canvas/Featured"}])


def publisher_widgets():
    """The publisher's compliance widgets and the way to its hub, under the dialogs and the cover."""
    return main_menu_additions()
