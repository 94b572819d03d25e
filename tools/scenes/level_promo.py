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
    return ui("PromoSlide", [at((0.5, 1), (0, 0), (180, 60), (0.5, 1)),
                             {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                             {"type": "Button", "onClick": []}])


def other_games_button():
    """The alternate feed's button (tagged CPButton): its first icon comes up once the icons are in."""
    b = "/Canvas/OtherGames"
    return ui("OtherGames", [at((0, 0.5), (115, -20), (150, 150)),
                             {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.16, 0.2, 0.3, 1]},
                             {"type": "Button", "onClick": [call(b, "JsonOffline.CrossPromotionClick")]},
                             {"type": "JsonOffline", "JsonHost": JSON_HOST}], [
        ui("Badge", [at((0.5, 0), (0, -24), (150, 40)), panel(ORANGE, "pill")], [
            label("Label", "更多游戏", 24),
        ]),
    ], tag="CPButton")


def promo_strip():
    """The banner strip: hidden until its feed component has its banners; the
    list itself is built from the game's cross-promotion catalogue."""
    scroll = ui("Scroll", [at((0.5, 0.5), (0, -24), (200, 380)),
                           {"type": "ScrollRect", "content": f"{STRIP}/Scroll/Viewport/Content",
                            "viewport": f"{STRIP}/Scroll/Viewport", "horizontal": False},
                           {"type": "AutoScrollVertical"}], [
        ui("Viewport", [FULL, {"type": "Image", "color": [0, 0, 0, 0.25]}, {"type": "Mask"}], [
            ui("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                           {"type": "VerticalLayoutGroup", "spacing": 12, "padding": 10}]),
        ]),
    ])
    return ui("PromoStrip", [at((1, 0.5), (-115, 10), (220, 450)), panel([0.06, 0.09, 0.16, 0.92])], [
        label("Heading", "热门推荐", 28, at((0.5, 1), (0, -26), (200, 40)), [1, 0.82, 0.3, 1]),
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
