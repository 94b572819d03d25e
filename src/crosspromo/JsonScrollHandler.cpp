#include "crosspromo/JsonScrollHandler.h"

#include <charconv>

#include "crosspromo/CallForData.h"
#include "crosspromo/Promo.h"
#include "platform/native/Links.h"
#include "platform/net/Http.h"
#include "platform/ui/Pointer.h"

namespace mecha {

using Catalogue = CallForData::parseJSON;

void JsonScrollHandler::start() { startSequence(LoadScrollView()); }

Sequence JsonScrollHandler::LoadScrollView() {
    if (!Catalogue::link) co_return;  // no feed processed in this run
    for (size_t i = 0; Catalogue::BackImageLink && i < Catalogue::BackImageLink->size(); ++i) {
        SceneObject* content = ScrollViewContent.get();
        if (!content || !Button_instantiate) co_return;
        SceneObject* copy = engine().instantiate(Button_instantiate, content);
        copy->setName(std::to_string(i));
        ObjectRef item = copy->ref();
        // The picture came with the banner chain; this request only paces the
        // list, one entry per download, as the list has always appeared.
        co_await net::http().getText((*Catalogue::BackImageLink)[i]);
        SceneObject* o = item.get();
        if (!o) continue;
        // A banner the chain never converted (it was cut short) keeps the template's picture.
        if (auto* img = o->getInChildren<ui::Image>(true);
            img && Catalogue::BackImages && i < Catalogue::BackImages->size() && (*Catalogue::BackImages)[i])
            crosspromo::showPicture(img, (*Catalogue::BackImages)[i]);
        if (auto* b = o->getInChildren<ui::Button>(true)) b->addListener([this] { ClickOnScrollView(); });
    }
}

void JsonScrollHandler::ClickOnScrollView() {
    SceneObject* s = ui::selected();
    if (!s) return;
    // The list button (or an element inside it) carries its index as its name.
    int16_t n = -1;
    const std::string& name = s->name();
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || p != name.data() + name.size() || n < 0) return;
    if (Catalogue::link && size_t(n) < Catalogue::link->size()) openLink((*Catalogue::link)[size_t(n)]);
}

}  // namespace mecha
