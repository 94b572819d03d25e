// The cross-promotion list on a game pad, against the local promotion server:
// the d-pad walks down the banners, the list scrolls so that the next one
// comes into reach, and A opens the focused game's page as a tap would.
#include "crosspromo/PromoFixture.h"

#include "crosspromo/CallForData.h"
#include "platform/input/Input.h"
#include "platform/input/PadNavigator.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

struct PadCrossPromo : test::PromoFixture {
    static constexpr const char* kContent = "/Canvas/CrossPromo/Box/Scroll/Viewport/Content";
    bool listBuilt(size_t n) {
        SceneObject* c = h->find(kContent);
        if (!c || !c->activeInHierarchy() || c->childCount() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (c->child(i)->get<ui::Image>()->sprite.name.rfind("picture/", 0) != 0) return false;
        return true;
    }
    void press(PadButton b) { h->press(b); }
    std::string focus() {
        PadNavigator* n = PadNavigator::active();
        SceneObject* f = n ? n->focus() : nullptr;
        return f ? f->path() : "nothing";
    }
};

TEST_F(PadCrossPromo, TheDPadWalksDownTheBannersAndTheListScrollsToEach) {
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return listBuilt(3) && !active(paths::MainMenu::kLoadingCover); }));
    h->frames(2);
    input().push(InputEvent::padDown(1, PadButton::RightStick));  // the player picks up the pad
    input().push(InputEvent::padUp(1, PadButton::RightStick));
    h->frames(1);
    const std::string item = std::string(kContent) + "/";
    ASSERT_EQ(focus(), item + "0") << "the panel over the menu takes the focus";
    // The third banner starts below the list's view: out of a finger's reach.
    EXPECT_FALSE(PadNavigator::reachable(*h->find(item + "2")));
    press(PadButton::DPadDown);
    EXPECT_EQ(focus(), item + "1");
    press(PadButton::DPadDown);
    EXPECT_EQ(focus(), item + "2");
    h->frames(10);
    EXPECT_TRUE(PadNavigator::reachable(*h->find(item + "2"))) << "the list scrolled it into view";
    press(PadButton::A);
    ASSERT_EQ(h->openedLinks().size(), 1u);
    EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(2));
    // Back up the list, out to the close button, and B closes the panel.
    for (const char* want : {"1", "0"}) {
        press(PadButton::DPadUp);
        EXPECT_EQ(focus(), item + want);
    }
    press(PadButton::DPadUp);
    EXPECT_EQ(focus(), paths::MainMenu::kCrossPromoClose);
    press(PadButton::B);
    EXPECT_FALSE(active("/Canvas/CrossPromo"));
    EXPECT_EQ(focus(), paths::MainMenu::kPlay);
}

}  // namespace
