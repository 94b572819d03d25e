"""The studio's other games on the level select: the alternate feed's icon
button on the left, and a strip of the games' banners on the right that its
own feed component brings up once its banners are in."""
from .common import FULL, ORANGE, at, call, label, panel, rect, ui
from .main_menu import PACKAGE_NAME, PROMO_SERVER

STRIP = "/Canvas/PromoStrip"
# The JSON-document hosting service that keeps the alternate feed.
JSON_HOST = "https://json.mecha-city.example"


def promo_slide():
    """The template of one banner in the level select's strip (the banners are 3:1)."""
    return ui("PromoSlide", [at((0.5, 1), (0, 0), (138, 46), (0.5, 1)),
                             {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                             {"type": "Button", "onClick": []}])


def icon_placeholder(path, size, caption):
    """What an icon tile shows until a downloaded icon is on it (loading, or
    offline for good): a lit tile with a robot and, where the tile has no
    badge of its own, the words "更多游戏"."""
    kids = [ui("Robot", [at((0.5, 0.5), (0, 10 if caption else 4), (size * 0.5, size * 0.5)),
                         {"type": "Image", "sprite": "robot", "color": [0.85, 0.92, 1, 0.95], "raycastTarget": False}])]
    if caption:
        kids.append(label("Caption", "更多游戏", 27, at((0.5, 0), (0, 16), (size, 24)), [1, 0.82, 0.3, 1]))
    placeholder = ui("Placeholder", [rect((0, 0), (1, 1), (0, 0), (-8, -8)),
                                     {"type": "Image", "sprite": "panel", "imageType": "sliced",
                                      "color": [0.2, 0.32, 0.58, 1], "raycastTarget": False}], kids)
    return placeholder, {"type": "IconPlaceholder", "placeholder": f"{path}/Placeholder"}


def other_games_button():
    """The alternate feed's button (tagged CPButton): its first icon comes up once the icons are in."""
    b = "/Canvas/OtherGames"
    placeholder, shows = icon_placeholder(b, 150, caption=False)
    return ui("OtherGames", [at((0, 0.5), (138, -20), (150, 150)),
                             {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                             {"type": "Button", "onClick": [call(b, "JsonOffline.CrossPromotionClick")]},
                             {"type": "JsonOffline", "JsonHost": JSON_HOST}, shows], [
        placeholder,
        ui("Badge", [at((0.5, 0), (0, -24), (150, 40)), panel(ORANGE, "pill")], [
            label("Label", "更多游戏", 27),
        ]),
    ], tag="CPButton")


def promo_strip():
    """The banner strip: hidden until its feed component has its banners; the
    list itself is built from the game's cross-promotion catalogue."""
    scroll = ui("Scroll", [at((0.5, 0.5), (0, -24), (156, 380)),
                           {"type": "ScrollRect", "content": f"{STRIP}/Scroll/Viewport/Content",
                            "viewport": f"{STRIP}/Scroll/Viewport", "horizontal": False},
                           {"type": "AutoScrollVertical"}], [
        ui("Viewport", [FULL, {"type": "Image", "color": [0, 0, 0, 0.25]}, {"type": "Mask"}], [
            ui("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                           {"type": "VerticalLayoutGroup", "spacing": 12, "padding": 10}]),
        ]),
    ])
    # Clear of the grid on a 16:9 screen and of a camera cut-out on a wider one.
    return ui("PromoStrip", [at((1, 0.5), (-150, 10), (170, 450)), panel([0.06, 0.09, 0.16, 0.92])], [
        label("Heading", "热门推荐", 28, at((0.5, 1), (0, -26), (160, 40)), [1, 0.82, 0.3, 1]),
        scroll,
    ], active=False)


def promo_strip_feed():
    """Fetches the feed for the strip and downloads its banners only."""
    return ui("PromoStripFeed", [FULL,
                                 {"type": "CallForSliderImages", "CrossPromotionSlider": STRIP,
                                  "JsonHandlerScript": "/Canvas/PromoStripFeed",
                                  "CurrentAppPackageName": PACKAGE_NAME, "PromoServer": PROMO_SERVER},
                                 {"type": "JsonScrollHandler", "enabled": False,
                                  "ScrollViewContent": f"{STRIP}/Scroll/Viewport/Content",
                                  "Button_instantiate": "PromoSlide", "CP_Panel": STRIP}])


# ------------------------------------------------------------------ the robot shop
# The studio's games under the robot's card: a shelf of banners and an icon
# button, each shown when its own feed component has that list's pictures in
# (banners first, then icons, one download at a time).

SHELF = "/Canvas/PromoShelf"


def shop_promo():
    """The shelf, the icon button (tagged CPButton, cycling the icons) and their feed component."""
    scroll = ui("Scroll", [at((0.5, 0.5), (0, -16), (200, 150)),
                           {"type": "ScrollRect", "content": f"{SHELF}/Scroll/Viewport/Content",
                            "viewport": f"{SHELF}/Scroll/Viewport", "horizontal": False},
                           {"type": "AutoScrollVertical"}], [
        ui("Viewport", [FULL, {"type": "Image", "color": [0, 0, 0, 0.25]}, {"type": "Mask"}], [
            ui("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                           {"type": "VerticalLayoutGroup", "spacing": 10, "padding": 8}]),
        ]),
    ])
    # Low enough to stand clear of the robot's card above it on a 21:9 screen.
    shelf = ui("PromoShelf", [at((0, 0), (162, 112), (220, 200)), panel([0.06, 0.09, 0.16, 0.92])], [
        label("Heading", "热门推荐", 27, at((0.5, 1), (0, -20), (200, 32)), [1, 0.82, 0.3, 1]),
        scroll,
    ], active=False)
    placeholder, shows = icon_placeholder("/Canvas/PromoIcon", 110, caption=True)
    icon = ui("PromoIcon", [at((0, 0), (350, 90), (110, 110)),
                            {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                            {"type": "Button", "onClick": [call("/Canvas/PromoIcon", "JsonConvert.CrossPromotionClick")]},
                            {"type": "JsonConvert"}, shows], [placeholder], active=False, tag="CPButton")
    feed = ui("PromoShelfFeed", [FULL,
                                 {"type": "CrossPromoDataCall", "CPShort": "/Canvas/PromoIcon",
                                  "JSONHandler": "/Canvas/PromoShelfFeed", "CrossPromotionScroller": SHELF,
                                  "CurrentAppPackageName": PACKAGE_NAME, "PromoServer": PROMO_SERVER},
                                 {"type": "JsonScrollHandler", "enabled": False,
                                  "ScrollViewContent": f"{SHELF}/Scroll/Viewport/Content",
                                  "Button_instantiate": "PromoSlide", "CP_Panel": SHELF}])
    return [shelf, icon, feed]
